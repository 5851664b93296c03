#!/usr/bin/env python3
"""Serves the browser build's folder (build/web/page) on http://localhost:8080.

Any static web host serves the folder as well; this one only makes sure of the MIME types
browsers insist on (application/wasm for streaming compilation, the manifest's type) and
asks them to check for a newer copy on every load, so a rebuilt game is seen at once.

Usage: serve.py [--port 8080] [--host 127.0.0.1] [folder]
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".png": "image/png",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("HEXWEST_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default=os.path.join(here, "..", "..", "build", "web", "page"))
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1",
                        help="0.0.0.0 lets a phone on the same network in (without the offline copy: "
                             "browsers keep service workers to https and localhost)")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit("serve: no index.html in %s (build the web preset first)" % folder)
    server = http.server.ThreadingHTTPServer((args.host, args.port), functools.partial(Handler, directory=folder))
    print("Hex West on http://%s:%d/ (Ctrl-C stops)" % ("localhost" if args.host in ("127.0.0.1", "localhost") else args.host, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
