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

start korvane-ledgerd "$BUILD/backend/korvane-ledgerd"

echo
echo "korvane-ledgerd: gRPC on localhost:50051 as it lands; logs in ~/korvane-ledgerd.log and /tmp/korvane/log/"
echo "PostgreSQL: $PG_HOST:$PG_PORT, role $PG_ROLE"
echo "Press Ctrl-C to stop."
while true; do sleep 3600; done
