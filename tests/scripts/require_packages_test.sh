#!/bin/sh
# require_packages as a user who is not root, on a package that is not installed: it stops with
# status 1 and the lines that install it on a fresh system, the package lists updated first,
# by sudo and by su; with every package installed it says nothing. Run as root, the script is
# run as the user nobody, so that nothing is ever installed.
#
#   require_packages_test.sh SCRIPT
set -eu
script=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$script" "$work/require-packages.sh"
chmod 644 "$work/require-packages.sh"

as_user() {
    if [ "$(id -u)" = 0 ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups sh -c "$1"
    else
        sh -c "$1"
    fi
}

missing=kalendici-no-such-package
status=0
as_user ". '$work/require-packages.sh'; require_packages dpkg $missing" >"$work/out" 2>&1 || status=$?
[ "$status" = 1 ] || fail "status $status, not 1: $(cat "$work/out")"
sudo_line=$(grep '^  sudo ' "$work/out") || fail "no sudo line: $(cat "$work/out")"
su_line=$(grep '^  su -c ' "$work/out") || fail "no su line: $(cat "$work/out")"
[ "$sudo_line" = "  sudo apt-get update && sudo apt-get install -y $missing" ] || fail "sudo line: $sudo_line"
[ "$su_line" = "  su -c 'apt-get update && apt-get install -y $missing'" ] || fail "su line: $su_line"
# The su line is one command for the shell that su starts.
inner=$(printf '%s\n' "$su_line" | sed "s/^  su -c '\(.*\)'\$/\1/")
sh -n -c "$inner" || fail "the command of the su line does not parse: $inner"

as_user ". '$work/require-packages.sh'; require_packages dpkg" >"$work/out" 2>&1 ||
    fail "status $? with every package installed: $(cat "$work/out")"
[ ! -s "$work/out" ] || fail "output with every package installed: $(cat "$work/out")"
echo "require_packages: the install lines are right"
