# An X11 window full screen from its first map on the monitor at X,Y of W×H: frameless, over that
# monitor exactly, with the user's position and size (as older games ask), and with --state also
# _NET_WM_STATE_FULLSCREEN set before mapping. It lives until killed.
# Usage: fullscreen_x11_window.py TITLE X Y W H [--state]
import ctypes, signal, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                  ctypes.c_ulong]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                              ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
left, top, width, height = (int(v) for v in sys.argv[2:6])
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), left, top, width, height, 0, 0, 0xffffff)
x.XStoreName(d, w, sys.argv[1].encode())
class SizeHints(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_long)] + [(n, ctypes.c_int) for n in (
        "x", "y", "width", "height", "min_width", "min_height", "max_width", "max_height",
        "width_inc", "height_inc", "min_aspect_x", "min_aspect_y", "max_aspect_x", "max_aspect_y",
        "base_width", "base_height", "win_gravity")]
hints = SizeHints(flags=1 | 2, x=left, y=top, width=width, height=height)  # USPosition, USSize
x.XSetWMNormalHints.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
x.XSetWMNormalHints(d, w, ctypes.byref(hints))
motif = x.XInternAtom(d, b"_MOTIF_WM_HINTS", 0)
no_frame = (ctypes.c_long * 5)(2, 0, 0, 0, 0)  # decorations given: none
x.XChangeProperty(d, w, motif, motif, 32, 0, no_frame, 5)
if "--state" in sys.argv[6:]:
    state = (ctypes.c_long * 1)(x.XInternAtom(d, b"_NET_WM_STATE_FULLSCREEN", 0))
    x.XChangeProperty(d, w, x.XInternAtom(d, b"_NET_WM_STATE", 0), 4, 32, 0, state, 1)  # XA_ATOM
x.XMapWindow(d, w)
x.XFlush(d)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    time.sleep(1)
