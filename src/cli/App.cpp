#include "cli/App.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/AccuracyRun.h"
#include "cli/Arguments.h"
#include "cli/Calculator.h"
#include "cli/Output.h"
#include "cli/OutputBuffer.h"
#include "cli/VisibleText.h"
#include "core/CalcFileKeys.h"
#include "core/Calibration.h"
#include "core/Version.h"

namespace tarvelo::cli {

namespace {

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

// After the list of keys.
constexpr std::string_view kUsageTail = R"(
  Example: tarvelo-calc VideoRate=1500 SoundRate=128 TotalTime=90

The figures: the rates are kbit per second as typed, the play time is minutes.
  Estimate  the program's own unit: play time in seconds x rate / 10000
  Probable  the estimate corrected (video +24 %, audio -35 %), in Mb of
            1,000,000 bytes: the figure to hold against a disc
  CD size   the probable total / 1.04789, in the Mb of 1,048,576 bytes that a
            burning program shows, hence the smaller number

Options:
  --json         one JSON object per calculation, one per line
  --old          the FILEs are old files of one value per line (as Open Old)
  --fit SIZE     the greatest whole video rate whose probable total is at most
                 SIZE less the margin, in whole Mb; only in the encoder mode
                 "1-Pass". SIZE is Mb (700; 28.5 allows 28), a number with a
                 unit (4.7GB, 700MiB; B, KB, KiB, MB, MiB, GB, GiB) or a disc:
                 cd650, cd700, cd800, dvd5, dvd9, bd25, bd50. A CD sold as
                 "700 MB" is cd700 (737 Mb); --fit 700 answers for 700 Mb with
                 a note that says so
  --margin M     room that --fit keeps free: a size as SIZE or a share of it
                 (1.5% or 1.5 %); the default is 0, none. SIZE less the margin
                 must leave 1 Mb or more
  --together     with --fit: one video rate for all the FILEs, whose probable
                 totals add up to at most SIZE less the margin (one disc)
  --calibration SOURCE
                 with --fit: learn from SOURCE, a folder of calculation files
                 that record an ActualFileSize, or a file of
                 --write-calibration; the next step of the probable total times
                 the worst ratio actual / probable seen, plus the mean gap
                 between neighbouring ratios, then stays within SIZE less the
                 margin. The ratios are those of the files of the movie's
                 codec, mode and movie type (and side of 5 minutes) when 3 of
                 them count, otherwise of all; outliers are left out and named
  --confidence P with --calibration: the ratio at P % of the cases seen (90)
                 instead of the worst
  --keep-outliers
                 with --calibration: learn also from the files whose size is
                 more than 10 % off what their rates ask for, or barely changed
                 where the same movie was recorded at another rate, or whose
                 ratio is more than 15 % off the others of their kind
  --accuracy     for each FILE, the probable total against the ActualFileSize
                 it records (a plain number is Mb; 702MB, 669MiB, 734003200B),
                 then the spread of actual / probable; nothing is fitted
  --write-calibration FILE
                 with --accuracy: keep the ratios in FILE for --calibration
  --save FILE    write the calculation to FILE as the window's Save As does,
                 after it gave results (with --fit, at the rate found); from
                 one FILE, or from the settings alone
  -h, --help     this text
  --version      the version
  --             what follows is FILEs and KEY=VALUEs, even when it starts
                 with "-"

Exit status: 0 every calculation gave results, 1 one stopped on a message or
  its FILE of --save could not be written, 2 wrong usage, 3 standard output
  could not be written (the reason goes to standard error).
)";

// The usage text with the keys of the calculation file, in the file's order, filled into
// lines of at most 80 characters.
std::string UsageText() {
  std::string text(kUsageHead);
  constexpr std::string_view kLead = "Keys (any letter case):";
  text += kLead;
  std::size_t column = kLead.size();
  for (const FileKey& k : CalcFileKeys()) {
    const std::string_view key = k.key;
    if (column + 1 + key.size() > 80) {
      text += "\n ";
      column = 1;
    }
    text += ' ';
    text += key;
    column += 1 + key.size();
  }
  text += kUsageTail;
  return text;
}

// Writes out what standard output holds; whether it could.
bool Flushed(std::ostream& out) {
  out.flush();
  return !out.fail();
}

// The one line for output that could not be written, with the system's reason when known.
int OutputLost(const std::ostream& out, std::ostream& err) {
  err << kProgramPrefix << "cannot write to standard output";
  const auto* buffer = dynamic_cast<const OutputBuffer*>(out.rdbuf());
  if (buffer && buffer->Error() != 0)
    err << ": " << std::generic_category().message(buffer->Error());
  err << '\n';
  return kExitOutputLost;
}

// Reads what --calibration names, for each fit to choose its files from; whether it could.
bool Calibrate(Arguments& args, std::ostream& err) {
  Learned learned = LearnCalibration(*args.calibrationSource);
  if (learned.error) {
    err << kProgramPrefix << VisibleText(*args.calibrationSource) << ": "
        << VisibleText(*learned.error) << '\n';
    return false;
  }
  args.learned = std::move(learned);
  return true;
}

}  // namespace

int Run(std::span<const std::string_view> argv, std::istream& in, std::ostream& out,
        std::ostream& err, const Startup& startup) {
  Arguments args;
  try {
    args = ParseArguments(argv);
  } catch (const UsageError& e) {
    err << kProgramPrefix << VisibleText(e.what()) << '\n';
    return kExitUsage;
  }
  if (args.help) {
    out << UsageText();
    return Flushed(out) ? kExitResults : OutputLost(out, err);
  }
  if (args.version) {
    out << "tarvelo-calc " << kVersion << '\n';
    return Flushed(out) ? kExitResults : OutputLost(out, err);
  }

  if (args.fitNote) err << kProgramPrefix << "note: " << VisibleText(*args.fitNote) << '\n';
  if (args.calibrationSource && !Calibrate(args, err)) return kExitStopped;
  Calculator calculator(args, in, startup.stdinClosed);
  if (args.accuracy) {
    const int status = RunAccuracy(args, calculator, out, err);
    return Flushed(out) ? status : OutputLost(out, err);
  }
  if (args.together) {
    const TogetherOutcome together = calculator.RunTogether();
    for (const Outcome& outcome : together.outcomes) {
      WriteNotes(err, outcome);
      if (args.json) {
        WriteJson(out, outcome);
      } else {
        WriteTable(out, err, outcome, true);
        if (!outcome.error) out << '\n';
      }
    }
    (args.json ? WriteTogetherJson(out, together) : WriteTogether(out, err, together));
    if (!Flushed(out)) return OutputLost(out, err);
    bool stopped = !together.fit;
    for (const Outcome& outcome : together.outcomes) stopped = stopped || outcome.error;
    return stopped ? kExitStopped : kExitResults;
  }

  std::vector<std::optional<std::string>> files(args.files.begin(), args.files.end());
  if (files.empty()) files.emplace_back();  // one calculation of the settings alone
  int status = kExitResults;
  bool first = true;
  for (const std::optional<std::string>& file : files) {
    const Outcome outcome = calculator.Run(file);
    if (outcome.error) status = kExitStopped;
    WriteNotes(err, outcome);
    if (args.json) {
      WriteJson(out, outcome);
    } else {
      if (!first && !outcome.error) out << '\n';
      WriteTable(out, err, outcome, args.fitLimitMb.has_value());
      if (!outcome.error) first = false;
    }
    // Each calculation's output leaves whole before the next runs; a loss ends the batch.
    if (!Flushed(out)) return OutputLost(out, err);
  }
  return status;
}

}  // namespace tarvelo::cli
