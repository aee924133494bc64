#!/usr/bin/env python3
"""Writes the results of a library's configure checks as a file the next
configure reads instead of running them again.

  check_cache.py cmake CMakeCache.txt OUT.cmake    an initial cache (cmake -C)
  check_cache.py autotools config.log OUT.site     a config.site (CONFIG_SITE)

Only answers that depend on the target alone are kept: which headers,
functions, symbols and libraries emscripten's wasm32 libc has, and whether a
snippet compiles. Paths, programs, the build machine and sizes are left for
configure to find."""
import re
import sys

CMAKE_DOCS = ("Have include ", "Have symbol ", "Have function ", "Have library ", "Test ")
AUTOCONF_KEYS = re.compile(r"^(ac_cv_header_\w+|ac_cv_func_\w+|ac_cv_have_decl_\w+|ac_cv_type_\w+)$")


def cmake(lines):
    out = []
    doc = None
    for line in lines:
        if line.startswith("//"):
            doc = line[2:]
            continue
        m = re.match(r"^([A-Za-z0-9_]+):INTERNAL=(.*)$", line)
        if m and doc and doc.startswith(CMAKE_DOCS):
            value = m.group(2).replace("\\", "\\\\").replace('"', '\\"')
            out.append('set(%s "%s" CACHE INTERNAL "%s")' % (m.group(1), value, doc.replace('"', "'")))
        doc = None
    return sorted(out)


def autotools(lines):
    out = []
    in_cache = False
    for line in lines:
        if line.startswith("## Cache variables. ##"):
            in_cache = True
            continue
        if in_cache and re.match(r"^## [A-Za-z]", line):
            break
        m = re.match(r"^(\w+)=(.*)$", line)
        if in_cache and m and AUTOCONF_KEYS.match(m.group(1)):
            out.append("%s=%s" % (m.group(1), m.group(2)))
    return sorted(out)


def main():
    kind, source, target = sys.argv[1:4]
    with open(source, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    entries = cmake(lines) if kind == "cmake" else autotools(lines)
    comment = "#"
    head = [comment + " Configure check results for emscripten's wasm32 target (Debian's",
            comment + " emscripten), written by platform/web/check_cache.py from a configure run.",
            comment + " They depend on the target's libc alone, so each is asked once here rather",
            comment + " than by compiling a test program with emcc at every configure. A change",
            comment + " of this file rebuilds its library (scripts/web-libs stamps it)."]
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(head + entries) + "\n")
    print("%s: %d results" % (target, len(entries)))


if __name__ == "__main__":
    main()
