// Writes FILE.br (brotli, best) and FILE.gz (gzip, best) beside each FILE
// given, for a host that serves them with their Content-Encoding; a file
// older than its compressed copies is skipped.
//   node compress.js FILE...
'use strict';
const fs = require('fs');
const zlib = require('zlib');

for (const file of process.argv.slice(2)) {
  const stat = fs.statSync(file);
  const fresh = (out) => fs.existsSync(out) && fs.statSync(out).mtimeMs >= stat.mtimeMs;
  if (fresh(file + '.br') && fresh(file + '.gz')) continue;
  const data = fs.readFileSync(file);
  fs.writeFileSync(file + '.br', zlib.brotliCompressSync(data, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
    },
  }));
  fs.writeFileSync(file + '.gz', zlib.gzipSync(data, { level: 9 }));
}
