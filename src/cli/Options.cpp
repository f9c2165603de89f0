/*
 * Holds the command line's options as a constant table and builds the --help text from it.
 * OptionOf finds a row by using the enum value as an index, so a compile-time check ties the order
 * of the rows to Opt. HelpText joins fixed blocks of text with the keys of the calculation file
 * and one entry for each row. A row marked filled first passes through Filled, which puts in the
 * lists of discs and own sizes and then breaks the paragraph into lines. The rows are constants
 * with static storage, so references and spans to them stay valid for the whole run.
 */
#include "cli/Options.h"

#include <array>

#include "core/CalcFileKeys.h"

namespace tarvelo::cli {

namespace {

// clang-format off
constexpr std::array kOptions = {
    Option{.id = Opt::Json, .name = "--json",
           .help = "one JSON object per calculation, one per line"},
    Option{.id = Opt::Old, .name = "--old",
           .help = "the FILEs are old files of one value per line (as Open Old)"},
    Option{.id = Opt::Fit, .name = "--fit", .argument = "SIZE", .needs = "a SIZE",
           .offer = Offer::Discs, .mode = Mode::Fit,
           // Filled into lines where it is shown: the discs and the sizes of one's own come
           // from their tables.
           .help = "the greatest whole video rate at which the probable total, in "
                   "whole Mb, and what the rates ask (the streams, AVI's overhead "
                   "and the encoder's tolerance), in bytes, both stay within SIZE less "
                   "the margin; only in the encoder mode \"1-Pass\". SIZE is Mb "
                   "(700; 28.5 allows 28), a number with a unit (4.7GB, 700MiB; "
                   "B, KB, KiB, MB, MiB, GB, GiB) or a disc: {discs}. A CD sold as "
                   "\"700 MB\" is cd700 (737 Mb); --fit 700 answers for 700 Mb with "
                   "a note that says so. A size of your own: a line NAME=SIZE under "
                   "[Sizes] in ~/.config/tarvelo/sizes.ini{own}",
           .filled = true},
    Option{.id = Opt::Margin, .name = "--margin", .argument = "M",
           .needs = "a size or a percentage", .percent = true, .with = Opt::Fit,
           .help = "room that --fit keeps free: a size as SIZE or a share of it\n"
                   "(1.5% or 1.5 %); the default is 0, none. SIZE less the margin\n"
                   "must leave 1 Mb or more"},
    Option{.id = Opt::Together, .name = "--together", .mode = Mode::FitTogether,
           .with = Opt::Fit,
           .help = "with --fit: one video rate for all the FILEs, whose probable\n"
                   "totals, and what their rates ask, add up to at most SIZE less\n"
                   "the margin (one disc)"},
    Option{.id = Opt::Calibration, .name = "--calibration", .argument = "SOURCE",
           .needs = "a SOURCE", .offer = Offer::Files, .with = Opt::Fit,
           .help = "with --fit: learn from SOURCE, a folder of calculation files\n"
                   "that record an ActualFileSize, or a file of\n"
                   "--write-calibration; what the rates ask with AVI's overhead\n"
                   "times the worst ratio actual / that seen, plus the mean gap\n"
                   "between neighbouring ratios, then stays within SIZE less the\n"
                   "margin. The ratios are those of the files of the movie's\n"
                   "codec, mode and movie type (and side of 5 minutes) when 3 of\n"
                   "them count, otherwise of all; outliers are left out and named"},
    Option{.id = Opt::Confidence, .name = "--confidence", .argument = "P",
           .needs = "a percentage", .percent = true, .with = Opt::Calibration,
           .help = "with --calibration: the ratio at P % of the cases seen (90)\n"
                   "instead of the worst"},
    Option{.id = Opt::KeepOutliers, .name = "--keep-outliers", .with = Opt::Calibration,
           .help = "with --calibration: learn also from the files whose size is\n"
                   "more than 10 % off what their rates ask for, or barely changed\n"
                   "where the same movie was recorded at another rate, or whose\n"
                   "ratio is more than 15 % off the others of their kind"},
    Option{.id = Opt::Accuracy, .name = "--accuracy", .mode = Mode::Accuracy,
           .without = Bits({Opt::Fit, Opt::Save}),
           .help = "for each FILE, the probable total against the ActualFileSize\n"
                   "it records (a plain number is Mb; 702MB, 669MiB, 734003200B),\n"
                   "then the spread of actual / probable; nothing is fitted. A\n"
                   "FILE that is a folder stands for its calculation files"},
    Option{.id = Opt::WriteCalibration, .name = "--write-calibration", .argument = "FILE",
           .needs = "a FILE to write", .offer = Offer::Files, .with = Opt::Accuracy,
           .help = "with --accuracy: keep the ratios in FILE for --calibration"},
    Option{.id = Opt::Save, .name = "--save", .argument = "FILE", .needs = "a FILE to write",
           .offer = Offer::Files,
           .help = "write the calculation to FILE as the window's Save As does,\n"
                   "after it gave results (with --fit, at the rate found); from\n"
                   "one FILE, or from the settings alone"},
    Option{.id = Opt::Help, .name = "--help", .alias = "-h", .mode = Mode::Help,
           .help = "this text"},
    Option{.id = Opt::Version, .name = "--version", .mode = Mode::Version,
           .help = "the version"},
    Option{.id = Opt::End, .name = "--",
           .help = "what follows is FILEs and KEY=VALUEs, even when it starts\n"
                   "with \"-\""},
};
// clang-format on

// Each row stands at its own place, so that OptionOf is an index.
constexpr bool InOrder() {
  // Compares each row's id with its index: Opt::Fit has the value 2, so its row must be the third.
  // A row that is moved, or put in at another place than its enumerator, stops the build instead
  // of making OptionOf return a neighbour.
  for (std::size_t i = 0; i < kOptions.size(); ++i)
    if (static_cast<std::size_t>(kOptions[i].id) != i) return false;
  return true;
}
static_assert(InOrder(), "the rows of kOptions stand in the order of Opt");

// Ends in a blank line, so the list of keys that HelpText adds next starts at the left edge, as
// its column count assumes. The line breaks are printed as they stand here.
constexpr std::string_view kUsageHead = R"(Usage: tarvelo-calc [OPTIONS] [FILE ...] [KEY=VALUE ...]

Estimates the size of a DivX movie as the Tarvelo window does. Each calculation
starts from the window's state at start-up, loads FILE as Open does, applies
each KEY=VALUE as if the key stood in its section of a calculation file, and
runs Calculate. Several FILEs are calculated one by one, each from the start;
"-" reads a calculation file from standard input. A KEY=VALUE that the window
would drop or read only in part is refused: KiloHertz=48000, TotalTime=1:40.
A key whose list gives each text its meaning, such as VideoCodec or MovieType,
takes only a text of its list; KEY:=VALUE takes VALUE as a text of your own.

)";

// After the list of keys, before the options.
constexpr std::string_view kUsageFigures = R"(
  Example: tarvelo-calc VideoRate=1500 SoundRate=128 TotalTime=90

The figures: the rates are kbit per second as typed, the play time is minutes.
  Estimate  the program's own unit: play time in seconds x rate / 10000
  Probable  the estimate corrected (video +24 %, audio -35 %), in Mb of
            1,000,000 bytes: the figure to hold against a disc
  CD size   the probable total / 1.04789, in the Mb of 1,048,576 bytes that a
            burning program shows, hence the smaller number

Options:
)";

