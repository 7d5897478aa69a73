#!/usr/bin/env bash
# Builds and runs the tests with CTest against a private PostgreSQL cluster: all of them, or those
# the extra arguments, given to ctest, select (for example: -L unit, -R Logger,
# -R '^binary\.Suite\.Case$'), building only what those run; a filter that matches no test fails;
# -N lists the tests, building nothing and starting no cluster.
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
source "$ROOT/scripts/lib/unbuilt-tests.sh"
listing=0 selecting=0
for arg in "$@"; do
  case $arg in
    -N|--show-only|--show-only=*) listing=1 ;;
    -R|-E|-L|-LE|-I|-U|--tests-regex|--exclude-regex|--label-regex|--label-exclude|--tests-information|--union| \
    --tests-from-file|--exclude-from-file|-R?*|-E?*|-L?*|-I?*|-U?*|--tests-regex=*|--exclude-regex=*| \
    --label-regex=*|--label-exclude=*|--tests-information=*) selecting=1 ;;
  esac
done
# A listing builds nothing; a selection builds only what its tests run; all tests, everything.
if [ "${KORVANE_NO_BUILD:-0}" != 1 ]; then
  if [ $listing = 1 ] || [ $selecting = 1 ]; then
    source "$ROOT/scripts/lib/configure.sh"
    prepare_build_tree
  fi
  if [ $listing = 0 ] && [ $selecting = 1 ]; then
    mapfile -t targets < <(selection_targets "$@")
    [ ${#targets[@]} -eq 0 ] || bash "$ROOT/scripts/build.sh" "${targets[@]}"
  elif [ $listing = 0 ]; then
    bash "$ROOT/scripts/build.sh"
  fi
fi
# A listing needs no cluster; the cases of a program not built are listed as its sources declare them.
if [ $listing = 1 ]; then
  list_tests "$@"
  exit
fi

# In a tree built in part (KORVANE_NO_BUILD=1) a selection that holds a test whose program is not
# built is refused with the targets to build: its filter and labels are matched against the cases
# every program's sources declare, built or not.
some() { awk -v n="$#" 'BEGIN { for (i = 1; i < ARGC && i <= 8; i++) printf "%s%s", (i > 1 ? " " : ""), ARGV[i]
                                if (n > 8) printf " and %d more", n - 8 }' "$@"; }
mapfile -t selected < <(unbuilt_selection "$@")
if [ ${#selected[@]} -gt 0 ]; then
  echo "test.sh: the tests are not built: $(some "${selected[@]}")" >&2
  echo "test.sh: build them, or run test.sh without KORVANE_NO_BUILD=1:" >&2
  echo "bash scripts/build.sh ${selected[*]}" >&2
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
