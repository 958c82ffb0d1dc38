#!/usr/bin/env python3
"""Loopback stand-ins for the outside services, each on a port of its own on 127.0.0.1 (the
program takes bare base addresses): the three cover search services, the iTunes one also serving
its pictures (/art/...), and the latest-release resource (/release). iTunes finds a picture for
every track, NetEase and Deezer find nothing, so the cover the island shows comes from here.
Writes each request line to the log, prefixed with the service's name; prints
"itunes=PORT netease=PORT deezer=PORT release=PORT", then serves until killed.

usage: services.py LOG
"""
import json
import struct
import sys
import threading
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

log_path = sys.argv[1]


def png(width, height, rgb):
    """A plain one-colour PNG."""
    row = b"\x00" + bytes(rgb) * width
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height))
            + chunk(b"IEND", b""))


# A magenta cover: easy to find in a screenshot.
COVER = png(300, 300, (255, 0, 255))


class Services(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self, status, body, kind="application/json"):
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Allow-Headers", "*")
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def note(self):
        with open(log_path, "a") as f:
            f.write(f"{self.server.name} {self.command} {self.path}\n")

    def do_OPTIONS(self):
        self.answer(204, b"")

    def do_GET(self):
        self.note()
        base = f"http://127.0.0.1:{self.server.server_address[1]}"
        name = self.server.name
        if name == "itunes" and self.path.startswith("/search"):
            self.answer(200, {"resultCount": 1,
                              "results": [{"artworkUrl100": f"{base}/art/cover-100x100bb.png"}]})
        elif name == "itunes" and self.path.startswith("/art/"):
            self.answer(200, COVER, "image/png")
        elif name == "deezer" and self.path.startswith("/search"):
            self.answer(200, {"data": [], "total": 0})
        elif name == "release":
            # The running version or older: no update.
            self.answer(200, {"tag_name": "v0.0.1", "html_url": f"{base}/release-page"})
        else:
            self.answer(404, {"message": "Not Found"})

    def do_POST(self):
        self.note()
        self.rfile.read(int(self.headers.get("Content-Length") or 0))
        if self.server.name == "netease" and self.path == "/api/search/get/web":
            self.answer(200, {"result": {"songs": []}, "code": 200})
        else:
            self.answer(404, {"message": "Not Found"})

    def log_message(self, *args):
        pass


servers = []
for name in ("itunes", "netease", "deezer", "release"):
    server = ThreadingHTTPServer(("127.0.0.1", 0), Services)
    server.name = name
    servers.append(server)
print(" ".join(f"{s.name}={s.server_address[1]}" for s in servers), flush=True)
for server in servers[1:]:
    threading.Thread(target=server.serve_forever, daemon=True).start()
servers[0].serve_forever()
