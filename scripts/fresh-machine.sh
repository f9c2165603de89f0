#!/usr/bin/env bash
# Runs Tarvelo's CI command (.ci/run) on a "fresh Debian 12 machine": a debootstrap chroot that
# holds nothing beyond minbase plus git and ca-certificates, restored from a pristine copy for
# every run, with a fresh clone of the committed branch.
#
#   sudo bash scripts/fresh-machine.sh [REPOSITORY]   (default: this repository)
#
# Environment:
#   FRESH_MACHINE_ID=0  leave out /etc/machine-id (as in a container image). A real Debian 12
#                       install has one, so by default each run gets a new random one.
#   FRESH_REBUILD=1     build the pristine root file system again.
#   FRESH_DIR=DIR       where the files below live (default /var/tmp/tarvelo-fresh); a few GB.
#
# Files, all in FRESH_DIR:
#   root.tar            the pristine root file system (built once, with debootstrap)
#   root/               the machine of the last run (left in place to look into afterwards)
#   run-<time>.log      the output of a run; every line stamped with the clock time and the
#                       seconds since the start; then, if tests failed in build-asan/, those
#                       tests once more with their sanitizer reports kept (e2e.sh throws the
#                       program's standard error away); then the time of each step
# Prints the exit status of .ci/run, the time of each step and the last 60 lines of the log,
# and exits with that status. Needs root; nothing of REPOSITORY is changed (read-only mount).
set -euo pipefail

here=${FRESH_DIR:-/var/tmp/tarvelo-fresh}
here_scripts=$(realpath "$(dirname "$0")")/fresh-machine  # the awk programs and the post-mortem
mkdir -p "$here"
repo=$(realpath "${1:-$(dirname "$0")/..}")
root=$here/root
pristine=$here/root.tar
suite=bookworm

[ "$(id -u)" -eq 0 ] || { echo "fresh-machine: needs root (chroot, mount)" >&2; exit 2; }
[ -d "$repo/.git" ] || { echo "fresh-machine: $repo is not a git repository" >&2; exit 2; }

# One run at a time.
exec 9>"$here/.lock"
flock -n 9 || { echo "fresh-machine: another run is going on" >&2; exit 2; }

# ---- The mirror this machine's apt uses (deb822 .sources files or sources.list) ----
uris_for() {  # uris_for SUITE: the first URI whose entry lists SUITE
  local want=$1 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v want="$want" -f "$here_scripts/deb822-uri.awk" "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v want="$want" '$1 == "deb" { sub(/\[[^]]*\][ \t]*/, ""); if ($3 == want) { print $2; exit } }' "$f"
  done
}
mirror=$(uris_for "$suite" | head -n1)
security=$(uris_for "$suite-security" | head -n1)
[ -n "$mirror" ] || { echo "fresh-machine: found no apt source for $suite on this machine" >&2; exit 2; }
[ -n "$security" ] || security=${mirror%/}-security

