"""An X display of the tests' own (Xvfb on a free display number) and keys
pressed on it through XTEST, as a keyboard presses them.

Each key goes down and up as its own event, modifiers first and released
last, with a short pause between events, as a typist's keys arrive. The
keys are X keysym names; a keysym is pressed on the keycode the server's
keyboard map gives it. Keyboard focus follows the pointer (PointerRoot):
a client window gets the keys while the pointer is over it.
"""
import ctypes
import os
import subprocess
import tempfile
import time

_x11 = None
_xtst = None


def _libraries():
    global _x11, _xtst
    if _x11 is None:
        _x11 = ctypes.CDLL("libX11.so.6")
        _xtst = ctypes.CDLL("libXtst.so.6")
        _x11.XOpenDisplay.restype = ctypes.c_void_p
        _x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        _x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        _x11.XStringToKeysym.restype = ctypes.c_ulong
        _x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        _x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        _x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        _x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        _x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        _xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    return _x11, _xtst


def available():
    """The programs and libraries an X display of the tests needs."""
    missing = [p for p in ("Xvfb", "xdotool", "xmodmap", "xrdb") if not _which(p)]
    try:
        _libraries()
    except OSError:
        missing.append("libXtst")
    return missing


def _which(program):
    return any(os.access(os.path.join(folder, program), os.X_OK) for folder in os.environ["PATH"].split(os.pathsep))


class Display:
    """Xvfb on the first free display number; close() ends it."""

    PAUSE = 0.02  # seconds between two key events

    def __init__(self):
        read, write = os.pipe()
        self.log = tempfile.TemporaryFile()
        # -noreset: the resources merged with xrdb stay when the last client
        # leaves; -displayfd: Xvfb picks a free number and writes it.
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=self.log, stderr=self.log)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            raise SystemExit("FAIL: Xvfb did not start")
        self.name = ":" + number.decode().strip()
        x11, _ = _libraries()
        self.connection = x11.XOpenDisplay(self.name.encode())
        if not self.connection:
            raise SystemExit("FAIL: cannot open display " + self.name)
        # Focus follows the pointer, whatever a client or its closing did.
        x11.XSetInputFocus(self.connection, 1, 1, 0)  # PointerRoot, RevertToPointerRoot
        x11.XSync(self.connection, 0)
        self.down = []

    def reopen(self):
        """A new connection, which reads the keyboard map afresh (after
        xmodmap)."""
        x11, _ = _libraries()
        x11.XCloseDisplay(self.connection)
        self.connection = x11.XOpenDisplay(self.name.encode())

    def environment(self, base=None):
        env = dict(base if base is not None else os.environ)
        env["DISPLAY"] = self.name
        return env

    def run(self, *words, check=True):
        return subprocess.run(list(words), env=self.environment(), capture_output=True, text=True, check=check,
                              timeout=60)

    def keycode(self, keysym):
        x11, _ = _libraries()
        symbol = x11.XStringToKeysym(keysym.encode())
        code = x11.XKeysymToKeycode(self.connection, symbol) if symbol else 0
        if not code:
            raise SystemExit("FAIL: no key for keysym %s on %s" % (keysym, self.name))
        return code

    def event(self, keysym, down):
        x11, xtst = _libraries()
        xtst.XTestFakeKeyEvent(self.connection, self.keycode(keysym), 1 if down else 0, 0)
        x11.XSync(self.connection, 0)
        if down:
            self.down.append(keysym)
        elif keysym in self.down:
            self.down.remove(keysym)
        time.sleep(self.PAUSE)

    def press(self, keysym, modifiers=()):
        """The modifiers down, the key down and up, the modifiers up."""
        for modifier in modifiers:
            self.event(modifier, True)
        self.event(keysym, True)
        self.event(keysym, False)
        for modifier in reversed(modifiers):
            self.event(modifier, False)

    def release_all(self):
        for keysym in list(reversed(self.down)):
            self.event(keysym, False)

    def point_at(self, window):
        """The pointer into the middle of `window` (an X window id)."""
        geometry = self.run("xdotool", "getwindowgeometry", "--shell", window).stdout
        size = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        self.run("xdotool", "mousemove", "--window", window, str(int(size["WIDTH"]) // 2),
                 str(int(size["HEIGHT"]) // 2))

    def nudge(self):
        """A tap of a key no keymap binds (Super_L): an event that wakes a
        client which has left an action queued until its next event (x3270
        now and then does so after a burst of keys)."""
        self.press("Super_L")

    def wait_for_window(self, *search, timeout=60):
        """The first visible window xdotool finds with `search`, or None."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            found = self.run("xdotool", "search", "--onlyvisible", *search, check=False).stdout.split()
            if found:
                return found[0]
            time.sleep(0.2)
        return None

    def wait_for_window_gone(self, window, timeout=20):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.run("xdotool", "getwindowname", window, check=False).returncode != 0:
                return True
            time.sleep(0.2)
        return False

    def close(self):
        if self.connection:
            self.release_all()
            x11, _ = _libraries()
            x11.XCloseDisplay(self.connection)
            self.connection = None
        self.server.terminate()
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()
        self.log.close()
