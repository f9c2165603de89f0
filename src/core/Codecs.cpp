/*
 * Copies the codec name from the leading box to the other and sets the dependent controls to
 * match. The option line is not rebuilt here, which is why FinishCreate calls this before
 * BuildCommandLine.
 */
#include "core/Codecs.h"

#include "core/Choices.h"

namespace tarvelo {

void SyncCodecBoxes(TCalcState& s, CodecLead lead) {
  const TComboBox& source = lead == CodecLead::CalculateTab ? s.CBoxCodec : s.CBoxCodecV;
  TComboBox& target = lead == CodecLead::CalculateTab ? s.CBoxCodecV : s.CBoxCodec;

  const choices::Codec* codec = choices::Find(choices::Codecs(), source.Text());
  if (!codec) return;
  target.Text = source.Text();
  // A later Pro codec enables the mode box again but leaves "1-Pass" in it.
  if (!codec->pro) s.CmbBxVariable.Text = choices::kOnePass;
  const bool enable = codec->pro;
  for (Value<bool>* flag :
       {&s.CmbBxVariable.Enabled, &s.CmbPerformance.Enabled, &s.CmBxMinQuant.Enabled,
        &s.CmBxMaxQuant.Enabled, &s.CmBxMinReact.Enabled, &s.CmBxMaxReact.Enabled,
        &s.CmBxRateControl.Enabled, &s.CmBxMaxKeyInterval.Enabled, &s.EdtCLI.Enabled})
    *flag = enable;
}

}  // namespace tarvelo
