/*
 * Builds the calculation's records from the rows of a layout and carries out the side effects of
 * writing them. Each property registers with its owning state as it is constructed, and each combo
 * box, edit, check box, radio button, label and button also enters the list of its kind. A write
 * stores the value, then tells the observers synchronously, and only then starts a follow-up: a
 * click reaction, the clearing of a radio group or a change of page. Those follow-ups write
 * further properties, so announcements can nest inside one assignment.
 */
#include "core/CalcState.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "core/Choices.h"

namespace tarvelo {

namespace lists {
const ItemList Codecs = choices::TextsOf(choices::Codecs());
const ItemList VideoRates = {"500", "600", "700", "1100", "1300", "1500"};
// The fixed list offers "94" and "360"; the common sound settings write "96" and "320".
const ItemList SoundRates = {"64", "94", "112", "128", "160", "192", "224", "256", "360"};
const ItemList Times = {"30", "60", "90", "120", "180", "240"};
// Built by counting, since the items are the texts "2" to "31", 30 in all.
const ItemList Quantizers = [] {
  ItemList items;
  for (int q = 2; q <= 31; ++q) items.push_back(std::to_string(q));
  return items;
}();
const ItemList SoundCodecs = choices::TextsOf(choices::SoundCodecs());
const ItemList CommonSound = choices::TextsOf(choices::SoundPresets());
const ItemList MovieTypes = choices::TextsOf(choices::MovieTypes());
const ItemList CartoonTypes = choices::TextsOf(choices::CartoonTypes());
const ItemList Sources = {"ASF", "DivX", "DVD", "Mpg", "TV", "VCD"};
const ItemList Modes = choices::TextsOf(choices::Modes());
const ItemList Performance = choices::TextsOf(choices::Performances());
}  // namespace lists

// ---- Members --------------------------------------------------------------------------------

Member::Member(TCalcState& owner, const char* control, Prop property, int index)
    : owner_(&owner), control_(control), property_(property), index_(index) {
  // Registration follows construction order, which Members() keeps and Find() searches. The stored
  // address must stay valid, which is why members cannot be copied.
  owner.members_.push_back(this);
}

std::string Member::Name() const {
  // Indexed by the value of Prop, so the order must match the enum. PanelText has no entry because
  // it returns before the lookup.
  static constexpr const char* kNames[] = {"Text",    "Items",      "Checked",
                                           "Enabled", "Visible",    "Left",
                                           "Caption", "TabVisible", "ActivePageIndex"};
  std::string name = control_;
  if (property_ == Prop::PanelText) return name + ".Panels[" + std::to_string(index_) + "].Text";
  return name + "." + kNames[static_cast<int>(property_)];
}

void Member::Announce() const { owner_->Announce(*this); }

template <>
std::string Value<std::string>::ValueText() const {
  return value_;
}
template <>
std::string Value<bool>::ValueText() const {
  return value_ ? "true" : "false";
}
template <>
std::string Value<int>::ValueText() const {
  return std::to_string(value_);
}
template <>
std::string Value<ItemList>::ValueText() const {
  std::string text;
  // Each item ends with a newline, so an empty list gives an empty text while a list of one empty
  // item gives a single newline.
  for (const auto& item : value_) text += item + '\n';
  return text;
}

CheckMark& CheckMark::operator=(bool checked) {
  // Compared before the store, because the reaction depends on the old mark. Writing the same mark
  // again is still announced but fires nothing, which also ends the recursion when a reaction
  // writes back the mark already held.
  const bool changed = checked != value_;
  value_ = checked;
  Announce();
  if (changed && onClick_) onClick_();
  return *this;
}

// The chosen button is announced before the others are cleared: choosing Rad441 while Rad448 is
// marked reports Rad441 true, then Rad448 false. Observers can thus briefly see two marks. Writing
// false clears only this button and may leave the group without a choice.
RadioMark& RadioMark::operator=(bool checked) {
  value_ = checked;
  Announce();
  if (checked) {
    for (RadioMark* other : group_) {
      if (other != this && other->value_) {
        other->value_ = false;
        other->Announce();
      }
    }
  }
  return *this;
}

TabFlag& TabFlag::operator=(bool visible) {
  const bool changed = visible != value_;
  value_ = visible;
  Announce();
  // Runs after the store, because the search for a page to show reads the flags of the sheets,
  // this one included.
  if (changed) Owner().TabVisibilityChanged(page_, visible);
  return *this;
}

// ---- The kinds of control, from their rows ---------------------------------------------------

namespace {

using layout::ControlRow;
using layout::Kind;

// The row of the control, which must be of one of the kinds given.
const ControlRow& RowOfKind(const TCalcState& s, const char* name,
                            std::initializer_list<Kind> kinds) {
  const ControlRow& row = s.RowOf(name);
  if (std::find(kinds.begin(), kinds.end(), row.kind) == kinds.end())
    throw std::logic_error(std::string("the layout's ") + name + " is of another kind");
  return row;
}

ItemList ItemsAtCreation(const ControlRow& row) {
  // A row without a list yields one item, its own start text.
  return row.items ? *row.items : ItemList{row.text};
}

}  // namespace

TComboBox::TComboBox(TCalcState& s, const char* name)
    : Name(name),
      Text(s, name, Prop::Text, RowOfKind(s, name, {Kind::Combo}).text),
      Items(s, name, Prop::Items, ItemsAtCreation(s.RowOf(name))),
      Enabled(s, name, Prop::Enabled, !s.RowOf(name).Has(layout::kDisabled)),
      Visible(s, name, Prop::Visible, !s.RowOf(name).Has(layout::kHidden)) {
  // Passes the TComboBox type even when a TMovableComboBox is being built, so that box joins the
  // combo list here and needs no entry of its own.
  Enlist(s, *this);
}

TMovableComboBox::TMovableComboBox(TCalcState& s, const char* name)
    : TComboBox(s, name), Left(s, name, Prop::Left, s.RowOf(name).x) {}

TEdit::TEdit(TCalcState& s, const char* name)
    : Name(name),
      Text(s, name, Prop::Text, RowOfKind(s, name, {Kind::Edit}).text),
      Enabled(s, name, Prop::Enabled, !s.RowOf(name).Has(layout::kDisabled)) {
  Enlist(s, *this);
}

TCheckBox::TCheckBox(TCalcState& s, const char* name)
    : Name(name),
      Checked(s, name, RowOfKind(s, name, {Kind::CheckBox}).Has(layout::kChecked), OnClick) {
  Enlist(s, *this);
}

TRadioButton::TRadioButton(TCalcState& s, const char* name)
    : Name(name),
      Checked(s, name, RowOfKind(s, name, {Kind::Radio}).Has(layout::kChecked),
              s.radioGroups_[s.RowOf(name).parent]) {
  Enlist(s, *this);
}

TLabel::TLabel(TCalcState& s, const char* name)
    : Name(name), Caption(s, name, Prop::Caption, RowOfKind(s, name, {Kind::Label}).text) {
  Enlist(s, *this);
}

TButton::TButton(TCalcState& s, const char* name)
    : Name(name),
      Visible(s, name, Prop::Visible,
              !RowOfKind(s, name, {Kind::Button, Kind::BitBtn}).Has(layout::kHidden)),
      Left(s, name, Prop::Left, s.RowOf(name).x) {
  Enlist(s, *this);
}

TTabSheet::TTabSheet(TCalcState& s, const char* name)
    : Name(name), TabVisible(s, name, layout::PageOf(RowOfKind(s, name, {Kind::TabSheet}).name)) {}

// ---- The state ------------------------------------------------------------------------------

TCalcState::TCalcState() : TCalcState(layout::MainWindowLayout()) {}

// The named controls are built before this body runs, reading layout_, which must therefore stay
// declared ahead of them. The loop adds a record only where Named() finds none. The deques matter:
// adding at the end moves no existing record, and members_ and the lists of controls hold their
// addresses.
TCalcState::TCalcState(std::span<const ControlRow> layout) : layout_(layout) {
  // Every input and result of the layout has its record, also one that no member names.
  auto& [combos, edits, checks, radios] = others_;
  for (const ControlRow& row : layout_) {
    if (row.kind == Kind::Combo && !Named<TComboBox>(row.name))
      combos.emplace_back(*this, row.name);
    else if (row.kind == Kind::Edit && !Named<TEdit>(row.name))
      edits.emplace_back(*this, row.name);
    else if (row.kind == Kind::CheckBox && !Named<TCheckBox>(row.name))
      checks.emplace_back(*this, row.name);
    else if (row.kind == Kind::Radio && !Named<TRadioButton>(row.name))
      radios.emplace_back(*this, row.name);
  }
}

const ControlRow& TCalcState::RowOf(std::string_view name) const {
  // Compares the address of the first row, not the contents, so a copy of the main layout takes
  // the scan below.
  if (layout_.data() == layout::MainWindowLayout().data()) return layout::Row(name);
  for (const ControlRow& row : layout_)
    if (name == row.name) return row;
  throw std::logic_error("the layout has no control " + std::string(name));
}

Value<std::string>& TCalcState::TextOf(std::string_view control) {
  if (TComboBox* box = Named<TComboBox>(control)) return box->Text;
  if (TEdit* box = Named<TEdit>(control)) return box->Text;
  throw std::logic_error("no combo box or edit box " + std::string(control));
}

const Value<std::string>& TCalcState::TextOf(std::string_view control) const {
  // The cast only reuses the lookup, which writes nothing.
  return const_cast<TCalcState&>(*this).TextOf(control);
}

namespace {
// The position here is the page number used by ActivePageIndex and by each sheet's flag. The
// assertion checks the count, not the order.
constexpr TTabSheet TCalcState::*kSheets[] = {&TCalcState::CalculateTab, &TCalcState::AudioTab,
                                              &TCalcState::VideoTab, &TCalcState::AboutTab};
static_assert(std::size(kSheets) == TCalcState::kPageCount);
}  // namespace

// The page must lie from 0 to kPageCount - 1; the -1 that ActivePageIndex can hold is no valid
// argument.
TTabSheet& TCalcState::Sheet(int page) { return this->*kSheets[page]; }
const TTabSheet& TCalcState::Sheet(int page) const { return this->*kSheets[page]; }

const Member* TCalcState::Find(std::string_view name) const {
  for (const Member* m : members_)
    if (m->Name() == name) return m;
  return nullptr;
}

void TCalcState::Announce(const Member& m) const {
  // An observer must not subscribe another during its call, since that could reallocate the vector
  // being walked.
  for (const auto& observer : observers_) observer(m);
}

// A page control keeps a page in front while any tab is offered. When the tab in front is
// withdrawn, the tab now at its place comes to the front, or the one before it when it was the
// last of the row; when the first tab is offered again after all were withdrawn, it comes to
// the front.
void TCalcState::TabVisibilityChanged(int page, bool visible) {
  const auto offered = [this](int p) { return Sheet(p).TabVisible(); };
  const int active = Pages.ActivePageIndex();
  if (visible) {
    // With all tabs withdrawn the active index is -1, so offering page 2 brings it to the front;
    // if page 1 is already showing, it stays.
    if (active < 0 || active >= kPageCount || !offered(active)) Pages.ActivePageIndex = page;
    return;
  }
  if (page != active) return;
  // Later pages are tried first: withdrawing page 1 while page 2 is hidden shows page 3.
  // Withdrawing page 3 finds nothing after it and falls back to the nearest offered page before
  // it.
  for (int next = page + 1; next < kPageCount; ++next)
    if (offered(next)) {
      Pages.ActivePageIndex = next;
      return;
    }
  for (int before = page - 1; before >= 0; --before)
    if (offered(before)) {
      Pages.ActivePageIndex = before;
      return;
    }
  Pages.ActivePageIndex = -1;
}

}  // namespace tarvelo
