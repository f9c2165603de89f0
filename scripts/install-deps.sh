#!/usr/bin/env bash
# Installs the Debian packages that Tarvelo needs: with "run", what building and running the
# programs need; without, also what the tests, the manual pages, the benchmarks and the Debian
# package need. Safe to run again: packages already present are left alone.
#   install-deps.sh [run]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  fonts-liberation fonts-dejavu-core
)
if [ "${1:-}" != run ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev libinih-dev
    xvfb xauth xdotool xclip x11-apps x11-utils openbox imagemagick qt6ct
    desktop-file-utils appstream shared-mime-info librsvg2-bin libglib2.0-bin
    python3-gi gir1.2-gtk-3.0 weston qt6-wayland
    python3-pyatspi at-spi2-core dbus-daemon
    clang clang-14 libclang-rt-14-dev clang-format util-linux
    debhelper lintian scdoc mandoc man-db groff-base bash-completion dpkg-dev fakeroot
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
