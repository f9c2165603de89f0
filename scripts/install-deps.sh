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

# Another package manager may hold the locks of the package lists or of dpkg, as a fresh
# machine's daily apt jobs do for a while after it boots: each step waits for them, up to a
# limit for all of them together, and says so once. apt-get's own wait for a lock
# (DPkg::Lock::Timeout) covers dpkg's locks alone; its update and its downloads fail at once
# when the lists' or the downloads' lock is held, so the script itself waits for those.
wait_minutes=10
deadline=$((SECONDS + wait_minutes * 60))
said_waiting=no

# Who holds a lock on FILE (as apt and dpkg take them, seen in /proc/locks), as "process PID
# (NAME)"; nothing when the lock is free. A lock taken outside this machine's view of the
# processes, or on an open file rather than by a process, has no number to show.
holder() {
  local id pid
  id=$(printf '%02x:%02x:%s' "$(stat -c %Hd "$1")" "$(stat -c %Ld "$1")" "$(stat -c %i "$1")")
  pid=$(awk -v id="$id" '$2 != "->" && $6 == id { print $5; exit }' /proc/locks)
  [ -n "$pid" ] || return 0
  if [ "$pid" -gt 0 ] && [ -r "/proc/$pid/comm" ]; then
    echo "process $pid ($(cat "/proc/$pid/comm"))"
  else
    echo "another process"
  fi
}

# Waits until none of the lock FILEs is held; fails with the holder once the limit has passed.
wait_for_locks() {
  local file who
  for file in "$@"; do
    [ -e "$file" ] || continue
    while who=$(holder "$file") && [ -n "$who" ]; do
      if [ "$SECONDS" -ge "$deadline" ]; then
        echo "install-deps.sh: $file is still held by $who after $wait_minutes" \
          "minutes; run this again once that package manager has finished" >&2
        exit 1
      fi
      if [ "$said_waiting" = no ]; then
        echo "install-deps.sh: waiting for another package manager to finish" \
          "(up to $wait_minutes minutes)" >&2
        said_waiting=yes
      fi
      sleep 2
    done
  done
}

# Runs apt-get with ARGS once the lock FILEs are free, with what is left of the limit for its
# own wait on dpkg's locks; again if it failed because another package manager took one of
# them in between.
apt_get_when_free() {
  local locks=() seconds
  while [ "$1" != -- ]; do locks+=("$1"); shift; done
  shift
  while :; do
    wait_for_locks "${locks[@]}"
    seconds=$((deadline - SECONDS))
    [ "$seconds" -gt 0 ] || seconds=1
    $sudo apt-get -o "DPkg::Lock::Timeout=$seconds" "$@" && return 0
    local status=$? file
    for file in "${locks[@]}"; do
      [ -e "$file" ] && [ -n "$(holder "$file")" ] && continue 2
    done
    return "$status"
  done
}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
apt_get_when_free /var/lib/apt/lists/lock -- update -q
apt_get_when_free /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/cache/apt/archives/lock \
  -- install -y -q --no-install-recommends "${missing[@]}"
