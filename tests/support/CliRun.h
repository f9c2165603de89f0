#pragma once
// Runs tarvelo-calc in the test's own process, with its output captured.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/App.h"

namespace tarvelo::cli::test {

struct CliResult {
  int status;
  std::string out, err;
};

inline CliResult RunCli(const std::vector<std::string>& args, const std::string& input = {}) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = Run(views, in, out, err);
  return {status, out.str(), err.str()};
}

// The lines of an output, without their ends.
inline std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t begin = 0; begin < out.size();) {
    const std::size_t end = out.find('\n', begin);
    lines.push_back(out.substr(begin, end - begin));
    begin = end == std::string::npos ? out.size() : end + 1;
  }
  return lines;
}

// The JSON text of a key's value in a line of --json output: a number as its digits, a string
// with its quotes and escapes, an array with its brackets.
inline std::string JsonField(std::string_view line, std::string_view key) {
  const std::string name = "\"" + std::string(key) + "\":";
  const std::size_t at = line.find(name);
  if (at == std::string_view::npos) return "<missing>";
  const std::size_t begin = at + name.size();
  std::size_t end = begin;
  bool inString = false;
  int depth = 0;  // of brackets
  for (; end < line.size(); ++end) {
    const char c = line[end];
    if (inString) {
      if (c == '\\')
        ++end;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']' && depth > 0) {
      --depth;
    } else if (depth == 0 && (c == ',' || c == '}' || c == ']')) {
      break;
    }
  }
  return std::string(line.substr(begin, end - begin));
}

// The quoted JSON form of a plain text without escapes: Quoted("826 Mb") is "\"826 Mb\"".
inline std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The window's worked example as arguments for a JSON answer.
inline const std::vector<std::string> kJsonExample = {"--json", "VideoRate=1500", "SoundRate=128",
                                                      "TotalTime=90"};

}  // namespace tarvelo::cli::test