// Opens with a line break that becomes the blank line after the last option, whose entry has
// already ended its own line.
constexpr std::string_view kUsageExit = R"(
Exit status: 0 every calculation gave results, 1 one stopped on a message or
  its FILE of --save could not be written, 2 wrong usage, 3 standard output
  could not be written (the reason goes to standard error).
)";

// The column where the text of each option starts; names that reach it stand on a line of
// their own.
constexpr std::size_t kHelpColumn = 17;

}  // namespace

std::span<const Option> Options() { return kOptions; }

// There is no search and no range check: id must be an enumerator that has a row.
const Option& OptionOf(Opt id) { return kOptions[static_cast<std::size_t>(id)]; }

namespace {

// A help text with its lists put in, filled into lines of at most width characters.
std::string Filled(std::string_view help, std::span<const NamedSize> ownSizes, std::size_t width) {
  std::string text(help);
  std::string discs;
  for (const Medium& m : Media()) discs += (discs.empty() ? "" : ", ") + std::string(m.name);
  // Replaces only the first occurrence of a mark, and leaves a text without the mark as it is.
  const auto put = [&](std::string_view mark, const std::string& with) {
    if (const std::size_t at = text.find(mark); at != std::string::npos)
      text.replace(at, mark.size(), with);
  };
  put("{discs}", discs);
  // Comes last, so the names of the user's own sizes are not searched for marks. Without such
  // sizes the mark simply vanishes.
  put("{own}", ownSizes.empty() ? "" : "; here: " + OwnSizeNames(ownSizes));
  std::string lines, line;
  // The filling follows the replacements because the lists decide where lines break. text no
  // longer changes here, which keeps the view in word valid.
  for (std::size_t at = 0; at < text.size();) {
    // For the last word find gives npos, which min turns into the end of the text; at then becomes
    // size + 1 and the loop ends.
    const std::size_t blank = std::min(text.find(' ', at), text.size());
    const std::string_view word = std::string_view(text).substr(at, blank - at);
    // The 1 is the blank before the word. At width 63, a line of 58 characters takes a word of 4
    // (58 + 1 + 4 = 63), but a word of 5 starts the next line. The test for an empty line lets a
    // word longer than width stand alone, overlong, without an empty line before it.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines += line + '\n';
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
    at = blank + 1;
  }
  return lines + line;
}

}  // namespace

