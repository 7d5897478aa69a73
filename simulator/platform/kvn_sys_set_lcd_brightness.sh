#!/bin/sh
# Stand-in for the display brightness script: kvn_sys_set_lcd_brightness.sh LEVEL.
# Keeps the level in <state>/lcd-brightness.
. "$(dirname "$0")/standin-lib.sh"
record kvn_sys_set_lcd_brightness.sh "$@"
chosen_answer kvn_sys_set_lcd_brightness.sh
[ $# -eq 1 ] || { echo "usage: $0 LEVEL" >&2; exit 2; }
echo "$1" > "$STATE/lcd-brightness"
