#pragma once
// Marks that a test sets at its start to skip where it cannot or need not run. The mark stands
// in the test itself, so that it stays with the test wherever the test is renamed or moved, and
// the runs that depend on it select nothing by name.
//
// SKIP_IN_QUICK_LOOP(): a test of about a second or more (a property or stress run, a file of a
// hundred megabytes). The quick loop (ctest --preset quick) runs the core's and the command
// line's test programs whole, with TARVELO_QUICK set, in the seconds between two edits, and
// skips these; every other run runs them.
//
// SKIP_FOR_ROOT(): a test of what permission bits forbid, which root may do anyway. The core's
// tests run once more as an ordinary user (core_permissions_as_ordinary_user), where every such
// test runs; that run fails should this mark's sentence appear in it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#define SKIP_IN_QUICK_LOOP()                                                  \
  do {                                                                        \
    if (std::getenv("TARVELO_QUICK") != nullptr)                              \
      GTEST_SKIP() << "a test of seconds, left to the full run of the tests"; \
  } while (false)

#define SKIP_FOR_ROOT()                                                            \
  do {                                                                             \
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits, skipped"; \
  } while (false)
