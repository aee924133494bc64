#!/usr/bin/env python3
"""Prints deb-src entries (deb822) for the Debian archive the given apt source
files name: each deb stanza or line whose address ends in /debian (the main
archive, not security or third-party ones) gets a deb-src twin."""
import sys


def stanzas(text):
    block = {}
    for line in text.splitlines() + [""]:
        if not line.strip():
            if block:
                yield block
            block = {}
        elif not line.startswith("#") and ":" in line and not line[0].isspace():
            key, _, value = line.partition(":")
            block[key.strip().lower()] = value.strip()


def entries(path):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return
    if path.endswith(".sources"):
        for s in stanzas(text):
            if "deb" in s.get("types", "").split() and s.get("enabled", "yes") != "no":
                yield s.get("uris", ""), s.get("suites", ""), s.get("components", ""), s.get("signed-by", "")
    else:
        for line in text.splitlines():
            words = line.split("#")[0].split()
            if len(words) >= 3 and words[0] == "deb":
                options = ""
                if words[1].startswith("["):
                    while words and not words[1].endswith("]"):
                        words.pop(1)
                    words.pop(1)
                yield words[1], words[2], " ".join(words[3:]), options


seen = set()
out = []
for path in sys.argv[1:]:
    for uris, suites, components, signed in entries(path):
        uris = " ".join(u for u in uris.split() if u.rstrip("/").endswith("/debian"))
        if not uris or (uris, suites) in seen:
            continue
        seen.add((uris, suites))
        stanza = f"Types: deb-src\nURIs: {uris}\nSuites: {suites}\nComponents: {components}"
        if signed:
            stanza += f"\nSigned-By: {signed}"
        out.append(stanza)
print("\n\n".join(out))
