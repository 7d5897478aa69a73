#!/usr/bin/env bash
# Installs the dependencies, configures and builds the whole tree into build/ (or $KORVANE_BUILD_DIR);
# with target names as arguments only those targets (and what they need).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_BUILD_DIR:-$ROOT/build}
bash "$ROOT/scripts/install-deps.sh"
# Let ccache reuse objects across checkouts in other folders.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=${KORVANE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$BUILD" -j"${KORVANE_JOBS:-$(nproc)}" "${targets[@]}"
