# A stand-in notification daemon for tests: owns org.freedesktop.Notifications on the session
# bus and writes the summary of each notification it receives, one a line, to the file given
# as argument. Run with /usr/bin/python3 (Debian's, with dbus and gi).
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class Daemon(dbus.service.Object):
    def __init__(self, bus, log_path):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log_path = log_path
        self.last_id = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, icon, summary, body, actions, hints, timeout):
        with open(self.log_path, "a") as log:
            log.write(summary + "\n")
        if replaces_id:
            return replaces_id
        self.last_id += 1
        return self.last_id

    @dbus.service.method(NAME, in_signature="u")
    def CloseNotification(self, notification_id):
        pass

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["body", "body-markup"]

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "tests", "1", "1.2")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    daemon = Daemon(bus, sys.argv[1])
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    loop.run()
    del name, daemon


if __name__ == "__main__":
    main()
