#pragma once
// The two codec boxes, CBoxCodec on the Calculate tab and CBoxCodecV on the Video tab, name
// the same codec, and the codec decides which encoder options apply.

#include "core/CalcState.h"

namespace tarvelo {

// The box whose name the other box takes.
enum class CodecLead { CalculateTab, VideoTab };

// A Pro codec name ("DivX MPEG-5.00 Pro", "-5.01 Pro", "-5.02 Pro") is copied into the other
// box and switches the nine codec-dependent controls on; "DivX MPEG-4" is copied, sets the
// mode to "1-Pass" and switches them off; any other text, a name still being typed, changes
// nothing.
void SyncCodecBoxes(TCalcState& s, CodecLead lead);

}  // namespace tarvelo
