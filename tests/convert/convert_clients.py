"""The keymaps and session files of --to, checked with the real clients.

  --case s3270_actions   every action the converters write (for every
                         function of the built-in list and the bundled
                         examples) is accepted by s3270; the few s3270 lacks
                         are checked against the target's own list
  --case c3270_loads     c3270 loads each converted example keymap whole:
                         no error line, every rule listed by "show keymap"
  --case c3270_keys      c3270 runs in tmux with a converted keymap against
                         the test host; each key pressed arrives as the key
                         table binds it, and c3270's trace shows the action
  --case session_host    the hostname of a converted profile is one that
                         s3270's Connect() parses
  --case session_c3270   a converted profile is a session file c3270 takes
                         without a warning: it connects to the test host,
                         and the key table inside it acts

Exits 77 (skipped) when c3270, s3270 or tmux is missing.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tn3270_host  # noqa: E402

SKIP = 77
TIMEOUT = 60  # seconds for any one condition; generous for a loaded machine

# Binding cells as the key table file stores them: type in bits 1-4 of the
# first byte, the index in the second.
NORMAL, SHIFT, CTRL, ALT = range(4)


def cell(kind, index):
    return bytes([{"Action": 0, "Edit": 1, "Char": 2, "Oper": 3, "Macro": 4}[kind] << 1, index])


def key_table(bindings, macros=()):
    """A V1.26 key table: (key number, shift, (kind, index)) per binding."""
    cells = bytearray(119 * 8)
    for key, shift, (kind, index) in bindings:
        at = 8 * key + 2 * shift
        cells[at:at + 2] = cell(kind, index)
    names = b"".join(name.encode("latin-1") + b"\0" for name in macros)
    return b"Tarnu Keytable V1.26" + b"\0" * 4 + bytes(cells) + names


def run_tool(tool, arguments, folder):
    result = subprocess.run([tool] + arguments, cwd=folder, capture_output=True, timeout=TIMEOUT)
    if result.returncode != 0 or result.stderr:
        raise SystemExit("FAIL: rareduzuver %s: status %d, stderr %r\n%s" % (
            " ".join(arguments), result.returncode, result.stderr, result.stdout.decode("latin-1")))
    return result.stdout.decode("latin-1")


def rules_of(text):
    """The rules of a keymap file or of a keymap resource: (left, actions)."""
    rules = []
    for line in text.splitlines():
        line = line.strip()
        if line.endswith("\\n\\"):
            line = line[:-3]
        if not line or line.startswith("!") or "<Key>" not in line or ".keymap." in line:
            continue
        left, _, actions = line.partition(": ")
        rules.append((left, actions))
    return rules


ACTION = re.compile(r"(\w+)\(([^)]*)\)")
# How s3270 refuses an action it does not know or an argument it does not
# take; other errors (no host to reconnect to) are about the moment.
REFUSED = re.compile(r"Unknown|Invalid|[Ss]yntax|argument|parameter")


def target_actions(source_root):
    """kTargetActions of convert_tables.h: action name -> set of targets."""
    text = open(os.path.join(source_root, "src/convert/convert_tables.h")).read()
    bits = {"kInWc3270": {"wc3270"}, "kInC3270": {"c3270"}, "kInX3270": {"x3270"},
            "kInAll": {"wc3270", "c3270", "x3270"}}
    table = {}
    for name, targets in re.findall(r'\{"(\w+)", (k\w+), kFrom', text):
        table[name] = bits[targets]
    return table


def every_function_table():
    """Every entry of the built-in Action, Edit and Oper tables, four to a
    key from key 0 on, then Chars on the keys after."""
    bindings = []
    cells = [("Action", n) for n in range(50)] + [("Edit", n) for n in range(66)] + [("Oper", n) for n in range(64)]
    cells += [("Char", n) for n in range(0x20, 0x100, 4)]
    for at, binding in enumerate(cells):
        bindings.append((at // 4, at % 4, binding))
    return bindings


def case_s3270_actions(args):
    work = args.work
    source_root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    listed = target_actions(source_root)
    with open(os.path.join(work, "every.key"), "wb") as f:
        f.write(key_table(every_function_table()))
    for name in ("office.key", "branch.key", "legacy.key", "office.ses"):
        shutil.copy(os.path.join(args.examples, name), work)
    written = {}  # action text -> targets that wrote it
    for target in ("wc3270", "c3270", "x3270"):
        for name in ("every.key", "office.key", "branch.key", "legacy.key", "office.ses"):
            for page in ("windows-1252", "ibm437", "ibm850", "iso-8859-1"):
                text = run_tool(args.tool, ["--to", target, "--code-page", page, "--zero-cells", "attn", name], work)
                for _, actions in rules_of(text):
                    for action in ACTION.finditer(actions):
                        written.setdefault(action.group(0), set()).add(target)
    failures = []
    for action, targets in sorted(written.items()):
        name = ACTION.match(action).group(1)
        for target in targets:
            if target not in listed.get(name, set()):
                failures.append("%s written for %s, which its list of actions lacks" % (action, target))
    to_s3270 = sorted(a for a in written if all("c3270" in listed.get(ACTION.match(a).group(1), ()) for _ in [0]))
    lacking = sorted(set(written) - set(to_s3270))
    # Quit() ends s3270: it goes last.
    to_s3270.sort(key=lambda a: a.startswith("Quit("))
    s3270 = subprocess.run(["s3270"], input="\n".join(to_s3270) + "\n", capture_output=True, text=True,
                           timeout=TIMEOUT, errors="replace")
    answers = s3270.stdout.splitlines()
    at = 0
    checked = 0
    for action in to_s3270:
        data = []
        while at < len(answers) and answers[at] not in ("ok", "error"):
            if answers[at].startswith("data: "):
                data.append(answers[at][6:])
            at += 1
        if at >= len(answers):
            failures.append("%s: s3270 gave no answer" % action)
            break
        if answers[at] == "error" and REFUSED.search(" ".join(data)):
            failures.append("%s: s3270 says %s" % (action, " / ".join(data)))
        checked += 1
        at += 1
    for action in lacking:
        name = ACTION.match(action).group(1)
        if "wc3270" not in listed.get(name, ()) or written[action] != {"wc3270"}:
            failures.append("%s written for %s" % (action, sorted(written[action])))
    print("%d distinct actions accepted by s3270; %d only in wc3270's own list: %s" % (
        checked, len(lacking), ", ".join(lacking)))
    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    return 0


class Tmux:
    """One tmux server of its own (its own socket), ended in close()."""

    def __init__(self, work, name):
        self.socket = os.path.join(work, name + ".tmux")

    def run(self, *words, check=True):
        return subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null"] + list(words), capture_output=True,
                              text=True, timeout=TIMEOUT, check=check)

    def start(self, command):
        self.run("new-session", "-d", "-x", "120", "-y", "50", command)

    def screen(self):
        return self.run("capture-pane", "-p", check=False).stdout

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True, timeout=TIMEOUT)


def poll(condition, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def c3270_command(work, keymap, extra="", prompt=False):
    """c3270 with `keymap`; at its prompt (no host) its output goes to
    KEYMAP.out, to be read whole."""
    command = "cd %s && env TERM=tmux-256color PAGER=cat c3270 -keymap %s %s" % (work, keymap, extra)
    return command + (" > %s/%s.out 2>&1" % (work, keymap) if prompt else "")


ANSI = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\(B|\x1b[()][0-9A-Z]")


def case_c3270_loads(args):
    work = args.work
    failures = []
    # Every key in every shift state bound to PF1: each key name and
    # modifier c3270 is given; and every function of the built-in list.
    with open(os.path.join(work, "allkeys.key"), "wb") as f:
        f.write(key_table([(key, shift, ("Action", 6)) for key in range(119) for shift in range(4)]))
    with open(os.path.join(work, "every.key"), "wb") as f:
        f.write(key_table(every_function_table()))
    for name in ("office.key", "branch.key", "legacy.key", "allkeys.key", "every.key"):
        if not os.path.exists(os.path.join(work, name)):
            shutil.copy(os.path.join(args.examples, name), work)
        keymap = name.replace(".key", ".c3270km")
        text = run_tool(args.tool, ["--to", "c3270", name], work)
        with open(os.path.join(work, keymap), "w", encoding="latin-1") as f:
            f.write(text)
        expected = len(rules_of(text))
        tmux = Tmux(work, keymap)
        try:
            tmux.start(c3270_command(work, keymap, prompt=True))
            out = os.path.join(work, keymap + ".out")
            listed = lambda: ANSI.sub("", open(out, encoding="utf-8", errors="replace").read())  # noqa: E731
            if not poll(lambda: os.path.exists(out) and "c3270>" in listed()):
                failures.append("%s: c3270 showed no prompt" % keymap)
                continue
            tmux.run("send-keys", "show keymap", "Enter")
            poll(lambda: "[base:" in listed())
            tmux.run("send-keys", "quit", "Enter")
            shown = listed()
        finally:
            tmux.close()
        errors = [line for line in shown.splitlines() if line.startswith("Keymap ")]
        ours = re.findall(r"\[%s:\d+\]" % re.escape(keymap), shown)
        print("%s: %d rules written, %d listed by c3270, %d error lines" % (keymap, expected, len(ours), len(errors)))
        if errors or len(ours) != expected:
            failures.append("%s: %s; %d of %d rules listed" % (keymap, errors, len(ours), expected))
    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    return 0


CLOSED = "the connection closed"

# The keys a terminal can send, each bound in the key table and pressed in
# c3270: (why, binding, keys pressed, the record the host must receive
# (None: nothing), the text of its field, the action c3270's trace shows).
KEY_CASES = [
    ("PageUp bound to PF7 arrives as PF7", (32, NORMAL, ("Action", 12)), ["PPage"], "PF7", None, 'PF("7")'),
    ("PageDown bound to PA2", (53, NORMAL, ("Action", 4)), ["NPage"], "PA2", None, 'PA("2")'),
    ("Shift-F1 (c3270's F13) bound to PF20", (1, SHIFT, ("Action", 25)), ["S-F1"], "PF20", None, 'PF("20")'),
    ("F2 bound to PF24", (2, NORMAL, ("Action", 29)), ["F2"], "PF24", None, 'PF("24")'),
    ("Ctrl-D bound to Clear", (61, CTRL, ("Action", 1)), ["C-d"], "Clear", None, "Clear()"),
    ("Alt-K bound to PA1", (66, ALT, ("Action", 3)), ["M-k"], "PA1", None, 'PA("1")'),
    ("Enter bound to NewLine sends nothing", (70, NORMAL, ("Edit", 18)), ["Enter"], None, None, "Newline()"),
    ("End bound to Enter sends the field", (52, NORMAL, ("Action", 2)), ["End"], "Enter", "", "Enter()"),
    ("Q bound to Char 0x82, through ibm850 an e acute", (38, NORMAL, ("Char", 0x82)), ["q", "End"], "Enter",
     "\u00e9", 'Key("U+00E9")'),
    ("F3 bound to a macro keeps c3270's own PF3", (3, NORMAL, ("Macro", 0)), ["F3"], "PF3", None, None),
    ("F4's all-zero cell keeps c3270's own PF4", None, ["F4"], "PF4", None, None),
    # Last: the host sees the connection end.
    ("Ctrl-X bound to Oper Disconnect", (76, CTRL, ("Oper", 44)), ["C-x"], CLOSED, None, "Disconnect()"),
]
SENTINEL = ("F6", "PF6")  # unbound: c3270's own F6, pressed after a key that sends nothing


def case_c3270_keys(args):
    work = args.work
    bindings = [case[1] for case in KEY_CASES if case[1]]
    with open(os.path.join(work, "keys.key"), "wb") as f:
        f.write(key_table(bindings, macros=["logon"]))
    text = run_tool(args.tool, ["--to", "c3270", "--code-page", "ibm850", "keys.key"], work)
    with open(os.path.join(work, "keys.c3270km"), "w", encoding="latin-1") as f:
        f.write(text)
    host = tn3270_host.Host(lifetime=600)
    tmux = Tmux(work, "keys")
    trace = os.path.join(work, "trace.txt")
    failures = []
    try:
        tmux.start(c3270_command(work, "keys.c3270km", "-trace -tracefile %s 127.0.0.1:%d" % (trace, host.port)))
        if not host.wait_for(lambda: host.screens_sent >= 1, TIMEOUT) or \
                not poll(lambda: tn3270_host.TITLE in tmux.screen()):
            raise SystemExit("FAIL: c3270 did not show the host's screen:\n" + tmux.screen())
        for why, _, keys, expected, field, _ in KEY_CASES:
            seen = len(host.records)
            for key in keys:
                tmux.run("send-keys", key)
            if expected is None:
                tmux.run("send-keys", SENTINEL[0])
                expected = SENTINEL[1]
            if expected == CLOSED:
                closed = host.wait_for(lambda: host.done, TIMEOUT)
                print("%-50s host saw %s" % (why, CLOSED if closed else "the connection stay open"))
                if not closed or len(host.records) != seen:
                    failures.append("%s: the connection stayed open, or a record came" % why)
                continue
            if not host.wait_for(lambda: len(host.records) > seen, TIMEOUT):
                failures.append("%s: the host received nothing" % why)
                continue
            record = host.records[seen]
            got = record.name if field is None else "%s %r" % (record.name, record.text())
            want = expected if field is None else "%s %r" % (expected, field)
            print("%-50s host received %s" % (why, got))
            if got != want:
                failures.append("%s: the host received %s, not %s" % (why, got, want))
            # Let the screen sent in answer arrive before the next key.
            host.wait_for(lambda: host.screens_sent > seen + 1, TIMEOUT)
            poll(lambda: tn3270_host.TITLE in tmux.screen())
        traced = lambda: open(trace, errors="replace").read() if os.path.exists(trace) else ""  # noqa: E731
        for why, _, _, _, _, action in KEY_CASES:
            if action and not poll(lambda: "keymap -> " + action in traced()):
                failures.append("%s: c3270's trace shows no keymap -> %s" % (why, action))
    finally:
        tmux.close()
        host.close()
    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    return 0


# Where the session settings a converted profile uses lie in a profile, and
# how each is stored, written out here apart from the tool's own table.
SESSION_FIELDS = {
    "Last Used Port": (98, "u16"),
    "Last Used Host Name": (342, "text"),
    "Window Title": (407, "text"),
    "Terminal Type": (725, "u8"),
    "Screen Code Page": (1962, "text"),
    "PC Code Page": (1994, "text"),
    "Last Used TN3270E": (2453, "u8"),
    "User Specified Screen Width": (2468, "u8"),
    "User Specified Screen Height": (2469, "u8"),
    "Key File Name": (3228, "text"),
    "Last Used SSL Mode": (6348, "u8"),
}


def session_profile(settings):
    """A V1.26 session profile holding `settings` (label -> value)."""
    image = bytearray(6605)
    image[0:20] = b"Tarnu Session V1.26 "
    for label, value in settings.items():
        offset, kind = SESSION_FIELDS[label]
        if kind == "text":
            image[offset:offset + len(value) + 1] = value.encode("latin-1") + b"\0"
        else:
            image[offset:offset + (2 if kind == "u16" else 1)] = value.to_bytes(2 if kind == "u16" else 1, "little")
    return bytes(image)


def case_session_c3270(args):
    """A converted profile as c3270's session file: c3270 takes every
    resource without a warning, connects to the address it names, with the
    screen it sets, and its embedded keymap acts (Char through the
    profile's PC Code Page)."""
    work = args.work
    host = tn3270_host.Host(lifetime=600)
    with open(os.path.join(work, "keys.key"), "wb") as f:
        f.write(key_table([(32, NORMAL, ("Action", 12)), (38, NORMAL, ("Char", 0x82)), (52, NORMAL, ("Action", 2))]))
    with open(os.path.join(work, "office.ses"), "wb") as f:
        f.write(session_profile({
            "Last Used Host Name": "127.0.0.1", "Last Used Port": host.port, "Last Used TN3270E": 0,
            "Terminal Type": 4, "User Specified Screen Width": 100, "User Specified Screen Height": 30,
            "Screen Code Page": "1047", "PC Code Page": "850", "Window Title": "Office",
            "Key File Name": "C:\\Tarnu\\keys.key"}))
    text = run_tool(args.tool, ["--to", "c3270", "office.ses"], work)
    with open(os.path.join(work, "office.c3270"), "w", encoding="latin-1") as f:
        f.write(text)
    expected = ["c3270.hostname: N:127.0.0.1:%d" % host.port, "c3270.model: 2", "c3270.oversize: 100x30",
                "c3270.codePage: cp1047", "c3270.keymap: keys", "! not carried: Window Title: Office"]
    failures = ["the session file lacks %r" % line for line in expected if line not in text.splitlines()]
    tmux = Tmux(work, "session")
    try:
        tmux.start("cd %s && env TERM=tmux-256color c3270 office.c3270" % work)
        if not host.wait_for(lambda: host.screens_sent >= 1, TIMEOUT) or \
                not poll(lambda: tn3270_host.TITLE in tmux.screen()):
            raise SystemExit("FAIL: c3270 did not connect with the session file:\n" + tmux.screen())
        for keys, want in ((["PPage"], "PF7"), (["q", "End"], "Enter '\u00e9'")):
            seen = len(host.records)
            for key in keys:
                tmux.run("send-keys", key)
            if not host.wait_for(lambda: len(host.records) > seen, TIMEOUT):
                failures.append("%s: the host received nothing" % keys)
                continue
            record = host.records[seen]
            got = record.name if record.name != "Enter" else "Enter %r" % record.text()
            print("%-20s host received %s" % (" ".join(keys), got))
            if got != want:
                failures.append("%s: the host received %s, not %s" % (keys, got, want))
            host.wait_for(lambda: host.screens_sent > seen + 1, TIMEOUT)
        screen = tmux.screen()
        if "Warning" in screen or "Unknown" in screen:
            failures.append("c3270 warned:\n" + screen)
    finally:
        tmux.close()
        host.close()
    print("c3270 read the session file; terminal type %s" % host.terminal)
    # A screen of its own size (oversize) makes c3270 name its type so.
    if host.terminal != "IBM-DYNAMIC":
        failures.append("terminal type %s, not IBM-DYNAMIC: the oversize was not taken" % host.terminal)
    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    return 0


def case_session_host(args):
    work = args.work
    shutil.copy(os.path.join(args.examples, "office.ses"), work)
    shutil.copy(os.path.join(args.examples, "office.key"), work)
    text = run_tool(args.tool, ["--to", "wc3270", "office.ses"], work)
    hosts = re.findall(r"^wc3270\.hostname: (.*)$", text, re.M)
    if len(hosts) != 1:
        print("FAIL: %d hostname lines" % len(hosts))
        return 1
    # Port 1 on the loopback refuses at once: a name s3270 parses fails to
    # connect, one it cannot parse fails with a syntax error.
    name = re.sub(r"[^@:]+(:\d+)?$", "127.0.0.1:1", hosts[0])
    result = subprocess.run(["s3270"], input="Connect(%s)\n" % name, capture_output=True, text=True, timeout=TIMEOUT,
                            errors="replace")
    print("Connect(%s): %s" % (name, " / ".join(result.stdout.splitlines())))
    if "syntax" in result.stdout.lower() or "unknown" in result.stdout.lower():
        print("FAIL: s3270 cannot parse %s" % hosts[0])
        return 1
    return 0


CASES = {"s3270_actions": case_s3270_actions, "c3270_loads": case_c3270_loads, "c3270_keys": case_c3270_keys,
         "session_host": case_session_host, "session_c3270": case_session_c3270}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", choices=sorted(CASES), required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--examples", required=True)
    args = parser.parse_args()
    missing = [p for p in ("c3270", "s3270", "tmux") if not shutil.which(p)]
    if missing:
        print("skipped: %s not installed (scripts/install-deps installs them)" % ", ".join(missing))
        return SKIP
    args.tool = os.path.abspath(args.tool)
    args.examples = os.path.abspath(args.examples)
    with tempfile.TemporaryDirectory(prefix="rareduzuver-convert-") as work:
        args.work = work
        return CASES[args.case](args)


if __name__ == "__main__":
    sys.exit(main())
