#pragma once
// The calculation files: the INI-layout calculation file (also Config.ini) and the old file of
// one value per line, which is only read.
//
// Texts go in and out as the bytes the controls hold (Windows-1252), never converted.

#include <string>

#include "core/CalcState.h"

namespace tarvelo {

// Writes the keys of a calculation (CalcFileKeys) into the file at path, creating it when it does
// not exist. Lines of an existing file that are not these keys stay as they were, and so does the
// line of a channel, sample-rate, resolution or frame-rate key whose group has nothing chosen
// now. The file is replaced in one step: when it cannot be read or written, it stays as it
// was and WriteError names the path.
void SaveCalcFile(const TCalcState& s, const std::string& path);
// The text that SaveCalcFile writes into a new file.
std::string CalcFileText(const TCalcState& s);

// Loads a calculation file into the state, with the reactions that the writes start, and
// aligns the codec boxes from CBoxCodec. A path that names no existing file changes
// nothing; a file that cannot be read changes nothing either and throws InOutError ("File
// access denied" for a file without the read right), so that Open reports it, and a file
// larger than the program reads throws FileTooLarge.
void LoadCalcFile(TCalcState& s, const std::string& path);
// The same for the bytes of a calculation file already read (standard input, a pipe).
void LoadCalcText(TCalcState& s, std::string bytes);

// Loads an old calculation file of one value per line, and aligns the codec boxes from
// CBoxCodec. A path that names no existing file changes nothing; a file that cannot be opened
// or read throws InOutError, and the lines applied before it stay applied. A file larger than
// the program reads throws FileTooLarge before anything is applied.
void LoadOldCalcFile(TCalcState& s, const std::string& path);
// The same for the bytes of an old file already read (standard input, a pipe).
void LoadOldCalcText(TCalcState& s, std::string bytes);

}  // namespace tarvelo
