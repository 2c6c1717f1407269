#!/usr/bin/env bash
# Installs what the build needs on a Debian machine, then configures and builds.
# Sourced by run.sh and test.sh; $1 is the build folder, $2 "test" or "run".
set -euo pipefail

PACKAGES=(build-essential cmake pkg-config qt6-base-dev qt6-image-formats-plugins libgl-dev libgtest-dev
          fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35 poppler-utils)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# tagora_build DIR TYPE SANITIZE [TARGET ...]: builds the targets named, else everything.
tagora_build() {
  local dir=$1 type=$2 sanitize=$3
  shift 3
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake -S "$TAGORA_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DTAGORA_SANITIZE="$sanitize" >/dev/null
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}
