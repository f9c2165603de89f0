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
//
// Each control's record takes its start values from the control's row in the window's layout
// (Layout.h): the state holds a record for every input and result there, and the members below
// name those that the program's logic reads. A member is named for what it holds; the string
// it is made with is the control's own name, its row's identity in the layout, in the
// calculation files and as the widget's objectName, which many of the old form's controls have
// by number ("Edit11" for ProbableTotal).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/Layout.h"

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
  int Index() const { return index_; }  // the panel of StatusBar.Panels[i]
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

// Each control enters itself in its state's list of controls of its kind (TCalcState::Controls)
// and takes its start values from its row of the state's layout; a name that the layout does not
// give that kind of control is a fault of the program (std::logic_error).
template <class Control>
void Enlist(TCalcState& s, Control& control);

// An editable drop-down combo box. OnChange is the reaction to the user's typing or choice; a
// write from code never fires it.
struct TComboBox {
  TComboBox(TCalcState& s, const char* name);

  const char* Name;
  Value<std::string> Text;
  Value<ItemList> Items;
  Value<bool> Enabled;
  Value<bool> Visible;
  std::function<void()> OnChange;
};

// The quantizer box, which moves into the place of the video rate box.
struct TMovableComboBox : TComboBox {
  TMovableComboBox(TCalcState& s, const char* name);

  Value<int> Left;
};

struct TEdit {
  TEdit(TCalcState& s, const char* name);

  const char* Name;
  Value<std::string> Text;
  Value<bool> Enabled;
};

struct TCheckBox {
  TCheckBox(TCalcState& s, const char* name);

  const char* Name;
  std::function<void()> OnClick;  // declared before Checked, which refers to it
  CheckMark Checked;
};

// Radio buttons with the same parent form one exclusive group.
struct TRadioButton {
  TRadioButton(TCalcState& s, const char* name);

  const char* Name;
  RadioMark Checked;
};

struct TLabel {
  TLabel(TCalcState& s, const char* name);

  const char* Name;
  Value<std::string> Caption;
};

struct TButton {
  TButton(TCalcState& s, const char* name);

  const char* Name;
  Value<bool> Visible;
  Value<int> Left;
};

struct TTabSheet {
  TTabSheet(TCalcState& s, const char* name);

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

// ---- The figures of the results ------------------------------------------------------------

// What the last Calculate command that finished read and gave, as numbers beside the texts that
// it wrote into the result boxes and the status panels. The command fills it whole or, when it
// stops, leaves it as it was, so it always goes with the texts the command wrote; before the
// first command every figure is zero. A text typed into a result box changes no figure.
struct ResultFigures {
  // The inputs as the estimate read them: the play time in minutes before it is kept as a
  // double (and before short films are raised), the rate of the box that the encoder mode reads
  // (the video rate, or the quantizer where RateIsVideo is false) and the sound rate.
  long double PlayTime = 0;
  std::int32_t Rate = 0;
  bool RateIsVideo = false;
  std::int32_t SoundRate = 0;
  // In whole Mb: the estimates, the probable outcome and the CD size (the probable total in
  // MiB, rounded).
  std::int32_t Video = 0, Audio = 0, Total = 0;
  std::int32_t ProbableVideo = 0, ProbableAudio = 0, ProbableTotal = 0;
  std::int32_t CdSize = 0;
  bool operator==(const ResultFigures&) const = default;
};

// ---- The state ------------------------------------------------------------------------------

class TCalcState {
 public:
  using Observer = std::function<void(const Member&)>;

  TCalcState();  // of the main window's layout
  // Of another layout, which holds at least the controls named below: for tests of the records
  // the rows make.
  explicit TCalcState(std::span<const layout::ControlRow> layout);
  TCalcState(const TCalcState&) = delete;
  TCalcState& operator=(const TCalcState&) = delete;

  // Observers hear of every write, in the order of the writes.
  void Subscribe(Observer observer) { observers_.push_back(std::move(observer)); }
  const std::vector<const Member*>& Members() const { return members_; }
  const Member* Find(std::string_view name) const;  // by Member::Name()
  // The pages of the page control in the order of their tabs, CalculateTab to AboutTab; the
  // last is the About page.
  static constexpr int kPageCount = layout::kPageCount;
  static constexpr int kAboutPage = layout::kAboutPage;
  TTabSheet& Sheet(int page);
  const TTabSheet& Sheet(int page) const;
  // The controls of one kind (TComboBox, TEdit, TCheckBox, TRadioButton, TLabel, TButton): those
  // named below in the order they are declared, then the layout's others in its order. A view
  // binds each one by its name, with no list of its own. The quantizer box counts among the
  // combo boxes.
  template <class Control>
  const std::vector<Control*>& Controls() const {
    return std::get<std::vector<Control*>>(controls_);
  }
  // The control of that kind and name; nullptr when there is none.
  template <class Control>
  Control* Named(std::string_view name) const {
    for (Control* control : Controls<Control>())
      if (name == control->Name) return control;
    return nullptr;
  }
  // The text of the combo box or edit box of that name; any other name is a fault of the
  // program (std::logic_error).
  Value<std::string>& TextOf(std::string_view control);
  const Value<std::string>& TextOf(std::string_view control) const;
  // The row of the control of that name in the state's layout.
  const layout::ControlRow& RowOf(std::string_view name) const;
  // The figures of the last Calculate command that finished; only that command writes them.
  const ResultFigures& Figures() const { return figures_; }

