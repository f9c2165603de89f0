# What a test needs to start programs on a display of its own and to wait for them, sourced by
# tests/e2e/session.sh and tests/package/installed_test.sh.

# How long one wait for a program may take before the test fails. A loaded machine, or one
# under the sanitizers, takes seconds for what takes a tenth of one otherwise; a passing test
# waits only as long as the program takes, so only a failing one waits this long.
limit=30

# wait_until COMMAND...: runs COMMAND every tenth of a second until it succeeds; false once the
# limit has passed without that.
wait_until() {
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The program whose process number app_pid holds has ended.
program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

# isolate: makes "${isolated[@]}" [NAME=VALUE...] COMMAND... run COMMAND with the test's
# display, home, runtime folder and locale and nothing of the desktop the test may have been
# started from: not its session bus (on a desktop the program would talk to the desktop's menus
# and accessibility), not its Wayland display, toolkit or theme settings. The session bus is an
# address where no bus listens, so that the program runs without one, as on a bare machine,
# and the bus library does not start a bus of its own (its autolaunch, with dbus-x11, writes
# ~/.dbus into the home). The sanitizers' options go through; NAME=VALUE adds to or replaces
# the rest. A command, not a function, so that a program started in the background with it
# has the process number in $!.
isolate() {
  local name
  isolated=(env -i PATH="$PATH" LANG=C.UTF-8 HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
    DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus")
  for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!name+set}" ] || isolated+=("$name=${!name}")
  done
}
