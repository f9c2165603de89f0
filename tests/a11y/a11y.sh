#!/usr/bin/env bash
# Starts the program under Xvfb with a session bus of its own and the accessibility bridge on,
# and reads its controls as a screen reader would (names.py), or runs another script of this
# folder on it.
#   a11y.sh PROGRAM [SCRIPT]
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/../e2e/session.sh"

# The session bus, which ends the accessibility bus's launcher as it ends itself.
"${isolated[@]}" dbus-daemon --session --nofork --print-address=3 3>"$work/bus" &
bus_pid=$!
trap 'kill "$bus_pid" 2>/dev/null; cleanup' EXIT
wait_until test -s "$work/bus" || fail "the session bus did not start"
isolated+=(DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  NO_AT_BRIDGE=0)

# The program asks the launcher for the accessibility bus once it starts: it starts once the
# launcher has its name on the session bus.
"${isolated[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher_runs() {
  [[ $("${isolated[@]}" dbus-send --session --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null) == \
    *"boolean true"* ]]
}
wait_until launcher_runs || fail "the accessibility bus's launcher did not start"
"${isolated[@]}" "$program" >/dev/null 2>&1 &
app_pid=$!
"${isolated[@]}" /usr/bin/python3 -B "$here/${2:-names.py}" -v
