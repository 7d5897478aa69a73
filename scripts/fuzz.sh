#!/usr/bin/env bash
# Installs Debian's clang with its libFuzzer (clang, libclang-rt-dev) when missing, builds the
# fuzz targets of fuzz/ with libFuzzer and AddressSanitizer into build-fuzz/
# (or $KORVANE_FUZZ_BUILD_DIR) and fuzzes each for KORVANE_FUZZ_SECONDS (default 60) over its
# seed corpus fuzz/corpus/<target>/; extra arguments go to every libFuzzer run.
# KORVANE_FUZZ_TARGETS names the targets to fuzz (all by default); KORVANE_FUZZ_PARALLEL fuzzes that
# many targets at once (1 by default), each with its own log in build-fuzz/logs/.
# An input that crashes a target is left in build-fuzz/findings/<target>/: fix the fault and put
# the input into fuzz/corpus/<target>/, where the test suite replays it from then on.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
SECONDS_EACH=${KORVANE_FUZZ_SECONDS:-60}
bash "$ROOT/scripts/install-deps.sh" clang libclang-rt-dev
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
# RapidJSON 1.1 adds offsets to the null pointer of its empty parse stack: harmless, but the
# pointer-overflow check would stop every run at once.
SANITIZE="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=pointer-overflow"
SANITIZE+=" -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$SANITIZE" -DCMAKE_CXX_FLAGS="$SANITIZE" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null

# One target per seed corpus folder.
targets=()
if [ -n "${KORVANE_FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$KORVANE_FUZZ_TARGETS"
else
  for corpus in "$ROOT"/fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
cmake --build "$BUILD" -j"${KORVANE_JOBS:-$(nproc)}" --target "${targets[@]/%/_fuzz}"

# The longest input of a target: files from sticks get several megabytes, the others the length
# libFuzzer takes from their corpus (0).
max_len() {
  case $1 in
    buffer_files | system_import_files) echo $((4 * 1024 * 1024)) ;;
    *) echo 0 ;;
  esac
}

# Fuzzes one target; its output goes to its log, and the closing lines to the terminal.
fuzz_one() {
  local target=$1 work="$BUILD/corpus/$1" findings="$BUILD/findings/$1" log="$BUILD/logs/$1.log"
  shift
  mkdir -p "$work" "$findings" "$BUILD/logs"
  if "$BUILD/fuzz/${target}_fuzz" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -max_len="$(max_len "$target")" \
      -artifact_prefix="$findings/" "$@" "$work" "$ROOT/fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz: $target for ${SECONDS_EACH} s: $(grep -a -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs, no crash"
  else
    echo "fuzz: $target FAILED, input in $findings/, log in $log"
    return 1
  fi
}

status=0
running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" "$@" &
  running=$((running + 1))
  if [ "$running" -ge "${KORVANE_FUZZ_PARALLEL:-1}" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
