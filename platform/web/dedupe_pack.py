#!/usr/bin/python3
"""The asset pack as the page preloads it: each content once. Files with the
same bytes as an earlier one (by name) are left out of OUT and listed in
LINKS (a script setting window.gamePackLinks = {name: name of the kept copy}),
which the page makes symbolic links of before the game starts.

  dedupe_pack.py PACK OUT LINKS"""
import hashlib
import json
import os
import shutil
import sys


def main(pack, out, links_file):
    kept, links = {}, {}
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    for name in sorted(os.listdir(pack)):
        path = os.path.join(pack, name)
        if name.startswith(".") or not os.path.isfile(path) or os.path.islink(path):
            continue
        with open(path, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        if digest in kept:
            links[name] = kept[digest]
            continue
        kept[digest] = name
        try:
            os.link(path, os.path.join(out, name))
        except OSError:
            shutil.copy2(path, os.path.join(out, name))
    with open(links_file, "w") as f:
        f.write("// Files of the asset pack that are copies of another: made links by host.js.\n")
        f.write("window.gamePackLinks = %s;\n" % json.dumps(links, indent=0, sort_keys=True))
    with open(os.path.join(out, ".stamp"), "w") as f:
        f.write("%d files, %d links\n" % (len(kept), len(links)))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
