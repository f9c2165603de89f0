# How long each step of scripts/test.sh took, from a log whose lines are stamped
# "[HH:MM:SS +Ns] ": each step is timed from the line that begins it to the line that ends it.
# scripts/test.sh goes on to the next step when one fails (only a failed first build stops it):
# a step "not reached" or that "did not finish" had its own build fail, came after a failed
# first build, or was cut off.
!match($0, /^\[[0-9:]+ \+[0-9]+s\] /) { next }
{
  t = substr($0, 1, RLENGTH); sub(/^\[[0-9:]+ \+/, "", t); t += 0; last = t
  line = substr($0, RLENGTH + 1)
}
line ~ /^fresh-machine: exit status/ { end = t }
line ~ /^fresh-machine: post-mortem/ { done = 1 }
done { next }
build == "" && line ~ /^\[1\//                                     { build = t }
ctest == "" && line ~ /^Test project \/root\/tarvelo\/build$/       { ctest = t }
ctest != "" && ctest_end == "" && line ~ /^Total Test time/         { ctest_end = t; next }
ctest_end != "" && asan_build == "" && line ~ /^\[1\//              { asan_build = t }
asan == "" && line ~ /^Test project \/root\/tarvelo\/build-asan$/   { asan = t }
asan != "" && asan_end == "" && line ~ /^Total Test time/           { asan_end = t; next }
fuzz == "" && line ~ /^target +executions +per-second/              { fuzz = t; next }
fuzz != "" && fuzz_end == "" && line ~ /^fuzzing/                   { fuzz_end = t }
format_end == "" && line ~ /^format: [0-9]+ passed/                 { format_end = t }
package_end == "" && line ~ /^package: [0-9]+ passed/               { package_end = t }
function span(name, a, b, why) {
  if (a == "") printf "  %-46s not reached\n", name
  else if (b == "") printf "  %-46s from +%ds, %s\n", name, a, why
  else printf "  %-46s %5ds  (%dm%02ds)\n", name, b - a, int((b - a) / 60), (b - a) % 60
}
END {
  if (end == "") end = last
  span("packages (install-deps.sh) + cmake configure", 0, build, "did not finish")
  span("build (build/)", build, ctest, "did not finish")
  span("ctest (build/)", ctest, ctest_end, "did not finish")
  if (asan_build == "" && asan != "") asan_build = ctest_end
  span("sanitizer build (build-asan/)", asan_build, asan, "did not finish")
  span("sanitizer ctest (build-asan/)", asan, asan_end, "did not finish")
  # The fuzz build is silent: it lies between the sanitizer tests and the fuzz table.
  span("fuzz build (build-fuzzing/)", asan_end, fuzz, "no fuzz table after it (not run, or its build failed)")
  span("fuzz run (scripts/fuzz.sh 30)", fuzz, (fuzz_end != "" ? fuzz_end : (fuzz != "" ? end : "")), "")
  span("format check", fuzz_end, format_end, "did not finish")
  span("package: build, lintian, installed test", format_end, package_end, "did not finish")
  printf "  %-46s %5ds\n", "whole run, from the restore", end
}
