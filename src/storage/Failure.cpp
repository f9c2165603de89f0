/*
 * Composes the failures' messages and translates errno values into the numbers InOutError words.
 * File-local functions build the longer texts, because the base class needs its finished message
 * before the constructor body runs. Paths are converted to the code page on the way in, while
 * ConversionError's text is inserted unchanged.
 */
#include "storage/Failure.h"

#include <cerrno>

#include "storage/CodePage.h"

namespace tarvelo {

namespace {
std::string ConversionMessage(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 32);
  message += '\'';
  message += text;
  message += "' is not a valid integer value";
  return message;
}
}  // namespace

ConversionError::ConversionError(std::string_view text) : Failure(ConversionMessage(text)) {}

namespace {
std::string InOutMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    default: return "I/O error " + std::to_string(code);
  }
}
}  // namespace

// Expects a number already translated by InOutErrorCode: a raw EIO, 5 on Linux, would read "File
// access denied".
InOutError::InOutError(int code) : Failure(InOutMessage(code)), code_(code) {}

int InOutErrorCode(int errnoValue) noexcept {
  switch (errnoValue) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return 5;
    case EIO: return 30;
    case ENOMEM: return 8;
    case EBUSY:
    case ETXTBSY: return 32;
    default: return errnoValue;
  }
}

WriteError::WriteError(std::string_view path, int reason)
    : Failure("Unable to write to " + SystemTextToCp1252(path)), reason_(reason) {}

namespace {

std::string TooLargeText(std::string_view path) {
  std::string text = "'";
  text += SystemTextToCp1252(path);
  text += "' is too large to open";
  return text;
}

}  // namespace

FileTooLarge::FileTooLarge(std::string_view path) : Failure(TooLargeText(path)) {}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // The empty test must come first, since back() needs a character. Without the cast, bytes from
  // 0x80 up would compare as negative where char is signed and get no full stop.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace tarvelo
