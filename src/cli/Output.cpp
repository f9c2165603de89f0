#include "cli/Output.h"

#include <algorithm>
#include <charconv>
#include <iomanip>
#include <string_view>

#include "cli/Json.h"
#include "cli/VisibleText.h"
#include "core/codepage.h"

namespace tarvelo::cli {

namespace {

constexpr int kLabelWidth = 12;

std::string_view WithoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

void Label(std::ostream& out, std::string_view label) {
  out << std::left << std::setw(kLabelWidth) << label << std::right;
}

// "on 14 files: x1.021, worst x1.048; at 90.0 %: x1.040; spread +0.013: x1.053; next step
// 697 Mb: 733.9 Mb at most"
std::string CalibrationLine(const FitFigures& fit) {
  const AppliedCalibration& c = *fit.calibration;
  std::string text = "on " + std::to_string(c.files) + (c.files == 1 ? " file" : " files") + ": x" +
                     Fixed(c.median, 3) + ", worst x" + Fixed(c.worst, 3);
  if (c.confidence) text += "; at " + Fixed(*c.confidence * 100, 1) + " %: x" + Fixed(c.factor, 3);
  return text + "; spread +" + Fixed(c.spread, 3) + ": x" + Fixed(c.applied, 3) + "; next step " +
         std::to_string(fit.nextStepMb) + " Mb: " + Fixed(fit.ExpectedMb(), 1) + " Mb at most";
}

std::string NamedJson(const std::vector<NamedFile>& files) {
  std::string json = "[";
  for (const NamedFile& f : files)
    json += (json.size() > 1 ? "," : "") + std::string("{\"file\":") + JsonSystemString(f.name) +
            ",\"reason\":" + JsonSystemString(f.why) + "}";
  return json + "]";
}

// Which files the calibration learned from, and why; those left out and skipped.
std::string LearnedJson(const AppliedCalibration& c) {
  std::string json = ",\"like\":" + std::string(c.like ? "true" : "false") + ",\"kinds\":";
  if (!c.kindsRecorded) {
    json += "null";
  } else {
    json += "[";
    for (const Kind& k : c.kinds)
      json += (json.back() == '[' ? "" : ",") + std::string("{\"codec\":") + JsonString(k.codec) +
              ",\"mode\":" + JsonString(k.mode) + ",\"movie_type\":" + JsonString(k.movieType) +
              ",\"short\":" + (k.shortPlay ? "true" : "false") + "}";
    json += "]";
  }
  json += ",\"like_files\":" + std::to_string(c.likeFiles) +
          ",\"counted\":" + std::to_string(c.counted) + ",\"why\":" + JsonString(LikeFilesText(c)) +
          ",\"used\":[";
  for (std::size_t i = 0; i < c.used.size(); ++i)
    json += (i == 0 ? "" : ",") + JsonSystemString(c.used[i]);
  return json + "],\"left_out\":" + NamedJson(c.leftOut) + ",\"skipped\":" + NamedJson(c.skipped);
}

std::string FitJson(const FitFigures& fit) {
  std::string json = "\"fit_rate\":" + std::to_string(fit.rate) +
                     ",\"limit_mb\":" + std::to_string(fit.limitMb) +
                     ",\"spare_mb\":" + fit.SpareText();
  if (const std::optional<AppliedCalibration>& c = fit.calibration)
    json += ",\"calibration\":{\"files\":" + std::to_string(c->files) +
            ",\"median\":" + Fixed(c->median, 6) + ",\"worst\":" + Fixed(c->worst, 6) +
            ",\"confidence\":" + (c->confidence ? Fixed(*c->confidence, 6) : "null") +
            ",\"factor\":" + Fixed(c->factor, 6) + ",\"spread\":" + Fixed(c->spread, 6) +
            ",\"applied\":" + Fixed(c->applied, 6) + ",\"limit_mb\":" + std::to_string(c->limitMb) +
            ",\"next_step_mb\":" + std::to_string(fit.nextStepMb) +
            ",\"expected_mb\":" + Fixed(fit.ExpectedMb(), 6) +
            ",\"factor_file\":" + (c->factorFile ? JsonSystemString(*c->factorFile) : "null") +
            LearnedJson(*c) + "}";
  return json;
}

void WriteCalibration(std::ostream& out, const FitFigures& fit) {
  if (!fit.calibration) return;
  const AppliedCalibration& c = *fit.calibration;
  Label(out, "Calibrated");
  out << CalibrationLine(fit) << '\n';
  Label(out, "Like files");
  out << VisibleText(Cp1252ToUtf8(LikeFilesText(c))) << '\n';
  Label(out, "Used");
  for (std::size_t i = 0; i < c.used.size(); ++i)
    out << (i == 0 ? "" : ", ") << VisibleText(c.used[i]);
  out << '\n';
  for (const auto& [label, files] : {std::pair{"Left out", &c.leftOut}, {"Skipped", &c.skipped}})
    for (std::size_t i = 0; i < files->size(); ++i) {
      Label(out, i == 0 ? label : "");
      out << VisibleText((*files)[i].name) << ": " << VisibleText((*files)[i].why) << '\n';
    }
}

// A text of the state as the terminal is to show it.
std::string Shown(std::string_view cp1252) { return VisibleText(Cp1252ToUtf8(cp1252)); }

}  // namespace

// Every text goes through VisibleText: a control character in a FILE's name or a setting's
// value must not reach the terminal as a command.
void WriteNotes(std::ostream& err, const Outcome& o) {
  for (const std::string& note : o.notes)
    err << kProgramPrefix << VisibleText(o.file.value_or("-")) << ": " << VisibleText(note) << '\n';
}

void WriteTable(std::ostream& out, std::ostream& err, const Outcome& o, bool showRate) {
  if (o.error) {
    err << kProgramPrefix;
    if (o.file)
      err << VisibleText(*o.file) << ": ";
    else if (o.key)
      err << *o.key << ": ";
    err << Shown(*o.error) << '\n';
    return;
  }
  if (o.file) {
    Label(out, "File");
    out << VisibleText(*o.file) << '\n';
  }
  if (showRate) {
    Label(out, "Video rate");
    out << Shown(o.videoRate) << '\n';
  }
  const std::string video = Shown(o.video), audio = Shown(o.audio), total = Shown(o.total);
  const std::string probableVideo = Shown(o.probableVideo), probableAudio = Shown(o.probableAudio),
                    probableTotal = Shown(o.probableTotal);
  // The CD size stands right-aligned in its own column already; the table aligns it anew.
  const std::string cd = Shown(WithoutLeadingBlanks(o.cdSize));
  std::size_t width = std::string_view("Probable").size();
  for (const std::string* text :
       {&video, &audio, &total, &probableVideo, &probableAudio, &probableTotal, &cd})
    width = std::max(width, text->size());
  const auto w = static_cast<int>(width);

  Label(out, "");
  out << std::setw(w) << "Estimate"
      << "  " << std::setw(w) << "Probable" << '\n';
  const auto row = [&](std::string_view label, const std::string& estimate,
                       const std::string& probable) {
    Label(out, label);
    out << std::setw(w) << estimate << "  " << std::setw(w) << probable << '\n';
  };
  row("Video", video, probableVideo);
  row("Audio", audio, probableAudio);
  row("Total", total, probableTotal);
  row("CD size", "", cd);
  for (std::size_t i = 0; i < o.status.size(); ++i) {
    Label(out, i == 0 ? "Status" : "");
    out << Shown(o.status[i]) << '\n';
  }
  Label(out, "Options");
  out << Shown(o.options) << '\n';
  if (o.fit) {
    Label(out, "Fit");
    out << o.fit->Sentence() << '\n';
    WriteCalibration(out, *o.fit);
  }
}

void WriteTogether(std::ostream& out, std::ostream& err, const TogetherOutcome& t) {
  if (!t.fit) {
    err << kProgramPrefix << "--together: " << Shown(t.error.value_or("")) << '\n';
    return;
  }
  Label(out, "Together");
  out << t.files << (t.files == 1 ? " movie" : " movies") << " at the video rate " << t.fit->rate
      << ": " << t.fit->probableMb << " Mb, " << t.fit->Sentence() << '\n';
  WriteCalibration(out, *t.fit);
}

void WriteJson(std::ostream& out, const Outcome& o) {
  out << "{\"file\":" << (o.file ? JsonSystemString(*o.file) : "null");
  if (o.error) {
    out << ",\"error\":" << JsonString(*o.error) << "}\n";
    return;
  }
  out << ",\"video_mb\":" << o.videoMb << ",\"audio_mb\":" << o.audioMb
      << ",\"video\":" << JsonString(o.video) << ",\"audio\":" << JsonString(o.audio)
      << ",\"total\":" << JsonString(o.total)
      << ",\"probable_video\":" << JsonString(o.probableVideo)
      << ",\"probable_audio\":" << JsonString(o.probableAudio)
      << ",\"probable_total\":" << JsonString(o.probableTotal)
      << ",\"cd_size\":" << JsonString(o.cdSize) << ",\"status\":[" << JsonString(o.status[0])
      << ',' << JsonString(o.status[1]) << ',' << JsonString(o.status[2])
      << "],\"options\":" << JsonString(o.options) << ",\"probable_video_mb\":" << o.probableVideoMb
      << ",\"probable_audio_mb\":" << o.probableAudioMb
      << ",\"probable_total_mb\":" << o.probableTotalMb << ",\"cd_size_mb\":" << o.cdSizeMb;
  if (o.fit) out << ',' << FitJson(*o.fit);
  out << "}\n";
}

void WriteTogetherJson(std::ostream& out, const TogetherOutcome& t) {
  out << "{\"together\":{\"files\":" << t.files;
  if (t.fit)
    out << ",\"probable_total_mb\":" << t.fit->probableMb << ',' << FitJson(*t.fit);
  else
    out << ",\"error\":" << JsonString(t.error.value_or(""));
  out << "}}\n";
}

}  // namespace tarvelo::cli
