#!/usr/bin/env python3
"""A release service on 127.0.0.1 for panel_real.sh: answers every GET with a newer release and
writes each request line to the log; prints its port, then serves until killed."""
import json
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

log = sys.argv[1]


class Release(BaseHTTPRequestHandler):
    def cors(self):
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Allow-Headers", "*")

    def do_OPTIONS(self):
        self.send_response(204)
        self.cors()
        self.end_headers()

    def do_GET(self):
        with open(log, "a") as f:
            f.write(f"GET {self.path}\n")
        body = json.dumps({"tag_name": "v99.0.0", "html_url": "http://127.0.0.1:9/release-page"}).encode()
        self.send_response(200)
        self.cors()
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = HTTPServer(("127.0.0.1", 0), Release)
print(server.server_address[1], flush=True)
server.serve_forever()
