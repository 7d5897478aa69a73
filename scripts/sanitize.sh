#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/
# (or $KORVANE_SANITIZE_BUILD_DIR) and runs the test suite there through scripts/test.sh; extra
# arguments go to ctest. Not part of CI: it is a full build of its own and its tests run slower.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}
bash "$ROOT/scripts/install-deps.sh"
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
# RapidJSON 1.1 adds offsets to the null pointer of its empty parse stack: harmless, but the
# pointer-overflow check would stop every run at once.
SANITIZE="-fsanitize=address,undefined -fno-sanitize=pointer-overflow -fno-sanitize-recover=undefined"
SANITIZE+=" -fno-omit-frame-pointer"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$SANITIZE" -DCMAKE_CXX_FLAGS="$SANITIZE" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD" -j"${KORVANE_JOBS:-$(nproc)}"

# A report stops the test that caused it; leaks of the libraries' process-wide singletons
# (Qt, gRPC, protobuf) are reported but fail nothing.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-exitcode=0}"
KORVANE_BUILD_DIR="$BUILD" KORVANE_NO_BUILD=1 exec bash "$ROOT/scripts/test.sh" "$@"
