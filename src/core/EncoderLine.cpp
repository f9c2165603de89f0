#include "core/EncoderLine.h"

#include "core/Choices.h"

namespace tarvelo {

namespace {

// The flag of the row whose text is the whole text; none for any other text.
template <class Row>
const char* FlagOf(std::span<const Row> rows, const std::string& text) {
  const Row* row = choices::Find(rows, text);
  return row ? row->flag : "";
}

}  // namespace

// An unknown mode or performance leaves its flag empty but keeps the blank beside it. The
// video rate stands in the line in every mode; the quantizer box never does.
std::string CommandLineFor(const TCalcState& s) {
  std::string line;
  line.reserve(64 + s.EdtVidRate.Text().size());
  line += FlagOf(choices::Modes(), s.CmbBxVariable.Text());
  line += ' ';
  line += s.EdtVidRate.Text();
  line += " -key ";
  line += s.CmBxMaxKeyInterval.Text();
  line += " -dr ";
  line += s.CmBxMaxQuant.Text();
  line += ',';
  line += s.CmBxMinQuant.Text();
  line += ',';
  line += s.CmBxMaxReact.Text();
  line += ',';
  line += s.CmBxMinReact.Text();
  line += ',';
  line += s.CmBxRateControl.Text();
  line += " -sc 50 ";
  line += FlagOf(choices::Performances(), s.CmbPerformance.Text());
  return line;
}

void BuildCommandLine(TCalcState& s) { s.EdtCLI.Text = CommandLineFor(s); }

}  // namespace tarvelo
