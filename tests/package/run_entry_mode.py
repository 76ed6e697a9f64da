#!/usr/bin/env python3
"""Runs PROGRAM /U on an 80x25 pseudo-terminal in the current directory, waits for the entry
window, leaves it with KEY and checks that the program ends with status 0 and gives the
terminal back (leaves the alternate screen).

    run_entry_mode.py PROGRAM KEY
"""
import fcntl
import os
import select
import struct
import sys
import termios
import time

ENTRY_TITLE = "Unos imena i datuma rođenja".encode()
LEAVE_ALTERNATE_SCREEN = b"\x1b[?1049l"
SECONDS_TO_WAIT = 10


def start_on_terminal(argv):
    controller, terminal = os.openpty()
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    pid = os.fork()
    if pid == 0:
        os.close(controller)
        os.setsid()
        fcntl.ioctl(terminal, termios.TIOCSCTTY, 0)
        for descriptor in (0, 1, 2):
            os.dup2(terminal, descriptor)
        os.environ["TERM"] = "xterm-256color"
        os.execv(argv[0], argv)
    os.close(terminal)
    return pid, controller


def read_until(controller, output, wanted, deadline):
    """Reads what the program writes until `wanted` is in it, the program closes the terminal,
    or the deadline passes; says whether `wanted` came."""
    while wanted not in output:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([controller], [], [], left)[0]:
            return False
        try:
            chunk = os.read(controller, 65536)
        except OSError:  # the program closed the terminal
            return wanted in output
        if not chunk:
            return wanted in output
        output += chunk
    return True


def main():
    program, key = sys.argv[1], sys.argv[2]
    pid, controller = start_on_terminal([program, "/U"])
    output = bytearray()
    if not read_until(controller, output, ENTRY_TITLE, time.monotonic() + SECONDS_TO_WAIT):
        os.kill(pid, 9)
        sys.exit(f"{program} /U showed no entry window; it wrote: {bytes(output[-400:])!r}")
    os.write(controller, key.encode())
    read_until(controller, output, LEAVE_ALTERNATE_SCREEN, time.monotonic() + SECONDS_TO_WAIT)
    deadline = time.monotonic() + SECONDS_TO_WAIT
    while True:
        ended, status = os.waitpid(pid, os.WNOHANG)
        if ended:
            break
        if time.monotonic() > deadline:
            os.kill(pid, 9)
            sys.exit(f"{program} /U did not end after the key {key!r}")
        time.sleep(0.05)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} /U ended with status {os.waitstatus_to_exitcode(status)}")
    if LEAVE_ALTERNATE_SCREEN not in output[output.find(ENTRY_TITLE):]:
        sys.exit(f"{program} /U ended without giving the terminal back")
    print(f"{program} /U: the entry window came, the key {key!r} left it, the terminal was given back")


if __name__ == "__main__":
    main()
