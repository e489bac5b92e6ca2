#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need.
# Skips what is already installed. As root it installs directly; otherwise through sudo where
# sudo exists; without either it prints the exact command to run as root and stops.
# Everything it prints goes to stderr: a caller's stdout may carry the game's JSON report.
set -euo pipefail
exec 1>&2

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libmd-dev
  fonts-wqy-microhei fonts-dejavu-core fonts-play
  python3-fonttools
  libgl1-mesa-dri libegl-mesa0
  clang libclang-rt-14-dev
)
# Callers may ask for more (tools/web/setup.sh: the browser build's toolchain and browser).
PACKAGES+=("$@")

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "set-up: this is not a Debian system (no dpkg-query); install the equivalents of:"
  echo "  ${PACKAGES[*]}"
  echo "set-up: then build with cmake (see README.md)."
  exit 1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

install_line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
advise() {
  echo "set-up: $1"
  echo "set-up: run this as root (for example after 'su -'), then start again:"
  echo "  $install_line"
  exit 1
}

# debconf must not stop to ask questions; sudo drops the environment, so the variable goes
# through env on sudo's side of the call.
if [ "$(id -u)" -eq 0 ]; then
  as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
  if ! sudo -n env true 2>/dev/null; then
    if [ -t 0 ]; then
      echo "set-up: sudo will ask for your password to install Debian packages."
    else
      advise "sudo needs a password and there is no terminal to ask for it."
    fi
  fi
else
  advise "missing Debian packages: ${missing[*]}; you are not root and sudo is not installed."
fi

echo "set-up: installing ${#missing[@]} Debian package(s): ${missing[*]}"
echo "set-up: (the whole set on a fresh Debian 12: about 200 MB to download, 750 MB on disk)"
"${as_root[@]}" apt-get update -q || advise "apt-get update failed."
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" ||
  advise "apt-get install failed."
echo "set-up: packages installed."
