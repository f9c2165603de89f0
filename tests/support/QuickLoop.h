#pragma once
// The quick loop (ctest --preset quick) runs the core's and the command line's test programs
// whole, with TARVELO_QUICK set, in the seconds between two edits. A test of about a second or
// more (a property or stress run, a file of a hundred megabytes) begins with
// SKIP_IN_QUICK_LOOP(): the quick loop skips it and every other run runs it. The mark stands in
// the test itself, so that it stays with the test wherever the test is renamed or moved.

#include <gtest/gtest.h>

#include <cstdlib>

#define SKIP_IN_QUICK_LOOP()                                                  \
  do {                                                                        \
    if (std::getenv("TARVELO_QUICK") != nullptr)                              \
      GTEST_SKIP() << "a test of seconds, left to the full run of the tests"; \
  } while (false)
