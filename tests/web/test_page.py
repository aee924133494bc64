#!/usr/bin/python3
"""The web page in headless chromium against the desktop program.

  test_page.py autoplay SITE GAME PACK   the autoplay on seed 1 in the page, game
      time stepped faster than real time: the same coins after each activity
      as the desktop's autoplay, the same audio calls at the same game times,
      Home and activity 1 drawn as the desktop draws them headless, the
      scenes' pictures decoded ahead rather than in a scene's first frame, and
      the store (coins, bought items) kept over a reload
  test_page.py touch SITE GAME PACK      a tap, a drag and the back key given to
      the page as touch, mouse and key events do what the same script does on
      the desktop; sound waits for the first input, as browsers require, and a
      touch alone starts it; the page hidden stops game time and sound and
      drops input, shown again its sound runs
  test_page.py host SITE GAME PACK       a host message over 64 KiB, a setting key
      over its limit and a flood of messages in one frame are refused with one
      log line each, copy nothing onto the stack and the game plays on
  test_page.py store SITE GAME PACK      a write the browser's storage refuses
      stays pending, is saved once it takes writes again and survives a reload;
      a visit whose first read of the store fails writes nothing
  test_page.py ends SITE GAME PACK       a video request never answered is answered
      "no video" by the page after 10 s of game time; at the game's end the page
      shows "tap to play again", which starts it again; no console errors
  test_page.py screen SITE GAME PACK     on a phone's screen (844x390 at pixel ratio 3)
      the game fills it, drawn at its pixels; upright the page shows "turn your
      phone" and the game waits, turned back it plays on
  test_page.py loading SITE GAME PACK    on a 20 Mbit/s link with 60 ms latency the
      page shows the game's title and a growing bar until the game's first frame;
      its code and data come compressed; with the server gone, the next visit
      opens from the service worker's copy
  test_page.py tabs SITE GAME PACK       two tabs keep one store: a tab opened first
      and a tab that plays the autoplay, then in the first a choice and coins
      earned in activity 1: a new tab has the items of the one, the choice of
      the other and the coins of both; each tab says its store's journal mode
      once
SITE: the built page folder; GAME: the desktop program; PACK: the asset pack."""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Site  # noqa: E402
import pngdiff  # noqa: E402

SEED = 1
STEPS = 40  # game frames per animation frame in the autoplay: far faster than real time
SHOTS = ("home", "activity1")
# The renderers differ (the desktop's software one, WebGL under swiftshader):
# colours may differ a little everywhere and a lot along edges.
CHANNEL_TOLERANCE = 24
MAX_DIFFERING = 0.02
ITEM_ROWS = ("fan", "tyre", "body", "wings", "hair", "apran", "shoes")
STORE_KEYS = ["coin", "COINS", "reward", "character"] + ["%s%d" % (r, i) for r in ITEM_ROWS for i in range(1, 11)]
SCENE_LINE = re.compile(r"^autoplay: scene .*$")
MAX_DECODED_WHERE_USED = 2  # along the autoplay's route, see test_autoplay

failures = []


def check(ok, message):
    print(("ok: " if ok else "FAILED: ") + message, flush=True)
    if not ok:
        failures.append(message)


def desktop(game, pack, work, args, script=None):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    r = subprocess.run([game, "--headless", "--assets", pack, "--settings", os.path.join(work, "settings.db"),
                        "--scene-images", "none"] + args, input=script, capture_output=True, text=True,
                       env=env, timeout=600)
    if r.returncode != 0:
        raise SystemExit("the desktop program failed (%d): %s" % (r.returncode, r.stderr[-2000:]))
    return r


def desktop_settings(game, pack, work):
    script = "".join("setting %s\n" % k for k in STORE_KEYS)
    out = desktop(game, pack, work, ["--script", "-"], script).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def page_settings(browser):
    return [json.loads(browser.eval("gameHost.setting(%s)" % json.dumps(k))) for k in STORE_KEYS]


