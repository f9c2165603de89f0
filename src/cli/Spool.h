#pragma once
// Bytes kept in a temporary file of their own, for the loaders, which read files by path: a
// calculation file from standard input or from a pipe. The file is removed with the object.

#include <istream>
#include <string>

namespace tarvelo::cli {

class Spool {
 public:
  // Copies the stream to the end into a new temporary file. Throws InOutError when the stream
  // cannot be read or the file not written.
  explicit Spool(std::istream& in);
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tarvelo::cli
