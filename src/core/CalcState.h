#pragma once
// TCalcState: the state of one calculation, one small record per control of the main window.
//
// It is the single source of truth. The Qt window mirrors it and forwards what the user does;
// the handlers of TForm1 read and write it exactly as the controls behave:
//   - writing a combo box's or edit box's text fires nothing;
//   - writing a check box's mark fires its click reaction when the mark changes (nested, at once);
//   - choosing a radio button clears the others of its group;
//   - writing the active page fires no page-change reaction; withdrawing the tab in front moves
//     the page control to a neighbouring tab, as a page control does.
// Every write is announced to the observers, one notification per written member.
//
// Texts are bytes in the Windows-1252 code page, held exactly as typed: nothing is trimmed or
// parsed on the way in.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tarvelo {

class TCalcState;

enum class Prop : std::uint8_t {
  Text,
  Items,
  Checked,
  Enabled,
  Visible,
  Left,
  Caption,
  TabVisible,
  ActivePageIndex,
  PanelText,
};

using ItemList = std::vector<std::string>;

// One property of one control, for example EdtVidRate.Text. It knows its owner so that every
// write can be announced, and its name so that a view or a test can find it.
class Member {
 public:
  Member(const Member&) = delete;
  Member& operator=(const Member&) = delete;

  const char* Control() const { return control_; }
  Prop Property() const { return property_; }
  int Index() const { return index_; }  // the panel of StatusBar1.Panels[i]
  std::string Name() const;             // "EdtVidRate.Text", "StatusBar1.Panels[0].Text"
  virtual std::string ValueText() const = 0;

 protected:
  Member(TCalcState& owner, const char* control, Prop property, int index = 0);
  ~Member() = default;
  void Announce() const;
  TCalcState& Owner() const { return *owner_; }

 private:
  TCalcState* owner_;
  const char* control_;
  Prop property_;
  int index_;
};

// A plain property: reading gives the value, writing stores and announces it.
//   state.EdtVidRate.Text = "1500";   const std::string& t = state.EdtVidRate.Text();
template <class T>
class Value final : public Member {
 public:
  Value(TCalcState& owner, const char* control, Prop property, T initial, int index = 0)
      : Member(owner, control, property, index), value_(std::move(initial)) {}

  const T& operator()() const noexcept { return value_; }
  Value& operator=(T value) {
    value_ = std::move(value);
    Announce();
    return *this;
  }
  std::string ValueText() const override;

 private:
  T value_;
};

// A check box's mark. A write that changes the mark fires the box's click reaction at once.
class CheckMark final : public Member {
 public:
  CheckMark(TCalcState& owner, const char* control, bool initial, std::function<void()>& onClick)
      : Member(owner, control, Prop::Checked), value_(initial), onClick_(onClick) {}

  bool operator()() const noexcept { return value_; }
  CheckMark& operator=(bool checked);
  std::string ValueText() const override { return value_ ? "true" : "false"; }

 private:
  bool value_;
  std::function<void()>& onClick_;
};

// A radio button's mark. Choosing a button clears the others of its group.
class RadioMark final : public Member {
 public:
  RadioMark(TCalcState& owner, const char* control, bool initial, std::vector<RadioMark*>& group)
      : Member(owner, control, Prop::Checked), value_(initial), group_(group) {
    group_.push_back(this);
  }

  bool operator()() const noexcept { return value_; }
  RadioMark& operator=(bool checked);
  std::string ValueText() const override { return value_ ? "true" : "false"; }

 private:
  bool value_;
  std::vector<RadioMark*>& group_;
};

// Whether a tab header is offered. Withdrawing the tab in front moves the page control on.
class TabFlag final : public Member {
 public:
  TabFlag(TCalcState& owner, const char* control, int page)
      : Member(owner, control, Prop::TabVisible), page_(page) {}

  bool operator()() const noexcept { return value_; }
  TabFlag& operator=(bool visible);
  std::string ValueText() const override { return value_ ? "true" : "false"; }

 private:
  bool value_ = true;
  int page_;
};

// ---- The kinds of control -------------------------------------------------------------------

