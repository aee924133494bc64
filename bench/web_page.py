"""The page's start-up and route figures for bench/web_page.sh."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser, Site  # noqa: E402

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
            for line in browser.log():
                if "work per frame" in line:
                    print("page (headless chromium, CPU %dx), autoplay route: %s" % (rate, line.replace("game: ", "")))
            print("page (CPU %dx): the route took %.0f s" % (rate, time.monotonic() - t))
        finally:
            browser.close()
finally:
    site.close()
