#!/bin/sh
# Runs a test program as the unprivileged user "nobody" when started as root; otherwise as it
# is. The program is copied to a folder that nobody may read, whatever the build folder allows.
set -eu
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$program" "$copy/"
chmod 755 "$copy" "$copy/$(basename "$program")"
cd "$copy"
setpriv --reuid=65534 --regid=65534 --clear-groups "$copy/$(basename "$program")" "$@"
