#pragma once
// One read from the store, for the tables of reads: the file's bytes, the section and key asked
// for, and the value that comes back. The test is in ini_file_test.cpp; each file of cases
// instantiates it with a table of its own.

#include <gtest/gtest.h>

#include <string>

namespace tarvelo::test {

struct IniReadCase {
  const char* name;
  std::string file;
  std::string section, key;
  std::string expected;  // "<default>" when the default comes back
};

class IniReadTest : public testing::TestWithParam<IniReadCase> {};

}  // namespace tarvelo::test
