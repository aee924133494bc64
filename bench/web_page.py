"""The page's start-up and route figures for bench/web_page.sh.

  web_page.py SITE ROUTE        the page's figures (ROUTE 0: no autoplay route)
  web_page.py --summary LABEL   the frame figures of the summary line on stdin"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser, Site  # noqa: E402

# The window's summary line (shell/FrameStats): frames drawn, those over the
# budget, those over 50 ms.
SUMMARY = re.compile(r"(\d+) frames; work per frame: .*; (\d+) over 16\.7 ms, (\d+) over 50\.0 ms")
# The slow frames it lists after it, one frame or a run of unnamed ones (the longest last).
SLOW = re.compile(r"slow frames? (?:at|from) .*?([0-9.]+) ms \(steps")


def print_summary(label, lines):
    """The summary line among LINES, then each slow frame over 50 ms with what happened in it."""
    summary = [l.replace("game: ", "", 1) for l in lines if "work per frame" in l]
    if not summary:
        raise SystemExit("%s: no summary line" % label)
    print("%s: %s" % (label, summary[0]))
    m = SUMMARY.search(summary[0])
    if not m:
        raise SystemExit("%s: no frame figures in %r" % (label, summary[0]))
    frames, slow, long_ = map(int, m.groups())
    print("%s: %d frames, %d over 16.7 ms, %d over 50 ms" % (label, frames, slow, long_))
    for line in lines:
        m = SLOW.search(line)
        if m and float(m.group(1)) > 50:
            print("  " + line.replace("game: ", "", 1))


if len(sys.argv) == 3 and sys.argv[1] == "--summary":
    print_summary(sys.argv[2], sys.stdin.read().splitlines())
    sys.exit(0)
if len(sys.argv) != 3:
    raise SystemExit(__doc__)
site_dir, route = sys.argv[1], sys.argv[2] != "0"
site = Site(site_dir)
try:
    starts = []
    for _ in range(3):
        browser = Browser()
        try:
            browser.open(site.url)
            # Polled every few milliseconds in the page: the time of the first
            # frame that has each scene, from the start of the navigation.
            first = browser.eval("""new Promise(resolve => {
              const seen = {};
              (function poll() {
                let d = null;
                try { d = JSON.parse(gameHost.dump()); } catch (e) {}
                if (d && d.scenes.length && !seen.first) seen.first = performance.now();
                if (d && d.scenes.some(s => s.class === 'Home')) { seen.home = performance.now(); resolve(seen); return; }
                setTimeout(poll, 2);
              })();
            })""")
            starts.append(first)
        finally:
            browser.close()
    for key, what in (("first", "the game's first frame"), ("home", "Home's first frame")):
        ms = sorted(s[key] for s in starts)
        print("page: opening to %s: %s ms (3 fresh starts, median %.0f ms)"
              % (what, ", ".join("%.0f" % m for m in ms), ms[1]))
    for rate in ((1, 4) if route else ()):
        browser = Browser()
        try:
            browser.call("Emulation.setCPUThrottlingRate", rate=rate)
            t = time.monotonic()
            browser.open(site.url + "?autoplay&seed=1&steps=1")
            browser.wait_for("gameHost.exitStatus !== null", 1800)
            print_summary("page (headless chromium, CPU %dx), autoplay route" % rate, browser.log())
            print("page (CPU %dx): the route took %.0f s" % (rate, time.monotonic() - t))
        finally:
            browser.close()
finally:
    site.close()
