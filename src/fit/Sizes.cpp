/*
 * Turns the text of a size or margin into exact integers and works out the room that is left on a
 * disc. Both parsers go through Read, which tries the disc names first and then a number with its
 * unit, so the two accept the same spellings. The arithmetic stays in 128-bit integers, and
 * fractions are dropped only in the last steps, where LimitMb and LimitBytes round down. The
 * tables are constant, and no state is kept between calls.
 */
#include "fit/Sizes.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tarvelo {

namespace {

// Every capacity is a count of 2,048-byte data sectors. For DVD the smaller of the -R and +R
// formats, so that the size fits either kind of disc.
constexpr std::array<Medium, 7> kMedia = {{
    {"cd650", 333'000LL * 2048, "a 74-minute CD-R: 333,000 sectors (75 a second)"},
    {"cd700", 360'000LL * 2048, "an 80-minute CD-R: 360,000 sectors"},
    {"cd800", 405'000LL * 2048, "a 90-minute CD-R: 405,000 sectors"},
    {"dvd5", 2'295'104LL * 2048,
     "a DVD+R: 2,295,104 sectors; a DVD-R holds 2,298,496, so the smaller fits both"},
    {"dvd9", 4'171'712LL * 2048, "a DVD-R DL: 4,171,712 sectors; a DVD+R DL holds 4,173,824"},
    {"bd25", 12'219'392LL * 2048, "a BD-R: 12,219,392 sectors"},
    {"bd50", 24'438'784LL * 2048, "a BD-R DL: 24,438,784 sectors"},
}};

struct Unit {
  const char* name;
  // Zero marks the percent sign, which stands for no number of bytes; Read tests for it.
  std::int64_t bytes;
};
constexpr std::array<Unit, 8> kUnits = {{{"b", 1},
                                         {"kb", 1000},
                                         {"kib", 1024},
                                         {"mb", 1'000'000},
                                         {"mib", 1LL << 20},
                                         {"gb", 1'000'000'000},
                                         {"gib", 1LL << 30},
                                         {"%", 0}}};

constexpr int kMaxDigits = 15;
constexpr int kMaxDecimals = 6;
constexpr Exact kMicro = 1'000'000;
constexpr std::int64_t kWholePercent = 100 * 1'000'000;  // 100 % in millionths of a percent

// A decimal number and what follows it: the number in millionths, the rest as the unit.
struct Amount {
  Exact micro;
  std::string_view unit;
};

std::optional<Amount> ReadAmount(std::string_view text) {
  Exact value = 0;
  int digits = 0, decimals = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
    value = value * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits, ++decimals)
      value = value * 10 + (text[i] - '0');
    if (decimals == 0) return std::nullopt;  // "700." is a slip
  }
  // ".5" passes, since digits on one side of the point are enough; a sign or a word has none and
  // is refused.
  if (digits == 0 || digits > kMaxDigits || decimals > kMaxDecimals) return std::nullopt;
  // 4.7 arrives here as 47 with one decimal, and five more factors of ten make it 4,700,000
  // millionths.
  for (int k = decimals; k < kMaxDecimals; ++k) value *= 10;
  std::string_view unit = text.substr(i);
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  return Amount{value, unit};
}

// An amount in millionths with its unit: millionths of a byte, or of a percent for "%".
std::optional<Margin> Read(std::string_view text, bool percentAllowed, bool mediaAllowed) {
  for (const Medium& m : kMedia)
    if (mediaAllowed && SameLetters(text, m.name)) return Margin{m.bytes * kMicro, 0, false};
  const std::optional<Amount> amount = ReadAmount(text);
  if (!amount) return std::nullopt;
  // Millionths of a Mb times the bytes of a Mb are millionths of a byte: "700" gives 700,000,000 *
  // 1,000,000.
  if (amount->unit.empty()) return Margin{amount->micro * kBytesPerMb, 0, false};
  for (const Unit& u : kUnits) {
    if (!SameLetters(amount->unit, u.name)) continue;
    if (u.bytes != 0) return Margin{amount->micro * u.bytes, 0, false};
    // With at most 100 %, the share that LimitMb and LimitBytes leave of a size cannot fall below
    // zero.
    if (!percentAllowed || amount->micro > kWholePercent) return std::nullopt;
    return Margin{0, static_cast<std::int64_t>(amount->micro), true};
  }
  return std::nullopt;
}

// Whole Mb of a number of millionths of a byte, rounded down, also below zero.
std::int64_t FloorMb(Exact microBytes, Exact divisor = 1) {
  const Exact perMb = kMicro * kBytesPerMb * divisor;
  Exact mb = microBytes / perMb;
  // Division cuts toward zero, so -1.5 Mb comes out as -1 and is taken down to -2.
  if (microBytes % perMb != 0 && microBytes < 0) --mb;
  return static_cast<std::int64_t>(std::min<Exact>(mb, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// The lengths are compared first, so that std::equal never reads past the end of b. Bytes outside
// A to Z are compared as they are, whatever the locale.
bool SameLetters(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::span<const Medium> Media() { return kMedia; }

std::optional<Size> ParseSize(std::string_view text, bool mediaAllowed) {
  const std::optional<Margin> size = Read(text, false, mediaAllowed);
  if (!size) return std::nullopt;
  return Size{size->microBytes};
}

std::optional<Margin> ParseMargin(std::string_view text) { return Read(text, true, true); }

// A percentage is multiplied in before the one division, so nothing is rounded twice: 737.28 Mb
// less 2 % is 722.5344 Mb, which gives 722.
std::int64_t LimitMb(const Size& size, const Margin& margin) {
  if (margin.percent)
    return FloorMb(size.microBytes * (kWholePercent - margin.microPercent), kWholePercent);
  return FloorMb(size.microBytes - margin.microBytes);
}

std::int64_t LimitBytes(const Size& size, const Margin& margin) {
  const Exact micro = margin.percent
                          ? size.microBytes * (kWholePercent - margin.microPercent) / kWholePercent
                          : size.microBytes - margin.microBytes;
  Exact bytes = micro / kMicro;
  if (micro % kMicro != 0 && micro < 0) --bytes;
  return static_cast<std::int64_t>(
      std::min<Exact>(bytes, std::numeric_limits<std::int64_t>::max()));
}

std::string SizeForms() {
  std::string media;
  for (const Medium& m : kMedia) media += (media.empty() ? "" : ", ") + std::string(m.name);
  return "whole Mb (700), a number with a unit (4.7GB, 700MiB; B, KB, KiB, MB, MiB, GB, GiB) "
         "or a medium (" +
         media + ")";
}

}  // namespace tarvelo
