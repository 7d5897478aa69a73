# Shared by the load-program stand-ins (sourced, not run): run_load NAME SECONDS.
# Runs SECONDS (forever when empty), ends with status 0 on SIGTERM, and at the end of its time
# with <state>/NAME.end-exit (default 0). <state>/NAME.pid holds its process id while it runs.
run_load() {
    echo $$ > "$STATE/$1.pid"
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    if [ -n "$2" ]; then sleep "$2" & else sleep 2147483647 & fi
    sleeper=$!
    wait "$sleeper"
    status=0
    [ -f "$STATE/$1.end-exit" ] && status=$(cat "$STATE/$1.end-exit")
    [ "$status" -eq 0 ] || echo "$1: load failed" >&2
    exit "$status"
}
