#include "core/cmdline.h"

namespace tarvelo {

namespace {

const char* ModeFlag(const std::string& mode) {
  if (mode == "1-Pass") return "-b1";
  if (mode == "1-Pass Quality-based") return "-b1q";
  if (mode == "2-Pass First Pass") return "-b21";
  if (mode == "2-Pass Second Pass") return "-b22";
  return "";
}

const char* PerformanceFlag(const std::string& performance) {
  if (performance == "Fastest") return "-pq 1";
  if (performance == "Fast") return "-pq 2";
  if (performance == "Medium") return "-pq 3";
  if (performance == "Slow") return "-pq 4";
  if (performance == "Slowest") return "-pq 5";
  return "";
}

}  // namespace

// An unknown mode or performance leaves its flag empty but keeps the blank beside it. The
// video rate stands in the line in every mode; the quantizer box never does.
std::string CommandLineFor(const TCalcState& s) {
  std::string line;
  line.reserve(64 + s.EdtVidRate.Text().size());
  line += ModeFlag(s.CmbBxVariable.Text());
  line += ' ';
  line += s.EdtVidRate.Text();
  line += " -key ";
  line += s.ComboBox8.Text();
  line += " -dr ";
  line += s.CmBxMaxQuant.Text();
  line += ',';
  line += s.CmBxMinQuant.Text();
  line += ',';
  line += s.CmBxMaxReact.Text();
  line += ',';
  line += s.CmBxMinReact.Text();
  line += ',';
  line += s.ComboBox7.Text();
  line += " -sc 50 ";
  line += PerformanceFlag(s.CmbPerformance.Text());
  return line;
}

void BuildCommandLine(TCalcState& s) { s.EdtCLI.Text = CommandLineFor(s); }

}  // namespace tarvelo
