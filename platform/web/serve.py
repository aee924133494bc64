#!/usr/bin/python3
"""Serves the built page as a host should (see docs/web.md): each file's
brotli or gzip copy when the browser accepts it, with its Content-Encoding
and Vary: Accept-Encoding; every file revalidated (Cache-Control: no-cache,
with Last-Modified), since its name does not change with the build; .wasm as
application/wasm. Only 127.0.0.1.

  serve.py FOLDER [PORT]"""
import functools
import http.server
import os
import sys

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}
    quiet = False

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        self.encoding = None
        if os.path.isfile(path):
            for name, suffix in ENCODINGS:
                if name in accepted and os.path.isfile(path + suffix):
                    self.encoding, self.encoded = name, path + suffix
                    break
        if not self.encoding:
            return super().send_head()
        # The copy's bytes under the file's own type.
        try:
            f = open(self.encoded, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        st = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(st.st_size))
        self.send_header("Last-Modified", self.date_time_string(int(os.stat(path).st_mtime)))
        self.end_headers()
        return f

    def end_headers(self):
        if getattr(self, "encoding", None):
            self.send_header("Content-Encoding", self.encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


def server(folder, port=0, quiet=False):
    handler = functools.partial(type("SiteHandler", (Handler,), {"quiet": quiet}), directory=folder)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    s = server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 0)
    print("The game: http://127.0.0.1:%d/  (?autoplay&seed=1 plays it by itself; Ctrl-C stops the server)"
          % s.server_address[1], flush=True)
    try:
        s.serve_forever()
    except KeyboardInterrupt:
        pass
