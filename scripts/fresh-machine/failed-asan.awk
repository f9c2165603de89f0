# The names of the tests that ctest lists as failed in build-asan/, from a log whose lines are
# stamped "[HH:MM:SS +Ns] ".
{ line = $0; sub(/^\[[^]]*\] */, "", line) }
line ~ /^Test project \/root\/tarvelo\/build-asan$/ { in_asan = 1; next }
in_asan && line ~ /^The following tests FAILED:/ { listing = 1; next }
listing && match(line, /^[ \t]*[0-9]+ - / ) {
  name = substr(line, RLENGTH + 1); sub(/ \([^)]*\)$/, "", name); print name; next
}
listing { listing = 0 }
