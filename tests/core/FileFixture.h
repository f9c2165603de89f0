#pragma once
// A fresh form beside a fresh folder, for the tests of the calculation files and their
// commands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingOps.h"
#include "TempFolder.h"

namespace tarvelo::test {

class FileFixture : public testing::Test, public FormFixture {
 protected:
  using Values = std::vector<std::pair<std::string, std::string>>;

  // The names of the members whose values differ from the snapshot taken before.
  std::vector<std::string> ChangedSince(const Values& before) const {
    const Values after = Snapshot();
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
      if (after[i] != before[i]) changed.push_back(after[i].first);
    return changed;
  }

  // Writes the bytes into a file of the folder and gives its full path.
  std::string File(std::string_view name, std::string_view bytes) {
    const std::string path = dir.Path(name);
    WriteBytes(path, bytes);
    return path;
  }

  TempFolder dir;
};

}  // namespace tarvelo::test
