# Sourced by the set-up scripts: require_packages PACKAGE... installs the Debian packages that
# are missing when run as root, and otherwise stops with the exact lines that install them: the
# package lists come first (a fresh system has none until apt-get update), by sudo or, on a
# minimal system that has no sudo, as root by su.
require_packages() {
    missing=""
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $package"
        fi
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        echo "Installing:$missing" >&2
        apt-get update -qq >&2 && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >&2 || {
            echo "Could not install:$missing" >&2
            exit 1
        }
    else
        echo "Kalendici needs packages that are not installed. Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y$missing" >&2
        echo "or, where there is no sudo, as root (su asks for root's password):" >&2
        echo "  su -c 'apt-get update && apt-get install -y$missing'" >&2
        exit 1
    fi
}