def test_autoplay(site_dir, game, pack):
    with tempfile.TemporaryDirectory() as work:
        shots = os.path.join(work, "shots")
        audio_log = os.path.join(work, "audio.log")
        r = desktop(game, pack, work, ["--autoplay", "--seed", str(SEED), "--shots", shots, "--audio-log", audio_log])
        want = [l for l in r.stderr.splitlines() if SCENE_LINE.match(l)]
        with open(audio_log, "rb") as f:
            want_audio = f.read()
        want_store = desktop_settings(game, pack, work)
        site, browser = Site(site_dir), Browser()
        try:
            browser.open(site.url + "?autoplay&seed=%d&steps=%d&shots=/shots&audio-log=/audio.log&decode-ahead-all"
                         % (SEED, STEPS))
            browser.wait_for("typeof Module === 'object' && Module.calledRun === true", 60)
            # Pictures decoded where first used and decoded ahead, sampled as
            # the route plays (the counts go with the game at its end).
            here = ahead = 0
            deadline = time.monotonic() + 900
            while time.monotonic() < deadline:
                status, h, a = browser.eval("[gameHost.exitStatus, Module._game_images_decoded_here(),"
                                            " Module._game_images_decoded_ahead()]")
                if status is not None:
                    break
                here, ahead = max(here, h), max(ahead, a)
                time.sleep(0.05)
            # decode-ahead-all: the page decodes everything asked for ahead
            # after each frame, so which pictures wait for their first use
            # does not depend on the machine: the splash's own picture (no
            # scene before it to ask ahead) and one of the coin store's,
            # asked for in the frame it opens in.
            check(here <= MAX_DECODED_WHERE_USED and ahead > 100,
                  "the scenes' pictures are decoded ahead: %d ahead, %d where first used (at most %d)"
                  % (ahead, here, MAX_DECODED_WHERE_USED))
            status = browser.eval("gameHost.exitStatus")
            log = browser.log()
            check(status == 0, "the autoplay in the page ends with status 0 (got %s; log ends %s)" % (status, log[-5:]))
            got = [l for l in log if SCENE_LINE.match(l)]
            first_difference = next((i for i in range(max(len(want), len(got)))
                                     if i >= len(want) or i >= len(got) or want[i] != got[i]), None)
            check(len(want) > 10 and got == want,
                  "the page's autoplay reaches the desktop's %d scenes with the same coins%s" %
                  (len(want), "" if got == want else ": at line %d the desktop says %r, the page %r" % (
                      first_difference, want[first_difference:first_difference + 1],
                      got[first_difference:first_difference + 1])))
            got_audio = browser.read_file("/audio.log")
            audio_difference = next((i for i, (a, b) in enumerate(zip(want_audio.splitlines(), got_audio.splitlines()))
                                     if a != b), min(len(want_audio.splitlines()), len(got_audio.splitlines())))
            check(want_audio.count(b"\n") > 20 and got_audio == want_audio,
                  "the page's audio calls are the desktop's, at the same game times (%d lines)%s" %
                  (want_audio.count(b"\n"), "" if got_audio == want_audio else ": at line %d the desktop has %r, the page %r" % (
                      audio_difference, want_audio.splitlines()[audio_difference:audio_difference + 1],
                      got_audio.splitlines()[audio_difference:audio_difference + 1])))
            for name in SHOTS:
                page_png = browser.read_file("/shots/%s.png" % name)
                with open(os.path.join(shots, name + ".png"), "rb") as f:
                    desk_png = f.read()
                share = pngdiff.differing(page_png, desk_png, CHANNEL_TOLERANCE)
                check(share <= MAX_DIFFERING, "%s drawn in chromium as on the desktop: %.2f %% of pixels differ"
                      % (name, 100 * share))
            check(not browser.eval("gameHost.storePending()"), "nothing of the store is left unsaved at the end")
            before = page_settings(browser)
            check(before == want_store, "the page's store holds the desktop's coins and items: %s" %
                  [(k, a, b) for k, a, b in zip(STORE_KEYS, before, want_store) if a != b][:5])
            # A reload starts the game again on the same store.
            browser.open(site.url)
            browser.wait_for("Module.calledRun === true && gameHost.frames > 0", 60)
            after = page_settings(browser)
            check(after == before, "coins and bought items survive a reload: %s" %
                  [(k, a, b) for k, a, b in zip(STORE_KEYS, before, after) if a != b][:5])
        finally:
            browser.close()
            site.close()


