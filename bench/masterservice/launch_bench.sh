#!/usr/bin/env bash
# The whole launch of korvane-keystoned through the systemctl stand-in, from its start to the
# last unit ready, against a script that starts the same six recording units through the
# stand-in one after another and waits for each the same way (a 100 ms poll of the ready lock
# or of is-active). Prints the median and spread of both times in ms and the ratio of the
# medians against its aim of 1.3. Takes the units' ready locks: run it where no instrument
# service runs (or in a private /tmp: unshare -m, then a tmpfs mounted on /tmp).
set -euo pipefail
BUILD=${KORVANE_BUILD_DIR:?KORVANE_BUILD_DIR names the build tree}
SOURCE=@KORVANE_SOURCE_DIR@
RUNS=${KORVANE_BENCH_RUNS:-5}
UNITS=(korvane-db-init korvane-probelinkd korvane-sysgovd korvane-ledgerd korvane-panelui korvane-portald)
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
export KORVANE_PROGRAM_DIR="$BUILD/simulator/platform/bin" KORVANE_UNIT_DIR="$SCRATCH/units"
export FAKE_UNIT_LOG="$SCRATCH/units.log" FAKE_UNIT_READY_DELAY=0
mkdir -p "$KORVANE_UNIT_DIR" "$SCRATCH/home"
has_lock() { [ "$1" = korvane-sysgovd ] || [ "$1" = korvane-ledgerd ]; }
for unit in "${UNITS[@]}"; do
  mode=""
  has_lock "$unit" && mode=ready
  printf '[Service]\nType=simple\nExecStart=%s %s %s\n' "$SOURCE/masterservice/tests/fake-unit.sh" "$unit" "$mode" \
    > "$KORVANE_UNIT_DIR/$unit.service"
done
now_ms() { date +%s%3N; }
lock_held() { local status=0; flock -n -E 99 "/tmp/$1-ready.mutex" true 2>/dev/null || status=$?; [ "$status" -eq 99 ]; }
stop_units() {
  for ((i=${#UNITS[@]}-1; i>=0; i--)); do "$KORVANE_PROGRAM_DIR/sudo" systemctl stop "${UNITS[$i]}"; done
}

keystoned_run() {  # prints the ms from the start of korvane-keystoned to its last unit ready
  export KORVANE_PLATFORM_STATE="$SCRATCH/state-k"
  rm -rf "$KORVANE_PLATFORM_STATE"
  local out="$SCRATCH/keystoned.out" start pid
  start=$(now_ms)
  HOME="$SCRATCH/home" QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software KORVANE_KEYSTONED_GRPC_PORT=0 \
    KORVANE_KEYSTONED_UNITS=launch "$BUILD/masterservice/korvane-keystoned" > "$out" 2>&1 &
  pid=$!
  until grep -q 'All services are ready' "$out"; do
    # A launch that ended otherwise, or a process that is gone, is reported instead of awaited.
    if grep -q 'Stopping the launcher' "$out" || ! kill -0 "$pid" 2>/dev/null; then
      grep -q 'All services are ready' "$out" && break
      echo "launch_bench: korvane-keystoned did not bring every unit up:" >&2
      grep -E 'launcher|failed' "$out" >&2 || true
      kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" || true
      exit 1
    fi
    sleep 0.01
  done
  echo $(($(now_ms) - start))
  kill -TERM "$pid"
  wait "$pid"
}

script_run() {  # the same six units one after another, each waited for with a 100 ms poll
  export KORVANE_PLATFORM_STATE="$SCRATCH/state-s"
  rm -rf "$KORVANE_PLATFORM_STATE"
  local start unit
  start=$(now_ms)
  for unit in "${UNITS[@]}"; do
    "$KORVANE_PROGRAM_DIR/sudo" systemctl start "$unit"
    if has_lock "$unit"; then
      until lock_held "$unit"; do sleep 0.1; done
    else
      until [ "$("$KORVANE_PROGRAM_DIR/sudo" systemctl is-active "$unit")" = active ]; do sleep 0.1; done
    fi
  done
  echo $(($(now_ms) - start))
  stop_units > /dev/null
}

for unit in "${UNITS[@]}"; do
  if has_lock "$unit" && lock_held "$unit"; then
    echo "launch_bench: the ready lock of $unit is held by another process; its waits are not measured" >&2
  fi
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
spread() { printf '%s\n' "$@" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'; }
ks=()
ss=()
for ((run=1; run<=RUNS; run++)); do
  k=$(keystoned_run)
  s=$(script_run)
  echo "run $run: korvane-keystoned $k ms, script $s ms"
  ks+=("$k")
  ss+=("$s")
done
k=$(median "${ks[@]}")
s=$(median "${ss[@]}")
ratio=$(awk -v a="$k" -v b="$s" 'BEGIN { printf "%.2f", a / b }')
echo "launch of six units (median of $RUNS): korvane-keystoned $k ms ($(spread "${ks[@]}")), script $s ms" \
     "($(spread "${ss[@]}")), ratio $ratio (aim <= 1.30):" \
     "$(awk -v r="$ratio" 'BEGIN { print (r <= 1.30 ? "target met" : "TARGET MISSED") }')"
