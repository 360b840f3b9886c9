"""Keys pressed in the real clients with a keymap of --to loaded as its
header says, against the tests' TN3270 host, which records what arrives.

  --case x3270      x3270 under Xvfb, keys through XTEST
  --case wc3270     wc3270 under Wine, in a console window on Xvfb, keys
                    through XTEST (a terminal could not tell it right Ctrl,
                    the keypad's Enter or Pause)
  --case c3270      c3270 in tmux, keys through tmux as a terminal sends
                    them

Every key of every bundled key table whose binding sends an AID or types a
character is pressed alone and with Shift, Ctrl and Alt as far as the
client can be told them; so is every key bound to a cursor or field
function. What the host must receive comes from the tool's --json listing
of the table, read here: the AID, the character in the field, or the
cursor address and field text that the function leaves; for an all-zero
cell, left to the client, whatever the client does with no keymap at all
(a first session without one, pressing the same keys). Then small tables
show each point where a client acts otherwise than a plain keymap would
(x3270_fixtures, wc3270_fixtures).

Each probe: the host's screen holds one input field with the cursor at row
3 column 2 (address 161). For keys with a cursor or field function the
field is first given "ab" and the cursor moved back onto the "b" (162);
then the key is pressed, then the flush key (a key the table binds to
Enter) sends the field. The outcome is the records that arrive.

Exits 77 (skipped) when the client or its tools are missing, or with
RAREDUZUVER_CLIENT_KEYS=skip in the environment (CI's second run, from a
folder whose path has blanks, leaves them to the first).
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import convert_clients  # noqa: E402
import tn3270_host  # noqa: E402
import x_display  # noqa: E402

SKIP = 77
TIMEOUT = 30        # seconds for a record that must come
QUIET = 0.3         # seconds without a record that end a probe whose count is unknown
NOTHING = 5         # seconds after which a probe that sent nothing ends
SETTLE = 0.08       # seconds for the client to take the host's screen before the next keys
NORMAL, SHIFT, CTRL, ALT = range(4)
SHIFT_NAMES = ["Normal", "Shift", "Ctrl", "Alt"]
HOME = 161          # row 3 column 2: the field's first position, where the host puts the cursor

# ---------------------------------------------------------------------------
# The keyboard: key numbers of the key table and what a client is sent.

# Each key of a key table as an X keysym (x3270, and wc3270 under Wine).
X_KEYS = {
    0: "Escape", 1: "F1", 2: "F2", 3: "F3", 4: "F4", 5: "F5", 6: "F6", 7: "F7", 8: "F8", 9: "F9", 10: "F10",
    11: "F11", 12: "F12", 13: "Print", 14: "Scroll_Lock", 15: "Pause", 16: "grave", 17: "1", 18: "2", 19: "3",
    20: "4", 21: "5", 22: "6", 23: "7", 24: "8", 25: "9", 26: "0", 27: "minus", 28: "equal", 29: "BackSpace",
    30: "Insert", 31: "Home", 32: "Prior", 37: "Tab", 38: "q", 39: "w", 40: "e", 41: "r", 42: "t", 43: "y",
    44: "u", 45: "i", 46: "o", 47: "p", 48: "bracketleft", 49: "bracketright", 50: "backslash", 51: "Delete",
    52: "End", 53: "Next", 59: "a", 60: "s", 61: "d", 62: "f", 63: "g", 64: "h", 65: "j", 66: "k", 67: "l",
    68: "semicolon", 69: "apostrophe", 70: "Return", 74: "Shift_L", 75: "z", 76: "x", 77: "c", 78: "v", 79: "b",
    80: "n", 81: "m", 82: "comma", 83: "period", 84: "slash", 85: "Shift_R", 86: "Up", 90: "KP_Enter",
    91: "Control_L", 92: "Alt_L", 93: "space", 94: "Alt_R", 95: "Control_R", 96: "Left", 97: "Down", 98: "Right",
}
X_MODIFIERS = {NORMAL: (), SHIFT: ("Shift_L",), CTRL: ("Control_L",), ALT: ("Alt_L",)}
MODIFIER_KEYS = {74, 85, 91, 92, 94, 95}

# What tmux sends for a key (c3270): named keys, and characters as typed.
TMUX_NAMED = {
    0: "Escape", 29: "BSpace", 30: "IC", 31: "Home", 32: "PPage", 37: "Tab", 51: "DC", 52: "End", 53: "NPage",
    70: "Enter", 86: "Up", 93: "Space", 96: "Left", 97: "Down", 98: "Right",
}
TMUX_CHARACTERS = {16: "`~", 17: "1!", 18: "2@", 19: "3#", 20: "4$", 21: "5%", 22: "6^", 23: "7&", 24: "8*",
                   25: "9(", 26: "0)", 27: "-_", 28: "=+", 48: "[{", 49: "]}", 50: "\\|", 68: ";:", 69: "'\"",
                   82: ",<", 83: ".>", 84: "/?"}
for _key, _letter in zip([38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 59, 60, 61, 62, 63, 64, 65, 66, 67, 75, 76, 77,
                          78, 79, 80, 81], "qwertyuiopasdfghjklzxcvbnm"):
    TMUX_CHARACTERS[_key] = _letter + _letter.upper()


def tmux_key(key, shift):
    """The tmux key for a key of the table in a shift state, or None where
    a terminal sends c3270 nothing it can tell apart."""
    if 1 <= key <= 12:
        return ["F%d", "S-F%d", "C-F%d", "M-F%d"][shift] % key
    if key in TMUX_CHARACTERS:
        plain, shifted = TMUX_CHARACTERS[key]
        if shift == SHIFT:
            return shifted
        if shift == CTRL:
            return "C-" + plain if plain.isalpha() else None
        return ("M-" if shift == ALT else "") + plain
    if key in TMUX_NAMED:
        name = TMUX_NAMED[key]
        if shift == NORMAL:
            return name
        if key == 37 and shift == SHIFT:
            return "BTab"
        if key in (70, 93, 0, 29, 37):
            return None  # the terminal sends the key alone whatever is held
        return ["", "S-", "C-", "M-"][shift] + name
    return None


# ---------------------------------------------------------------------------
# Expectations from the listing.

AIDS = {"Enter": "Enter", "Clear": "Clear", "PA1": "PA1", "PA2": "PA2", "PA3": "PA3"}
AIDS.update({"PF%d" % n: "PF%d" % n for n in range(1, 25)})

# Cursor and field functions: (cursor address, field text) after each, from
# the field "ab" with the cursor on the "b" (address 162).
EDITS = {
    "Left": (161, "ab"), "Right": (163, "ab"), "Up": (82, "ab"), "Down": (242, "ab"), "Home": (161, "ab"),
    "Tab": (161, "ab"), "BackTab": (161, "ab"), "NewLine": (161, "ab"), "End": (163, "ab"),
    "EraseEndofField": (162, "a"), "EraseInput": (161, ""), "Delete": (162, "a"),
    "Backspace": (161, "b"),  # the character before the cursor erased
    "Reset": (162, "ab"),
}
# Insert is seen in the next character typed: 'c' goes in before the "b".
INSERT_TYPED = "c"
INSERT_OUTCOME = (163, "acb")


class Cell:
    def __init__(self, binding):
        self.kind = binding["type"]
        self.function = binding["function"]
        self.index = binding["index"]
        self.zero = binding["hex"] == "0000"

    def expectation(self):
        """('aid', name), ('char', text), ('edit', (cursor, text)),
        ('insert', ...), ('own', None) for a cell left to the client,
        ('exit', None), or None: not a key this test presses for it."""
        if self.zero:
            return ("own", None)
        if self.kind == "Action" and self.function in AIDS:
            return ("aid", AIDS[self.function])
        if self.kind == "Char" and 0x20 < self.index < 0x7F:
            return ("char", chr(self.index))
        if self.kind == "Edit" and self.function in EDITS:
            return ("edit", EDITS[self.function])
        if self.kind == "Edit" and self.function == "Insert":
            return ("insert", INSERT_OUTCOME)
        if self.kind == "Oper" and self.function == "ExitEmulator":
            return ("exit", None)
        return None


def listing(tool, work, name):
    """The cells of a key table: {(key, shift): Cell}, from --json."""
    document = json.loads(convert_clients.run_tool(tool, ["--json", name], work))
    cells = {}
    for key in document["keys"]:
        for binding in key["bindings"]:
            cells[(key["number"], SHIFT_NAMES.index(binding["shift"]))] = Cell(binding)
    return cells


def probes_of(cells, sendable):
    """Which keys to press, in which states, and how: (key, shift, kind,
    expectation). A key is pressed when one of its cells sends an AID,
    types a character or has a cursor or field function; then in every
    state the client can be sent. An exit goes last."""
    probes = []
    exits = []
    keys = sorted({key for key, _ in cells})
    for key in keys:
        expectations = [cells[(key, shift)].expectation() for shift in range(4)]
        if not any(e and e[0] in ("aid", "char", "edit", "insert") for e in expectations):
            continue
        kind = "field" if any(e and e[0] in ("edit", "insert") for e in expectations) else "plain"
        for shift, expected in enumerate(expectations):
            if expected is None or not sendable(key, shift):
                continue
            if key in MODIFIER_KEYS and shift != NORMAL and expected[0] == "own":
                continue  # another modifier held with a modifier key: nothing to see
            (exits if expected[0] == "exit" else probes).append((key, shift, kind, expected))
    return probes + exits


def describe(key, shift):
    return "key %d (%s) %s" % (key, X_KEYS.get(key, "?"), SHIFT_NAMES[shift])


# ---------------------------------------------------------------------------
# A session: a client connected to a host of its own, and its probes.

class Session:
    """Subclasses start a client against self.host and press keys."""

    flush_key = 90  # the keypad's Enter: Enter in every bundled table and in the client's own keymap
    flush_aid = "Enter"
    undo = {}       # (key, shift) of the client's own keymap that switch a mode: the keys that switch it back

    def __init__(self):
        self.host = tn3270_host.Host(lifetime=900)
        self.log = []

    def wait_for_records(self, count, timeout):
        """Until the host holds `count` records; False after `timeout`. An X
        client is nudged now and then meanwhile."""
        host = self.host
        end = time.monotonic() + timeout
        while not host.wait_for(lambda: len(host.records) >= count, min(0.5, max(end - time.monotonic(), 0))):
            if time.monotonic() >= end:
                return False
            self.nudge()
        return True

    def nudge(self):
        pass

    def connected(self):
        return self.host.wait_for(lambda: self.host.screens_sent >= 1, 90)

    def settle(self):
        """Until the host has answered every record, and a moment more for
        the client to take the screen."""
        host = self.host
        host.wait_for(lambda: host.screens_sent >= len(host.records) + 1 or host.done, TIMEOUT)
        time.sleep(SETTLE)

    def prefill(self):
        for key in (59, 79):  # a, b
            self.press(key, NORMAL)
        self.press(96, NORMAL)  # Left

    def probe(self, key, shift, kind, count=None):
        """Presses the key (after the field's prefill) and the flush key;
        the records that arrive. With `count` it waits for so many, else
        until the records stop."""
        host = self.host
        self.settle()
        start = len(host.records)
        if kind in ("field", "insert"):
            self.prefill()
        self.press(key, shift)
        if kind == "insert":
            self.press_character(INSERT_TYPED)
        self.press(self.flush_key, NORMAL)
        if not self.wait_for_records(start + 1, NOTHING if not count else TIMEOUT):
            # The keys left the keyboard locked (scrolled back, say): the
            # screen sent again restores it; what comes late is dropped.
            host.refresh()
            self.resync()
            return []
        if count is not None:
            self.wait_for_records(start + count, TIMEOUT)
            time.sleep(0.05)
        else:
            seen = -1
            while seen != len(host.records):
                seen = len(host.records)
                time.sleep(QUIET)
        return list(host.records[start:])

    def resync(self):
        """After a surprise: until no record has come for a while."""
        seen = -1
        while seen != len(self.host.records):
            seen = len(self.host.records)
            time.sleep(0.6)

    def close(self):
        self.host.close()


def outcome(records):
    return [(r.name, r.text(), r.cursor()) for r in records]


def show(records):
    return ", ".join("%s %r@%s" % item for item in outcome(records)) or "nothing"


def expected_records(expected, kind, own, flush):
    """What must arrive for a probe: a test on the records, and how many.
    `flush`: the AID of the session's flush key."""
    what, value = expected
    if what == "own":
        # A key that locks the keyboard (x3270 and wc3270 scroll back with
        # PageUp and drop keys meanwhile) is a key that did nothing, as
        # much as one after which the flush key sends the field unchanged.
        unchanged = [(flush, "ab", 162)] if kind == "field" else [(flush, "", HOME)]

        def same(got):
            return (outcome(got) or unchanged) == (outcome(own) or unchanged)
        return same, len(own), "as with no keymap: " + show(own)
    if what == "aid":
        return (lambda got: len(got) == 2 and got[0].name == value and got[1].name == flush), 2, \
            "%s, then the flush key's %s" % (value, flush)
    if what == "char":
        text = ("a" + value) if kind == "field" else value
        cursor = (163 if kind == "field" else HOME + 1)
    else:
        cursor, text = value
    return (lambda got: outcome(got) == [(flush, text, cursor)]), 1, "%s %r@%d" % (flush, text, cursor)


def run_probes(session, probes, own, label, report):
    """Each probe, checked; returns the failures. `own`: the outcomes of
    the same probes with no keymap, {(key, shift, kind): records}."""
    failures = []
    pressed = done = 0
    for key, shift, kind, expected in probes:
        if expected[0] == "exit":
            continue
        if os.environ.get("KEYS_DEBUG"):
            print("%.1f %s %s" % (time.monotonic(), label, describe(key, shift)), flush=True)
        probe_kind = "insert" if expected[0] == "insert" else kind
        check, count, wanted = expected_records(expected, kind, own.get((key, shift, probe_kind)), session.flush_aid)
        got = session.probe(key, shift, probe_kind, count)
        if expected[0] == "own" and (key, shift) in session.undo:
            session.probe(*session.undo[(key, shift)], "plain")
        pressed += 1
        if check(got):
            done += 1
        else:
            failures.append("%s %s: the host received %s, not %s" % (label, describe(key, shift), show(got), wanted))
            session.resync()
    exits = [p for p in probes if p[3][0] == "exit"]
    for key, shift, kind, expected in exits:
        pressed += 1
        session.settle()
        session.press(key, shift)
        if session.host.wait_for(lambda: session.host.done, TIMEOUT) and session.exited():
            done += 1
        else:
            failures.append("%s %s (the table's exit): the client did not end its session" % (
                label, describe(key, shift)))
    report.append("%s: %d keys pressed, %d did what the table does" % (label, pressed, done))
    return failures


def own_outcomes(session, probes):
    """The records for each probe whose cell is left to the client, with
    the client's own keymap (no keymap given)."""
    own = {}
    for key, shift, kind, expected in probes:
        if os.environ.get("KEYS_DEBUG"):
            print("%.1f own %s" % (time.monotonic(), describe(key, shift)), flush=True)
        if expected[0] == "own" and (key, shift, kind) not in own:
            own[(key, shift, kind)] = session.probe(key, shift, kind)
            if (key, shift) in session.undo:
                session.probe(*session.undo[(key, shift)], "plain")
    return own


# ---------------------------------------------------------------------------
# x3270

class X3270(Session):
    # Keys of x3270's own keymap that switch it into a mode, and the keys
    # that switch it back: Shift-Escape toggles APL typing.
    undo = {(0, SHIFT): (0, SHIFT)}

    def __init__(self, display, work, keymap=None, profile=None, extra=()):
        super().__init__()
        self.display = display
        self.trace = os.path.join(work, "x3270-%d.trace" % self.host.port)
        env = display.environment()
        # No profile but the one a case writes (X3270PRO names the file
        # x3270 reads in place of ~/.x3270pro).
        if profile:
            env["X3270PRO"] = profile
        else:
            env["NOX3270PRO"] = "1"
        command = ["x3270", "-xrm", "x3270.traceMonitor: false", "-trace", "-tracefile", self.trace]
        if keymap:
            command += ["-keymap", keymap]
        command += list(extra) + ["127.0.0.1:%d" % self.host.port]
        self.process = subprocess.Popen(command, env=env, cwd=work, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = display.wait_for_window("--class", "x3270") if self.connected() else None
        if not window:
            self.close()
            raise SystemExit("FAIL: x3270 did not connect and show its window")
        display.point_at(window)
        time.sleep(0.5)

    def press(self, key, shift):
        self.display.press(X_KEYS[key], X_MODIFIERS[shift])

    def press_character(self, character):
        self.display.press(character)

    def nudge(self):
        self.display.nudge()

    def exited(self):
        try:
            self.process.wait(TIMEOUT)
            return True
        except subprocess.TimeoutExpired:
            return False

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(30)
        super().close()


def x3270_how_to_load(text):
    """The header's instruction: (xrdb command words, keymap name)."""
    lines = [line for line in text.splitlines() if line.startswith("!")]
    joined = " ".join(lines)
    marker = "! To use it: "
    if marker not in joined or "x3270 -keymap " not in joined:
        raise SystemExit("FAIL: the x3270 keymap does not say how to load it:\n" + "\n".join(lines[:6]))
    use = joined[joined.index(marker) + len(marker):]
    xrdb = use.split(" FILE")[0].split()
    name = joined.split("x3270 -keymap ")[1].split()[0].rstrip(".")
    return xrdb, name


# ---------------------------------------------------------------------------
# wc3270 under Wine, in a console window (wineconsole) on the X display.

def wc3270_exe():
    """The path the build script prints (it builds once per machine)."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "build-wc3270")
    result = subprocess.run([script, "--path"], capture_output=True, text=True)
    path = result.stdout.strip()
    return path if result.returncode == 0 and os.path.isfile(path) else None


class WinePrefix:
    """A Wine prefix of this build folder, made once; its Documents folder
    inside it (HOME points there while it is made)."""

    def __init__(self, folder, display):
        self.folder = folder
        self.home = os.path.join(folder, "home")
        os.makedirs(self.home, exist_ok=True)
        self.env = display.environment()
        self.env.update(WINEPREFIX=os.path.join(folder, "prefix"), WINEDEBUG="-all", HOME=self.home,
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("WAYLAND_DISPLAY", None)
        if not os.path.isdir(os.path.join(folder, "prefix", "drive_c")):
            subprocess.run(["wineboot", "-i"], env=self.env, capture_output=True, timeout=300)
        # One server for every session of the case, ended in close().
        self.server = subprocess.Popen(["wineserver", "-f", "-p"], env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        users = os.path.join(folder, "prefix", "drive_c", "users")
        self.documents = None
        for user in sorted(os.listdir(users)):
            documents = os.path.join(users, user, "Documents")
            if user != "Public" and os.path.isdir(documents):
                self.documents = os.path.realpath(documents)
        if not self.documents:
            raise SystemExit("FAIL: the Wine prefix has no Documents folder")

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)
        try:
            self.server.wait(30)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()


class Wc3270(Session):
    def __init__(self, display, prefix, exe, work, arguments):
        super().__init__()
        self.display = display
        self.prefix = prefix
        self.trace = os.path.join(work, "wc3270-%d.trace" % self.host.port)
        host = "127.0.0.1:%d" % self.host.port
        words = [a.replace("HOST", host) for a in arguments]
        command = ["wineconsole", exe, "-xrm", "wc3270.traceMonitor: false", "-trace", "-tracefile",
                   "Z:" + self.trace.replace("/", "\\")] + words
        self.process = subprocess.Popen(command, env=prefix.env, cwd=work, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not self.connected():
            raise SystemExit("FAIL: wc3270 did not connect")
        window = display.wait_for_window("--name", "wc3270")
        if not window:
            raise SystemExit("FAIL: no wc3270 console window")
        self.window = window
        display.point_at(window)
        time.sleep(0.5)

    def press(self, key, shift):
        self.display.press(X_KEYS[key], X_MODIFIERS[shift])

    def press_character(self, character):
        self.display.press(character)

    def nudge(self):
        self.display.nudge()

    def traced(self):
        try:
            with open(self.trace, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def exited(self):
        try:
            self.process.wait(TIMEOUT)
            return True
        except subprocess.TimeoutExpired:
            return False

    def close(self):
        # Wine runs wc3270.exe as a process of its own beside wineconsole:
        # that process, found by the trace file only it names, ends first.
        for pid in processes_naming(os.path.basename(self.trace)):
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.display.wait_for_window_gone(self.window)
        super().close()


def processes_naming(text):
    """The ids of this user's processes whose command line holds `text`."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    if text.encode() in f.read() and os.stat("/proc/" + entry).st_uid == os.getuid():
                        found.append(int(entry))
            except OSError:
                pass
    return found


# ---------------------------------------------------------------------------
# c3270 in tmux

class C3270(Session):
    # tmux's terminfo names no keypad Enter: F1 (PF1 in every bundled table
    # and in c3270's own keymap) sends the field.
    flush_key = 1
    flush_aid = "PF1"

    def __init__(self, work, keymap=None):
        super().__init__()
        self.tmux = convert_clients.Tmux(work, "keys%d" % self.host.port)
        keymap_option = "-keymap %s" % keymap if keymap else ""
        self.tmux.start("cd %s && env NOC3270PRO=1 TERM=tmux-256color c3270 %s 127.0.0.1:%d" % (
            work, keymap_option, self.host.port))
        if not self.connected() or not convert_clients.poll(lambda: tn3270_host.TITLE in self.tmux.screen()):
            screen = self.tmux.screen()
            self.close()
            raise SystemExit("FAIL: c3270 did not show the host's screen:\n" + screen)

    def press(self, key, shift):
        self.tmux.run("send-keys", tmux_key(key, shift))

    def press_character(self, character):
        self.tmux.run("send-keys", character)

    def exited(self):
        return convert_clients.poll(lambda: "c3270" not in self.tmux.run("list-panes", "-F", "#{pane_current_command}",
                                                                         check=False).stdout)

    def close(self):
        self.tmux.close()
        super().close()


# ---------------------------------------------------------------------------
# The cases

EXAMPLES = ("office.key", "branch.key", "legacy.key")


def examples(args, work, convert, start, sendable, report):
    """Every example table: its probes in a session with the converted
    keymap, checked against the listing, or against a session with no
    keymap for the cells left to the client."""
    plans = []
    for name in EXAMPLES:
        shutil.copy(os.path.join(args.examples, name), work)
        cells = listing(args.tool, work, name)
        plans.append((name, probes_of(cells, sendable)))
    wanted = []
    for _, probes in plans:
        wanted += [p for p in probes if p[3][0] == "own"]
    session = start(None)
    try:
        own = own_outcomes(session, wanted)
    finally:
        session.close()
    failures = []
    for name, probes in plans:
        keymap = convert(name)
        session = start(keymap)
        try:
            failures += run_probes(session, probes, own, name, report)
        finally:
            session.close()
    return failures


def case_x3270(args, work, report):
    display = x_display.Display()
    failures = []
    try:
        def convert(name):
            text = convert_clients.run_tool(args.tool, ["--to", "x3270", name], work)
            path = os.path.join(work, name.replace(".key", ".xkm"))
            with open(path, "w", encoding="latin-1") as f:
                f.write(text)
            xrdb, keymap = x3270_how_to_load(text)
            display.run(*xrdb, path)
            return keymap

        def start(keymap):
            return X3270(display, work, keymap)

        failures += examples(args, work, convert, start, lambda key, shift: key in X_KEYS, report)
        failures += x3270_fixtures(args, work, display, report)
    finally:
        display.close()
    return failures


def case_wc3270(args, work, report):
    exe = wc3270_exe()
    if not exe:
        print("skipped: no wc3270.exe (scripts/build-wc3270 builds it; it needs the mingw-w64 compilers and "
              "Debian's ibm-3270 source package)")
        return None
    display = x_display.Display()
    prefix = WinePrefix(args.wine_folder, display)
    failures = []
    try:
        def convert(name):
            text = convert_clients.run_tool(args.tool, ["--to", "wc3270", name], work)
            keymap = wc3270_install(prefix, text)
            return keymap

        def start(keymap):
            return Wc3270(display, prefix, exe, work, (["-keymap", keymap] if keymap else []) + ["HOST"])

        failures += examples(args, work, convert, start, lambda key, shift: key in X_KEYS, report)
        failures += wc3270_fixtures(args, work, display, prefix, exe, report)
    finally:
        prefix.close()
        display.close()
    return failures


def wc3270_install(prefix, text):
    """Saves a wc3270 keymap where its header says; returns its name."""
    header = " ".join(line for line in text.splitlines() if line.startswith("!"))
    marker = "! To use it: save it as "
    if marker not in header or "Documents\\wc3270" not in header:
        raise SystemExit("FAIL: the wc3270 keymap does not say where it goes:\n" + header[:600])
    file_name = header.split(marker)[1].split()[0]
    keymap = header.split("wc3270 -keymap ")[1].split()[0].rstrip(".")
    folder = os.path.join(prefix.documents, "wc3270")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, file_name), "w", encoding="latin-1", newline="\r\n") as f:
        f.write(text)
    return keymap