# A tap on Home's sound button, a drag across the empty lawn, the back key.
TOUCH_SCRIPT = "wait 4\ndump -\ntap 768 540\ndrag 100 320 300 320 0.5\nback\nwait 1\ndump -\n"


def buttons(dump):
    """Each scene's class with its menus and items, their pictures and states: what the sequence changes."""
    out = []

    def walk(node, into):
        if node.get("kind") in ("menu", "item"):
            into.append((node.get("kind"), node.get("image"), node.get("visible"), node.get("enabled")))
        for c in node.get("children", []):
            walk(c, into)
    for scene in dump["scenes"]:
        items = []
        walk(scene["root"], items)
        out.append((scene["class"], items))
    return out


def test_touch(site_dir, game, pack):
    with tempfile.TemporaryDirectory() as work:
        lines = [l for l in desktop(game, pack, work, ["--script", "-"], TOUCH_SCRIPT).stdout.splitlines()
                 if l.startswith("{")]
        untouched, want = buttons(json.loads(lines[0])), buttons(json.loads(lines[-1]))
        check(untouched != want, "on the desktop the sequence changes Home's buttons")
        # The browser's own rule for sound: none before the page has had input.
        site, browser = Site(site_dir), Browser(autoplay_policy="document-user-activation-required")
        try:
            # One game step per animation frame: real time, as a child plays.
            browser.open(site.url + "?steps=1")
            browser.wait_for("Module.calledRun === true && JSON.parse(gameHost.dump()).time >= 4", 120)
            audio_state = "(Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none')"
            before_input = browser.eval(audio_state)
            check(before_input == "suspended", "before any input the page's sound is suspended (%s)" % before_input)
            # The tap with a finger (page points: y from the top): the first
            # input, and a touch only, as on a phone.
            browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": 768, "y": 640 - 540}])
            wait_game_time(browser, 0.05)
            check(browser.eval(audio_state) == "suspended", "a touch's start does not start the sound")
            browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            wait_game_time(browser, 0.05)
            try:
                browser.wait_for(audio_state + " === 'running'", 300)
            except TimeoutError:
                pass
            check(browser.eval(audio_state) == "running", "the first tap, by touch alone, starts the page's sound")
            # The drag with the mouse.
            browser.call("Input.dispatchMouseEvent", type="mousePressed", x=100, y=320, button="left", clickCount=1)
            for i in range(1, 11):
                wait_game_time(browser, 0.05)
                browser.call("Input.dispatchMouseEvent", type="mouseMoved", x=100 + 20 * i, y=320, button="left")
            browser.call("Input.dispatchMouseEvent", type="mouseReleased", x=300, y=320, button="left", clickCount=1)
            wait_game_time(browser, 0.05)
            for kind in ("keyDown", "keyUp"):
                browser.call("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape",
                             windowsVirtualKeyCode=27, nativeVirtualKeyCode=27)
                wait_game_time(browser, 0.05)
            wait_game_time(browser, 1)
            got = buttons(json.loads(browser.eval("gameHost.dump()")))
            check(got == want, "tap, drag and back key in the page do what the script does on the desktop%s"
                  % ("" if got == want else ": page %s, desktop %s" % (got, want)))
            # The page hidden: the app leaves, game time stands still; shown: it goes on.
            def visibility(hidden):
                browser.eval("Object.defineProperty(document, 'hidden', {value: %s, configurable: true});"
                             "document.dispatchEvent(new Event('visibilitychange'))" % ("true" if hidden else "false"))
            visibility(True)
            t = game_time(browser)
            page_frames(browser, 30)
            check(game_time(browser) == t, "game time stands still while the page is hidden (30 page frames)")
            check(browser.eval(audio_state) == "suspended", "the sound is suspended while the page is hidden (%s)"
                  % browser.eval(audio_state))
            dropped = "gameHost.lines.filter(l => l.includes('mouse press dropped: the game is in the background')).length"
            before = browser.eval(dropped)
            browser.call("Input.dispatchMouseEvent", type="mousePressed", x=443, y=640 - 148, button="left", clickCount=1)
            browser.call("Input.dispatchMouseEvent", type="mouseReleased", x=443, y=640 - 148, button="left", clickCount=1)
            # The game has dropped the press (its release goes with it) before it is shown again.
            browser.wait_for("%s === %d" % (dropped, before + 1), 60)
            visibility(False)
            wait_game_time(browser, 0.5)
            check(browser.eval("gameHost.exitStatus") is None,
                  "a press while the page is hidden is dropped (the exit dialog's yes does not end the game)")
            try:
                browser.wait_for(audio_state + " === 'running'", 10)
            except TimeoutError:
                pass
            check(browser.eval(audio_state) == "running", "shown again, the page's sound runs")
        finally:
            browser.close()
            site.close()


