#include "core/CalcState.h"

#include "core/Choices.h"

namespace tarvelo {

namespace lists {
const ItemList Codecs = choices::TextsOf(choices::Codecs());
const ItemList VideoRates = {"500", "600", "700", "1100", "1300", "1500"};
// The fixed list offers "94" and "360"; the common sound settings write "96" and "320".
const ItemList SoundRates = {"64", "94", "112", "128", "160", "192", "224", "256", "360"};
const ItemList Times = {"30", "60", "90", "120", "180", "240"};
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
  owner.members_.push_back(this);
}

std::string Member::Name() const {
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
  for (const auto& item : value_) text += item + '\n';
  return text;
}

CheckMark& CheckMark::operator=(bool checked) {
  const bool changed = checked != value_;
  value_ = checked;
  Announce();
  if (changed && onClick_) onClick_();
  return *this;
}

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
  if (changed) Owner().TabVisibilityChanged(page_, visible);
  return *this;
}

// ---- The state ------------------------------------------------------------------------------

namespace {

constexpr AdvancedDefault kAdvancedDefaults[] = {
    {&TCalcState::CmbBxVariable, choices::kOnePass},
    {&TCalcState::CmBxMinQuant, "2"},
    {&TCalcState::CmBxMaxQuant, "12"},
    {&TCalcState::CmBxMinReact, "10"},
    {&TCalcState::CmBxMaxReact, "2000"},
    {&TCalcState::ComboBox7, "20"},
    {&TCalcState::ComboBox8, "300"},
};

const char* DefaultOf(TComboBox TCalcState::*box) {
  for (const AdvancedDefault& d : kAdvancedDefaults)
    if (d.box == box) return d.text;
  return "";
}

}  // namespace

std::span<const AdvancedDefault> AdvancedDefaults() { return kAdvancedDefaults; }

