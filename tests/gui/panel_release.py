#!/usr/bin/env python3
"""A release service on 127.0.0.1 for panel_real.sh; prints its port, then serves until killed.

Usage: panel_release.py LOG [MODE_FILE]. Each GET is answered as MODE_FILE says at that moment
(absent or empty: "newer"): "newer" a newer release; "trickle" the start of an answer, then one
byte a second; "endless" an answer that never ends, as fast as the client reads; "huge" an
answer announced as 4 GiB, sent as fast as the client reads. Each request line goes to LOG when
it arrives, and "END mode bytes seconds" when the answer is over or the client has hung up."""
import json
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

log = sys.argv[1]
mode_file = sys.argv[2] if len(sys.argv) > 2 else None


def say(line):
    with open(log, "a") as f:
        f.write(line + "\n")


def mode():
    try:
        with open(mode_file) as f:
            return f.read().strip() or "newer"
    except (TypeError, OSError):
        return "newer"


class Release(BaseHTTPRequestHandler):
    def cors(self):
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Allow-Headers", "*")

    def do_OPTIONS(self):
        self.send_response(204)
        self.cors()
        self.end_headers()

    def head(self, length=None):
        self.send_response(200)
        self.cors()
        self.send_header("Content-Type", "application/json")
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.end_headers()

    def do_GET(self):
        how = mode()
        say(f"GET {self.path}")
        started, sent = time.monotonic(), 0
        try:
            if how == "newer":
                body = json.dumps({"tag_name": "v99.0.0", "html_url": "http://127.0.0.1:9/release-page"}).encode()
                self.head(len(body))
                self.wfile.write(body)
                sent = len(body)
            elif how == "trickle":
                self.head()
                self.wfile.write(b'{"tag_name":"v99.0.0","body":"')
                while True:
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    sent += 1
                    time.sleep(1)
            else:
                self.head(4 * 1024**3 if how == "huge" else None)
                if how == "endless":
                    self.wfile.write(b'{"tag_name":"v99.0.0","body":"')
                chunk = b"x" * 65536
                while True:
                    self.wfile.write(chunk)
                    sent += len(chunk)
        except (BrokenPipeError, ConnectionResetError):
            pass
        say(f"END {how} {sent} {time.monotonic() - started:.1f}")

    def log_message(self, *args):
        pass


server = ThreadingHTTPServer(("127.0.0.1", 0), Release)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
