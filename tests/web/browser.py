"""The page in Debian's chromium, headless, driven through the DevTools
protocol (python3-websocket), served from 127.0.0.1 only."""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "web"))
import serve  # noqa: E402


def find_chromium():
    path = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not path:
        raise SystemExit("no chromium on PATH (set CHROMIUM, or run scripts/deps --web)")
    return path


class Site:
    """The page's folder served as scripts/play --web serves it (platform/web/serve.py), on 127.0.0.1 and a free port."""

    def __init__(self, folder):
        self.server = serve.server(folder, 0, quiet=True)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """One headless chromium with a fresh profile and one page."""

    def __init__(self, width=1096, height=640, autoplay_policy="no-user-gesture-required"):
        self.profile = tempfile.mkdtemp(prefix="game-web-chromium-")
        args = [find_chromium(), "--headless=new", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-extensions",
                "--autoplay-policy=" + autoplay_policy, "--mute-audio",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")  # chromium refuses to start as root without it
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        for _ in range(3000):  # five minutes at least: a guard against a hang only
            if os.path.exists(port_file) and os.path.getsize(port_file) > 0:
                break
            if self.proc.poll() is not None:
                raise RuntimeError("chromium ended at start")
            time.sleep(0.1)
        else:
            raise RuntimeError("chromium did not start")
        with open(port_file) as f:
            self.port = int(f.readline())
        self.size = (width, height)
        self.tabs = []
        self._attach(next(t for t in self._targets() if t["type"] == "page"))

    def _targets(self):
        import urllib.request
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as r:
            return json.load(r)

    def _attach(self, target):
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=600,
                                              suppress_origin=True)
        self.next_id = 0
        self.console = []  # the page's console messages and uncaught exceptions, as text
        self.errors = []   # the console's errors and the browser's own (a file that failed to load)
        self.call("Emulation.setDeviceMetricsOverride", width=self.size[0], height=self.size[1],
                  deviceScaleFactor=1, mobile=False)
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Log.enable")

    def tab(self):
        """A second page of the same browser and profile, driven as this one is."""
        target_id = self.call("Target.createTarget", url="about:blank")["targetId"]
        other = object.__new__(Browser)
        other.port, other.size, other.tabs, other.proc, other.profile = self.port, self.size, [], None, None
        other._attach(next(t for t in self._targets() if t["id"] == target_id))
        self.tabs.append(other)
        return other

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("method") == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
                self.console.append(text)
                del self.console[:-1000]
                if msg["params"]["type"] == "error":
                    self.errors.append(text)
            elif msg.get("method") == "Log.entryAdded" and msg["params"]["entry"]["level"] == "error":
                self.errors.append(msg["params"]["entry"].get("text", ""))
            elif msg.get("method") == "Runtime.exceptionThrown":
                d = msg["params"]["exceptionDetails"]
                self.console.append("exception: " + d.get("exception", {}).get("description", d.get("text", "")))
                self.errors.append(self.console[-1])
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})

    def eval(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("%s: %s" % (expression, r["exceptionDetails"]))
        return r["result"].get("value")

    def open(self, url):
        self.call("Page.navigate", url=url)
        self.wait_for("typeof gameHost === 'object' && document.readyState === 'complete'", 60)

    def wait_for(self, expression, seconds):
        """Polls EXPRESSION until true; the limit only guards against a hung page."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                if self.eval(expression):
                    return
            except RuntimeError:
                pass  # the page is loading
            time.sleep(0.1)
        raise TimeoutError("the page never made '%s' true; its log ends: %s" % (expression, self.log()[-20:]))

    def log(self):
        try:
            return self.eval("gameHost.lines.slice()") or []
        except RuntimeError:
            return []

    def read_file(self, path):
        """A file of the page's file system (MEMFS), as bytes."""
        b64 = self.eval("(() => { const d = FS.readFile(%s); let s = ''; for (let i = 0; i < d.length; i += 8192)"
                        " s += String.fromCharCode.apply(null, d.subarray(i, i + 8192)); return btoa(s); })()"
                        % json.dumps(path))
        return base64.b64decode(b64)

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def close(self):
        for t in self.tabs:
            t.close()
        try:
            self.ws.close()
        except Exception:
            pass
        if self.proc is None:
            return
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
