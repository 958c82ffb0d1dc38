#!/usr/bin/python3
"""A small MPRIS player for tests: owns org.mpris.MediaPlayer2.NAME on the session bus, publishes
the given track and status, toggles between Playing and Paused on PlayPause (Play, Pause and Stop
set theirs) and appends every control it receives to a log file, one name a line.

usage: fake_mpris_player.py NAME LOG [--desktop-entry E] [--identity I] [--title T]
                            [--artist A]... [--status S] [--art-url U] [--broken-metadata]
"""
import argparse

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

ROOT = "org.mpris.MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
PATH = "/org/mpris/MediaPlayer2"


class Player(dbus.service.Object):
    def __init__(self, bus, args):
        super().__init__(bus, PATH)
        self.args = args
        self.status = args.status

    def log(self, what):
        with open(self.args.log, "a") as f:
            f.write(what + "\n")

    def properties(self, interface):
        if interface == ROOT:
            props = {"Identity": self.args.identity, "CanQuit": False, "CanRaise": False,
                     "HasTrackList": False, "SupportedUriSchemes": dbus.Array([], "s"),
                     "SupportedMimeTypes": dbus.Array([], "s")}
            if self.args.desktop_entry is not None:
                props["DesktopEntry"] = self.args.desktop_entry
            return props
        if interface == PLAYER:
            metadata = {"mpris:trackid": dbus.ObjectPath("/org/mpris/MediaPlayer2/Track/1"),
                        "xesam:title": self.args.title,
                        "xesam:artist": dbus.Array(self.args.artist or [], "s")}
            if self.args.art_url is not None:
                metadata["mpris:artUrl"] = self.args.art_url
            return {"PlaybackStatus": self.status,
                    "Metadata": dbus.Dictionary(metadata, signature="sv"),
                    "CanControl": True, "CanPlay": True, "CanPause": True,
                    "CanGoNext": True, "CanGoPrevious": True}
        raise dbus.exceptions.DBusException("no interface " + interface,
                                            name="org.freedesktop.DBus.Error.UnknownInterface")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if name == "Metadata" and self.args.broken_metadata:
            raise dbus.exceptions.DBusException("Metadata is not available",
                                                name="org.freedesktop.DBus.Error.Failed")
        props = self.properties(interface)
        if name not in props:
            raise dbus.exceptions.DBusException(
                "no property " + name, name="org.freedesktop.DBus.Error.UnknownProperty")
        return props[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties(interface)

    @dbus.service.method(PLAYER)
    def PlayPause(self):
        self.status = "Paused" if self.status == "Playing" else "Playing"
        self.log("PlayPause")

    @dbus.service.method(PLAYER)
    def Play(self):
        self.status = "Playing"
        self.log("Play")

    @dbus.service.method(PLAYER)
    def Pause(self):
        self.status = "Paused"
        self.log("Pause")

    @dbus.service.method(PLAYER)
    def Stop(self):
        self.status = "Stopped"
        self.log("Stop")

    @dbus.service.method(PLAYER)
    def Next(self):
        self.log("Next")

    @dbus.service.method(PLAYER)
    def Previous(self):
        self.log("Previous")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("name")
    parser.add_argument("log")
    parser.add_argument("--desktop-entry")
    parser.add_argument("--identity", default="Fake player")
    parser.add_argument("--title", default="")
    parser.add_argument("--artist", action="append")
    parser.add_argument("--status", default="Playing")
    parser.add_argument("--art-url")
    parser.add_argument("--broken-metadata", action="store_true")
    args = parser.parse_args()
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    player = Player(bus, args)
    name = dbus.service.BusName(ROOT + "." + args.name, bus, do_not_queue=True)
    GLib.MainLoop().run()
    del player, name


if __name__ == "__main__":
    main()
