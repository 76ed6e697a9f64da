#!/usr/bin/env python3
"""Fails when a quoted include in src/ points against the direction of the layers.

Each folder of src/ is one layer; a file may include its own layer and the layers below it,
never a layer above or beside it. The terminal, pixel and window backends and the modes are
chosen by app/ alone; the table engine is reached through the birthdays layer alone."""
import pathlib
import re
import sys

BELOW = {
    "platform/base": set(),
    "platform/table": {"platform/base"},
    "platform/console": {"platform/base"},
    "platform/terminal": {"platform/console", "platform/base"},
    "platform/pixel": {"platform/console", "platform/base"},
    "platform/window": {"platform/pixel", "platform/console", "platform/base"},
    "platform/notifications": {"platform/base"},
    "toolkit": {"platform/console", "platform/base"},
    "birthdays": {"platform/table", "platform/base"},
    # The companion program: no screens, the table only through the birthdays layer; it names
    # people and dates with the toolkit's Croatian text functions, as the screens do, and
    # announces them through the desktop's notifications.
    "companion": {"birthdays", "toolkit", "platform/notifications", "platform/base"},
}
# Above the birthdays layer nothing sees the table engine: its records and stored bytes are the
# birthdays layer's own.
MODE_BELOW = {"toolkit", "birthdays", "platform/console", "platform/base"}
for mode in ("reminder", "entry", "help"):
    BELOW[mode] = MODE_BELOW
BELOW["app"] = set(BELOW) - {"app", "companion", "platform/table", "platform/notifications"}

# Headers that only their own layer includes.
PRIVATE = {"birthdays/stored_fields.h": "birthdays"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path: str) -> str:
    """The longest layer name that the path (relative to src/) lies in."""
    matches = [layer for layer in BELOW if path == layer or path.startswith(layer + "/")]
    if not matches:
        raise SystemExit(f"{path}: in no known layer; add its folder to {pathlib.Path(__file__).name}")
    return max(matches, key=len)


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src").resolve()
    faults = []
    for source in sorted(src.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        relative = source.relative_to(src).as_posix()
        own = layer_of(relative)
        for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
            if not (src / included).is_file():
                faults.append(f"{relative}: includes \"{included}\", which is not a file under src/")
                continue
            target = layer_of(included)
            if target != own and target not in BELOW[own]:
                faults.append(f"{relative} ({own}) includes \"{included}\" ({target})")
            elif PRIVATE.get(included, own) != own:
                faults.append(f"{relative} ({own}) includes \"{included}\", which is the {target} layer's own")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} includes against the layers" if faults else "every include follows the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
