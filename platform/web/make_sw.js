// Writes SITE/sw.js from the template: the files it keeps and a build name
// made from their contents.
//   node make_sw.js TEMPLATE SITE FILE...
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [template, site, ...files] = process.argv.slice(2);
const hash = crypto.createHash('sha256');
for (const f of files) {
  hash.update(f + '\0');
  hash.update(fs.readFileSync(path.join(site, f)));
}
const kept = ['./', ...files.filter((f) => f !== 'index.html')];
const text = fs.readFileSync(template, 'utf8')
  .replace('@BUILD@', hash.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(kept));
const out = path.join(site, 'sw.js');
if (!fs.existsSync(out) || fs.readFileSync(out, 'utf8') !== text) fs.writeFileSync(out, text);
