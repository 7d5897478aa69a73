#!/bin/sh
# A unit of the launch tests: notes its start, then runs until it is stopped. With "ready" it
# takes its ready lock a moment later, as a service does once its start is done.
echo "$1" >> "$FAKE_UNIT_LOG"
trap 'echo "stopped $1" >> "$FAKE_UNIT_LOG"; exit 0' TERM
if [ "${2:-}" = ready ]; then
    sleep "${FAKE_UNIT_READY_DELAY:-0.3}"
    flock "/tmp/$1-ready.mutex" sleep 600 &
else
    sleep 600 &
fi
wait
