#include "cli/Calculator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "cli/Calibration.h"
#include "cli/CommandLine.h"
#include "cli/FileNotes.h"
#include "cli/Options.h"
#include "core/CalcFiles.h"
#include "core/Calculate.h"
#include "core/Choices.h"
#include "core/Estimate.h"
#include "core/Headless.h"
#include "fit/Accuracy.h"
#include "fit/Fit.h"
#include "storage/Failure.h"
#include "storage/FileIo.h"

namespace tarvelo::cli {

namespace {

// Who asks, in the fit's messages.
std::string Asker() { return Name(Opt::Fit); }

// The key whose value stopped the calculation: an input that a check found missing, or a rate
// that is no whole number.
std::optional<std::string> ConcernedKey(const TCalcState& s) {
  const std::pair<const char*, const char*> keysOfControls[] = {
      {s.EdtVidRate.Name, "VideoRate"},
      {s.SoundRate.Name, "SoundRate"},
      {s.EdtTime.Name, "TotalTime"},
      {s.CmBxMovieType.Name, "MovieType"},
      {s.CmbBxVariable.Name, "VariableBitRate"}};
  if (const std::optional<InputProblem> problem = CheckInputs(s)) {
    for (const auto& [control, key] : keysOfControls)
      if (std::string_view(control) == problem->control) return key;
    return std::nullopt;
  }
  const auto wholeNumber = [](const std::string& text) {
    try {
      ReadWholeNumber(text);
      return true;
    } catch (const ConversionError&) {
      return false;
    }
  };
  if (s.CmbBxVariable.Text() == choices::kOnePass && !wholeNumber(s.EdtVidRate.Text()))
    return "VideoRate";
  if (!wholeNumber(s.SoundRate.Text())) return "SoundRate";
  return std::nullopt;
}

// The calculation has run: what the accuracy report reads, and the texts it shows with the
// figures behind them; or what stopped it, and the key whose value that concerns.
void Finish(const Calculation& c, Outcome& o) {
  o.result = ResultOf(std::move(o.result.file), c);
  if (o.result.error) {
    o.key = ConcernedKey(c.form.State());
    return;
  }
  const TCalcState& s = c.form.State();
  const ResultFigures& figures = s.Figures();
  o.videoMb = figures.Video;
  o.audioMb = figures.Audio;
  o.probableVideoMb = figures.ProbableVideo;
  o.probableAudioMb = figures.ProbableAudio;
  o.cdSizeMb = figures.CdSize;
  o.videoRate = s.EdtVidRate.Text();
  o.video = s.VideoSize.Text();
  o.audio = s.AudioSize.Text();
  o.total = s.TotalSize.Text();
  o.probableVideo = s.ProbableVideo.Text();
  o.probableAudio = s.ProbableAudio.Text();
  o.probableTotal = s.ProbableTotal.Text();
  o.cdSize = s.EdtCdSize.Text();
  for (std::size_t i = 0; i < o.status.size(); ++i) o.status[i] = s.StatusBar.Panels[i]();
  o.options = s.EdtCLI.Text();
}

}  // namespace

Calculator::Calculator(const Inputs& inputs, std::istream& in, bool stdinClosed)
    : inputs_(inputs), in_(in), stdinClosed_(stdinClosed) {}
Calculator::~Calculator() = default;

// Read in chunks up to one byte past the limit, so that no input of any length is held whole.
const std::string& Calculator::StandardInput() {
  if (stdin_) return *stdin_;
  if (stdinClosed_) throw Failure("Standard input is closed");
  std::string bytes;
  char chunk[64 * 1024];
  while (in_.read(chunk, sizeof chunk) || in_.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in_.gcount()));
    if (bytes.size() > kMaxFileSize) throw FileTooLarge("-");
  }
  if (in_.bad()) throw InOutError(InOutErrorCode(EIO));
  return *(stdin_ = std::move(bytes));
}

