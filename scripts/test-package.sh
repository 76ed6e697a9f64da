#!/bin/sh
# Builds the Debian package and checks it as its users meet it: lintian finds no error or
# warning, apt-get installs it, the installed program runs (the reminder without a terminal,
# the entry mode on a pseudo-terminal, the window under Xvfb), --help and --version leave an
# empty folder empty, the desktop entries and the AppStream metadata are valid and found, the
# icon is there at each size, the application menu's entry sets a new user up in the window,
# the autostart entry's wrapper starts the program only for a user who keeps a table, the
# README's line turns the login into a notification that dunst shows, and a purge leaves
# nothing behind.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" != 0 ]; then
    echo "== Debian package: skipped (installing a package needs root)"
    exit 0
fi
. "$source_dir/scripts/require-packages.sh"
require_packages lintian desktop-file-utils python3 man-db util-linux xvfb xauth x11-utils console-setup-linux \
    appstream file xdotool dbus dunst

sh "$source_dir/scripts/package.sh"
set -- "$source_dir"/build/package/kalendici_*.deb
[ $# = 1 ] || { echo "expected one package, found: $*" >&2; exit 1; }
deb=$1

echo "== lintian $deb"
lintian --display-info --fail-on error,warning "$deb"

work=$(mktemp -d)
# One package test at a time on this machine: others' runs install and purge the same name.
exec 9>/run/lock/kalendici-package-test.lock
flock -w 900 9
if dpkg-query -W -f='${Status}' kalendici 2>/dev/null | grep -q "installed"; then
    echo "== Debian package: not installed (kalendici is already installed here; it is left as it is)"
    rm -rf "$work"
    exit 0
fi
cleanup() {
    if dpkg-query -W -f='${Status}' kalendici 2>/dev/null | grep -q "installed"; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kalendici >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
# apt-get quietly, its whole output shown when it fails.
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300 "$@" > "$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; fail "apt-get $*"; }
}

# What of the package's paths this machine had before: those may stay after the purge.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||; /^$/d' | while IFS= read -r path; do
    if [ -e "$path" ]; then echo "$path"; fi
done > "$work/paths-before"

echo "== apt-get install $deb"
apt_get install "$deb"
dpkg -L kalendici > "$work/installed-paths"
[ "$(command -v kalendic)" = /usr/bin/kalendic ] || fail "kalendic is not /usr/bin/kalendic on PATH"

echo "== The installed reminder, not on a terminal"
mkdir "$work/reminder"
(cd "$work/reminder" && kalendic < /dev/null > "$work/reminder.txt") || fail "kalendic ended with status $?"
grep -q "Kalendici V1.1" "$work/reminder.txt" || fail "the reminder's text lacks its title"
grep -q "Danas rođendan ima" "$work/reminder.txt" || fail "the reminder's text lacks today's heading"
[ -f "$work/reminder/Kalendic.dbf" ] || fail "the first run made no Kalendic.dbf"
echo "ok"

echo "== The installed entry mode on a pseudo-terminal"
for key in "$(printf '\033')" I; do
    (cd "$work/reminder" && python3 "$source_dir/tests/package/run_entry_mode.py" /usr/bin/kalendic "$key")
done
status=0
(cd "$work/reminder" && kalendic /U < /dev/null > /dev/null 2>&1) || status=$?
[ "$status" = 2 ] || fail "kalendic /U without a terminal ended with status $status, not 2"
echo "ok: without a terminal, the entry mode ends with status 2"

echo "== The manual page"
man -w kalendic | grep -q '^/usr/share/man/man1/kalendic.1.gz$' || fail "man finds no kalendic(1)"
MANWIDTH=80 man kalendic 2>&1 | grep -q "EXIT STATUS" || fail "man kalendic shows no exit status"
echo "ok"

echo "== --help and --version, in an empty folder"
mkdir "$work/empty"
for program in kalendic kalendic-gui; do
    (cd "$work/empty" && "$program" --help < /dev/null > "$work/help.txt") || fail "$program --help ended with status $?"
    grep -q "K a l e n d i c i" "$work/help.txt" || fail "$program --help shows no help: $(cat "$work/help.txt")"
    version=$(cd "$work/empty" && "$program" --version < /dev/null) || fail "$program --version ended with status $?"
    [ "$version" = "kalendic 1.1" ] || fail "$program --version says: $version"
done
[ -z "$(ls -A "$work/empty")" ] || fail "--help or --version left in the folder: $(ls -A "$work/empty")"
echo "ok: the help and the version line, and nothing made"

echo "== The users' README"
readme=/usr/share/doc/kalendici/README.md
grep -q "login-notification" "$readme" || fail "$readme does not say how the login becomes a notification"
! grep -q "scripts/" "$readme" || fail "$readme is the developers' README"
echo "ok"

echo "== The desktop entries"
autostart=/etc/xdg/autostart/kalendici.desktop
menu=/usr/share/applications/kalendici.desktop
desktop-file-validate "$autostart"
desktop-file-validate "$menu"
wrapper=$(sed -n 's/^Exec=//p' "$autostart")
[ "$wrapper" = "/usr/libexec/kalendici/kalendici-window --login" ] || fail "the autostart entry runs $wrapper"
wrapper=${wrapper% --login}
[ -x "$wrapper" ] || fail "the autostart entry runs $wrapper, which is not an installed program"
# The entry's own command is its first Exec, before its actions'.
menu_command=$(sed -n 's/^Exec=//p' "$menu" | head -n 1)
[ "$menu_command" = "$wrapper" ] || fail "the menu entry runs $menu_command"
echo "ok: $autostart runs $wrapper --login, $menu runs $menu_command"

echo "== The icon at the sizes of the icon theme"
for size in 16 22 24 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x$size/apps/kalendici.png
    file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "$icon: $(file -b "$icon")"
done
grep -qx "Icon=kalendici" "$menu" && grep -qx "Icon=kalendici" "$autostart" || fail "an entry names no icon kalendici"
echo "ok: 16 to 256"

echo "== The AppStream metadata"
metainfo=/usr/share/metainfo/org.example.kalendici.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo"
appstreamcli refresh-cache --force > "$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli refresh-cache"; }
appstreamcli get org.example.kalendici > "$work/component.txt" || fail "appstreamcli get finds no org.example.kalendici"
grep -q "^Name: Kalendici" "$work/component.txt" || fail "appstreamcli get shows: $(cat "$work/component.txt")"
appstreamcli search birthday | grep -q "org.example.kalendici" || fail "appstreamcli search birthday does not find it"
echo "ok: valid, and found by get and search"

