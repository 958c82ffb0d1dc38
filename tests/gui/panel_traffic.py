#!/usr/bin/env python3
"""Sends Ethernet frames out of one end of a private veth pair, one burst every 100 ms, until
killed: traffic that the other end counts and that never reaches any address."""
import socket
import sys
import time

name, size = sys.argv[1], int(sys.argv[2])
s = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
s.bind((name, 0))
# Broadcast destination, a locally administered source, an experimental EtherType.
frame = b"\xff" * 6 + b"\x02\x00\x00\x00\x00\x01" + b"\x88\xb5" + b"\x00" * (size - 14)
while True:
    for _ in range(10):
        s.send(frame)
    time.sleep(0.1)
