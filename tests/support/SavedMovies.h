#pragma once
// A fixture with a folder of calculation files, each written by tarvelo-calc --save from
// settings alone, as a user makes one before fitting or learning from it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRun.h"
#include "TempFolder.h"

namespace tarvelo::cli::test {

class SavedMovies : public testing::Test {
 protected:
  tarvelo::test::TempFolder folder;

  // Saves the file name in the folder from settings (KEY=VALUE), and gives its path.
  std::string Movie(const std::string& name, const std::vector<std::string>& settings) {
    std::vector<std::string> args = {"--save", folder.Path(name)};
    args.insert(args.end(), settings.begin(), settings.end());
    const CliResult saved = RunCli(args);
    EXPECT_EQ(saved.status, 0) << saved.err;
    return folder.Path(name);
  }
};

}  // namespace tarvelo::cli::test