// Each control enters itself in its state's list of controls of its kind (TCalcState::Controls).
template <class Control>
void Enlist(TCalcState& s, Control& control);

// An editable drop-down combo box. OnChange is the reaction to the user's typing or choice; a
// write from code never fires it.
struct TComboBox {
  TComboBox(TCalcState& s, const char* name, ItemList items, std::string text, bool enabled = true,
            bool visible = true)
      : Name(name),
        Text(s, name, Prop::Text, std::move(text)),
        Items(s, name, Prop::Items, std::move(items)),
        Enabled(s, name, Prop::Enabled, enabled),
        Visible(s, name, Prop::Visible, visible) {
    Enlist(s, *this);
  }

  const char* Name;
  Value<std::string> Text;
  Value<ItemList> Items;
  Value<bool> Enabled;
  Value<bool> Visible;
  std::function<void()> OnChange;
};

// The quantizer box, which moves into the place of the video rate box.
struct TMovableComboBox : TComboBox {
  TMovableComboBox(TCalcState& s, const char* name, ItemList items, std::string text, bool visible,
                   int left)
      : TComboBox(s, name, std::move(items), std::move(text), true, visible),
        Left(s, name, Prop::Left, left) {}

  Value<int> Left;
};

struct TEdit {
  TEdit(TCalcState& s, const char* name)
      : Name(name), Text(s, name, Prop::Text, {}), Enabled(s, name, Prop::Enabled, true) {
    Enlist(s, *this);
  }

  const char* Name;
  Value<std::string> Text;
  Value<bool> Enabled;
};

struct TCheckBox {
  TCheckBox(TCalcState& s, const char* name, bool checked)
      : Name(name), Checked(s, name, checked, OnClick) {
    Enlist(s, *this);
  }

  const char* Name;
  std::function<void()> OnClick;  // declared before Checked, which refers to it
  CheckMark Checked;
};

struct TRadioButton {
  TRadioButton(TCalcState& s, const char* name, bool checked, std::vector<RadioMark*>& group)
      : Name(name), Checked(s, name, checked, group) {
    Enlist(s, *this);
  }

  const char* Name;
  RadioMark Checked;
};

struct TLabel {
  TLabel(TCalcState& s, const char* name, std::string caption)
      : Name(name), Caption(s, name, Prop::Caption, std::move(caption)) {
    Enlist(s, *this);
  }

  const char* Name;
  Value<std::string> Caption;
};

struct TButton {
  TButton(TCalcState& s, const char* name, bool visible, int left)
      : Name(name), Visible(s, name, Prop::Visible, visible), Left(s, name, Prop::Left, left) {
    Enlist(s, *this);
  }

  const char* Name;
  Value<bool> Visible;
  Value<int> Left;
};

struct TTabSheet {
  TTabSheet(TCalcState& s, const char* name, int page) : Name(name), TabVisible(s, name, page) {}

  const char* Name;
  TabFlag TabVisible;
};

struct TPageControl {
  TPageControl(TCalcState& s, const char* name)
      : Name(name), ActivePageIndex(s, name, Prop::ActivePageIndex, 0) {}

  const char* Name;
  Value<int> ActivePageIndex;  // -1 when no tab is offered
};

struct TStatusBar {
  explicit TStatusBar(TCalcState& s)
      : Name("StatusBar1"),
        Panels{Value<std::string>(s, Name, Prop::PanelText, {}, 0),
               Value<std::string>(s, Name, Prop::PanelText, {}, 1),
               Value<std::string>(s, Name, Prop::PanelText, {}, 2)} {}

  const char* Name;
  std::array<Value<std::string>, 3> Panels;
};

// ---- The item lists -------------------------------------------------------------------------

namespace lists {
extern const ItemList Codecs;
extern const ItemList VideoRates;
extern const ItemList SoundRates;
extern const ItemList Times;
extern const ItemList Quantizers;
extern const ItemList SoundCodecs;
extern const ItemList CommonSound;
extern const ItemList MovieTypes;
extern const ItemList CartoonTypes;
extern const ItemList Sources;
extern const ItemList Modes;
extern const ItemList Performance;
}  // namespace lists

