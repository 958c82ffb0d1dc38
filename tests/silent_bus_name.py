#!/usr/bin/python3
"""Owns the given names on the session bus and never reads a message: every call to them waits
for its time-out, like a player that hangs.

usage: silent_bus_name.py NAME...
"""
import sys
import time

import dbus


def main():
    bus = dbus.SessionBus()
    for name in sys.argv[1:]:
        bus.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    print("owned", flush=True)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
