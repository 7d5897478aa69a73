# Shared by the platform stand-ins (sourced, not run).
# State lives in $KORVANE_PLATFORM_STATE, else below the root prefix, else in the temp dir.
# Every call is appended to <state>/<name>.calls as one line, arguments separated by tabs.
# A test chooses an answer by writing <state>/<name>.exit (status) and <state>/<name>.stderr.

STANDIN_DIR=$(cd "$(dirname "$0")" && pwd)
if [ -n "${KORVANE_PLATFORM_STATE:-}" ]; then
    STATE=$KORVANE_PLATFORM_STATE
elif [ -n "${KORVANE_ROOT:-}" ]; then
    STATE=$KORVANE_ROOT/var/lib/korvane-platform
else
    STATE=${TMPDIR:-/tmp}/korvane-platform
fi
[ -d "$STATE" ] || mkdir -p "$STATE"

record() {  # record NAME ARGS...
    name=$1
    shift
    saved_ifs=$IFS
    IFS='	'  # "$*" joins the arguments with a tab, without a subshell per word
    line="$*"
    IFS=$saved_ifs
    printf '%s\n' "$line" >> "$STATE/$name.calls"
}

# Ends the stand-in with the answer a test chose for NAME, when it chose one.
chosen_answer() {  # chosen_answer NAME
    if [ -f "$STATE/$1.stderr" ]; then cat "$STATE/$1.stderr" >&2; fi
    if [ -f "$STATE/$1.stdout" ]; then cat "$STATE/$1.stdout"; fi
    if [ -f "$STATE/$1.hang" ]; then exec sleep 3600; fi
    if [ -f "$STATE/$1.exit" ]; then exit "$(cat "$STATE/$1.exit")"; fi
}
