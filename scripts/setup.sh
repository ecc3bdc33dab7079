#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent; run as root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache lld pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
  libgl-dev libxkbcommon-dev
  libsqlite3-dev sqlite3
  unixodbc-dev unixodbc libsqliteodbc
  libcurl4-openssl-dev
  zlib1g-dev libzip-dev zip unzip
  libxlsxwriter-dev libfreexl-dev
  libcpp-httplib-dev libssl-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-aiosmtpd python3-pyftpdlib
  fonts-liberation2 fonts-urw-base35 fonts-dejavu-core
  poppler-utils
  cups cups-client printer-driver-cups-pdf
  qt6-webengine-dev
  xvfb xauth
)

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then exec sudo -E bash "$0" "$@"; fi
  echo "setup.sh: must run as root to install packages" >&2
  exit 1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup.sh: all packages present"
  exit 0
fi

echo "setup.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
  echo "setup.sh: could not install: ${missing[*]}" >&2
  exit 1
fi
for p in "${missing[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    echo "setup.sh: package $p is still missing" >&2
    exit 1
  fi
done
echo "setup.sh: done"
