#!/bin/sh
# Stands in for kalendic where the autostart wrapper's test runs it: says where it was started,
# and with what, in the file that KALENDICI_STARTED names.
printf '%s %s\n' "$PWD" "$*" > "$KALENDICI_STARTED"
