#pragma once
// How a test writes down a box that the program showed, in the order shown: "message: TEXT" for
// a message box, "error: TEXT" for an error box. The headless tests record through RecordingOps,
// the window tests through the window's seam (WindowFixture); both write this one form.

#include <string>
#include <string_view>

namespace tarvelo::test {

// kind: "message" or "error", as the window's seam names the box.
inline std::string BoxEntry(std::string_view kind, std::string_view text) {
  return std::string(kind) + ": " + std::string(text);
}

// The box of a calculation without a video rate, which many tests meet.
inline const std::string kNoRate = BoxEntry("message", "Please add a Video Bit Rate");

}  // namespace tarvelo::test