# Runs a command under Xvfb as a login would, with no terminal, its output in $work/login.txt;
# $work/window-seen is made when a window titled Kalendici shows while it runs.
run_under_xvfb() {
    rm -f "$work/window-seen"
    timeout 60 xvfb-run -a sh -c '
        seen=$1
        shift
        (until xwininfo -root -tree 2>/dev/null | grep -q "\"Kalendici\""; do sleep 0.1; done; : > "$seen") &
        watcher=$!
        status=0
        "$@" < /dev/null || status=$?
        kill $watcher 2> /dev/null
        exit $status' sh "$work/window-seen" "$@" > "$work/login.txt" 2>&1
}

# Runs the wrapper from the autostart entry with HOME and XDG_DATA_HOME as given ("" unsets).
start_at_login() {
    (
        cd /
        if [ -n "$2" ]; then export XDG_DATA_HOME="$2"; else unset XDG_DATA_HOME; fi
        HOME=$1 run_under_xvfb "$wrapper" --login
    )
}

echo "== The application menu's entry, for a new user"
# Its command under Xvfb, for a user with an empty home: the folder is made for the user alone,
# the entry mode shows in its window, and Esc in the window ends it with the table made.
new_home=$work/new-user/home
mkdir -p "$new_home"
(
    cd /
    unset XDG_DATA_HOME
    HOME=$new_home timeout 60 xvfb-run -a sh -c '
        "$1" < /dev/null &
        program=$!
        window=$(xdotool search --sync --onlyvisible --name "^Kalendici\$" | head -n 1)
        : > "$2"
        xdotool windowfocus --sync "$window"
        sleep 1
        xdotool key Escape
        wait $program' sh "$menu_command" "$work/window-seen" > "$work/menu.txt" 2>&1
) || fail "the menu entry's command failed: $(cat "$work/menu.txt")"
[ -e "$work/window-seen" ] || fail "the menu entry showed no window: $(cat "$work/menu.txt")"
table_dir=$new_home/.local/share/kalendici
[ "$(stat -c %a "$table_dir")" = 700 ] || fail "$table_dir is not the user's alone: $(stat -c %a "$table_dir")"
[ -f "$table_dir/Kalendic.dbf" ] || fail "the entry mode made no table in $table_dir"
echo "ok: $table_dir made, the window shown, the table made"

echo "== The wrapper for a user who keeps no table"
mkdir -p "$work/no-table/home" "$work/no-table/data/kalendici/Kalendic.dbf"
start_at_login "$work/no-table/home" "" || fail "the wrapper failed for a user without a table"
[ ! -s "$work/login.txt" ] && [ ! -e "$work/window-seen" ] ||
    fail "the wrapper started something without a table: $(cat "$work/login.txt")"
[ -z "$(ls -A "$work/no-table/home")" ] || fail "the wrapper left files in a home without a table"
# A folder of the table's name is not a table.
start_at_login "$work/no-table/home" "$work/no-table/data" || fail "the wrapper failed for a folder named Kalendic.dbf"
[ ! -s "$work/login.txt" ] && [ ! -e "$work/window-seen" ] ||
    fail "the wrapper started the program on a folder: $(cat "$work/login.txt")"
echo "ok: nothing started, nothing created"