 private:
  friend class Member;
  friend class TabFlag;
  friend struct TRadioButton;
  friend class TForm1;  // the Calculate command keeps its figures
  template <class Control>
  friend void Enlist(TCalcState& s, Control& control);
  void Announce(const Member& m) const;
  void TabVisibilityChanged(int page, bool visible);

  std::span<const layout::ControlRow> layout_;
  std::vector<const Member*> members_;
  std::vector<Observer> observers_;
  std::map<std::string_view, std::vector<RadioMark*>> radioGroups_;  // by the buttons' parent
  std::tuple<std::vector<TComboBox*>, std::vector<TEdit*>, std::vector<TCheckBox*>,
             std::vector<TRadioButton*>, std::vector<TLabel*>, std::vector<TButton*>>
      controls_;
  // The records of the layout's inputs and results that no member below names.
  std::tuple<std::deque<TComboBox>, std::deque<TEdit>, std::deque<TCheckBox>,
             std::deque<TRadioButton>>
      others_;
  ResultFigures figures_;

 public:
  // Calculate tab: inputs
  TComboBox CBoxCodec{*this, "CBoxCodec"};
  TComboBox EdtVidRate{*this, "EdtVidRate"};
  TComboBox SoundRate{*this, "SoundRate"};
  TComboBox EdtTime{*this, "EdtTime"};
  TMovableComboBox CmbQuantizerRate{*this, "CmbQuantizerRate"};
  TEdit EdtActSize{*this, "EdtActSize"};

  // Calculate tab: results
  TEdit VideoSize{*this, "Edit3"};  // the estimates; never shown
  TEdit AudioSize{*this, "Edit5"};
  TEdit TotalSize{*this, "Edit6"};
  TEdit ProbableVideo{*this, "Edit9"};  // the "Probable Outcome" group
  TEdit ProbableAudio{*this, "Edit10"};
  TEdit ProbableTotal{*this, "Edit11"};
  TEdit EdtCdSize{*this, "EdtCdSize"};
  TStatusBar StatusBar{*this};
  TEdit EdtCLI{*this, "EdtCLI"};  // the encoder option line

  // Audio tab
  TRadioButton Rad448{*this, "Rad448"};
  TRadioButton Rad441{*this, "Rad441"};
  TRadioButton Rad220{*this, "Rad220"};
  TRadioButton Rad110{*this, "Rad110"};
  TCheckBox Stereo{*this, "Stereo"};
  TCheckBox Mono{*this, "Mono"};
  TCheckBox Dolby{*this, "Dolby"};
  TComboBox CBoxAudio{*this, "CBoxAudio"};
  TComboBox CmbBxComSound{*this, "CmbBxComSound"};

  // Video tab
  TComboBox CBoxCodecV{*this, "CBoxCodecV"};
  TRadioButton Rad720{*this, "Rad720"};
  TRadioButton Rad640{*this, "Rad640"};
  TRadioButton Rad320{*this, "Rad320"};
  TRadioButton Rad2997{*this, "Rad2997"};
  TRadioButton Rad25{*this, "Rad25"};
  TRadioButton Rad20{*this, "Rad20"};
  TComboBox CmBxMovieType{*this, "CmBxMovieType"};
  TCheckBox ChckCartoon{*this, "ChckCartoon"};
  TComboBox CmBxSource{*this, "CmBxSource"};

  // Advanced options (Video tab)
  TComboBox CmbBxVariable{*this, "CmbBxVariable"};
  TComboBox CmbPerformance{*this, "CmbPerformance"};
  TComboBox CmBxMinQuant{*this, "CmBxMinQuant"};
  TComboBox CmBxMaxQuant{*this, "CmBxMaxQuant"};
  TComboBox CmBxMinReact{*this, "CmBxMinReact"};
  TComboBox CmBxMaxReact{*this, "CmBxMaxReact"};
  TComboBox CmBxRateControl{*this, "ComboBox7"};     // "Rate control Up/Down"
  TComboBox CmBxMaxKeyInterval{*this, "ComboBox8"};  // "Max Keyframe interval"

  // View state
  TPageControl Pages{*this, "PageControl1"};
  TTabSheet CalculateTab{*this, "TabSheet1"};
  TTabSheet AudioTab{*this, "TabSheet2"};
  TTabSheet VideoTab{*this, "TabSheet3"};
  TTabSheet AboutTab{*this, "TabSheet4"};
  TLabel LabVidRate{*this, "Label1"};  // the caption of the video rate or the quantizer
  TLabel LabInfo{*this, "LabInfo"};
  TButton BtnCalculate{*this, "Button1"};
  TButton BtnOk{*this, "BitBtn1"};  // closes the About view
};

template <class Control>
void Enlist(TCalcState& s, Control& control) {
  std::get<std::vector<Control*>>(s.controls_).push_back(&control);
}

}  // namespace tarvelo
