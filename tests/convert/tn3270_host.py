"""A TN3270 host of the tests' own, on 127.0.0.1 and an ephemeral port.

It answers the telnet negotiation for terminal type, binary and
end-of-record (and refuses everything else, TN3270E included), sends one
formatted screen with the keyboard unlocked, and records each inbound
record: its AID byte and the bytes that follow. After every record it
sends the screen again (written over, not erased), which unlocks the
keyboard for the next key.
It serves one connection, and stops by itself after `lifetime` seconds.
A record tells its AID, the cursor address it carries and the text of the
field (Record.text, Record.cursor).
"""
import socket
import threading
import time

IAC, DONT, DO, WONT, WILL, SB, SE, EOR_MARK = 255, 254, 253, 252, 251, 250, 240, 239
BINARY, TTYPE, EOR = 0, 24, 25
TTYPE_IS, TTYPE_SEND = 0, 1

# AID bytes by the names the keymap actions give them.
AIDS = {0x7D: "Enter", 0x6D: "Clear", 0x6C: "PA1", 0x6E: "PA2", 0x6B: "PA3"}
for n, aid in enumerate([0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x7B, 0x7C,
                         0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0x4A, 0x4B, 0x4C], start=1):
    AIDS[aid] = "PF%d" % n

TITLE = "RAREDUZUVER TEST HOST"


def screen(erase=True):
    """A protected title on row 1, an input field on row 3 holding the
    cursor, the keyboard restored: an Erase/Write, or a Write that lays the
    same fields over the screen and empties the input field (a client
    keeps the screens an erase wipes, to scroll back to)."""
    title = TITLE.encode("cp037")
    data = bytes([0xF5 if erase else 0xF1, 0xC3])  # (Erase/)Write, WCC: reset, restore keyboard, reset MDT
    data += bytes([0x11, 0x40, 0x40])       # SBA row 1 column 1
    data += bytes([0x1D, 0xF0]) + title     # SF protected, the title
    data += bytes([0x11, 0xC2, 0x60])       # SBA row 3 column 1 (address 160)
    data += bytes([0x1D, 0x40, 0x13])       # SF unprotected, IC
    data += bytes([0x3C, 0xC2, 0xF4, 0x00])  # RA to address 180: the field emptied
    data += bytes([0x1D, 0xF0])             # SF protected: the field is 19 wide
    return data.replace(b"\xff", b"\xff\xff") + bytes([IAC, EOR_MARK])


class Record:
    def __init__(self, data):
        self.aid = data[0] if data else None
        self.name = AIDS.get(self.aid, "0x%02X" % self.aid if data else "empty")
        self.data = data[1:]

    def cursor(self):
        """The cursor address the record carries (row 3 column 2 is 161),
        or None for a short read (PA keys, Clear)."""
        if len(self.data) < 2:
            return None
        high, low = self.data[0], self.data[1]
        if high & 0xC0 == 0:  # 14-bit binary address
            return (high & 0x3F) << 8 | low
        return (high & 0x3F) << 6 | (low & 0x3F)

    def __repr__(self):
        return "%s %r@%s" % (self.name, self.text(), self.cursor())

    def text(self):
        """The field data after the cursor address and each SBA, as text."""
        body = self.data[2:]
        out = bytearray()
        at = 0
        while at < len(body):
            if body[at] == 0x11:
                at += 3
                continue
            out.append(body[at])
            at += 1
        return bytes(out).decode("cp037")


class Host:
    def __init__(self, lifetime=300):
        self.server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(1)
        self.port = self.server.getsockname()[1]
        self.records = []
        self.terminal = None
        self.connection = None
        self.screens_sent = 0
        self.done = False
        self.changed = threading.Condition()
        self.deadline = time.monotonic() + lifetime
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def wait_for(self, condition, timeout):
        """Waits until condition() holds; False when `timeout` passes."""
        end = time.monotonic() + timeout
        with self.changed:
            while not condition():
                left = end - time.monotonic()
                if left <= 0:
                    return False
                self.changed.wait(min(left, 0.5))
            return True

    def refresh(self):
        """Sends the screen again, unasked: it restores the keyboard (and
        ends a client's scrolling back)."""
        if self.connection is not None and not self.done:
            try:
                self.connection.sendall(screen(erase=False))
            except OSError:
                pass

    def close(self):
        self.done = True
        try:
            self.server.close()
        except OSError:
            pass
        self.thread.join(5)

    def _note(self, change):
        with self.changed:
            change()
            self.changed.notify_all()

    def _serve(self):
        self.server.settimeout(1)
        connection = None
        while not self.done and time.monotonic() < self.deadline:
            try:
                connection, _ = self.server.accept()
                break
            except socket.timeout:
                continue
            except OSError:
                return
        if connection is None:
            return
        self.connection = connection
        with connection:
            connection.settimeout(1)
            connection.sendall(bytes([IAC, DO, TTYPE]))
            self._talk(connection)
        self._note(lambda: setattr(self, "done", True))

    def _talk(self, connection):
        agreed = set()  # options both sides have taken up
        record = bytearray()
        pending = bytearray()
        sent_screen = False
        while not self.done and time.monotonic() < self.deadline:
            try:
                chunk = connection.recv(4096)
            except socket.timeout:
                continue
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            at = 0
            while at < len(pending):
                byte = pending[at]
                if byte != IAC:
                    record.append(byte)
                    at += 1
                    continue
                if at + 1 >= len(pending):
                    break
                command = pending[at + 1]
                if command == IAC:
                    record.append(IAC)
                    at += 2
                elif command == EOR_MARK:
                    data = bytes(record)
                    record.clear()
                    self._note(lambda: self.records.append(Record(data)))
                    connection.sendall(screen(erase=False))
                    self._note(lambda: setattr(self, "screens_sent", self.screens_sent + 1))
                    at += 2
                elif command in (DO, DONT, WILL, WONT):
                    if at + 2 >= len(pending):
                        break
                    option = pending[at + 2]
                    at += 3
                    self._negotiate(connection, command, option, agreed)
                elif command == SB:
                    end = pending.find(bytes([IAC, SE]), at)
                    if end < 0:
                        break
                    body = pending[at + 2:end]
                    at = end + 2
                    if body[:2] == bytes([TTYPE, TTYPE_IS]):
                        self._note(lambda: setattr(self, "terminal", body[2:].decode("ascii", "replace")))
                        connection.sendall(bytes([IAC, DO, EOR, IAC, WILL, EOR, IAC, DO, BINARY, IAC, WILL, BINARY]))
                else:
                    at += 2
            del pending[:at]
            if not sent_screen and {("do", EOR), ("will", EOR), ("do", BINARY), ("will", BINARY)} <= agreed:
                sent_screen = True
                connection.sendall(screen())
                self._note(lambda: setattr(self, "screens_sent", self.screens_sent + 1))

    def _negotiate(self, connection, command, option, agreed):
        if command == WILL:
            if option == TTYPE:
                connection.sendall(bytes([IAC, SB, TTYPE, TTYPE_SEND, IAC, SE]))
            elif option in (BINARY, EOR):
                agreed.add(("will", option))
            else:
                connection.sendall(bytes([IAC, DONT, option]))
        elif command == DO:
            if option in (BINARY, EOR):
                agreed.add(("do", option))
            else:
                connection.sendall(bytes([IAC, WONT, option]))
