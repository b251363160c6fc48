# A program on a pseudo-terminal, read back into a small screen model, for the
# benchmarks. Rows and columns of the model count from 0 internally; the
# helpers that take a row number (row_text) count from 1 like the terminal.
# Every wait is on a predicate over the screen (or the child's exit) with a
# timeout; a child still running at a timeout or at close is killed.
import codecs
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import termios
import time


class Timeout(Exception):
    pass


# One token of terminal output: a control sequence, an OSC string, a
# two- or three-byte escape, a single control character, or a run of text.
# ESC is kept out of the control class so that a sequence cut off at the end
# of a read stays pending until the rest arrives.
_TOKEN = re.compile(
    r"\x1b\[([0-?]*)([ -/]*)([@-~])"
    r"|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)"
    r"|\x1b[ -/]*[0-~]"
    r"|[\x00-\x1a\x1c-\x1f\x7f]"
    r"|[^\x00-\x1f\x7f\x1b]+"
)


class Screen:
    """Just enough of an ECMA-48 terminal to read text back: cursor moves,
    erasing, scrolling regions, deferred wrap. Colours are ignored."""

    def __init__(self, rows, columns):
        self.rows, self.columns = rows, columns
        self.grid = [[" "] * columns for _ in range(rows)]
        self.r = self.c = 0
        self.wrap_pending = False
        self.top, self.bottom = 0, rows - 1
        self.saved = (0, 0)
        self.pending = ""
        self.decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")

    def row_text(self, row):
        return "".join(self.grid[row - 1])

    def joined(self):
        return "".join("".join(line) for line in self.grid)

    def text(self):
        return "\n".join("".join(line) for line in self.grid)

    def feed(self, data):
        s = self.pending + self.decoder.decode(data)
        self.pending = ""
        pos, end = 0, len(s)
        while pos < end:
            m = _TOKEN.match(s, pos)
            if m is None:
                # An escape not complete yet; one that never completes is dropped.
                if end - pos < 64:
                    self.pending = s[pos:]
                    return
                pos += 1
                continue
            token = m.group(0)
            pos = m.end()
            if token[0] == "\x1b":
                if m.group(3) is not None:
                    self._csi(m.group(1), m.group(2), m.group(3))
                elif len(token) >= 2 and token[1] != "]":
                    self._escape(token[1:])
            elif len(token) == 1 and (token < " " or token == "\x7f"):
                self._control(token)
            else:
                self._print(token)

    def _print(self, text):
        while text:
            if self.wrap_pending:
                self.wrap_pending = False
                self.c = 0
                self._line_feed()
            n = min(len(text), self.columns - self.c)
            self.grid[self.r][self.c : self.c + n] = text[:n]
            text = text[n:]
            self.c += n
            if self.c >= self.columns:
                self.c = self.columns - 1
                self.wrap_pending = True

    def _line_feed(self):
        if self.r == self.bottom:
            self._scroll_up(1)
        elif self.r < self.rows - 1:
            self.r += 1

    def _scroll_up(self, n):
        for _ in range(n):
            del self.grid[self.top]
            self.grid.insert(self.bottom, [" "] * self.columns)

    def _scroll_down(self, n):
        for _ in range(n):
            del self.grid[self.bottom]
            self.grid.insert(self.top, [" "] * self.columns)

    def _control(self, ch):
        if ch == "\r":
            self.c = 0
            self.wrap_pending = False
        elif ch in "\n\x0b\x0c":
            self.wrap_pending = False
            self._line_feed()
        elif ch == "\b":
            self.wrap_pending = False
            self.c = max(0, self.c - 1)
        elif ch == "\t":
            self.c = min(self.columns - 1, (self.c // 8 + 1) * 8)

    def _escape(self, rest):
        if rest == "7":
            self.saved = (self.r, self.c)
        elif rest == "8":
            self.r, self.c = self.saved
        elif rest == "M":
            if self.r == self.top:
                self._scroll_down(1)
            elif self.r > 0:
                self.r -= 1
        elif rest == "D":
            self._line_feed()
        elif rest == "E":
            self.c = 0
            self._line_feed()
        elif rest == "c":
            self.__init__(self.rows, self.columns)

    def _erase(self, row, first, last):
        self.grid[row][first:last] = [" "] * (last - first)

    def _csi(self, params, intermediates, final):
        private = params[:1] in ("?", ">", "<", "=")
        numbers = [int(p) if p.isdigit() else 0 for p in params.lstrip("?><=").split(";")] if params else []

        def arg(i, default=1):
            value = numbers[i] if i < len(numbers) else 0
            return value if value else default

        if final != "m":
            self.wrap_pending = False
        if intermediates:
            return
        if private:
            # Entering or leaving the alternate screen shows a clear screen.
            if final in "hl" and any(n in (47, 1047, 1049) for n in numbers):
                self.grid = [[" "] * self.columns for _ in range(self.rows)]
            return
        if final in "Hf":
            self.r = min(self.rows, arg(0)) - 1
            self.c = min(self.columns, arg(1)) - 1
        elif final == "A":
            self.r = max(self.top if self.r >= self.top else 0, self.r - arg(0))
        elif final == "B":
            self.r = min(self.bottom if self.r <= self.bottom else self.rows - 1, self.r + arg(0))
        elif final == "C":
            self.c = min(self.columns - 1, self.c + arg(0))
        elif final == "D":
            self.c = max(0, self.c - arg(0))
        elif final == "G":
            self.c = min(self.columns, arg(0)) - 1
        elif final == "d":
            self.r = min(self.rows, arg(0)) - 1
        elif final == "J":
            mode = arg(0, 0)
            if mode == 0:
                self._erase(self.r, self.c, self.columns)
                for row in range(self.r + 1, self.rows):
                    self._erase(row, 0, self.columns)
            elif mode == 1:
                self._erase(self.r, 0, self.c + 1)
                for row in range(0, self.r):
                    self._erase(row, 0, self.columns)
            else:
                for row in range(self.rows):
                    self._erase(row, 0, self.columns)
        elif final == "K":
            mode = arg(0, 0)
            if mode == 0:
                self._erase(self.r, self.c, self.columns)
            elif mode == 1:
                self._erase(self.r, 0, self.c + 1)
            else:
                self._erase(self.r, 0, self.columns)
        elif final == "X":
            self._erase(self.r, self.c, min(self.columns, self.c + arg(0)))
        elif final == "r":
            top, bottom = arg(0), arg(1, self.rows)
            if top < bottom <= self.rows:
                self.top, self.bottom = top - 1, bottom - 1
            else:
                self.top, self.bottom = 0, self.rows - 1
            self.r = self.c = 0
        elif final == "S":
            self._scroll_up(arg(0))
        elif final == "T":
            self._scroll_down(arg(0))
        elif final in "LM" and self.top <= self.r <= self.bottom:
            saved_top = self.top
            self.top = self.r
            (self._scroll_down if final == "L" else self._scroll_up)(arg(0))
            self.top = saved_top
        elif final == "P":
            line = self.grid[self.r]
            n = min(arg(0), self.columns - self.c)
            del line[self.c : self.c + n]
            line.extend([" "] * n)
        elif final == "@":
            line = self.grid[self.r]
            n = min(arg(0), self.columns - self.c)
            line[self.c : self.c] = [" "] * n
            del line[self.columns :]


class PtySession:
    """One child on a fresh pseudo-terminal of the given size. `received`
    counts every byte read from the master side."""

    def __init__(self, argv, rows=25, columns=80, env=None, cwd=None):
        self.screen = Screen(rows, columns)
        self.received = 0
        self.first_data = self.last_data = None
        self.closed = False
        self.master_open = True
        # While set, output is only kept, not run through the screen model, so
        # that the reader keeps pace with the child; the model catches up after.
        self.held = None
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        self.master = master
        self.started = time.monotonic()
        self.child = subprocess.Popen(
            argv,
            stdin=slave,
            stdout=slave,
            stderr=slave,
            cwd=cwd,
            env=env,
            start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0),
            close_fds=True,
        )
        os.close(slave)

    def _read_some(self, deadline):
        """Reads what is there, waiting at most until the deadline; False at end of output."""
        if self.closed:
            return False
        left = deadline - time.monotonic()
        if left <= 0:
            return True
        ready, _, _ = select.select([self.master], [], [], left)
        if not ready:
            return True
        try:
            data = os.read(self.master, 1 << 16)
        except OSError:  # EIO: the slave side is closed for good
            data = b""
        if not data:
            self.closed = True
            return False
        self.received += len(data)
        self.last_data = time.monotonic()
        if self.first_data is None:
            self.first_data = self.last_data
        if self.held is not None:
            self.held += data
        else:
            self.screen.feed(data)
        return True

    def _catch_up(self):
        if self.held:
            self.screen.feed(bytes(self.held))
        self.held = None

    def wait_raw(self, marker, timeout=30.0):
        """Waits for `marker` in the raw output without the screen model in
        the way; returns the time it was read. Confirm on the screen after."""
        deadline = time.monotonic() + timeout
        self.held = bytearray()
        searched = 0
        while True:
            if self.held.find(marker, max(0, searched - len(marker))) >= 0:
                found = self.last_data
                self._catch_up()
                return found
            searched = len(self.held)
            if time.monotonic() >= deadline or not self._read_some(deadline):
                self._catch_up()
                self.kill()
                raise Timeout(f"{marker!r} not read within {timeout:.0f} s; screen was:\n{self.screen.text()}")

    def wait_for(self, predicate, timeout=30.0, what="the screen"):
        deadline = time.monotonic() + timeout
        while not predicate(self.screen):
            if time.monotonic() >= deadline or not self._read_some(deadline):
                if predicate(self.screen):
                    break
                why = "output ended" if self.closed else f"{timeout:.0f} s passed"
                self.kill()
                raise Timeout(f"{what} not seen ({why}); screen was:\n{self.screen.text()}")
        return time.monotonic()

    def shows(self, text):
        """Waits for `text` anywhere, rows run together so that a wrapped text is found too."""
        return self.wait_for(lambda s: text in s.joined(), what=repr(text))

    def row_starts(self, row, text):
        return self.wait_for(lambda s: s.row_text(row).startswith(text), what=f"row {row}: {text!r}")

    def send(self, data):
        os.write(self.master, data)

    def wait_exit(self, timeout=30.0, hold=False):
        """Reads the output to its end and reaps the child; returns the time of
        the end. With `hold`, the screen model sees the output only after."""
        deadline = time.monotonic() + timeout
        if hold:
            self.held = bytearray()
        while self._read_some(deadline):
            if time.monotonic() >= deadline:
                self._catch_up()
                self.kill()
                raise Timeout(f"{self.child.args[0]} did not end within {timeout:.0f} s")
        self._catch_up()
        ended = time.monotonic()
        try:
            self.child.wait(timeout=max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            self.kill()
            raise Timeout(f"{self.child.args[0]} did not exit within {timeout:.0f} s")
        self._close_master()
        return ended

    def kill(self):
        if self.child.poll() is None:
            try:
                os.killpg(self.child.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.child.wait()
        self.closed = True
        self._close_master()

    def _close_master(self):
        if self.master_open:
            self.master_open = False
            os.close(self.master)
