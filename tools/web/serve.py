#!/usr/bin/env python3
"""Serves the browser build's folder (build/web/page) on http://localhost:8080.

Any static web host serves the folder as well; this one makes sure of the MIME types
browsers insist on (application/wasm for streaming compilation, the manifest's type), sends
the code and data compressed (brotli where the browser takes it and Debian's python3-brotli
is there, else gzip; a precompressed NAME.br or NAME.gz beside the file when there is one,
else compressed once and kept), since the wasm shrinks to about a third, and asks browsers
to check for a newer copy on every load, so a rebuilt game is seen at once.

Usage: serve.py [--port 8080] [--host 127.0.0.1] [folder]
"""
import argparse
import functools
import gzip
import http.server
import io
import os
import shutil
import sys
import threading

try:
    import brotli
except ImportError:  # gzip alone, as any browser takes
    brotli = None

# Types that gzip shrinks; pictures are compressed already.
COMPRESSIBLE = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".css", ".svg", ".txt"}


# The encodings on offer, best first: (Content-Encoding, suffix of a precompressed file, packer).
ENCODINGS = ([("br", ".br", lambda data: brotli.compress(data, quality=11))] if brotli else []) + [
    ("gzip", ".gz", lambda data: gzip.compress(data, compresslevel=9, mtime=0))]


class PackedCache:
    """Each file's compressed bytes, made once per version of the file and encoding."""

    def __init__(self):
        self._lock = threading.Lock()
        self._packed = {}

    def get(self, path, stat, encoding):
        name, suffix, pack = encoding
        beside = path + suffix
        if os.path.isfile(beside) and os.stat(beside).st_mtime_ns >= stat.st_mtime_ns:
            with open(beside, "rb") as f:
                return f.read()
        key = (path, stat.st_size, stat.st_mtime_ns, name)
        with self._lock:
            packed = self._packed.get(key)
        if packed is None:
            with open(path, "rb") as f:
                packed = pack(f.read())
            with self._lock:
                self._packed[key] = packed
        return packed


class Handler(http.server.SimpleHTTPRequestHandler):
    # Keep-alive: a page of several files over one connection.
    protocol_version = "HTTP/1.1"
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".png": "image/png",
        ".html": "text/html; charset=utf-8",
    }

    packed = PackedCache()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        encoding = next((e for e in ENCODINGS if e[0] in accepted), None)
        if not encoding or os.path.splitext(path)[1] not in COMPRESSIBLE or not os.path.isfile(path):
            return super().send_head()
        stat = os.stat(path)
        if self.headers.get("If-Modified-Since") == self.date_time_string(stat.st_mtime):
            # The browser's copy is current: what a service worker's install asks after the
            # page itself has just downloaded everything.
            self.send_response(304)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        body = self.packed.get(path, stat, encoding)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding[0])
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return io.BytesIO(body)

    def copyfile(self, source, outputfile):
        shutil.copyfileobj(source, outputfile)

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
    # Compressed before the first visitor: brotli's best takes seconds over the wasm.
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.splitext(name)[1] in COMPRESSIBLE and os.path.isfile(path):
            for encoding in ENCODINGS:
                Handler.packed.get(path, os.stat(path), encoding)
    server = http.server.ThreadingHTTPServer((args.host, args.port), functools.partial(Handler, directory=folder))
    print("Hex West on http://%s:%d/ (Ctrl-C stops)" % ("localhost" if args.host in ("127.0.0.1", "localhost") else args.host, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
