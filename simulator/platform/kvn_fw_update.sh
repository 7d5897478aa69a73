#!/bin/sh
# Stand-in for the per-board firmware update script: kvn_fw_update.sh MANIFEST FIRMWARE [INDEX]
# programs the board that the manifest's target_board names with korvane-flashkit through the
# board's bootloader, after the updater has checked the manifest against the running version
# and the image: bulp on <root>/dev/ttymxc0 (no index), vex on <root>/dev/ttyACM<INDEX> (0 or 1).
# The updater is the korvane-flashkit beside this script, else the one on the PATH; its exit
# status is the answer. A chosen answer (kvn_fw_update.sh.exit, .stderr, .hang) comes first.
. "$(dirname "$0")/standin-lib.sh"
record kvn_fw_update.sh "$@"
chosen_answer kvn_fw_update.sh
fail() { echo "kvn_fw_update.sh: $*" >&2; exit 1; }
[ $# -ge 2 ] && [ $# -le 3 ] || fail "usage: kvn_fw_update.sh MANIFEST FIRMWARE [INDEX]"
manifest=$1 firmware=$2 index=${3:-}
[ -f "$manifest" ] || fail "manifest not found: $manifest"
[ -f "$firmware" ] || fail "firmware not found: $firmware"
board=$(sed -n 's/.*"target_board"[[:space:]]*:[[:space:]]*"\([^"]*\)".*/\1/p' "$manifest" | head -n 1)
case $board in
    bulp)
        [ -z "$index" ] || fail "the power board takes no board index"
        target=BULP port="${KORVANE_ROOT:-}/dev/ttymxc0" ;;
    vex)
        case $index in 0 | 1) ;; *) fail "a VEX board needs the board index 0 or 1" ;; esac
        target=VEX port="${KORVANE_ROOT:-}/dev/ttyACM$index" ;;
    *) fail "unknown target board '$board'" ;;
esac
flashkit=$STANDIN_DIR/korvane-flashkit
[ -x "$flashkit" ] || flashkit=korvane-flashkit
exec "$flashkit" -t "$target" -p "$port" -c "$manifest" "$firmware"
