#!/usr/bin/env bash
# Builds the benchmarks and runs every benchmark program (build/bench/**/*_bench) one after another.
# Benchmarks that need PostgreSQL get the private cluster. Pass names to run only those; a name
# that is no benchmark fails before anything runs (--help prints the usage).
# KORVANE_NO_BUILD=1 runs what is built already. A failing program does not stop the others;
# the script names every one that failed at the end and then exits 1. Benchmarks that print
# "TARGET MISSED" are named at the end as well (with their lines); they fail the run too.
set -euo pipefail
{  # read whole before it runs: an edit of this file during a run changes nothing in it
usage() {
  echo "usage: scripts/bench.sh [NAME...]   (NAME: a benchmark program, for example orm_bench; none runs them all)"
  echo "KORVANE_NO_BUILD=1 runs what is built already; KORVANE_BUILD_DIR names the build tree (build/)."
}
case " $* " in *" --help "*|*" -h "*) usage; exit 0 ;; esac
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_BUILD_DIR:-$ROOT/build}
if [ "${KORVANE_NO_BUILD:-0}" != 1 ]; then
  source "$ROOT/scripts/lib/configure.sh"
  prepare_build_tree
fi
# The tree's benchmarks, built or not: those the build rules link, and those there are already
# (a script the configure writes, a program built).
built() { find "$BUILD/bench" -type f -name '*_bench' -perm -u+x 2>/dev/null | sort; }
mapfile -t defined < <({ grep -o '^build bench/[^ :]*_bench: CXX_EXECUTABLE_LINKER' "$BUILD/build.ninja" 2>/dev/null || true
                         built; } | sed 's|: .*||; s|.*/||' | sort -u)
names=" ${defined[*]} "
unknown=()
for name in "$@"; do [[ $names == *" $name "* ]] || unknown+=("$name"); done
if [ ${#unknown[@]} -gt 0 ]; then
  echo "bench.sh: no benchmark named ${unknown[*]}; the benchmarks:${names% }" >&2
  exit 1
fi
# Only the benchmarks asked for (all of them without a name) are built, with what they need.
if [ "${KORVANE_NO_BUILD:-0}" != 1 ]; then
  if [ $# -gt 0 ]; then bash "$ROOT/scripts/build.sh" "$@"; else bash "$ROOT/scripts/build.sh" "${defined[@]}"; fi
fi
mapfile -t programs < <(built)
if [ ${#programs[@]} -eq 0 ]; then
  echo "bench.sh: no benchmark is built in $BUILD/bench" >&2
  exit 1
fi
built_names=" $(for program in "${programs[@]}"; do basename "$program"; done | tr '\n' ' ')"
missing=()
for name in "$@"; do [[ $built_names == *" $name "* ]] || missing+=("$name"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bench.sh: not built: ${missing[*]}; build them (bash scripts/build.sh ${missing[*]}), or run bench.sh without KORVANE_NO_BUILD=1" >&2
  exit 1
fi
source "$ROOT/scripts/lib/pgcluster.sh"
trap pg_cluster_stop EXIT
pg_cluster_start
export KORVANE_BUILD_DIR="$BUILD"
failed=()
missed=()
output=$(mktemp)
trap 'rm -f "$output"; pg_cluster_stop' EXIT
for program in "${programs[@]}"; do
  name=$(basename "$program")
  if [ $# -gt 0 ] && [[ ! " $* " =~ " $name " ]]; then continue; fi
  echo "== $name"
  status=0
  "$program" 2>&1 | tee "$output" || status=${PIPESTATUS[0]}
  [ "$status" -eq 0 ] || failed+=("$name (exit $status)")
  while IFS= read -r line; do missed+=("$name: $line"); done < <(grep 'TARGET MISSED' "$output" || true)
done
if [ ${#missed[@]} -gt 0 ]; then
  printf 'bench.sh: targets missed:\n'
  printf '  %s\n' "${missed[@]}"
fi
if [ ${#failed[@]} -gt 0 ]; then
  printf 'bench.sh: failed:\n'
  printf '  %s\n' "${failed[@]}"
fi
[ ${#failed[@]} -eq 0 ] && [ ${#missed[@]} -eq 0 ]
}
