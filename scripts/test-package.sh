#!/bin/sh
# Builds the Debian package and checks it as its users meet it: lintian finds no error or
# warning, apt-get installs it, the installed program runs (the reminder without a terminal,
# the entry mode on a pseudo-terminal, the window under Xvfb), the autostart entry is valid
# and its wrapper starts the program only for a user who keeps a table, and a purge leaves
# nothing behind.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" != 0 ]; then
    echo "== Debian package: skipped (installing a package needs root)"
    exit 0
fi
. "$source_dir/scripts/require-packages.sh"
require_packages lintian desktop-file-utils python3 man-db util-linux xvfb xauth x11-utils console-setup-linux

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

echo "== The autostart entry"
autostart=/etc/xdg/autostart/kalendici.desktop
desktop-file-validate "$autostart"
wrapper=$(sed -n 's/^Exec=//p' "$autostart")
[ -x "$wrapper" ] || fail "the autostart entry runs $wrapper, which is not an installed program"
echo "ok: $autostart runs $wrapper"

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
        HOME=$1 run_under_xvfb "$wrapper"
    )
}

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
left=""
while IFS= read -r path; do
    [ "$path" != /. ] || continue
    if [ -e "$path" ] || [ -L "$path" ]; then
        grep -qxF "$path" "$work/paths-before" || left="$left $path"
    fi
done < "$work/installed-paths"
[ -z "$left" ] || fail "left behind after the purge:$left"
echo "ok: of the $(wc -l < "$work/installed-paths") installed paths, only those that were there before are left"