def test_host(site_dir, game, pack):
    """What a hostile or broken page host sends costs the game a log line, never its run."""
    site, browser = Site(site_dir), Browser()
    try:
        browser.open(site.url + "?steps=4")
        browser.wait_for("Module.calledRun === true && JSON.parse(gameHost.dump()).time >= 2", 120)
        heap_before = browser.eval("Module.HEAP8.length")

        def plays_on(what):
            t = json.loads(browser.eval("gameHost.dump()"))["time"]
            try:
                browser.wait_for("JSON.parse(gameHost.dump()).time >= %f" % (t + 1), 30)
                ok = True
            except TimeoutError:
                ok = False
            errors = [c for c in browser.console if c.startswith("exception")]
            check(ok and not errors, "after %s the game plays on with no exception (%s)" % (what, errors[:2]))

        def log_lines(part):
            return [l for l in browser.log() if part in l]

        # A message of 1.4 M characters, then one of 64 KiB and a byte.
        verdict = '{"calling_method_name":"gameTestMethod","calling_method_params":{"pad":"%s"}}'
        for size in (1400000, 64 * 1024 + 1):
            browser.eval("gameHost.toGame('%s'.replace('PAD', 'x'.repeat(%d)))"
                         % (verdict % "PAD", size - len(verdict % "")))
            plays_on("a message of %d bytes" % size)
        check(len(log_lines("message(s) dropped")) == 2, "each long message is refused with one log line: %s"
              % log_lines("message(s) dropped"))
        # A key of 1.32 M characters.
        got = json.loads(browser.eval("gameHost.setting('k'.repeat(1320000))"))
        check(got["value"] is None and len(log_lines("key of")) == 1,
              "a setting key of 1.32 M characters is refused with one log line: %s" % log_lines("key of"))
        plays_on("a long setting key")
        # A million messages in one frame: 64 wait, the rest are dropped.
        browser.eval("for (let i = 0; i < 1000000; ++i) gameHost.toGame("
                     "'{\"calling_method_name\":\"flood\",\"calling_method_params\":{\"n\":' + i + '}}')")
        plays_on("a flood of a million messages")
        flood = log_lines("message(s) dropped")[2:]
        check(len(flood) == 1 and flood[0].startswith("host: %d message(s)" % (1000000 - 64)),
              "of a million messages in one frame 64 are kept, the rest dropped with one log line: %s" % flood)
        heap_after = browser.eval("Module.HEAP8.length")
        check(heap_after <= heap_before + (8 << 20), "the flood leaves the game's memory as it was (%d MiB, then %d MiB)"
              % (heap_before >> 20, heap_after >> 20))
    finally:
        browser.close()
        site.close()


def game_time(browser):
    return json.loads(browser.eval("gameHost.dump()"))["time"]


def wait_game_time(browser, seconds):
    """Until SECONDS of game time have passed from now."""
    browser.wait_for("JSON.parse(gameHost.dump()).time >= %f" % (game_time(browser) + seconds), 120)


def page_frames(browser, n):
    """Until the page has drawn N animation frames, whether the game steps in them or not."""
    browser.eval("new Promise(r => { let n = %d; const f = () => --n > 0 ? requestAnimationFrame(f) : r();"
                 " requestAnimationFrame(f); })" % n)


