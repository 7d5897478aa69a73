#!/usr/bin/env bash
# Builds everything and runs all tests with CTest against a private PostgreSQL cluster.
# Extra arguments go to ctest (for example: -L unit, -R Logger, -R '^binary\.Suite\.Case$');
# a filter that matches no test fails. KORVANE_NO_BUILD=1 runs what is built already.
set -euo pipefail
{  # read whole before it runs: an edit of this file during a run changes nothing in it
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_BUILD_DIR:-$ROOT/build}
[ "${KORVANE_NO_BUILD:-0}" = 1 ] || bash "$ROOT/scripts/build.sh"

source "$ROOT/scripts/lib/pgcluster.sh"
trap pg_cluster_stop EXIT
trap 'exit 130' INT TERM
pg_cluster_start

# Under CI a case that fails runs once more; its first failure stays in the log and is named at the end.
repeat=()
[ "${CI:-}" != true ] || repeat=(--repeat until-pass:2)
log=$(mktemp)
status=0
ctest --test-dir "$BUILD" --output-on-failure --no-tests=error -j"${KORVANE_JOBS:-$(nproc)}" "${repeat[@]}" "$@" \
  | tee "$log" || status=$?
second=$(sed -nE 's/.*Test +#[0-9]+: ([^ ]+) .*(\*\*\*Failed|\*\*\*Timeout|Passed).*/\2 \1/p' "$log" |
  awk '$1 != "Passed" { failed[$2] = 1 } $1 == "Passed" && ($2 in failed) { print $2 }' | sort -u)
[ -z "$second" ] || printf 'test.sh: passed only when run again:\n%s\n' "$second"
rm -f "$log"
exit $status
}
