#!/usr/bin/env bash
# Builds everything and runs all tests with CTest against a private PostgreSQL cluster.
# Extra arguments go to ctest (for example: -L unit, -R Logger, -R '^binary\.Suite\.Case$');
# a filter that matches no test fails; -N lists the tests and starts no cluster.
# KORVANE_NO_BUILD=1 runs what is built already.
set -euo pipefail
{  # read whole before it runs: an edit of this file during a run changes nothing in it
usage() {
  echo "usage: scripts/test.sh [CTEST ARGUMENT...]   (for example -L unit, -R '^backend_entities_test\.', -N)"
  echo "KORVANE_NO_BUILD=1 runs what is built already; KORVANE_BUILD_DIR names the build tree (build/);"
  echo "PG_PORT the private PostgreSQL cluster's port (5443); CI=true runs a failing case once more."
}
case " $* " in *" --help "*|*" -h "*) usage; exit 0 ;; esac
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_BUILD_DIR:-$ROOT/build}
[ "${KORVANE_NO_BUILD:-0}" = 1 ] || bash "$ROOT/scripts/build.sh"
for arg in "$@"; do  # a listing needs no cluster, and a program not built is listed as such
  case $arg in -N|--show-only|--show-only=*) exec ctest --test-dir "$BUILD" "$@" ;; esac
done

# In a tree built in part (KORVANE_NO_BUILD=1) a selection that holds a test whose program is not
# built is refused with the targets to build: its filter and labels are matched against the cases
# every program's sources declare, built or not.
source "$ROOT/scripts/lib/unbuilt-tests.sh"
some() { awk -v n="$#" 'BEGIN { for (i = 1; i < ARGC && i <= 8; i++) printf "%s%s", (i > 1 ? " " : ""), ARGV[i]
                                if (n > 8) printf " and %d more", n - 8 }' "$@"; }
mapfile -t selected < <(unbuilt_selection "$@")
if [ ${#selected[@]} -gt 0 ]; then
  echo "test.sh: the tests are not built: $(some "${selected[@]}")" >&2
  if [ ${#selected[@]} -le 8 ]; then
    echo "test.sh: build them (bash scripts/build.sh ${selected[*]}), or run test.sh without KORVANE_NO_BUILD=1" >&2
  else
    echo "test.sh: build them (bash scripts/build.sh TARGET...), or run test.sh without KORVANE_NO_BUILD=1" >&2
  fi
  exit 1
fi
if ctest --test-dir "$BUILD" -N "$@" 2>/dev/null | grep -qx 'Total Tests: 0'; then
  mapfile -t unbuilt < <(unbuilt_programs)
  if [ ${#unbuilt[@]} -gt 0 ]; then
    echo "test.sh: no test matches, neither a built one nor one that the ${#unbuilt[@]} test programs not built declare" >&2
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