def tap_image(browser, image):
    x, y = box_centre(json.loads(browser.eval("gameHost.dump()")), image)
    # The mouse gets there first, as a real one does: SDL places a press where the mouse last moved.
    browser.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


def grown(image):
    """A page expression: a visible node shows IMAGE at its full size, with no action left on it."""
    return ("JSON.parse(gameHost.dump()).scenes.some(s => !s.leaving && (function f(n) {"
            " return (n.image === %s && n.visible && n.scaleX === 1 && n.scaleY === 1 && n.actions === 0)"
            " || (n.children || []).some(f); })(s.root))" % json.dumps(image))


def choose_character(browser, button):
    """From Home: the play button, then a character of the selection, s1_btn_N.png: N - 1 is
    stored as "character" (read at once, also while it waits for the disk)."""
    tap_image(browser, "h_play.png")
    browser.wait_for("JSON.parse(gameHost.dump()).scenes.some(s => s.class === 'Selection1' && !s.leaving)"
                     " && JSON.parse(gameHost.dump()).fading === false", 60)
    # The buttons pop in one after the other: a button still small may not be there to hit yet.
    browser.wait_for(grown(button), 60)
    tap_image(browser, button)
    index = int(re.fullmatch(r"s1_btn_(\d+)\.png", button).group(1)) - 1
    browser.wait_for("JSON.parse(gameHost.setting('character')).value === %d" % index, 60)


MUD_COINS = 10  # activity 1 pays for each mud patch


def next_frame(browser):
    """Until the game has run a frame after this moment, and with it the input given before."""
    browser.wait_for("gameHost.frames > %d" % browser.eval("gameHost.frames"), 60)


def rub_first_mud(browser):
    """In activity 1, as it opens: the dryer taken from the tray and held over the first mud
    patch, wiggled a point at a time (one move a frame) until the patch is gone and paid."""
    browser.wait_for("(d => d.fading === false && d.scenes.some(s => s.class === 'Play1' && !s.leaving))"
                     "(JSON.parse(gameHost.dump()))", 120)
    # The advert the activity asks for at its start closes by itself; a press on it only closes it.
    browser.wait_for("document.getElementById('advert').hidden", 60)
    coins = "JSON.parse(gameHost.setting('coin')).value"
    before = browser.eval(coins) or 0

    def mouse(kind, x, y, **button):
        browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=640 - y, **button)
        next_frame(browser)
    held = dict(button="left", buttons=1, clickCount=1)
    mouse("mouseMoved", 133, 485)  # where SDL places the press
    mouse("mousePressed", 133, 485, **held)
    # The dryer blows 100 points left of the finger: on the patch at (718, 270).
    moves = 0
    while moves < 40 and (browser.eval(coins) or 0) == before:
        mouse("mouseMoved", 818 + moves % 2, 270, **held)
        moves += 1
    mouse("mouseReleased", 818, 270, **held)
    # What it pays is checked on the store: its value here may already hold another tab's coins too.
    check((browser.eval(coins) or 0) != before, "the first mud patch of activity 1 is rubbed away and paid"
          " (%d moves; coins %s, then %s)" % (moves, before, browser.eval(coins)))


