"""What the road reads back from the screen through libX11: the text of the
X server's CLIPBOARD selection, asked as any X program pastes it (a field's
text is selected in the program's window and copied with Ctrl+C, which Wine
hands to the X server), and the colour of a point of the screen."""
import ctypes
import time

import xwatch

_SELECTION_NOTIFY = 31
_ANY_PROPERTY_TYPE = 0


class _SelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("selection", _SelectionEvent), ("pad", ctypes.c_long * 24)]


def _library():
    """libX11 as xwatch.py binds it, with what reading back needs besides."""
    x = xwatch._x()
    if not x:
        return None
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x.XConvertSelection.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_ulong]
    x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                     ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XGetPixel.restype = ctypes.c_ulong
    x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x.XDestroyImage.argtypes = [ctypes.c_void_p]
    return x


def pixel(display_name, point):
    """The (red, green, blue) of a point of the screen, or None."""
    x = _library()
    display = x.XOpenDisplay(display_name.encode()) if x else None
    if not display:
        return None
    try:
        image = x.XGetImage(display, x.XDefaultRootWindow(display), point[0], point[1], 1, 1, 0xFFFFFFFF, 2)
        if not image:
            return None
        value = x.XGetPixel(image, 0, 0)
        x.XDestroyImage(image)
        return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)
    finally:
        x.XCloseDisplay(display)


def text(display_name, timeout=10.0):
    """The clipboard's text, or None when no program answers for it within
    timeout seconds."""
    x = _library()
    if not x:
        return None
    display = x.XOpenDisplay(display_name.encode())
    if not display:
        return None
    try:
        window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
        clipboard = x.XInternAtom(display, b"CLIPBOARD", 0)
        target = x.XInternAtom(display, b"UTF8_STRING", 0)
        into = x.XInternAtom(display, b"KVO_ROAD_PASTE", 0)
        x.XConvertSelection(display, clipboard, target, into, window, 0)
        x.XFlush(display)
        end = time.time() + timeout
        while time.time() < end:
            while x.XPending(display):
                event = _Event()
                x.XNextEvent(display, ctypes.byref(event))
                if event.type != _SELECTION_NOTIFY:
                    continue
                if event.selection.property == 0:
                    return None
                kind, form = ctypes.c_ulong(), ctypes.c_int()
                count, left = ctypes.c_ulong(), ctypes.c_ulong()
                data = ctypes.c_void_p()
                x.XGetWindowProperty(display, window, into, 0, 1 << 20, 1, _ANY_PROPERTY_TYPE, ctypes.byref(kind),
                                     ctypes.byref(form), ctypes.byref(count), ctypes.byref(left), ctypes.byref(data))
                if not data.value:
                    return ""
                raw = ctypes.string_at(data.value, count.value)
                x.XFree(data)
                return raw.decode("utf-8", errors="replace")
            time.sleep(0.05)
        return None
    finally:
        x.XCloseDisplay(display)
