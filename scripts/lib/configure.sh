# The set-up shared by scripts/build.sh and scripts/bench.sh (sourced, with ROOT and BUILD set):
# installs what is missing and configures the build tree once. A configured tree (for the build
# type asked for) is left as it is: the build itself configures it again when a CMake file changed.
prepare_build_tree() {
  bash "$ROOT/scripts/install-deps.sh"
  # Let ccache reuse objects across checkouts in other folders.
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
  local type=${KORVANE_BUILD_TYPE:-RelWithDebInfo}
  if [ -f "$BUILD/build.ninja" ] && grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$BUILD/CMakeCache.txt" 2>/dev/null; then
    return 0
  fi
  echo "build.sh: configuring $BUILD ($type; about a minute the first time)"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type"
}