TCalcState::TCalcState()
    : CBoxCodec(*this, "CBoxCodec", lists::Codecs, choices::kFirstPro),
      EdtVidRate(*this, "EdtVidRate", lists::VideoRates, {}),
      SoundRate(*this, "SoundRate", lists::SoundRates, {}),
      EdtTime(*this, "EdtTime", lists::Times, {}),
      CmbQuantizerRate(*this, "CmbQuantizerRate", lists::Quantizers, "4", false, -24),
      EdtActSize(*this, "EdtActSize"),
      Edit3(*this, "Edit3"),
      Edit5(*this, "Edit5"),
      Edit6(*this, "Edit6"),
      Edit9(*this, "Edit9"),
      Edit10(*this, "Edit10"),
      Edit11(*this, "Edit11"),
      EdtCdSize(*this, "EdtCdSize"),
      StatusBar1(*this),
      EdtCLI(*this, "EdtCLI"),
      Rad448(*this, "Rad448", false, sampleRateGroup_),
      Rad441(*this, "Rad441", true, sampleRateGroup_),
      Rad220(*this, "Rad220", false, sampleRateGroup_),
      Rad110(*this, "Rad110", false, sampleRateGroup_),
      Stereo(*this, "Stereo", true),
      Mono(*this, "Mono", false),
      Dolby(*this, "Dolby", false),
      CBoxAudio(*this, "CBoxAudio", lists::SoundCodecs, choices::kLayer3),
      CmbBxComSound(*this, "CmbBxComSound", lists::CommonSound, lists::CommonSound[6]),
      CBoxCodecV(*this, "CBoxCodecV", lists::Codecs, choices::kFirstPro),
      Rad720(*this, "Rad720", false, resolutionGroup_),
      Rad640(*this, "Rad640", true, resolutionGroup_),
      Rad320(*this, "Rad320", false, resolutionGroup_),
      Rad2997(*this, "Rad2997", true, frameRateGroup_),
      Rad25(*this, "Rad25", false, frameRateGroup_),
      Rad20(*this, "Rad20", false, frameRateGroup_),
      CmBxMovieType(*this, "CmBxMovieType", lists::MovieTypes, choices::kHighAction),
      ChckCartoon(*this, "ChckCartoon", false),
      CmBxSource(*this, "CmBxSource", lists::Sources, "DVD"),
      CmbBxVariable(*this, "CmbBxVariable", lists::Modes, DefaultOf(&TCalcState::CmbBxVariable),
                    false),
      CmbPerformance(*this, "CmbPerformance", lists::Performance, choices::kSlowest, true),
      CmBxMinQuant(*this, "CmBxMinQuant", {DefaultOf(&TCalcState::CmBxMinQuant)},
                   DefaultOf(&TCalcState::CmBxMinQuant), false),
      CmBxMaxQuant(*this, "CmBxMaxQuant", {DefaultOf(&TCalcState::CmBxMaxQuant)},
                   DefaultOf(&TCalcState::CmBxMaxQuant), false),
      CmBxMinReact(*this, "CmBxMinReact", {DefaultOf(&TCalcState::CmBxMinReact)},
                   DefaultOf(&TCalcState::CmBxMinReact), false),
      CmBxMaxReact(*this, "CmBxMaxReact", {DefaultOf(&TCalcState::CmBxMaxReact)},
                   DefaultOf(&TCalcState::CmBxMaxReact), false),
      ComboBox7(*this, "ComboBox7", {DefaultOf(&TCalcState::ComboBox7)},
                DefaultOf(&TCalcState::ComboBox7), false),
      ComboBox8(*this, "ComboBox8", {DefaultOf(&TCalcState::ComboBox8)},
                DefaultOf(&TCalcState::ComboBox8), false),
      PageControl1(*this, "PageControl1"),
      TabSheet1(*this, "TabSheet1", 0),
      TabSheet2(*this, "TabSheet2", 1),
      TabSheet3(*this, "TabSheet3", 2),
      TabSheet4(*this, "TabSheet4", 3),
      Label1(*this, "Label1", "Video Rate:"),
      LabInfo(*this, "LabInfo", {}),
      Button1(*this, "Button1", true, 408),
      BitBtn1(*this, "BitBtn1", false, 320) {}

namespace {
constexpr TTabSheet TCalcState::*kSheets[] = {&TCalcState::TabSheet1, &TCalcState::TabSheet2,
                                              &TCalcState::TabSheet3, &TCalcState::TabSheet4};
static_assert(std::size(kSheets) == TCalcState::kPageCount);
}  // namespace

TTabSheet& TCalcState::Sheet(int page) { return this->*kSheets[page]; }
const TTabSheet& TCalcState::Sheet(int page) const { return this->*kSheets[page]; }

const Member* TCalcState::Find(std::string_view name) const {
  for (const Member* m : members_)
    if (m->Name() == name) return m;
  return nullptr;
}

void TCalcState::Announce(const Member& m) const {
  for (const auto& observer : observers_) observer(m);
}

// A page control keeps a page in front while any tab is offered. When the tab in front is
// withdrawn, the tab now at its place comes to the front, or the one before it when it was the
// last of the row; when the first tab is offered again after all were withdrawn, it comes to
// the front.
void TCalcState::TabVisibilityChanged(int page, bool visible) {
  const auto offered = [this](int p) { return Sheet(p).TabVisible(); };
  const int active = PageControl1.ActivePageIndex();
  if (visible) {
    if (active < 0 || active >= kPageCount || !offered(active)) PageControl1.ActivePageIndex = page;
    return;
  }
  if (page != active) return;
  for (int next = page + 1; next < kPageCount; ++next)
    if (offered(next)) {
      PageControl1.ActivePageIndex = next;
      return;
    }
  for (int before = page - 1; before >= 0; --before)
    if (offered(before)) {
      PageControl1.ActivePageIndex = before;
      return;
    }
  PageControl1.ActivePageIndex = -1;
}

}  // namespace tarvelo
