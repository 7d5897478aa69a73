#!/usr/bin/env bash
# Builds the tree and runs every benchmark program (build/bench/**/*_bench) one after another.
# Benchmarks that need PostgreSQL get the private cluster. Pass names to run only those.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_BUILD_DIR:-$ROOT/build}
bash "$ROOT/scripts/build.sh"
source "$ROOT/scripts/lib/pgcluster.sh"
trap pg_cluster_stop EXIT
pg_cluster_start
export KORVANE_BUILD_DIR="$BUILD"
mapfile -t programs < <(find "$BUILD/bench" -type f -name '*_bench' -perm -u+x | sort)
for program in "${programs[@]}"; do
  name=$(basename "$program")
  if [ $# -gt 0 ] && [[ ! " $* " =~ " $name " ]]; then continue; fi
  echo "== $name"
  "$program"
done
