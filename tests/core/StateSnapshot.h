#pragma once
// The value of every member of a state, by name, at one moment; and what differs from it later,
// member by member, so that a failed expectation shows only the members that changed:
//   { EdtVidRate.Text: "" -> "1500", Edit11.Text: "" -> "1114 Mb" }

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CalcState.h"

namespace tarvelo::test {

// One member whose value is no longer what the snapshot holds.
struct Change {
  std::string name, before, after;
  bool operator==(const Change&) const = default;
};
using Changes = std::vector<Change>;

inline void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name << ": " << testing::PrintToString(c.before) << " -> "
      << testing::PrintToString(c.after);
}

class StateSnapshot {
 public:
  // Every member, or every member but those named: the ones a step may change as it likes.
  explicit StateSnapshot(const TCalcState& s,
                         std::initializer_list<std::string_view> leftOut = {}) {
    for (const Member* m : s.Members()) {
      const std::string name = m->Name();
      bool kept = true;
      for (std::string_view out : leftOut) kept = kept && name != out;
      if (kept) values_.emplace_back(name, m->ValueText());
    }
  }

  // The members of the snapshot whose values differ in the state now, in the state's order.
  Changes ChangesIn(const TCalcState& now) const {
    Changes changes;
    std::size_t next = 0;  // both lists run in the state's order
    for (const Member* m : now.Members()) {
      if (next == values_.size() || values_[next].first != m->Name()) continue;
      const auto& [name, before] = values_[next++];
      if (std::string after = m->ValueText(); after != before)
        changes.push_back({name, before, std::move(after)});
    }
    return changes;
  }

 private:
  std::vector<std::pair<std::string, std::string>> values_;
};

// The names of the members that changed, in order.
inline std::vector<std::string> NamesOf(const Changes& changes) {
  std::vector<std::string> names;
  for (const Change& c : changes) names.push_back(c.name);
  return names;
}

}  // namespace tarvelo::test
