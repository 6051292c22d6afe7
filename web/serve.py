#!/usr/bin/python3
"""Serve the browser build of Hadal on this machine.

    web/serve.py                 # serves build-web/ on http://127.0.0.1:8080/hadal.html
    web/serve.py --port 0        # any free port (printed)
    web/serve.py --dir some/dir  # another folder

Answers with the MIME types a browser insists on (application/wasm for streaming
compilation), gzip when the browser takes it (each file compressed once and kept in
memory until it changes on disk), and no-cache headers so a rebuild is picked up on
the next reload. Standard library only; browser_test.py starts it through start().
"""

import argparse
import gzip
import http.server
import os
import sys
import threading

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_DIR = os.path.join(REPO, "build-web")

MIME_TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".json": "application/json",
    ".data": "application/octet-stream",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".css": "text/css",
    ".txt": "text/plain; charset=utf-8",
}

# What a build's page is made of (the folder may hold build leftovers beside them).
PAGE_FILES = {".html", ".js", ".wasm", ".data"}

# Already compressed: gzip would only spend time.
NOT_COMPRESSED = {".png", ".jpg", ".jpeg", ".gif", ".webp", ".ogg", ".mp3", ".woff2", ".gz", ".zip"}


def accepts_gzip(header):
    """True when an Accept-Encoding header value allows gzip (q=0 refuses it)."""
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        if fields[0].lower() not in ("gzip", "*"):
            continue
        quality = 1.0
        for f in fields[1:]:
            if f.lower().startswith("q="):
                try:
                    quality = float(f[2:])
                except ValueError:
                    quality = 0.0
        return quality > 0
    return False


class GzipCache:
    """Compressed bodies keyed by path, dropped when the file's size or time changes."""

    def __init__(self):
        self._lock = threading.Lock()
        self._entries = {}

    def get(self, path, stat):
        key = (stat.st_mtime_ns, stat.st_size)
        with self._lock:
            entry = self._entries.get(path)
            if entry and entry[0] == key:
                return entry[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=9, mtime=0)
        with self._lock:
            self._entries[path] = (key, body)
        return body


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **MIME_TYPES}
    root = None  # these three are set per server by make_server
    gzip_cache = None
    quiet = False

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=self.root, **kwargs)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache, no-store, must-revalidate")
        self.send_header("Expires", "0")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        ext = os.path.splitext(path)[1].lower()
        if (not os.path.isfile(path) or ext in NOT_COMPRESSED
                or not accepts_gzip(self.headers.get("Accept-Encoding"))):
            return super().send_head()
        try:
            body = self.gzip_cache.get(path, os.stat(path))
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return _BytesBody(body)

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


class _BytesBody:
    """The file-like object send_head hands to copyfile, for a body held in memory."""

    def __init__(self, data):
        self._data = data
        self._pos = 0

    def read(self, size=-1):
        end = len(self._data) if size < 0 else self._pos + size
        chunk = self._data[self._pos:end]
        self._pos += len(chunk)
        return chunk

    def close(self):
        pass


def make_server(directory, port=8080, host="127.0.0.1", quiet=False):
    """A threading HTTP server for directory; port 0 picks a free one."""
    if not os.path.isdir(directory):
        raise FileNotFoundError(f"no folder to serve: {directory}")
    directory = os.path.abspath(directory)
    handler = type("BoundHandler", (Handler,), {"root": directory, "gzip_cache": GzipCache(), "quiet": quiet})
    server = http.server.ThreadingHTTPServer((host, port), handler)
    server.daemon_threads = True
    return server


def warm(server):
    """Compresses the page's own files now, so the first load does not wait on gzip
    (that would show up in the measured time to the first frame)."""
    handler = server.RequestHandlerClass
    for name in sorted(os.listdir(handler.root)):
        path = os.path.join(handler.root, name)
        if os.path.splitext(name)[1] in PAGE_FILES and os.path.isfile(path):
            handler.gzip_cache.get(path, os.stat(path))


def start(directory, port=0, host="127.0.0.1", quiet=True):
    """Serves directory from a background thread. Returns (port, stop)."""
    server = make_server(directory, port, host, quiet)
    warm(server)
    thread = threading.Thread(target=server.serve_forever, name="hadal-serve", daemon=True)
    thread.start()

    def stop():
        server.shutdown()
        server.server_close()
        thread.join(timeout=5)

    return server.server_address[1], stop


def main(argv=None):
    parser = argparse.ArgumentParser(description="Serve the browser build of Hadal.")
    parser.add_argument("--dir", default=DEFAULT_DIR, help="folder to serve (default: %(default)s)")
    parser.add_argument("--port", type=int, default=8080, help="port, 0 for any free one (default: 8080)")
    parser.add_argument("--host", default="127.0.0.1",
                        help="address to listen on; 0.0.0.0 lets a phone on the same network in")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args(argv)
    try:
        server = make_server(args.dir, args.port, args.host, args.quiet)
    except FileNotFoundError as e:
        print(f"serve.py: {e} (web/build.sh builds the browser version there)", file=sys.stderr)
        return 1
    except OSError as e:
        print(f"serve.py: cannot listen on {args.host}:{args.port}: {e}", file=sys.stderr)
        return 1
    warm(server)
    host, port = server.server_address[:2]
    page = "hadal.html" if os.path.isfile(os.path.join(args.dir, "hadal.html")) else ""
    print(f"Serving {os.path.abspath(args.dir)} on http://{host}:{port}/{page}  (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
