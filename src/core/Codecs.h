#pragma once
// The two codec boxes, CBoxCodec on the Calculate tab and CBoxCodecV on the Video tab, name
// the same codec, and the codec decides which encoder options apply.

#include "core/CalcState.h"

namespace tarvelo {

// The box whose name the other box takes.
enum class CodecLead { CalculateTab, VideoTab };

// A codec's name, one of the rows of choices::Codecs(), is copied into the other box. A Pro
// codec then switches the nine codec-dependent controls on; any other ("DivX MPEG-4") sets the
// mode to "1-Pass" and switches them off. A text that names no codec, a name still being
// typed, changes nothing.
void SyncCodecBoxes(TCalcState& s, CodecLead lead);

}  // namespace tarvelo
