// A program that starts in the given folder (loading its Config.ini) and then writes
// Config.ini on close again and again, alternating between two video rates, until it is
// killed. It writes one byte to its standard output when start-up is done. The kill test
// stops it at random moments after that and looks at what the file holds.
//   config_saver FOLDER RATE1 RATE2

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Calculate.h"

namespace {

class StopOnError : public tarvelo::NoWindowOps {
 public:
  void ShowError(const std::string& text) override {
    std::fprintf(stderr, "config_saver: %s\n", text.c_str());
    std::exit(2);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || ::chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: config_saver FOLDER RATE1 RATE2\n");
    return 1;
  }
  StopOnError ops;
  tarvelo::TForm1 form(ops);
  form.FormCreate();
  // Tells the kill test that the saves begin now.
  if (::write(STDOUT_FILENO, "r", 1) != 1) return 1;
  // The first save writes the rate that the file does not hold, so that each save changes it.
  const unsigned first = form.State().EdtVidRate.Text() == argv[2] ? 1 : 0;
  for (unsigned i = first;; ++i) {
    form.State().EdtVidRate.Text = argv[2 + i % 2];
    form.RunEvent(&tarvelo::TForm1::FormClose);
  }
}
