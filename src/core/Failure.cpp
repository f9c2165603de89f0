/*
 * Words the conversion failure once, at construction, and punctuates any message only for display.
 */
#include "Failure.h"

namespace tarvelo {

namespace {
std::string ConversionMessage(std::string_view text) {
  std::string message;
  // The fixed wording adds 31 bytes, so appending never reallocates.
  message.reserve(text.size() + 32);
  message += '\'';
  message += text;
  message += "' is not a valid integer value";
  return message;
}
}  // namespace

ConversionError::ConversionError(std::string_view text) : Failure(ConversionMessage(text)) {}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // Unsigned, so a message ending in a UTF-8 byte (0x80 up) gets its stop even where char is
  // signed.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace tarvelo