def test_tabs(site_dir, game, pack):
    """Two tabs of the page keep one store, as two processes do on the desktop."""
    site, first = Site(site_dir), Browser()
    try:
        # The first tab opens on an empty store and waits at Home.
        first.open(site.url + "?steps=4")
        first.wait_for("Module.calledRun === true && JSON.parse(gameHost.dump()).time >= 8", 120)
        # A second tab plays the whole autoplay: coins earned, items bought.
        second = first.tab()
        second.open(site.url + "?autoplay&seed=%d&steps=%d" % (SEED, STEPS))
        second.wait_for("gameHost.exitStatus !== null && !gameHost.storePending()", 900)
        played = dict(zip(STORE_KEYS, page_settings(second)))
        check(played["coin"]["value"] and any(played[k]["value"] for k in STORE_KEYS[4:]),
              "the autoplay in the second tab stores coins and items: %s" %
              [(k, v["value"]) for k, v in played.items() if v["value"] is not None][:8])
        # The first tab, still on what it read at its start, stores a choice
        # (activity 1) and earns coins there: its first mud patch rubbed away.
        first.call("Page.bringToFront")
        first.wait_for("!document.hidden", 30)
        choose_character(first, "s1_btn_1.png")
        rub_first_mud(first)
        first.wait_for("!gameHost.storePending()", 60)
        chosen = json.loads(first.eval("gameHost.setting('character')"))
        earned = {"key": "coin", "value": played["coin"]["value"] + MUD_COINS}
        check(json.loads(first.eval("gameHost.setting('coin')")) == earned,
              "the first tab's coins are the second tab's %d and its own %d: %s" %
              (played["coin"]["value"], MUD_COINS, first.eval("gameHost.setting('coin')")))
        # A third tab sees all of it.
        third = first.tab()
        third.open(site.url)
        third.wait_for("Module.calledRun === true", 60)
        now = dict(zip(STORE_KEYS, page_settings(third)))
        want = dict(played, character=chosen, coin=earned)
        check(now == want, "a new tab has the second tab's items, both tabs' coins and the first tab's choice: %s" %
              [(k, want[k]["value"], now[k]["value"]) for k in STORE_KEYS if now[k] != want[k]][:8])
        journal = [[l for l in t.log() if "journal mode" in l] for t in (first, second, third)]
        check(all(len(lines) <= 1 for lines in journal),
              "each tab says its store's journal mode at most once: %s" % [len(lines) for lines in journal])
        errors = [l for t in (first, second, third) for l in t.console if l.startswith("exception")]
        check(not errors, "no exception in any tab: %s" % errors[:3])
    finally:
        first.close()
        site.close()


def test_ends(site_dir, game, pack):
    """A video service that never answers, the game's end and a new start, as a page should."""
    site, browser = Site(site_dir), Browser()
    try:
        browser.open(site.url + "?autoplay&seed=%d&steps=%d&video=silent" % (SEED, STEPS))
        browser.wait_for("gameHost.lines.some(l => l.includes('did not answer'))", 600)
        line = next(l for l in browser.log() if "did not answer" in l)
        asked, answered = map(int, re.search(r"asked at frame (\d+), now (\d+)", line).groups())
        check(answered - asked == 10 * 60, "the video request waits 10 s of game time before the page answers it: %s"
              % line)
        browser.wait_for("!JSON.parse(gameHost.dump()).scenes.some(s => s.class === 'Win_Coins')", 60)
        check(True, "the page's answer ends the game's wait for the video")
        browser.wait_for("gameHost.exitStatus !== null", 900)
        check(browser.eval("!document.getElementById('ended').hidden"),
              "at the game's end (status %s) the page shows 'tap to play again'" % browser.eval("gameHost.exitStatus"))
        check(not browser.errors, "no console errors in the visit: %s" % browser.errors[:5])
        browser.call("Input.dispatchMouseEvent", type="mousePressed", x=500, y=300, button="left", clickCount=1)
        browser.call("Input.dispatchMouseEvent", type="mouseReleased", x=500, y=300, button="left", clickCount=1)
        browser.wait_for("typeof gameHost === 'object' && gameHost.exitStatus === null && gameHost.frames > 0"
                         " && document.getElementById('ended').hidden", 60)
        check(True, "a tap on it starts the game again")
    finally:
        browser.close()
        site.close()


