#include "cli/Calculator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/CliOps.h"
#include "cli/Fit.h"
#include "core/Calculate.h"
#include "core/Failure.h"
#include "core/FileIo.h"
#include "core/files.h"

namespace tarvelo::cli {

namespace {

// The form holds nothing but what the calculation left: copy out the texts it shows.
Outcome Results(const TForm1& form) {
  const TCalcState& s = form.State();
  Outcome o;
  o.videoMb = form.VideoSizeMb();
  o.audioMb = form.AudioSizeMb();
  o.videoRate = s.EdtVidRate.Text();
  o.video = s.Edit3.Text();
  o.audio = s.Edit5.Text();
  o.total = s.Edit6.Text();
  o.probableVideo = s.Edit9.Text();
  o.probableAudio = s.Edit10.Text();
  o.probableTotal = s.Edit11.Text();
  o.cdSize = s.EdtCdSize.Text();
  for (std::size_t i = 0; i < o.status.size(); ++i) o.status[i] = s.StatusBar1.Panels[i]();
  o.options = s.EdtCLI.Text();
  return o;
}

}  // namespace

Calculator::Calculator(const Arguments& args, std::istream& in, bool stdinClosed)
    : args_(args), in_(in), stdinClosed_(stdinClosed) {}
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
void Calculator::Load(TForm1& form, const std::string& file) {
  const auto loadText = [&](std::string bytes) {
    (args_.old ? LoadOldCalcText : LoadCalcText)(form.State(), std::move(bytes));
  };
  if (file == "-") return loadText(StandardInput());

  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) throw InOutError(InOutErrorCode(errno));
  if (S_ISDIR(st.st_mode)) throw InOutError(InOutErrorCode(EISDIR));
  if (S_ISREG(st.st_mode)) return (args_.old ? LoadOldCalcFile : LoadCalcFile)(form.State(), file);
  // A pipe or a device (as "<(...)" gives): its bytes as they come, up to the limit.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw InOutError(InOutErrorCode(errno));
  std::string bytes;
  const int error = ReadAll(fd, bytes);
  ::close(fd);
  ThrowIfReadFailed(error, file);
  loadText(std::move(bytes));
}

Outcome Calculator::Run(const std::optional<std::string>& file) {
  CliOps ops;
  TForm1 form(ops);
  form.FinishCreate();
  form.RunEvent([&] {
    if (file) Load(form, *file);
    ApplySettings(form, args_.settings);
    if (args_.fitMb)
      FitVideoRate(form, ops, *args_.fitMb);
    else
      form.Button1Click();
    // Written as Save As writes it, with --fit's rate; a calculation that stopped writes nothing,
    // and a failure to write stops it with the window's error text.
    if (args_.save && !ops.Stopped()) SaveCalcFile(form.State(), *args_.save);
  });

  Outcome outcome;
  if (ops.Stopped())
    outcome.error = *ops.Stopped();
  else
    outcome = Results(form);
  outcome.file = file;
  return outcome;
}

}  // namespace tarvelo::cli
