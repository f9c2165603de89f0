#!/bin/sh
# Runs a test program with TARVELO_FULL_DISK naming a small file system of its own (a 256 KiB
# tmpfs), mounted in a private mount namespace so that no other program sees it, and gone when
# the program ends. Where mounting is not allowed (not root, or no namespaces) it says so and
# returns 77, which ctest counts as skipped.
#   full_disk.sh PROGRAM [ARGUMENTS...]
set -eu
if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
  echo "no right to mount a file system here"
  exit 77
fi
disk=$(mktemp -d)
trap 'rmdir "$disk"' EXIT
unshare --mount --propagation private sh -c '
  disk=$1; shift
  mount -t tmpfs -o size=256k,nr_inodes=64,mode=0700 tarvelo-full-disk "$disk" || exit 77
  TARVELO_FULL_DISK=$disk "$@"' sh "$disk" "$@"
