#!/usr/bin/env bash
# Installs every Debian package the instrument software needs to build, run and test, and the
# packages named as arguments (scripts/fuzz.sh names clang and its libFuzzer).
# Does nothing when all of them are present; runs apt-get update only when one is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qtquickcontrols2-5-dev
  qml-module-qtquick2 qml-module-qtquick-controls2 qml-module-qtquick-window2
  qml-module-qtquick-layouts qml-module-qttest qml-module-qtqml-models2 qtdeclarative5-dev-tools
  libqt5svg5 fonts-roboto xvfb xauth xdotool libxcb1-dev tesseract-ocr tesseract-ocr-eng
  libqt5serialport5-dev libqt5sql5-psql qttools5-dev-tools
  libpoco-dev
  libgrpc++-dev protobuf-compiler-grpc libprotobuf-dev protobuf-compiler
  rapidjson-dev
  libgpiod-dev
  libhpdf-dev fonts-liberation fonts-dejavu-core fontconfig icc-profiles-free poppler-utils qpdf
  libssl-dev zlib1g-dev
  postgresql-15 postgresql-client-15
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  socat gzip tar cpio sudo curl procps iproute2
  util-linux  # setpriv, flock and setsid, which scripts/run.sh uses
  sox alsa-utils
  srecord
  wrk nginx
  libfaketime  # a wall clock that steps while the monotonic one does not, for the deadline tests
)
PACKAGES+=("$@")
# npm packs the chart library; a node installation may bring its own npm.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
