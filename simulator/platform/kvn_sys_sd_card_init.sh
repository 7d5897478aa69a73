#!/bin/sh
# Stand-in for the data-partition script: leaves a freshly formatted data partition that the
# mount unit can mount again. The partition is <root>/media/data below KORVANE_ROOT (refused
# without a root prefix): every entry is removed, then prod_flags/.korvane-sdcard-initialized
# marks it initialised. It refuses to run while media-data.mount is active in the systemctl
# stand-in's state, as a mounted partition cannot be formatted. A chosen answer
# (kvn_sys_sd_card_init.sh.exit, .stderr, .hang) comes first.
. "$(dirname "$0")/standin-lib.sh"
record kvn_sys_sd_card_init.sh "$@"
chosen_answer kvn_sys_sd_card_init.sh
fail() { echo "kvn_sys_sd_card_init.sh: $*" >&2; exit 1; }
[ -n "${KORVANE_ROOT:-}" ] || fail "no root prefix (KORVANE_ROOT) to hold the data partition"
case $(cat "$STATE/units/media-data.mount.state" 2>/dev/null) in
    active|activating) fail "the data partition is still mounted" ;;
esac
data="$KORVANE_ROOT/media/data"
mkdir -p "$data" || fail "cannot create $data"
find "$data" -mindepth 1 -maxdepth 1 -exec rm -rf -- {} + || fail "cannot empty $data"
mkdir -p "$data/prod_flags" && : > "$data/prod_flags/.korvane-sdcard-initialized" ||
    fail "cannot write the initialised flag"
exit 0
