#!/bin/sh
# Stands in for kalendic and kalendici where the desktop wrapper's tests run them: says which
# was started, where, and with what, in the file that KALENDICI_STARTED names.
printf '%s %s %s\n' "$(basename "$0")" "$PWD" "$*" > "$KALENDICI_STARTED"
