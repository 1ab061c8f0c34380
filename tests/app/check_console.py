#!/usr/bin/env python3
"""tavrin-cli.exe on a console under Wine, which takes a pseudo-terminal for one: a message on
standard error shows as its characters, and Ctrl+C while the program waits to read a line
ends it promptly with 130 after the records of the lines typed before.

Usage: check_console.py RUNNER PROGRAM.exe   (RUNNER: scripts/wine-run.sh)"""
import fcntl
import os
import pty
import select
import subprocess
import sys
import termios
import time

NOW = "2026-12-17 12:00:00"
# What tavrin-cli says of a place it does not know, and the first line of the example's report.
UNKNOWN_PLACE = "未找到地名“某某某”"
REPORT_START = "乾造"


class Console:
    """The program on a new pseudo-terminal that is its controlling terminal."""

    def __init__(self, command):
        self.master, slave = pty.openpty()

        def take_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        # Wine writes to a terminal in the character set of the locale: UTF-8, whatever the caller's.
        env = dict(os.environ, LC_ALL="C.UTF-8")
        self.process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave, env=env,
                                        preexec_fn=take_terminal)
        os.close(slave)
        self.shown = b""

    def read_until(self, text, seconds):
        """True once the terminal has shown text, read for at most seconds."""
        end = time.monotonic() + seconds
        while text.encode() not in self.shown and time.monotonic() < end:
            ready, _, _ = select.select([self.master], [], [], 0.1)
            if ready:
                try:
                    self.shown += os.read(self.master, 65536)
                except OSError:  # the program has gone and the terminal with it
                    break
        return text.encode() in self.shown

    def type(self, text):
        os.write(self.master, text.encode())

    def wait(self, seconds):
        """The exit status, or None when the program had not ended within seconds."""
        end = time.monotonic() + seconds
        while self.process.poll() is None and time.monotonic() < end:
            self.read_until("\0", 0.1)
        return self.process.poll()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)


def main():
    runner, program = sys.argv[1], sys.argv[2]
    failures = 0

    def check(note, ok, detail=""):
        nonlocal failures
        print(("ok    " if ok else "FAIL  ") + note + ("" if ok else " " + detail))
        failures += 0 if ok else 1

    console = Console([runner, program, "--place", "某某某", "张三"])
    shown = console.read_until(UNKNOWN_PLACE, 30)
    check("a message on standard error shows its characters on a console", shown, repr(console.shown[-200:]))
    check("the bad option's exit status (2)", console.wait(10) == 2)
    console.close()

    console = Console([runner, program, "--now", NOW])
    time.sleep(1)  # the console set up before anything is typed
    console.type("张三 男 1992年12月3日19点\r")
    check("a typed line is answered at once", console.read_until(REPORT_START, 30), repr(console.shown[-200:]))
    console.read_until("\0", 1)  # the rest of the record
    console.type("\x03")
    started = time.monotonic()
    status = console.wait(5)
    check("Ctrl+C while waiting for a line ends the program with 130 within 5 s", status == 130,
          f"(status {status} after {time.monotonic() - started:.2f} s)")
    console.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