std::string HelpText(std::span<const NamedSize> ownSizes) {
  std::string text(kUsageHead);
  // The keys of the calculation file, in the file's order, filled into lines of 80.
  constexpr std::string_view kLead = "Keys (any letter case):";
  text += kLead;
  std::size_t column = kLead.size();
  for (const FileKey& k : CalcFileKeys()) {
    const std::string_view key = k.key;
    // From column 70 a key of 9 characters still fits (70 + 1 + 9 = 80), one of 10 does not. The
    // new line gets one blank here and one from the append below, an indent of two, so column
    // restarts at 1 and stands at 12 after that key.
    if (column + 1 + key.size() > 80) {
      text += "\n ";
      column = 1;
    }
    text += ' ';
    text += key;
    column += 1 + key.size();
  }
  text += kUsageFigures;

  for (const Option& o : kOptions) {
    std::string names = "  ";
    if (!o.alias.empty()) names += std::string(o.alias) + ", ";
    names += o.name;
    if (!o.argument.empty()) names += " " + std::string(o.argument);
    text += names;
    // Strictly less, so that at least one blank parts the names from the text: "  --confidence P"
    // has 16 characters and gets one blank, while "  --keep-outliers" has 17 and its text starts
    // on the next line.
    if (names.size() < kHelpColumn)
      text += std::string(kHelpColumn - names.size(), ' ');
    else
      text += "\n" + std::string(kHelpColumn, ' ');
    // Rows not marked filled carry their own line breaks and are taken as they are. 80 less 17
    // leaves 63 characters for a line.
    const std::string help =
        o.filled ? Filled(o.help, ownSizes, 80 - kHelpColumn) : std::string(o.help);
    // The indent follows each line break, so continued lines stand under the first. A help text
    // ending in a line break would leave a line of blanks.
    for (const char c : help) {
      text += c;
      if (c == '\n') text += std::string(kHelpColumn, ' ');
    }
    text += '\n';
  }
  text += kUsageExit;
  return text;
}

}  // namespace tarvelo::cli
