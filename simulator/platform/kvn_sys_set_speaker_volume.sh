#!/bin/sh
# Stand-in for the speaker-volume script: kvn_sys_set_speaker_volume.sh PERCENT.
# Records the call and keeps the level in <state>/speaker-volume.
. "$(dirname "$0")/standin-lib.sh"
record kvn_sys_set_speaker_volume.sh "$@"
chosen_answer kvn_sys_set_speaker_volume.sh
case ${1:-} in
    '' | *[!0-9]*) echo "usage: kvn_sys_set_speaker_volume.sh PERCENT" >&2; exit 2 ;;
esac
[ "$1" -le 100 ] || { echo "volume above 100" >&2; exit 2; }
printf '%s\n' "$1" > "$STATE/speaker-volume"
