"""What the road test asks the X server of the program's windows, through
libX11: whether a window still answers (the _NET_WM_PING a window manager
sends, which wine answers from the thread that owns the window as it takes
its messages, so a hung thread answers nothing), the order the top-level
windows are stacked in, and how a box stands among them."""
import ctypes
import ctypes.util
import time

_CLIENT_MESSAGE = 33
_SUBSTRUCTURE_NOTIFY = 1 << 19
_SUBSTRUCTURE_REDIRECT = 1 << 20


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_IS_VIEWABLE = 2


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


def _library():
    name = ctypes.util.find_library("X11")
    if not name:
        return None
    x = ctypes.CDLL(name)
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_WindowAttributes)]
    x.XSetErrorHandler.restype = ctypes.c_void_p
    x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
    return x


_X = None
# A window gone between the listing and the ping is no error of the road's.
_IGNORE_ERRORS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)


def _x():
    global _X
    if _X is None:
        _X = _library()
        if _X:
            _X.XSetErrorHandler(ctypes.cast(_IGNORE_ERRORS, ctypes.c_void_p))
    return _X


def _shown(x, display, window):
    attributes = _WindowAttributes()
    return bool(x.XGetWindowAttributes(display, window, ctypes.byref(attributes))) and \
        attributes.map_state == _IS_VIEWABLE


def answers(display_name, window, timeout):
    """True when the window answers a ping within timeout seconds, False
    when it does not while it stays on the screen; None when the X server
    cannot be asked or the window goes meanwhile (a box that closes)."""
    x = _x()
    if not x:
        return None
    display = x.XOpenDisplay(display_name.encode())
    if not display:
        return None
    try:
        root = x.XDefaultRootWindow(display)
        protocols = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
        ping = x.XInternAtom(display, b"_NET_WM_PING", 0)
        x.XSelectInput(display, root, _SUBSTRUCTURE_NOTIFY)
        stamp = int(time.time() * 1000) & 0x7FFFFFFF
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = protocols
        event.client.format = 32
        event.client.l[0] = ping
        event.client.l[1] = stamp
        event.client.l[2] = window
        x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        x.XFlush(display)
        end = time.time() + timeout
        while time.time() < end:
            while x.XPending(display):
                got = _Event()
                x.XNextEvent(display, ctypes.byref(got))
                c = got.client
                if (got.type == _CLIENT_MESSAGE and c.message_type == protocols and c.l[0] == ping and
                        c.l[2] == window and c.l[1] == stamp):
                    return True
            if not _shown(x, display, window):
                return None
            time.sleep(0.05)
        return False
    finally:
        x.XCloseDisplay(display)


def stacking(display_name):
    """The X server's top-level windows from the bottom to the top."""
    x = _x()
    if not x:
        return []
    display = x.XOpenDisplay(display_name.encode())
    if not display:
        return []
    try:
        root_return, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not x.XQueryTree(display, x.XDefaultRootWindow(display), ctypes.byref(root_return),
                            ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count)):
            return []
        order = [children[i] for i in range(count.value)]
        if children:
            x.XFree(children)
        return order
    finally:
        x.XCloseDisplay(display)


def standing(display_name, window, visible):
    """How a window stands among the program's windows (visible: X window
    id to title): the titles of all of them from the top down, and the
    titles of those that lie over it."""
    order = [w for w in reversed(stacking(display_name)) if w in visible]
    titles = [visible[w] for w in order]
    above = titles[:order.index(window)] if window in order else []
    return titles, above