def test_screen(site_dir, game, pack):
    """A phone's screen: landscape filled at its pixel ratio, upright a notice with the game waiting."""
    site, browser = Site(site_dir), Browser(844, 390)
    try:
        def phone(width, height, angle):
            browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=3,
                         mobile=True, screenOrientation={"type": "landscapePrimary" if angle else "portraitPrimary",
                                                         "angle": angle})
        phone(844, 390, 90)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.open(site.url + "?steps=4")
        browser.wait_for("Module.calledRun === true && JSON.parse(gameHost.dump()).time >= 2", 120)
        canvas = ("(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
                  " return [c.width, c.height, r.width, r.height]; })()")
        browser.wait_for("(%s)[0] === 844 * 3" % canvas, 10)
        check(browser.eval(canvas) == [844 * 3, 390 * 3, 844, 390],
              "in landscape the game fills the screen, drawn at its pixel ratio 3: %s" % browser.eval(canvas))
        notice = "getComputedStyle(document.getElementById('turn')).display !== 'none'"
        check(not browser.eval(notice), "no notice in landscape")
        phone(390, 844, 0)
        browser.wait_for(notice, 10)
        t = game_time(browser)
        page_frames(browser, 30)
        check(game_time(browser) == t,
              "upright the page shows 'turn your phone' and the game waits in the background (30 page frames)")
        phone(844, 390, 90)
        browser.wait_for("!(%s)" % notice, 10)
        browser.wait_for("JSON.parse(gameHost.dump()).time > %f" % t, 10)
        browser.wait_for("(%s)[0] === 844 * 3" % canvas, 10)
        check(browser.eval(canvas) == [844 * 3, 390 * 3, 844, 390],
              "turned back, the game plays on, filling the screen again: %s" % browser.eval(canvas))
    finally:
        browser.close()
        site.close()


