#!/usr/bin/env bash
# Builds and starts the instrument stack on this computer: a private PostgreSQL cluster,
# then the services that exist, in their start order. Ctrl-C stops everything.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_BUILD_DIR:-$ROOT/build}
bash "$ROOT/scripts/build.sh"

RUN_DIR=$(mktemp -d /tmp/korvane-run.XXXXXX)
PIDS=()
source "$ROOT/scripts/lib/pgcluster.sh"
stop_all() {
  for ((i=${#PIDS[@]}-1; i>=0; i--)); do kill -TERM "${PIDS[$i]}" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  pg_cluster_stop
  rm -rf "$RUN_DIR"
}
trap stop_all EXIT
trap 'exit 0' INT TERM
pg_cluster_start

start() {  # start NAME COMMAND...: runs a service in the background, its console output in RUN_DIR
  local name=$1; shift
  "$@" >"$RUN_DIR/$name.out" 2>&1 &
  PIDS+=($!)
  echo "started $name (pid $!), console output in $RUN_DIR/$name.out"
}

wait_for_line() {  # wait_for_line FILE TEXT: waits up to 10 s for TEXT in FILE
  for _ in $(seq 1 100); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  echo "run.sh: $(basename "$1" .out) did not report '$2'" >&2; cat "$1" >&2; return 1
}

# Simulated hardware: adapter A with a pH and a conductivity sensor, adapter B with an oxygen sensor.
export KORVANE_SIM_CONTROL="$RUN_DIR/sim.control"
mkdir -p "$RUN_DIR/sim" "$RUN_DIR/logs"
start korvane-sim "$BUILD/simulator/korvane-sim" --link-dir "$RUN_DIR/sim" \
  --slot A1=ph --slot A2=cond --slot B1=oxygen --analog-board
wait_for_line "$RUN_DIR/korvane-sim.out" '^ready'
start korvane-probelinkd "$BUILD/sensormanager/korvane-probelinkd" \
  --uartA "$RUN_DIR/sim/uartA" --uartB "$RUN_DIR/sim/uartB" -a "$RUN_DIR/sim/analog" --logdir "$RUN_DIR/logs"

start korvane-ledgerd "$BUILD/backend/korvane-ledgerd"

echo
echo "korvane-sim: adapters on $RUN_DIR/sim/uartA and $RUN_DIR/sim/uartB (pH, conductivity, oxygen), analog board on $RUN_DIR/sim/analog"
echo "korvane-probelinkd: HTTP on 127.0.0.1:8000, logs in $RUN_DIR/logs"
echo "  curl -s http://127.0.0.1:8000/api/v1/sensors"
echo "korvane-ledgerd: gRPC on localhost:50051 as it lands; logs in ~/korvane-ledgerd.log and /tmp/korvane/log/"
echo "PostgreSQL: $PG_HOST:$PG_PORT, role $PG_ROLE"
echo "Press Ctrl-C to stop."
while true; do sleep 3600; done
