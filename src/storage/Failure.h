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

// A text file that cannot be opened or read. The code is the system's error number in the
// numbering that the messages use (see InOutErrorCode): 2 "File not found", 3 "Invalid
// filename", 4 "Too many open files", 5 "File access denied", any other the number itself, as
// in "I/O error 30".
class InOutError : public Failure {
 public:
  explicit InOutError(int code);
  int Code() const noexcept { return code_; }

 private:
  int code_;
};

// The error number that InOutError shows for a Linux errno value. The four numbers that have
// their own messages keep their usual meaning:
//   ENOENT                                      -> 2 (file not found)
//   ENOTDIR, ENAMETOOLONG, EINVAL, ELOOP        -> 3 (invalid filename: a part of the path is
//                                                  not a folder, too long, or loops)
//   EMFILE, ENFILE                              -> 4 (too many open files)
//   EACCES, EPERM, EISDIR, EROFS                -> 5 (access denied)
// A few others take the number that names the same fault in that numbering, so that no errno
// is mistaken for one of the four above (EIO is 5 on Linux):
//   EIO -> 30 (read fault), ENOMEM -> 8 (not enough memory), EBUSY, ETXTBSY -> 32 (the file is
//   held by another program)
// Every other errno is shown as it stands; none of them is 2 to 5.
int InOutErrorCode(int errnoValue) noexcept;

// A calculation file that cannot be written: "Unable to write to /home/ann/film.Tvl".
// The reason is the errno of the step that failed, 0 when unknown; the box does not show it.
class WriteError : public Failure {
 public:
  explicit WriteError(std::string_view path, int reason = 0);
  int Reason() const noexcept { return reason_; }

 private:
  int reason_;
};

// A file larger than the program reads: "'/home/ann/huge.Tvl' is too large to open".
class FileTooLarge : public Failure {
 public:
  explicit FileTooLarge(std::string_view path);
};

// The text of the error box: the message, with a full stop added when its last byte sorts
// after "." in byte order: "'12a' is not a valid integer value." A message that ends in ".",
// a blank, ")" or any other byte up to "." is shown as it stands.
std::string ErrorBoxText(std::string_view message);

}  // namespace tarvelo
