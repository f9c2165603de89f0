#pragma once
// A fresh form beside a fresh folder, for the tests of the calculation files and their
// commands.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "RecordingOps.h"
#include "TempFolder.h"

namespace tarvelo::test {

class FileFixture : public testing::Test, public FormFixture {
 protected:
  // Writes the bytes into a file of the folder and gives its full path.
  std::string File(std::string_view name, std::string_view bytes) {
    const std::string path = dir.Path(name);
    WriteBytes(path, bytes);
    return path;
  }

  TempFolder dir;
};

}  // namespace tarvelo::test