// ---- The state ------------------------------------------------------------------------------

class TCalcState {
 public:
  using Observer = std::function<void(const Member&)>;

  TCalcState();
  TCalcState(const TCalcState&) = delete;
  TCalcState& operator=(const TCalcState&) = delete;

  // Observers hear of every write, in the order of the writes.
  void Subscribe(Observer observer) { observers_.push_back(std::move(observer)); }
  const std::vector<const Member*>& Members() const { return members_; }
  const Member* Find(std::string_view name) const;  // by Member::Name()
  // The pages of PageControl1 in the order of their tabs, TabSheet1 to TabSheet4; the last is
  // the About page.
  static constexpr int kPageCount = 4;
  static constexpr int kAboutPage = 3;
  TTabSheet& Sheet(int page);
  const TTabSheet& Sheet(int page) const;
  // The controls of one kind (TComboBox, TEdit, TCheckBox, TRadioButton, TLabel, TButton), in
  // the order they are declared below: a view binds each one by its name, with no list of its
  // own. The quantizer box counts among the combo boxes.
  template <class Control>
  const std::vector<Control*>& Controls() const {
    return std::get<std::vector<Control*>>(controls_);
  }

 private:
  friend class Member;
  friend class TabFlag;
  template <class Control>
  friend void Enlist(TCalcState& s, Control& control);
  void Announce(const Member& m) const;
  void TabVisibilityChanged(int page, bool visible);

  std::vector<const Member*> members_;
  std::vector<Observer> observers_;
  std::vector<RadioMark*> resolutionGroup_, frameRateGroup_, sampleRateGroup_;
  std::tuple<std::vector<TComboBox*>, std::vector<TEdit*>, std::vector<TCheckBox*>,
             std::vector<TRadioButton*>, std::vector<TLabel*>, std::vector<TButton*>>
      controls_;

 public:
  // Calculate tab: inputs
  TComboBox CBoxCodec;
  TComboBox EdtVidRate;
  TComboBox SoundRate;
  TComboBox EdtTime;
  TMovableComboBox CmbQuantizerRate;
  TEdit EdtActSize;

  // Calculate tab: results
  TEdit Edit3, Edit5, Edit6;               // estimated video, audio and total size; never shown
  TEdit Edit9, Edit10, Edit11, EdtCdSize;  // the "Probable Outcome" group
  TStatusBar StatusBar1;
  TEdit EdtCLI;  // the encoder option line

  // Audio tab
  TRadioButton Rad448, Rad441, Rad220, Rad110;
  TCheckBox Stereo, Mono, Dolby;
  TComboBox CBoxAudio;
  TComboBox CmbBxComSound;

  // Video tab
  TComboBox CBoxCodecV;
  TRadioButton Rad720, Rad640, Rad320;
  TRadioButton Rad2997, Rad25, Rad20;
  TComboBox CmBxMovieType;
  TCheckBox ChckCartoon;
  TComboBox CmBxSource;

  // Advanced options (Video tab)
  TComboBox CmbBxVariable;
  TComboBox CmbPerformance;
  TComboBox CmBxMinQuant, CmBxMaxQuant;
  TComboBox CmBxMinReact, CmBxMaxReact;
  TComboBox ComboBox7;  // "Rate control Up/Down"
  TComboBox ComboBox8;  // "Max Keyframe interval"

  // View state
  TPageControl PageControl1;
  TTabSheet TabSheet1, TabSheet2, TabSheet3, TabSheet4;
  TLabel Label1;
  TLabel LabInfo;
  TButton Button1;
  TButton BitBtn1;
};

template <class Control>
void Enlist(TCalcState& s, Control& control) {
  std::get<std::vector<Control*>>(s.controls_).push_back(&control);
}

// The seven advanced options that the "Default" button sets, in the order it sets them, with
// their texts. The boxes start with these texts, the six number boxes also with them as their
// one item.
struct AdvancedDefault {
  TComboBox TCalcState::*box;
  const char* text;
};
std::span<const AdvancedDefault> AdvancedDefaults();

}  // namespace tarvelo
