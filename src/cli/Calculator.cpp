#include "Calculator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "Calculate.h"
#include "CliOps.h"
#include "Fit.h"
#include "Spool.h"
#include "files.h"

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

Calculator::Calculator(const Arguments& args, std::istream& in) : args_(args), in_(in) {}
Calculator::~Calculator() = default;

// The window's Open loads only an existing file and otherwise calculates nothing; here a name
// that cannot be read is the calculation's error, with the message the run time gives for it.
// A pipe or a device (as "<(...)" gives) is read to its end first, like standard input.
std::string Calculator::PathFor(const std::string& file) {
  if (file == "-") {
    if (!stdin_) stdin_ = std::make_unique<Spool>(in_);
    return stdin_->Path();
  }
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) throw InOutError(InOutErrorCode(errno));
  if (S_ISDIR(st.st_mode)) throw InOutError(InOutErrorCode(EISDIR));
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw InOutError(InOutErrorCode(errno));
  ::close(fd);
  if (S_ISREG(st.st_mode)) return file;
  std::ifstream stream(file, std::ios::binary);
  pipe_ = std::make_unique<Spool>(stream);
  return pipe_->Path();
}

Outcome Calculator::Run(const std::optional<std::string>& file) {
  CliOps ops;
  TForm1 form(ops);
  form.FinishCreate();
  form.RunEvent([&] {
    if (file) (args_.old ? LoadOldCalcFile : LoadCalcFile)(form, PathFor(*file));
    ApplySettings(form, args_.settings);
    if (args_.fitMb)
      FitVideoRate(form, ops, *args_.fitMb);
    else
      form.Button1Click();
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
