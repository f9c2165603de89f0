/*
 * Copies the codec name from the leading box to the other and switches the encoder controls to
 * suit it. Names must match whole and in the same letter case.
 */
#include "core/codecs.h"

namespace tarvelo {

namespace {

bool IsProCodec(const std::string& codec) {
  return codec == "DivX MPEG-5.00 Pro" || codec == "DivX MPEG-5.01 Pro" ||
         codec == "DivX MPEG-5.02 Pro";
}

}  // namespace

void SyncCodecBoxes(TCalcState& s, CodecLead lead) {
  const TComboBox& source = lead == CodecLead::CalculateTab ? s.CBoxCodec : s.CBoxCodecV;
  TComboBox& target = lead == CodecLead::CalculateTab ? s.CBoxCodecV : s.CBoxCodec;

  bool enable;
  if (IsProCodec(source.Text())) {
    target.Text = source.Text();
    enable = true;
  } else if (source.Text() == "DivX MPEG-4") {
    // Only this branch sets the mode; a later Pro name enables the box again but leaves it at
    // "1-Pass".
    target.Text = "DivX MPEG-4";
    s.CmbBxVariable.Text = "1-Pass";
    enable = false;
  } else {
    // Leaves before the loop, as enable has no value here.
    return;
  }
  for (Value<bool>* flag :
       {&s.CmbBxVariable.Enabled, &s.CmbPerformance.Enabled, &s.CmBxMinQuant.Enabled,
        &s.CmBxMaxQuant.Enabled, &s.CmBxMinReact.Enabled, &s.CmBxMaxReact.Enabled,
        &s.ComboBox7.Enabled, &s.ComboBox8.Enabled, &s.EdtCLI.Enabled})
    *flag = enable;
}

}  // namespace tarvelo