def case_c3270(args, work, report):
    def convert(name):
        text = convert_clients.run_tool(args.tool, ["--to", "c3270", name], work)
        if "then start c3270 -keymap FILE" not in text:
            raise SystemExit("FAIL: the c3270 keymap does not say how to load it")
        path = name.replace(".key", ".c3270km")
        with open(os.path.join(work, path), "w", encoding="latin-1") as f:
            f.write(text)
        return path

    def start(keymap):
        return C3270(work, keymap)

    return examples(args, work, convert, start, lambda key, shift: tmux_key(key, shift) is not None, report)


# ---------------------------------------------------------------------------
# Small tables, each showing one point of a client.

def write_table(work, name, bindings, macros=()):
    with open(os.path.join(work, name), "wb") as f:
        f.write(convert_clients.key_table(bindings, macros))


def x3270_fixtures(args, work, display, report):
    failures = []
    # A key table named unix, loaded as the header says (the C
    # preprocessor would make the name 1), then held keys: right Ctrl as
    # Enter acts as it is let go, not before the key it is held with.
    write_table(work, "unix.key", [(95, NORMAL, ("Action", 2)), (70, NORMAL, ("Action", 2)),
                                   (66, ALT, ("Action", 4)), (1, ALT, ("Action", 17))])
    text = convert_clients.run_tool(args.tool, ["--to", "x3270", "unix.key"], work)
    path = os.path.join(work, "unix.xkm")
    with open(path, "w", encoding="latin-1") as f:
        f.write(text)
    xrdb, keymap = x3270_how_to_load(text)
    display.run(*xrdb, path)
    session = X3270(display, work, keymap)
    try:
        host = session.host
        session.settle()
        start = len(host.records)
        display.event("Control_R", True)
        display.press("Right")
        held = session.wait_for_records(start + 1, 1.5)
        display.event("Control_R", False)
        arrived = session.wait_for_records(start + 1, TIMEOUT)
        got = list(host.records[start:])
        report.append("x3270 right Ctrl held with Right: %s while held, %s after" % (
            "a record" if held else "nothing", show(got)))
        if held or not arrived or got[0].name != "Enter":
            failures.append("x3270 right Ctrl (Enter) held with Right: %s arrived while it was held; then %s" % (
                "a record" if held else "nothing", show(got)))
        # Alt bindings with Alt and Meta on the same key.
        for key, shift, aid in ((66, ALT, "PA2"), (1, ALT, "PF12")):
            session.resync()
            got = session.probe(key, shift, "plain", 2)
            if [r.name for r in got] != [aid, "Enter"]:
                failures.append("x3270 %s: %s, not %s" % (describe(key, shift), show(got), aid))
    finally:
        session.close()
    # The keymap appended to ~/.x3270pro, the header's other way.
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    write_table(work, "pro.key", [(1, NORMAL, ("Action", 8))])
    text = convert_clients.run_tool(args.tool, ["--to", "x3270", "pro.key"], work)
    if "append it to ~/.x3270pro" not in text:
        failures.append("the x3270 keymap does not say it may be appended to ~/.x3270pro")
    profile = os.path.join(home, ".x3270pro")
    with open(profile, "a", encoding="latin-1") as f:
        f.write(text)
    display.run("xrdb", "-nocpp", "-load", "/dev/null")
    session = X3270(display, work, "pro", profile=profile)
    try:
        got = session.probe(1, NORMAL, "plain", 2)
        report.append("x3270 with the keymap in ~/.x3270pro: F1 sends %s" % show(got))
        if [r.name for r in got] != ["PF3", "Enter"]:
            failures.append("x3270 with the keymap in ~/.x3270pro: F1 gave %s, not PF3" % show(got))
    finally:
        session.close()
    # Alt bindings on an X server whose Alt key sends Alt only, and on one
    # whose Alt key sends Meta only: x3270's own Alt-F2 (PF14) stays.
    layouts = {
        "Alt only": ["keycode 205 = NoSymbol", "keycode 64 = Alt_L", "keycode 108 = Alt_R", "clear mod1",
                     "add mod1 = Alt_L Alt_R"],
        "Meta only": ["keycode 204 = NoSymbol", "keycode 205 = NoSymbol", "keycode 64 = Meta_L",
                      "keycode 108 = Meta_R", "clear mod1", "add mod1 = Meta_L Meta_R"],
    }
    display.run(*xrdb, path)
    for layout, commands in layouts.items():
        words = ["xmodmap"]
        for command in commands:
            words += ["-e", command]
        display.run(*words)
        display.reopen()
        alt_key = "Alt_L" if layout == "Alt only" else "Meta_L"
        session = X3270(display, work, keymap)
        try:
            for keysym, aid in (("k", "PA2"), ("F1", "PF12"), ("F2", "PF14")):
                session.settle()
                start = len(session.host.records)
                display.press(keysym, (alt_key,))
                display.press("Return")
                session.wait_for_records(start + 2, TIMEOUT)
                got = list(session.host.records[start:])
                ok = [r.name for r in got] == [aid, "Enter"]
                report.append("x3270, %s: Alt-%s sends %s" % (layout, keysym, show(got)))
                if not ok:
                    failures.append("x3270 with the Alt key sending %s: Alt-%s gave %s, not %s" % (
                        layout, keysym, show(got), aid))
                    session.resync()
        finally:
            session.close()
    return failures


