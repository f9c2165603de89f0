#pragma once
// The sizes that --fit and --margin take, and the media they may name.
//
// The probable figures are meant in megabytes of 1,000,000 bytes: the CD size divides the
// probable total by 1.04789, about 2^20 / 10^6, to give the mebibytes that a burning program
// shows. So one "Mb" of the probable total is 1,000,000 bytes, and every unit is converted by
// that one rule: 4.7GB is 4700 Mb, 700MiB is 734.003200 Mb. A plain number is Mb itself.
//
// Sizes are held exactly, as whole millionths of a byte, so that a limit that lands on a
// whole Mb (4.7GB) is not lost to rounding.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvelo {

__extension__ using Exact = __int128;  // wide enough for 15 digits of GiB in millionths of a byte

inline constexpr std::int64_t kBytesPerMb = 1'000'000;

// A disc that --fit can name, with the bytes of data it holds.
struct Medium {
  const char* name;
  std::int64_t bytes;
  // The disc and how its capacity is counted, as a sentence goes on after the bytes: "an
  // 80-minute CD-R: 360,000 sectors"; the manual page and the fit's dialog read it.
  const char* what;
};
std::span<const Medium> Media();

// Whether two names are the same in any letter case of the ASCII letters, as the names of
// discs, units and sizes of one's own are matched.
bool SameLetters(std::string_view a, std::string_view b);

// A size: millionths of a byte, never negative.
struct Size {
  Exact microBytes = 0;
};

// A margin: a size, or a share of the target in millionths of a percent (1.5% is 1500000).
struct Margin {
  Exact microBytes = 0;
  std::int64_t microPercent = 0;
  bool percent = false;
};

// "700", "700.5" (Mb), a number with a unit, in any letter case: B, KB, KiB, MB, MiB, GB, GiB
// (blanks before the unit allowed), or a medium's name ("dvd5"). At most 15 digits, of which
// at most 6 after the point. Nothing for any other text, or for a disc when mediaAllowed is
// false.
std::optional<Size> ParseSize(std::string_view text, bool mediaAllowed = true);

// A size as ParseSize takes it, or a percentage of at most 100 ("1.5%").
std::optional<Margin> ParseMargin(std::string_view text);

// The greatest whole number of Mb within the size less the margin: the greatest probable total
// that fits. Negative when the margin leaves no room; at most 2147483647, as no probable total
// is larger.
std::int64_t LimitMb(const Size& size, const Margin& margin);

// The size less the margin in whole bytes, rounded down; negative when the margin leaves no
// room.
std::int64_t LimitBytes(const Size& size, const Margin& margin);

// The accepted forms, for the messages that refuse a size.
std::string SizeForms();

}  // namespace tarvelo