def test_loading(site_dir, game, pack):
    """On a slow link the page shows the game's title and a bar that follows the loading until the first frame."""
    site, browser = Site(site_dir), Browser()
    try:
        browser.call("Network.enable")
        browser.call("Network.emulateNetworkConditions", offline=False, latency=60,
                     downloadThroughput=20e6 / 8, uploadThroughput=5e6 / 8)
        browser.call("Page.navigate", url=site.url + "?steps=4")
        state = ("(() => { const l = document.getElementById('loading'); if (!l) return null;"
                 " return [!l.hidden && getComputedStyle(l).display !== 'none', l.textContent,"
                 " parseFloat(l.querySelector('.bar div').style.width || '0'),"
                 " typeof gameHost === 'object' ? gameHost.frames : 0]; })()")
        samples = []
        end = time.monotonic() + 120
        while time.monotonic() < end:
            try:
                s = browser.eval(state)
            except RuntimeError:
                s = None
            if s:
                samples.append(s)
                if s[3] > 0 and not s[0]:
                    break
            time.sleep(0.05)
        before = [s for s in samples if s[3] == 0]
        check(before and all(s[0] and "Care game" in s[1] for s in before),
              "until the first frame the page shows the game's title (%d looks)" % len(before))
        widths = [s[2] for s in before]
        check(any(5 < w < 95 for w in widths) and widths == sorted(widths),
              "its bar grows with the loading: %s" % widths[::max(1, len(widths) // 12)])
        check(samples and not samples[-1][0] and samples[-1][3] > 0, "at the game's first frames it is gone")
        sizes = browser.eval("['game.wasm', 'game.data'].map(f => { const e = performance.getEntriesByName("
                             "new URL(f, location.href).href)[0]; return e ? [e.encodedBodySize, e.decodedBodySize]"
                             " : null; })")
        check(all(s and s[0] < s[1] for s in sizes),
              "the game's code and data come compressed (sent, unpacked bytes: %s)" % sizes)
        # The service worker has kept the build's files: the next visit needs no network.
        browser.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
        kept = ("(async () => { await navigator.serviceWorker.ready; const names = await caches.keys();"
                " if (names.length !== 1) return []; const c = await caches.open(names[0]);"
                " return (await c.keys()).map(r => new URL(r.url).pathname); })()")
        browser.wait_for("(%s).then(k => k.includes('/game.data'))" % kept, 60)
        files = browser.eval(kept)
        check(len(files) >= 9 and "/game.wasm" in files and "/" in files, "the service worker keeps %s" % files)
        site.close()
        browser.call("Page.navigate", url=site.url + "?steps=4")
        browser.wait_for("typeof Module === 'object' && Module.calledRun === true && gameHost.frames > 0", 60)
        check(True, "with the server gone, the page opens again and the game runs")
    finally:
        browser.close()
        site.close()


def box_centre(dump, image):
    """The centre, in page points, of the first visible node showing IMAGE."""
    def walk(node):
        if node.get("image") == image and node.get("visible"):
            return node["box"]
        for c in node.get("children", []):
            found = walk(c)
            if found:
                return found
        return None
    for scene in reversed(dump["scenes"]):
        box = walk(scene["root"])
        if box:
            return box[0] + box[2] / 2, 640 - (box[1] + box[3] / 2)
    raise AssertionError("no %s on screen" % image)


def test_store(site_dir, game, pack):
    """A write the browser's storage refuses stays pending and is made durable later."""
    site, browser = Site(site_dir), Browser()
    try:
        browser.open(site.url + "?steps=4")
        # Home, once its play button has grown.
        browser.wait_for("Module.calledRun === true && JSON.parse(gameHost.dump()).time >= 8", 120)
        check(json.loads(browser.eval("gameHost.setting('character')"))["value"] is None,
              "a fresh profile starts on an empty store")
        # IndexedDB refuses every write from now on.
        browser.eval("window.realSyncfs = FS.syncfs; FS.syncfs = (populate, done) => populate ? "
                     "realSyncfs(populate, done) : setTimeout(() => done(new Error('quota exceeded')), 0)")
        choose_character(browser, "s1_btn_3.png")
        browser.wait_for("gameHost.lines.some(l => l.includes('could not be saved'))", 300)
        stored = json.loads(browser.eval("gameHost.setting('character')"))["value"]
        check(stored is not None and browser.eval("gameHost.storePending()"),
              "the stored choice (%s) waits while the browser refuses to save it" % stored)
        browser.eval("FS.syncfs = realSyncfs")
        browser.wait_for("!gameHost.storePending()", 60)
        browser.open(site.url)
        browser.wait_for("Module.calledRun === true", 60)
        again = json.loads(browser.eval("gameHost.setting('character')"))["value"]
        check(again == stored, "once the browser takes writes again the choice is saved and survives a "
              "reload (%s, then %s)" % (stored, again))
        # The first IndexedDB open of the next visit fails: that visit plays on
        # an empty store in memory and writes nothing over the saved one.
        script = browser.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "(() => { const open = IDBFactory.prototype.open; let failed = false;"
            " IDBFactory.prototype.open = function (...a) {"
            "  if (!failed) { failed = true; throw new DOMException('unavailable', 'UnknownError'); }"
            "  return open.apply(this, a); }; })()"))["identifier"]
        browser.open(site.url + "?steps=4")
        browser.wait_for("Module.calledRun === true && JSON.parse(gameHost.dump()).time >= 8", 120)
        unread = [l for l in browser.log() if "could not be read" in l]
        check(len(unread) == 1 and "saves nothing" in unread[0] and
              json.loads(browser.eval("gameHost.setting('character')"))["value"] is None,
              "a store that could not be read is said so once and the visit starts empty: %s" % unread)
        browser.eval("window.storeWrites = 0; window.realSyncfs = FS.syncfs;"
                     "FS.syncfs = (populate, done) => { if (!populate) ++storeWrites; return realSyncfs(populate, done); }")
        choose_character(browser, "s1_btn_1.png")
        in_memory = json.loads(browser.eval("gameHost.setting('character')"))["value"]
        # Hidden, the page writes its store out at once, if it writes at all.
        browser.eval("Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                     "document.dispatchEvent(new Event('visibilitychange'))")
        browser.eval("new Promise(r => setTimeout(r, 500))")
        check(browser.eval("storeWrites") == 0 and browser.eval("gameHost.storePending()"),
              "the visit's own choice (%s) stays in memory: %d writes of the store" % (in_memory, browser.eval("storeWrites")))
        browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
        browser.open(site.url)
        browser.wait_for("Module.calledRun === true", 60)
        kept = json.loads(browser.eval("gameHost.setting('character')"))["value"]
        check(kept == stored, "the saved choice (%s) is still there after that visit (%s)" % (stored, kept))
    finally:
        browser.close()
        site.close()


if __name__ == "__main__":
    tests = {"autoplay": test_autoplay, "touch": test_touch, "host": test_host, "store": test_store,
             "tabs": test_tabs, "ends": test_ends, "screen": test_screen, "loading": test_loading}
    if len(sys.argv) != 5 or sys.argv[1] not in tests:
        raise SystemExit(__doc__)
    tests[sys.argv[1]](*sys.argv[2:])
    sys.exit(1 if failures else 0)
