#!/usr/bin/python3
"""Effects in the page are bounded by what they decode to.

  test_sounds.py SITE FIXTURES   for each sound FIXTURES (the native tree's
      sound_fixtures program) writes, in a fresh page: the sound put in place of
      Home's click, the play button tapped; the sound is refused with one log
      line, the page's memory grows by far less than the sound would decode to,
      and the game plays on into the next scene
SITE: the built page folder."""
import base64
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Site  # noqa: E402

CLICK = "m_click.mp3"  # Home's play button plays it first
PLAY_BUTTON = (580, 640 - 270)  # in page points, y from the top
# Growth of the page's memory over the tap and the next scene: the samples up
# to the limit (8 MiB) and the scene's pictures; each sound decodes to 48 MiB or more.
MAX_GROWTH = 40 << 20
CASES = [
    # file, its refusal, what it decodes to whole
    ("xing_says_10_frames.mp3", "over 8 MiB decoded", "88 MB"),
    ("ogg_says_1s.ogg", "over 8 MiB decoded", "106 MB"),
    ("two_formats.wav", "a WAV file with two format chunks", "1.5 GB by its first format chunk"),
]

failures = []


def check(ok, message):
    print(("ok: " if ok else "FAILED: ") + message, flush=True)
    if not ok:
        failures.append(message)


def play_in_place_of_click(site, data, name, why, whole):
    browser = Browser()
    try:
        browser.open(site.url + "?steps=4")
        # Home, once its play button has grown.
        browser.wait_for("Module.calledRun === true && JSON.parse(gameHost.dump()).time >= 8", 120)
        browser.eval("FS.writeFile('/assets/%s', Uint8Array.from(atob('%s'), c => c.charCodeAt(0)))"
                     % (CLICK, base64.b64encode(data).decode()))
        memory = "HEAP8.buffer.byteLength"
        before = browser.eval(memory)
        for kind in ("mousePressed", "mouseReleased"):
            browser.call("Input.dispatchMouseEvent", type=kind, x=PLAY_BUTTON[0], y=PLAY_BUTTON[1],
                         button="left", clickCount=1)
        # The next scene, then 2 s of game time: the decoding's limit is
        # reached within 33 frames of 256 KiB.
        browser.wait_for("JSON.parse(gameHost.dump()).scenes.some(s => s.class === 'Selection1' && !s.leaving)"
                         " && JSON.parse(gameHost.dump()).fading === false", 60)
        t = json.loads(browser.eval("gameHost.dump()"))["time"]
        browser.wait_for("JSON.parse(gameHost.dump()).time >= %f" % (t + 2), 60)
        line = "refused sound %s: %s" % (CLICK, why)
        about = [l for l in browser.log() if CLICK in l]
        check(about == [line], "%s (whole: %s) in place of the click: refused with one line (%s)"
              % (name, whole, about))
        growth = browser.eval(memory) - before
        check(growth <= MAX_GROWTH, "%s: the page's memory grew by %.1f MiB (at most %d)"
              % (name, growth / 2**20, MAX_GROWTH >> 20))
        check(browser.eval("gameHost.exitStatus") is None and not any("exception" in c for c in browser.console),
              "%s: the game plays on into the next scene" % name)
    finally:
        browser.close()


def main(site_dir, fixtures):
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([fixtures, work], check=True, timeout=120)
        site = Site(site_dir)
        try:
            for name, why, whole in CASES:
                with open(os.path.join(work, name), "rb") as f:
                    play_in_place_of_click(site, f.read(), name, why, whole)
        finally:
            site.close()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
    sys.exit(1 if failures else 0)
