#!/usr/bin/env bash
# Builds everything and runs all tests with CTest against a private PostgreSQL cluster.
# Extra arguments go to ctest (for example: -L unit, -R Logger, -R '^binary\.Suite\.Case$');
# a filter that matches no test fails. KORVANE_NO_BUILD=1 runs what is built already.
set -euo pipefail
{  # read whole before it runs: an edit of this file during a run changes nothing in it
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_BUILD_DIR:-$ROOT/build}
[ "${KORVANE_NO_BUILD:-0}" = 1 ] || bash "$ROOT/scripts/build.sh"

# A program that is not built (KORVANE_NO_BUILD=1 in a tree built in part) stands as one case
# "<target>_NOT_BUILT". A selection that holds one is refused with the targets to build; one that
# is empty while some are not built says so, not only that no test matched.
not_built() { ctest --test-dir "$BUILD" -N "$@" 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: \(.*\)_NOT_BUILT$/\1/p'; }
some() { awk -v n="$#" 'BEGIN { for (i = 1; i < ARGC && i <= 8; i++) printf "%s%s", (i > 1 ? " " : ""), ARGV[i]
                                if (n > 8) printf " and %d more", n - 8 }' "$@"; }
mapfile -t selected < <(not_built "$@")
if [ ${#selected[@]} -gt 0 ]; then
  echo "test.sh: the tests are not built: $(some "${selected[@]}")" >&2
  echo "test.sh: build them (bash scripts/build.sh ${selected[*]}), or run test.sh without KORVANE_NO_BUILD=1" >&2
  exit 1
fi
if ctest --test-dir "$BUILD" -N "$@" 2>/dev/null | grep -qx 'Total Tests: 0'; then
  mapfile -t unbuilt < <(not_built)
  if [ ${#unbuilt[@]} -gt 0 ]; then
    echo "test.sh: no test matches, and ${#unbuilt[@]} test programs are not built: $(some "${unbuilt[@]}")" >&2
    echo "test.sh: build the one the filter needs (bash scripts/build.sh TARGET), or run test.sh without KORVANE_NO_BUILD=1" >&2
    exit 1
  fi
fi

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