def wc3270_fixtures(args, work, display, prefix, exe, report):
    failures = []
    # Characters as wc3270 matches them: Shift-` and Shift-\ bound to an
    # AID and a character the layout does not type there; right Ctrl as
    # Enter acts as it goes down (the output says so); Print Screen bound
    # to the print function, which no rule may claim.
    write_table(work, "chars.key", [(16, SHIFT, ("Action", 10)), (50, SHIFT, ("Char", 0x58)),
                                    (38, SHIFT, ("Char", 0xE9)), (95, NORMAL, ("Action", 2)),
                                    (13, NORMAL, ("Oper", 17))])
    text = convert_clients.run_tool(args.tool, ["--to", "wc3270", "chars.key"], work)
    keymap = wc3270_install(prefix, text)
    note = "wc3270 acts as the key goes down: held with another key it acts before that key"
    if note not in text:
        failures.append("the wc3270 keymap does not say how right Ctrl acts: " + note)
    session = Wc3270(display, prefix, exe, work, ["-keymap", keymap, "HOST"])
    try:
        for key, shift, want in ((16, SHIFT, [("PF5", "", HOME)]), (50, SHIFT, [("Enter", "X", HOME + 1)]),
                                 (38, SHIFT, [("Enter", "\u00e9", HOME + 1)])):
            got = session.probe(key, shift, "plain", len(want) + (1 if want[0][0] != "Enter" else 0))
            report.append("wc3270 %s: %s" % (describe(key, shift), show(got)))
            if outcome(got)[:len(want)] != want:
                failures.append("wc3270 %s: %s, not %s" % (describe(key, shift), show(got), want))
                session.resync()
        session.settle()
        start = len(session.host.records)
        display.event("Control_R", True)
        display.press("Right")
        held = session.wait_for_records(start + 1, 3)
        display.event("Control_R", False)
        session.resync()
        report.append("wc3270 right Ctrl held with Right: %s while held, as its keymap's note says" % (
            show(session.host.records[start:start + 1]) if held else "nothing"))
        if not held:
            failures.append("wc3270 right Ctrl held: no Enter while it was held, which the note says comes")
        # Print Screen: Wine gives wc3270 the key-down Windows never gives,
        # and no rule claims it there.
        session.settle()
        display.press("Print")
        time.sleep(1)
        if "-> PrintText" in session.traced():
            failures.append("wc3270's keymap has a rule for Print Screen (it ran PrintText()), whose key-down "
                            "Windows never gives it")
    finally:
        session.close()
    office = convert_clients.run_tool(args.tool, ["--to", "wc3270", os.path.join(args.examples, "office.key")], work)
    if "SNAPSHOT" in office or "! not carried: Print Normal: Oper PrintScreen - Windows gives a console program " \
                                "no key-down for Print Screen" not in office:
        failures.append("the wc3270 keymap of office.key claims Print Screen, or does not say why not")
    else:
        report.append("wc3270: Print Screen listed as not carried, and pressed it does nothing")
    # A converted profile is a session file wc3270 connects with, no key
    # pressed, its key table inside it acting.
    shutil.copy(os.path.join(args.examples, "office.key"), work)
    session = Wc3270Session(display, prefix, exe, work, args.tool, convert_clients.session_profile)
    try:
        got = session.probe(32, NORMAL, "plain", 2)
        report.append("wc3270 session file: connected with no key pressed; PageUp sends %s" % show(got))
        if [r.name for r in got] != ["PF7", "Enter"]:
            failures.append("wc3270 session file: PageUp gave %s, not PF7" % show(got))
    finally:
        session.close()
    return failures


