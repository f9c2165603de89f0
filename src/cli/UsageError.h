#pragma once

#include <stdexcept>
#include <string>

namespace tarvelo::cli {

// Wrong use of the command line; the message is the one-line reason, in system text.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace tarvelo::cli
