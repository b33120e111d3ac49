#!/usr/bin/env python3
"""Serves a site folder made by make_site.py on this machine, for playing and for browser tests.

Every file goes out with `Cache-Control: no-cache` (the page's service worker does the caching)
and its right MIME type; a file with a `.gz` twin beside it goes out compressed to a client that
accepts gzip. Nothing outside the folder is served. The first line printed is the address;
requests are not logged.
"""

import argparse
import email.utils
import http.server
import os
import posixpath
import signal
import socket
import sys
import threading
import urllib.parse

MIME_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
    ".gz": "application/gzip",
}
DEFAULT_MIME_TYPE = "application/octet-stream"


def accepts_gzip(header):
    """True when an Accept-Encoding header value allows gzip (a q of 0 refuses it)."""
    allowed = {}
    for item in (header or "").split(","):
        name, _, params = item.strip().partition(";")
        name = name.strip().lower()
        if not name:
            continue
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        allowed[name] = quality
    return allowed.get("gzip", allowed.get("*", 0.0)) > 0.0


class SiteHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = ""  # set on the subclass made for one folder

    def do_GET(self):
        self.respond(send_body=True)

    def do_HEAD(self):
        self.respond(send_body=False)

    def version_string(self):
        return "KitchenSite"

    def log_message(self, format, *args):
        pass  # quiet: the browser's own tools show the requests

    def respond(self, send_body):
        path = self.file_path()
        if path is None:
            return
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                self.redirect_to_folder()
                return
            path = os.path.join(path, "index.html")
        if not self.inside(path):
            self.send_error(403, "Outside the site")
            return
        if not os.path.isfile(path):
            self.send_error(404)
            return

        twin = path + ".gz"
        has_twin = not path.endswith(".gz") and os.path.isfile(twin) and self.inside(twin)
        compressed = (
            has_twin
            and accepts_gzip(self.headers.get("Accept-Encoding"))
            and os.path.getmtime(twin) >= os.path.getmtime(path)
        )
        sent_path = twin if compressed else path
        try:
            body = open(sent_path, "rb")
        except OSError:
            self.send_error(404)
            return
        with body:
            stat = os.fstat(body.fileno())
            etag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, "-gz" if compressed else "")
            not_modified = self.is_fresh(etag, stat.st_mtime)
            self.send_response(304 if not_modified else 200)
            self.send_header("Content-Type", self.mime_type(path))
            self.send_header("Cache-Control", "no-cache")
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
            if has_twin:
                self.send_header("Vary", "Accept-Encoding")
            if compressed:
                self.send_header("Content-Encoding", "gzip")
            if not_modified:
                self.end_headers()
                return
            self.send_header("Content-Length", str(stat.st_size))
            self.end_headers()
            if send_body:
                try:
                    self.connection.sendfile(body)
                except (BrokenPipeError, ConnectionResetError):
                    self.close_connection = True

    def file_path(self):
        """The file a request names inside the folder, or None after refusing the request."""
        raw = urllib.parse.urlsplit(self.path).path
        try:
            decoded = urllib.parse.unquote(raw, errors="strict")
        except UnicodeDecodeError:
            self.send_error(400, "Bad path")
            return None
        parts = decoded.split("/")
        if not decoded.startswith("/") or "\0" in decoded or ".." in parts or "\\" in decoded:
            self.send_error(403, "Outside the site")
            return None
        return os.path.join(self.root, *[p for p in parts if p not in ("", ".")])

    def inside(self, path):
        """False for a link inside the folder that leads out of it."""
        real = os.path.realpath(path)
        return real == self.root or real.startswith(self.root + os.sep)

    def is_fresh(self, etag, mtime):
        """True when the client's copy (by If-None-Match, else If-Modified-Since) is current."""
        match = self.headers.get("If-None-Match")
        if match is not None:
            return etag in [tag.strip() for tag in match.split(",")] or match.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since is None:
            return False
        try:
            since_time = email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return int(mtime) <= since_time

    def redirect_to_folder(self):
        parts = urllib.parse.urlsplit(self.path)
        location = urllib.parse.urlunsplit(("", "", parts.path + "/", parts.query, ""))
        self.send_response(301)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    @staticmethod
    def mime_type(path):
        return MIME_TYPES.get(posixpath.splitext(path)[1].lower(), DEFAULT_MIME_TYPE)


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True  # open keep-alive connections must not hold up the exit

    def handle_error(self, request, client_address):
        # A browser that drops a connection mid-file (a cancelled fetch, a closed tab) is normal.
        if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def make_server(folder, host, port):
    root = os.path.realpath(folder)
    handler = type("FolderHandler", (SiteHandler,), {"root": root})
    server_class = SiteServer
    if ":" in host:
        server_class = type("SiteServer6", (SiteServer,), {"address_family": socket.AF_INET6})
    return server_class((host, port), handler)


def address(server):
    host, port = server.server_address[:2]
    if ":" in host:
        host = f"[{host}]"
    return f"http://{host}:{port}/"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True, help="the site folder (from make_site.py)")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--host", default="127.0.0.1")
    args = parser.parse_args(argv)

    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        print(f"serve_site: {args.dir} holds no index.html", file=sys.stderr)
        return 2
    try:
        server = make_server(args.dir, args.host, args.port)
    except OSError as e:
        where = f"{args.host}:{args.port}"
        print(f"serve_site: cannot listen on {where}: {e.strerror}", file=sys.stderr)
        return 2

    def stop(signum, frame):
        # shutdown() waits for serve_forever, which runs on this thread: ask from another.
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    print(address(server), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
