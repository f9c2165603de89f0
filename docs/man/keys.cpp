// Writes the keys of the calculation file into a manual page or a completion script, from the
// key table itself, so that neither can miss a key or offer a value that the program lacks.
//
//   tarvelo-keys man  VERSION TEMPLATE OUTPUT   "@KEYS@" becomes the keys in scdoc form
//   tarvelo-keys bash VERSION TEMPLATE OUTPUT   "@KEYS@" becomes the key names as words, a
//                                               line "@VALUES@" the values of each key as the
//                                               arms of a case, "@MEDIA@" the discs of --fit,
//                                               "@OPTIONS@" the options of tarvelo-calc
//   in both, a line "@DISCS@" becomes the discs of --fit as the items of a list
//
// "@VERSION@" becomes VERSION in both. Each key's description is its row's. The window's page
// has no keys and uses only "@VERSION@". A completion whose arms for the argument of an option
// (a file, a disc, a value to type, and the arm that steps over an argument) do not name just
// the options of the table (cli/Options.h) that offer it stops the build.

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"
#include "cli/Settings.h"
#include "core/CalcFileKeys.h"
#include "core/Calculate.h"
#include "core/WindowOps.h"
#include "fit/Sizes.h"
#include "storage/CodePage.h"

namespace {

using tarvelo::FileKey;

// scdoc reads "*", "_", "\" and a leading "." specially; the values hold none of these now, but
// a list item may one day.
std::string Scdoc(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '*' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string Trimmed(const std::string& value) {
  const std::size_t first = value.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : value.substr(first);
}

std::string ValueList(const std::vector<std::string>& values) {
  std::string list;
  for (const std::string& v : values)
    list += (list.empty() ? "\"" : ", \"") + Scdoc(Trimmed(v)) + "\"";
  return list;
}

// Whether the key takes any text, as a box does, rather than only the values of a group.
bool TakesAnyText(const FileKey& key) {
  tarvelo::NoWindowOps ops;
  tarvelo::TForm1 probe(ops);
  probe.FinishCreate();
  key.apply(probe.State(), "typed text");
  return key.read(probe.State()) == "typed text";
}

// One entry per key, in the order of the file, with its section and the values on offer. The
// form is the window's at start-up; the movie types of a cartoon come from the ticked box.
std::string ManEntries(tarvelo::TForm1& form, tarvelo::TForm1& cartoonForm) {
  std::ostringstream out;
  for (const FileKey& key : tarvelo::CalcFileKeys()) {
    const std::optional<std::string> start = key.read(form.State());
    out << "*" << Scdoc(key.key) << "* (section " << key.section << ")\n"
        << "\t" << Scdoc(key.description);
    if (start && !start->empty()) out << " At start: \"" << Scdoc(*start) << "\".";
    out << "\n";
    const std::vector<std::string> values = key.choices(form.State());
    if (!values.empty()) {
      const std::vector<std::string> cartoon = key.choices(cartoonForm.State());
      // A key held to its list names its values as a group does; a box's list only suggests.
      const bool heldToList = !tarvelo::cli::ListedValues(key).empty();
      const char* offered = heldToList || !TakesAnyText(key) ? "Values" : "The list offers";
      if (cartoon == values) {
        out << "\n\t" << offered << ": " << ValueList(values) << ".\n";
      } else {
        out << "\n\t" << offered << ", for a movie: " << ValueList(values) << ".\n";
        out << "\n\tFor a cartoon: " << ValueList(cartoon) << ".\n";
      }
      if (heldToList)
        out << "\n\tAny other text only as a text of your own: " << Scdoc(key.key) << ":=_TEXT_.\n";
    }
    out << "\n";
  }
  return out.str();
}

std::string KeyWords() {
  std::string words;
  for (const FileKey& key : tarvelo::CalcFileKeys())
    words += (words.empty() ? "" : " ") + std::string(key.key);
  return words;
}

// A text as a bash word in $'...' form, which keeps every byte.
std::string BashWord(std::string_view text) {
  std::string word = "$'";
  for (const char c : text) {
    if (c == '\n') {
      word += "\\n";
      continue;
    }
    if (c == '\\' || c == '\'') word += '\\';
    word += c;
  }
  return word + "'";
}

// The arms of a case over the lowercased key that set "values" to the values on offer, one a
// line: the start-up form's and, where the cartoon box changes them, the cartoon's too.
std::string ValueCases(tarvelo::TForm1& form, tarvelo::TForm1& cartoonForm) {
  std::string arms;
  for (const FileKey& key : tarvelo::CalcFileKeys()) {
    std::vector<std::string> values = key.choices(form.State());
    for (const std::string& v : key.choices(cartoonForm.State()))
      if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
    if (values.empty()) continue;
    std::string lines, lower;
    for (const std::string& v : values)
      lines += (lines.empty() ? "" : "\n") + tarvelo::Cp1252ToUtf8(Trimmed(v));
    for (const char c : std::string_view(key.key))
      lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    arms +=
        (arms.empty() ? "" : "\n") + ("        " + lower + ") values=" + BashWord(lines) + " ;;");
  }
  return arms;
}

// "737,280,000".
std::string Thousands(std::int64_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// The discs as the items of a list in scdoc, each filled into lines of at most 95 columns (a
// tab counting 8), further lines indented under the item's text.
std::string ManDiscs() {
  std::string list;
  for (const tarvelo::Medium& m : tarvelo::Media()) {
    const std::string item =
        "- *" + std::string(m.name) + "*: " + Thousands(m.bytes) + " bytes, " + Scdoc(m.what) + ".";
    std::string line = "\t";
    std::size_t column = 8;
    for (std::size_t at = 0; at < item.size();) {
      const std::size_t blank = std::min(item.find(' ', at), item.size());
      const std::string word = item.substr(at, blank - at);
      if (column > 8 && column + 1 + word.size() > 95) {
        list += line + "\n";
        line = "\t ";
        column = 9;
      }
      line += (column > 8 ? " " : "") + word;
      column += (column > 8 ? 1 : 0) + word.size();
      at = blank + 1;
    }
    list += line + (&m == &tarvelo::Media().back() ? "" : "\n");
  }
  return list;
}

std::string MediaWords() {
  std::string words;
  for (const tarvelo::Medium& m : tarvelo::Media())
    words += (words.empty() ? "" : " ") + std::string(m.name);
  return words;
}

// The options as words, filled after prefix into lines of at most 95 columns, as the
// completion's comments are, each further line indented by 8.
std::string OptionWords(const std::string& prefix) {
  std::string text, line = prefix;
  bool first = true;
  for (const tarvelo::cli::Option& o : tarvelo::cli::Options()) {
    if (!first && line.size() + 1 + o.name.size() > 95) {
      text += line + "\n";
      line = std::string(8, ' ');
      first = true;
    }
    line += (first ? "" : " ") + std::string(o.name);
    first = false;
  }
  return text + line;
}

// The arms of the completion's cases that are about an option's argument, by what they do: the
// options that each names.
std::map<std::string, std::set<std::string>> ArgumentArms(const std::vector<std::string>& lines) {
  std::map<std::string, std::set<std::string>> arms;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t start = lines[i].find_first_not_of(' ');
    if (start == std::string::npos || lines[i].compare(start, 2, "--") != 0) continue;
    const std::size_t close = lines[i].find(')', start);
    if (close == std::string::npos) continue;
    std::string body = lines[i].substr(close + 1);
    if (body.find_first_not_of(' ') == std::string::npos && i + 1 < lines.size())
      body = lines[i + 1];  // the arm's work on the next line
    const std::string_view b =
        std::string_view(body).substr(std::min(body.find_first_not_of(' '), body.size()));
    std::string kind;
    if (b.find("((i++))") != std::string_view::npos)
      kind = "that steps over an argument";
    else if (b.find("@MEDIA@") != std::string_view::npos)
      kind = "of discs";
    else if (b.find("_tarvelo_calc_files") != std::string_view::npos)
      kind = "of files";
    else if (b.starts_with("return ;;"))
      kind = "of a value to type";
    else
      continue;
    std::istringstream pattern(lines[i].substr(start, close - start));
    for (std::string word; pattern >> word;)
      if (word != "|") arms[kind].insert(word);
  }
  return arms;
}

// Stops when an arm names other options than those of the table that it is for.
void CheckArms(const std::vector<std::string>& lines) {
  using tarvelo::cli::Offer;
  std::map<std::string, std::set<std::string>> expected;
  for (const tarvelo::cli::Option& o : tarvelo::cli::Options()) {
    if (o.argument.empty()) continue;
    const std::string name(o.name);
    expected["that steps over an argument"].insert(name);
    expected[o.offer == Offer::Discs   ? "of discs"
             : o.offer == Offer::Files ? "of files"
                                       : "of a value to type"]
        .insert(name);
  }
  const std::map<std::string, std::set<std::string>> arms = ArgumentArms(lines);
  for (const auto& [kind, names] : expected) {
    const auto arm = arms.find(kind);
    const std::set<std::string> found = arm == arms.end() ? std::set<std::string>() : arm->second;
    if (found == names) continue;
    std::string message = "the completion's arm " + kind + " names";
    for (const std::string& n : found) message += " " + n;
    message += "; the options table has";
    for (const std::string& n : names) message += " " + n;
    throw std::runtime_error(message);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::string_view(argv[1]) != "man" && std::string_view(argv[1]) != "bash")) {
    std::cerr << "usage: tarvelo-keys man|bash VERSION TEMPLATE OUTPUT\n";
    return 2;
  }
  const std::string_view version = argv[2], templatePath = argv[3], outputPath = argv[4];
  try {
    tarvelo::NoWindowOps ops, cartoonOps;
    tarvelo::TForm1 form(ops), cartoonForm(cartoonOps);
    form.FinishCreate();
    cartoonForm.FinishCreate();
    cartoonForm.UserClicked(cartoonForm.State().ChckCartoon);
    const std::string keys =
        std::string_view(argv[1]) == "man" ? ManEntries(form, cartoonForm) : KeyWords();

    std::ifstream in(std::string(templatePath), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (!in.eof()) throw std::runtime_error("cannot read " + std::string(templatePath));
    if (std::string_view(argv[1]) == "bash") CheckArms(lines);
    std::ostringstream result;
    for (std::string line : lines) {
      for (std::size_t at; (at = line.find("@VERSION@")) != std::string::npos;)
        line.replace(at, 9, version);
      if (const std::size_t at = line.find("@KEYS@"); at != std::string::npos) {
        line.replace(at, 6, keys);
      }
      if (const std::size_t at = line.find("@MEDIA@"); at != std::string::npos)
        line.replace(at, 7, MediaWords());
      if (line == "@DISCS@") line = ManDiscs();
      if (const std::size_t at = line.find("@OPTIONS@"); at != std::string::npos)
        line = OptionWords(line.substr(0, at)) + line.substr(at + 9);
      if (line.find("@VALUES@") != std::string::npos) line = ValueCases(form, cartoonForm);
      result << line << '\n';
    }
    std::ofstream out(std::string(outputPath), std::ios::binary | std::ios::trunc);
    out << result.str();
    if (!out.flush()) throw std::runtime_error("cannot write " + std::string(outputPath));
  } catch (const std::exception& e) {
    std::cerr << "tarvelo-keys: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