class Wc3270Session(Wc3270):
    """wc3270 started with a converted profile, as its header says."""

    def __init__(self, display, prefix, exe, work, tool, session_profile):
        Session.__init__(self)
        with open(os.path.join(work, "office.ses"), "wb") as f:
            f.write(session_profile({"Last Used Host Name": "127.0.0.1", "Last Used Port": self.host.port,
                                     "Last Used TN3270E": 0, "Terminal Type": 0, "Screen Code Page": "037",
                                     "Key File Name": "C:\\Tarnu\\office.key"}))
        text = convert_clients.run_tool(tool, ["--to", "wc3270", "office.ses"], work)
        header = [line for line in text.splitlines() if line.startswith("! To use it: save it as ")]
        if not header:
            raise SystemExit("FAIL: the wc3270 session file does not say how to use it")
        file_name = header[0].split("save it as ")[1].split(",")[0]
        with open(os.path.join(work, file_name), "w", encoding="latin-1", newline="\r\n") as f:
            f.write(text)
        self.display = display
        self.prefix = prefix
        self.trace = os.path.join(work, "wc3270-session.trace")
        command = ["wineconsole", exe, "-xrm", "wc3270.traceMonitor: false", "-trace", "-tracefile",
                   "Z:" + self.trace.replace("/", "\\"), file_name]
        self.process = subprocess.Popen(command, env=prefix.env, cwd=work, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not self.connected():
            raise SystemExit("FAIL: wc3270 did not connect with the converted session file, no key pressed")
        self.window = display.wait_for_window("--name", "wc3270")
        display.point_at(self.window)
        time.sleep(0.5)


CASES = {"x3270": case_x3270, "wc3270": case_wc3270, "c3270": case_c3270}
NEEDS = {"x3270": ["x3270"], "wc3270": ["wine", "wineconsole", "wineserver"], "c3270": ["c3270", "tmux"]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", choices=sorted(CASES), required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--wine-folder", help="where the wc3270 case keeps its Wine prefix")
    args = parser.parse_args()
    if os.environ.get("RAREDUZUVER_CLIENT_KEYS") == "skip":
        print("skipped: RAREDUZUVER_CLIENT_KEYS=skip")
        return SKIP
    missing = [p for p in NEEDS[args.case] if not shutil.which(p)]
    if args.case != "c3270":
        missing += x_display.available()
    if missing:
        print("skipped: %s not installed (scripts/install-deps installs them)" % ", ".join(missing))
        return SKIP
    args.tool = os.path.abspath(args.tool)
    args.examples = os.path.abspath(args.examples)
    started = time.monotonic()
    report = []
    with tempfile.TemporaryDirectory(prefix="rareduzuver-keys-") as work:
        failures = CASES[args.case](args, work, report)
    if failures is None:
        return SKIP
    print("\n".join(report))
    print("%.0f seconds" % (time.monotonic() - started))
    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
