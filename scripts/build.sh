#!/usr/bin/env bash
# Installs the dependencies, configures (once) and builds the whole tree into build/ (or
# $KORVANE_BUILD_DIR); with target names as arguments only those targets (and what they need).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_BUILD_DIR:-$ROOT/build}
source "$ROOT/scripts/lib/configure.sh"
prepare_build_tree
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$BUILD" -j"${KORVANE_JOBS:-$(nproc)}" "${targets[@]}"
