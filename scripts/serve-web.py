#!/usr/bin/env python3
"""Serves the browser version's folder (build/web) on 127.0.0.1, as a web server should:
the brotli or gzip twin of a file when the browser accepts that encoding, the right types,
and no caching of the files that name a build (the page and its service worker).

    scripts/serve-web.py PORT DIR
"""
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
# Checked in order: the first twin the browser accepts is sent.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
# The page and the service worker must be asked for again on each visit; the rest is
# named by them and may be kept for a while.
NO_CACHE = {"index.html", "sw.js"}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def do_GET(self):
        self.send_file(head_only=False)

    def do_HEAD(self):
        self.send_file(head_only=True)

    def send_file(self, head_only):
        name = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
        # Only the folder's own files: no paths, no listing, no twins asked for by name.
        if "/" in name or "\\" in name or name.startswith(".") or name.endswith((".br", ".gz")):
            return self.send_error(404)
        path = os.path.join(self.root, name)
        if not os.path.isfile(path):
            return self.send_error(404)
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        encoding = None
        for token, suffix in ENCODINGS:
            if token in accepted and os.path.isfile(path + suffix):
                encoding, path = token, path + suffix
                break
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache" if name in NO_CACHE else "max-age=3600")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if not head_only:
            self.wfile.write(body)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: serve-web.py PORT DIR")
    Handler.root = os.path.abspath(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