echo "== The wrapper for a user who keeps a table"
mkdir -p "$work/table/home/.local/share/kalendici" "$work/table/data/kalendici"
cp "$work/reminder/Kalendic.dbf" "$work/table/home/.local/share/kalendici/kalendic.dbf"
cp "$work/reminder/Kalendic.dbf" "$work/table/data/kalendici/KALENDIC.DBF"
for place in "$work/table/home" "$work/table/data"; do
    if [ "$place" = "$work/table/home" ]; then data_home=""; else data_home=$place; fi
    start_at_login "$work/table/home" "$data_home" || fail "the wrapper's program failed: $(cat "$work/login.txt")"
    # The window stays its 12 seconds, then the reminder ends by itself.
    [ -e "$work/window-seen" ] || fail "the wrapper showed no window: $(cat "$work/login.txt")"
done
echo "ok: the window showed for the table in ~/.local/share and in \$XDG_DATA_HOME"

echo "== The login as a notification, switched by the README's line"
# The line as the users' README gives it, run for a user who keeps a table with a birthday
# today; the entry it makes is valid and runs kalendici notify, which dunst shows.
note_home=$work/notification/home
mkdir -p "$note_home/.local/share/kalendici"
python3 - "$note_home/.local/share/kalendici/Kalendic.dbf" <<'PYTHON'
import datetime
import struct
import sys

today = datetime.date.today()
# Forty years before a 29 February is a leap year too.
born = today.replace(year=today.year - 40)
header = struct.pack("<BBBBIHH20x", 0x03, today.year - 1900, today.month, today.day, 1, 97, 45)
header += struct.pack("<11sc4xBB14x", b"IME", b"C", 36, 0) + struct.pack("<11sc4xBB14x", b"DATUM", b"D", 8, 0)
with open(sys.argv[1], "wb") as table:
    table.write(header + b"\r" + b" " + b"Ana Horvat".ljust(36) + born.strftime("%Y%m%d").encode() + b"\x1a")
PYTHON
switch=$(sed -n 's/^    \(.*--login-notification.*\)$/\1/p' "$readme")
[ -n "$switch" ] || fail "$readme has no line that switches to the notification"
HOME=$note_home sh -c "$switch" || fail "the README's line failed: $switch"
user_entry=$note_home/.config/autostart/kalendici.desktop
desktop-file-validate "$user_entry"
[ "$(sed -n 's/^Exec=//p' "$user_entry")" = "$wrapper --login-notification" ] ||
    fail "the user's entry runs $(sed -n 's/^Exec=//p' "$user_entry")"
mkdir -p "$work/notification/config"
(
    cd /
    unset XDG_DATA_HOME
    HOME=$note_home XDG_CONFIG_HOME=$work/notification/config timeout 60 xvfb-run -a dbus-run-session -- sh -c '
        dunst > /dev/null 2>&1 &
        server=$!
        # Asked of the bus itself: a question to the server before ours has its name would
        # have the bus start a second one, and ours lose the name to it.
        until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
            grep -q true; do sleep 0.1; done
        $1 < /dev/null &
        notifier=$!
        until [ "$(dunstctl count displayed)" = 1 ]; do sleep 0.1; done
        dunstctl close
        wait $notifier
        dunstctl history > "$2"
        kill $server' sh "$(sed -n 's/^Exec=//p' "$user_entry")" "$work/history.json" > "$work/notify.txt" 2>&1
) || fail "the login's notification failed: $(cat "$work/notify.txt")"
python3 -c '
import json, sys
shown = json.load(open(sys.argv[1]))["data"][0]
assert [(n["summary"]["data"], n["body"]["data"]) for n in shown] == [("Rođendani", "Ana Horvat (40), danas")], shown
' "$work/history.json" || fail "dunst did not show the birthdays: $(cat "$work/history.json")"
echo "ok: the README's line makes a valid entry, and its notification reaches dunst"

echo "== The installed window under Xvfb"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2's library"
! ldd /usr/bin/kalendic | grep -q libSDL2 || fail "kalendic itself loads SDL2"
(cd "$work/reminder" && run_under_xvfb kalendic //GUI "//PNG:$work/window.png") ||
    fail "kalendic //GUI under Xvfb ended with status $?: $(cat "$work/login.txt")"
[ -e "$work/window-seen" ] || fail "kalendic //GUI showed no window titled Kalendici"
[ -s "$work/window.png" ] || fail "the window wrote no screen to //PNG"
echo "ok: the window came, showed the reminder and ended with status 0"

echo "== apt-get purge kalendici"
apt_get purge kalendici
! dpkg-query -W kalendici > /dev/null 2>&1 || fail "dpkg still knows kalendici after the purge"
appstreamcli refresh-cache --force > "$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli refresh-cache"; }
! appstreamcli get org.example.kalendici > /dev/null 2>&1 || fail "appstreamcli still knows kalendici after the purge"
left=""
while IFS= read -r path; do
    [ "$path" != /. ] || continue
    if [ -e "$path" ] || [ -L "$path" ]; then
        grep -qxF "$path" "$work/paths-before" || left="$left $path"
    fi
done < "$work/installed-paths"
[ -z "$left" ] || fail "left behind after the purge:$left"
echo "ok: of the $(wc -l < "$work/installed-paths") installed paths, only those that were there before are left"
