#pragma once
// The failures that stop a running command. Each carries the message that the error box shows;
// the one event dispatcher of TForm1 catches them and adds the full stop (ErrorBoxText).

#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvelo {

class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// A text that must be a whole number and is not: "'12a' is not a valid integer value".
class ConversionError : public Failure {
 public:
  explicit ConversionError(std::string_view text);
};

// A value too large to be kept: "Floating point overflow".
class FloatOverflow : public Failure {
 public:
  FloatOverflow() : Failure("Floating point overflow") {}
};

// A rounded quotient outside the 64-bit range: "Invalid floating point operation".
class InvalidFloatOperation : public Failure {
 public:
  InvalidFloatOperation() : Failure("Invalid floating point operation") {}
};

// The text of the error box: the message, with a full stop added when its last byte sorts
// after "." in byte order: "'12a' is not a valid integer value." A message that ends in ".",
// a blank, ")" or any other byte up to "." is shown as it stands.
std::string ErrorBoxText(std::string_view message);

}  // namespace tarvelo
