#pragma once
// What the fuzz targets share: a folder of their own for the files they write, a check that
// stops the run with a message, and a window that is never there. What a save must write is
// judged by the independent reading of the layout in tests/support.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/WindowOps.h"

namespace tarvelo::fuzz {

// Stops the run: libFuzzer keeps the input that led here as a crash.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

inline void Check(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// A folder made once per process under TMPDIR (or /tmp) and removed at its normal end. The
// targets write nowhere else.
inline const std::string& WorkFolder() {
  struct Folder {
    std::string path;
    Folder() {
      path = (std::filesystem::temp_directory_path() / "tarvelo-fuzz-XXXXXX").string();
      if (!::mkdtemp(path.data())) Fail("no temporary folder");
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

inline std::string WorkPath(std::string_view name) {
  return WorkFolder() + "/" + std::string(name);
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(out.good(), "cannot write " + path);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A window that is never there: messages are counted, dialogs are cancelled.
class NoWindow : public NoWindowOps {
 public:
  int errors = 0;
  std::string lastError;
  void ShowError(const std::string& text) override {
    ++errors;
    lastError = text;
  }
};

}  // namespace tarvelo::fuzz
