#!/usr/bin/env bash
# Builds the tree and runs every benchmark program (build/bench/**/*_bench) one after another.
# Benchmarks that need PostgreSQL get the private cluster. Pass names to run only those.
# KORVANE_NO_BUILD=1 runs what is built already. A failing program does not stop the others;
# the script names every one that failed at the end and then exits 1.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_BUILD_DIR:-$ROOT/build}
[ "${KORVANE_NO_BUILD:-0}" = 1 ] || bash "$ROOT/scripts/build.sh"
source "$ROOT/scripts/lib/pgcluster.sh"
trap pg_cluster_stop EXIT
pg_cluster_start
export KORVANE_BUILD_DIR="$BUILD"
mapfile -t programs < <(find "$BUILD/bench" -type f -name '*_bench' -perm -u+x | sort)
failed=()
for program in "${programs[@]}"; do
  name=$(basename "$program")
  if [ $# -gt 0 ] && [[ ! " $* " =~ " $name " ]]; then continue; fi
  echo "== $name"
  "$program" || failed+=("$name (exit $?)")
done
if [ ${#failed[@]} -gt 0 ]; then
  printf 'bench.sh: failed:\n'
  printf '  %s\n' "${failed[@]}"
  exit 1
fi