// The window's Open loads only an existing file and otherwise calculates nothing; here a name
// that cannot be read is the calculation's error, with the message the run time gives for it.
// Every input is read whole first, as the loaders would read it, so that its form can be told.
void Calculator::Load(Calculation& c, const std::string& file, std::vector<std::string>& notes) {
  std::string bytes;
  if (file == "-") {
    bytes = StandardInput();
  } else {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) throw InOutError(InOutErrorCode(errno));
    if (S_ISDIR(st.st_mode)) throw InOutError(InOutErrorCode(EISDIR));
    if (S_ISREG(st.st_mode)) {
      ThrowIfReadFailed(ReadWholeFile(file, bytes), file);
    } else {  // a pipe or a device (as "<(...)" gives): its bytes as they come, up to the limit
      const int fd = OpenForReading(file);
      if (fd < 0) throw InOutError(InOutErrorCode(errno));
      const int error = ReadAll(fd, bytes);
      ::close(fd);
      ThrowIfReadFailed(error, file);
    }
  }
  notes = FileNotes(bytes, inputs_.old);
  (inputs_.old ? LoadOldCalcText : LoadCalcText)(c.form.State(), std::move(bytes));
}

void Calculator::Prepare(Calculation& c, const std::optional<std::string>& file,
                         std::vector<std::string>& notes) {
  c.form.RunEvent([&] {
    if (file) Load(c, *file, notes);
    ApplySettings(c.form, inputs_.settings);
  });
}

// Written as Save As writes it; a failure to write stops the calculation with the window's
// error text and the reason the system gave.
void Calculator::Save(Calculation& c) {
  c.form.RunEvent([&] {
    try {
      SaveCalcFile(c.form.State(), *inputs_.save);
    } catch (const WriteError& e) {
      std::string text = ErrorBoxText(e.what());
      if (e.Reason() != 0) text += " " + std::generic_category().message(e.Reason()) + ".";
      throw Failure(text);
    }
  });
}

Outcome Calculator::Calculate(const std::optional<std::string>& file) { return Run(file, nullptr); }

Outcome Calculator::Fit(const std::optional<std::string>& file, const FitRequest& request) {
  return Run(file, &request);
}

Outcome Calculator::Run(const std::optional<std::string>& file, const FitRequest* request) {
  Calculation c;
  Outcome outcome;
  outcome.result.file = file;
  Prepare(c, file, outcome.notes);
  if (!c.ops.Stopped() && request) {
    if (ReadyToFit(c, Asker())) {
      c.form.RunEvent([&] {
        Calculation* const one[] = {&c};
        outcome.fit =
            FitVideoRate(one, request->limit, Calibrated(request->lesson, one, request->limit.mb));
      });
    }
  } else if (!c.ops.Stopped()) {
    c.form.RunEvent(&TForm1::BtnCalculateClick);
  }
  if (inputs_.save && !c.ops.Stopped()) Save(c);  // with --fit, the rate found
  Finish(c, outcome);
  if (outcome.result.error) outcome.fit.reset();
  return outcome;
}

TogetherOutcome Calculator::FitTogether(std::span<const std::optional<std::string>> files,
                                        const FitRequest& request) {
  std::vector<std::unique_ptr<Calculation>> calculations;
  std::vector<Calculation*> ready;
  TogetherOutcome together;
  together.files = files.size();
  together.outcomes.resize(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    Calculation& c = *calculations.emplace_back(std::make_unique<Calculation>());
    together.outcomes[i].result.file = files[i];
    Prepare(c, files[i], together.outcomes[i].notes);
    if (!c.ops.Stopped() && ReadyToFit(c, Asker())) ready.push_back(&c);
  }

  if (ready.size() == files.size()) {
    try {
      together.fit =
          FitVideoRate(ready, request.limit, Calibrated(request.lesson, ready, request.limit.mb));
      if (inputs_.save) Save(*ready.front());  // at most one FILE with --save
    } catch (const FitError& e) {
      together.error = ErrorBoxText(e.what());
    }
  } else {
    together.error = "No common video rate: " + std::to_string(files.size() - ready.size()) +
                     " of " + std::to_string(files.size()) + " calculations stopped.";
  }

  std::vector<Outcome> shown;
  for (std::size_t i = 0; i < files.size(); ++i) {
    Finish(*calculations[i], together.outcomes[i]);
    // Without a common rate, the figures of those that did not stop would be of no rate at all.
    if (together.fit || together.outcomes[i].result.error) shown.push_back(together.outcomes[i]);
  }
  together.outcomes = std::move(shown);
  return together;
}

}  // namespace tarvelo::cli
