#!/usr/bin/env python3
"""The window program for Windows under Wine, on an X server of the test's own (Xvfb, no
window manager), shows the reminder pixel for pixel as its own PNG of the same screen: the
window's area of the screen, taken with ImageMagick's import, against the //PNG: file
written when the reminder waits (0 pixels different, by ImageMagick's compare). Esc then
ends the program with status 0.

    window_as_png_test.py KALENDIC-GUI.EXE

wine is run from PATH with WINEPREFIX as it is set. A Wine server of that prefix that is
running is ended first, and the one this test starts is ended with it: Wine's desktop belongs
to the display of the server's first programs, and one started without this test's display
(by other tests, for a console program) shows no window on it.
"""

import datetime
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from birthday_table import birthday_table

TITLE = "Kalendici"


def start_xvfb() -> tuple:
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=[write_end], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        raise SystemExit("FAIL Xvfb did not start")
    return server, ":" + number


def tool(arguments: list, environment: dict) -> str:
    return subprocess.run(arguments, env=environment, check=True, capture_output=True, text=True,
                          timeout=60).stdout


def window_geometry(environment: dict):
    """The shown window's place and size as xwininfo gives them, or None while it has none."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"], env=environment,
                           capture_output=True, text=True, timeout=60)
    if found.returncode != 0 or not found.stdout.split():
        return None
    info = tool(["xwininfo", "-id", found.stdout.split()[0]], environment)
    values = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
    return tuple(int(values[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def pixels_differing(first: Path, second: Path, environment: dict) -> str:
    compared = subprocess.run(["compare", "-metric", "AE", str(first), str(second), "null:"], env=environment,
                              capture_output=True, text=True, timeout=60)
    if compared.returncode not in (0, 1):
        raise SystemExit(f"FAIL compare: {compared.stderr}")
    return compared.stderr.strip()


def end_wine_server() -> None:
    subprocess.run(["wineserver", "-k"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


def main() -> int:
    program = str(Path(sys.argv[1]).resolve())
    end_wine_server()
    server, display = start_xvfb()
    environment = dict(os.environ, DISPLAY=display)
    failure = None
    try:
        with tempfile.TemporaryDirectory(prefix="kalendici-window-") as folder:
            work = Path(folder)
            (work / "Kalendic.dbf").write_bytes(birthday_table(datetime.date.today()))
            # Standard error into a file: Wine's services, started with the program, keep the
            # streams they were given open until the server ends.
            errors = open(work / "errors.txt", "wb")
            shown = subprocess.Popen(["wine", program, "//PNG:screen.png"], cwd=work, env=environment,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors)
            differing = "no window"
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                time.sleep(0.5)
                geometry = window_geometry(environment)
                if geometry is None or not (work / "screen.png").exists():
                    continue
                x, y, width, height = geometry
                tool(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                      str(work / "window.png")], environment)
                differing = pixels_differing(work / "screen.png", work / "window.png", environment)
                if differing == "0":
                    break
            if differing != "0":
                failure = f"the window and the PNG differ: {differing} pixels"
            else:
                tool(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$", "windowfocus", "--sync", "key",
                      "Escape"], environment)
            try:
                status = shown.wait(timeout=60)
                if failure is None and status != 0:
                    failure = f"the program ended with status {status}: {(work / 'errors.txt').read_bytes()!r}"
            except subprocess.TimeoutExpired:
                shown.kill()
                failure = failure or "the program did not end after Esc"
            errors.close()
            end_wine_server()
    finally:
        end_wine_server()
        server.terminate()
        server.wait(timeout=60)
    print(f"FAIL {failure}" if failure else "ok   the window under Wine shows its PNG: 0 pixels different", flush=True)
    return 1 if failure else 0


if __name__ == "__main__":
    sys.exit(main())