# ---- Mount bookkeeping: everything mounted is unmounted again, also on failure ----
mounted=()
mnt() {  # mnt [mount options...] TARGET: mount, make it private, remember it
  mount "$@"
  local target=${*: -1}
  mounted+=("$target")
  mount --make-private "$target"
}
kill_chroot_processes() {  # what the run left behind (Xvfb, dbus-daemon, ...), by process id
  local sig p ids
  for sig in TERM KILL; do
    ids=()
    for p in /proc/[0-9]*; do
      [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && ids+=("${p#/proc/}")
    done
    [ ${#ids[@]} -eq 0 ] && return 0
    echo "fresh-machine: ending ${#ids[@]} process(es) left in the chroot with SIG$sig: ${ids[*]}" >&2
    kill -"$sig" "${ids[@]}" 2>/dev/null || true
    sleep 2
  done
}
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    if mountpoint -q "${mounted[i]}"; then
      umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
    fi
  done
  mounted=()
}
mounts_under() {  # deepest first
  local target
  findmnt -rn -o TARGET | while IFS= read -r target; do
    [[ $target == "$1" || $target == "$1"/* ]] && echo "$target"
  done | sort -r
}
cleanup() {
  kill_chroot_processes
  unmount_all
  if [ -n "$(mounts_under "$root")" ]; then
    echo "fresh-machine: still mounted under $root:" >&2
    mounts_under "$root" >&2
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A run that was cut off hard (SIGKILL, power) may have left mounts behind: remove them first,
# so that nothing below ever deletes through a bind mount of /dev or /proc.
kill_chroot_processes
for m in $(mounts_under "$root"); do umount "$m" 2>/dev/null || umount -l "$m"; done
if [ -n "$(mounts_under "$root")" ]; then
  echo "fresh-machine: cannot unmount what is mounted under $root" >&2
  exit 1
fi

# ---- The pristine root file system, built once ----
if [ ! -s "$pristine" ] || [ "${FRESH_REBUILD:-0}" = 1 ]; then
  if ! command -v debootstrap >/dev/null; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
  fi
  build=$here/root.build
  rm -rf --one-file-system "$build"
  echo "fresh-machine: debootstrap $suite (minbase, git, ca-certificates) into $build"
  debootstrap --variant=minbase --include=git,ca-certificates "$suite" "$build" "$mirror"
  # The apt sources of a Debian 12 install: the release, its updates and the security updates.
  rm -f "$build/etc/apt/sources.list"
  cat >"$build/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  chroot "$build" apt-get clean
  rm -f "$build/etc/machine-id" "$build/var/lib/dbus/machine-id"
  tar --numeric-owner --xattrs -C "$build" -cpf "$pristine.new" .
  mv "$pristine.new" "$pristine"
  rm -rf --one-file-system "$build"
fi

# ---- A fresh machine ----
stamp=$(date +%Y%m%d-%H%M%S)
log=$here/run-$stamp.log
started=$EPOCHSECONDS
echo "fresh-machine: restoring $root from $pristine"
rm -rf --one-file-system "$root"
mkdir "$root"
tar --numeric-owner --xattrs -C "$root" -xpf "$pristine"

# Every Debian 12 install has a machine id of its own (systemd writes it at installation).
if [ "${FRESH_MACHINE_ID:-1}" != 0 ]; then
  tr -d '-' </proc/sys/kernel/random/uuid >"$root/etc/machine-id"
  chmod 444 "$root/etc/machine-id"
fi
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

# The root is a mount point of its own, as / is on a real machine: `unshare --mount` (private
# propagation, the full-disk test) fails on a / that is not one.
mnt --bind "$root" "$root"
mnt --bind /proc "$root/proc"
mnt --bind /sys "$root/sys"
mnt --bind /dev "$root/dev"
mnt --bind /dev/pts "$root/dev/pts"
mnt -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"

# A fresh clone of the committed branch, made by the machine's own git; the repository is seen
# read-only and only while cloning.
head=$(git -C "$repo" rev-parse --abbrev-ref HEAD)
commit=$(git -C "$repo" rev-parse HEAD)
mkdir -p "$root/mnt/source"
mnt --bind -o ro "$repo" "$root/mnt/source"
mount -o remount,bind,ro "$root/mnt/source"
chroot "$root" git clone -q --no-hardlinks --branch "$head" /mnt/source /root/tarvelo
umount "$root/mnt/source"
rmdir "$root/mnt/source"

# A clean login environment: nothing of this machine's environment leaks in.
env_fresh=(HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb LANG=C.UTF-8
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)

stamp_lines() {  # [HH:MM:SS +seconds] line
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    printf '[%(%H:%M:%S)T +%ds] %s\n' -1 $((EPOCHSECONDS - started)) "$line"
  done
}
{
  echo "fresh-machine: $repo, branch $head, commit $commit"
  echo "fresh-machine: machine-id: $(cat "$root/etc/machine-id" 2>/dev/null || echo none)"
  echo "fresh-machine: cd /root/tarvelo && CI=true bash .ci/run"
} | stamp_lines >"$log"
echo "fresh-machine: running .ci/run on $commit ($head); log: $log"
set +e
chroot "$root" /usr/bin/env -i "${env_fresh[@]}" /bin/bash -lc \
  'cd /root/tarvelo && CI=true bash .ci/run' </dev/null 2>&1 | stamp_lines >>"$log"
status=${PIPESTATUS[0]}
set -e
echo "fresh-machine: exit status $status after $((EPOCHSECONDS - started))s" | stamp_lines >>"$log"

# ---- Post-mortem: the sanitizer reports that a failed test kept to itself ----
# Each test that failed in build-asan/ runs once more with its reports kept
# (fresh-machine/asan-again.sh says how). This comes after .ci/run has ended and changes
# nothing in it.
failed_asan=$(awk -f "$here_scripts/failed-asan.awk" "$log")
if [ -n "$failed_asan" ]; then
  {
    echo "fresh-machine: post-mortem (not part of .ci/run): the failed build-asan tests once more, reports kept"
    chroot "$root" /usr/bin/env -i "${env_fresh[@]}" FAILED="$failed_asan" /bin/bash -l \
      /root/tarvelo/scripts/fresh-machine/asan-again.sh </dev/null 2>&1
  } | stamp_lines >>"$log" || true
fi

# ---- How long each step took, from the stamps of the lines that begin and end it ----
steps=$(awk -f "$here_scripts/steps.awk" "$log")
printf 'fresh-machine: steps\n%s\n' "$steps" >>"$log"

echo "---- last 60 lines of $log ----"
tail -n 60 "$log"
echo "----"
echo "fresh-machine: exit status $status (log: $log)"
exit "$status"
