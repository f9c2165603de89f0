// The state record: its values at creation, its records from the layout and the controls'
// event rules.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "StartState.h"
#include "core/CalcState.h"
#include "core/Layout.h"

namespace tarvelo::test {
namespace {

// Every member of a new state holds the value that the system's documents give for the window
// at creation, and every value the documents give has its member.
TEST(CalcState, StartsAsTheDocumentsGiveIt) {
  TCalcState s;
  for (const Member* m : s.Members())
    EXPECT_EQ(m->ValueText(), oracle::ValueIn(oracle::AtCreation(), *m)) << m->Name();
  for (const auto& [name, value] : oracle::AtCreation()) EXPECT_TRUE(s.Find(name)) << name;
}

// A control of the layout that no member names still has its record, with its row's start
// values, among the controls of its kind, as members and, for a radio button, in the group of
// the buttons with its parent.
TEST(CalcState, EachInputOfTheLayoutHasItsRecord) {
  std::vector<layout::ControlRow> rows(layout::MainWindowLayout().begin(),
                                       layout::MainWindowLayout().end());
  const layout::Items list = {"first", "second"};
  using layout::Kind;
  rows.push_back({"CmBxExtra", Kind::Combo, "GroupBox7", 0, 0, 9, 9, 3, "second", nullptr, nullptr,
                  nullptr, layout::kDisabled, &list});
  rows.push_back({"EdtExtra", Kind::Edit, "GroupBox7", 0, 0, 9, 9, 4});
  rows.push_back({"ChckExtra", Kind::CheckBox, "GroupBox7", 0, 0, 9, 9, 5, "Extra", nullptr,
                  nullptr, nullptr, layout::kChecked});
  rows.push_back({"RadExtra", Kind::Radio, "GroupBox3", 0, 0, 9, 9, 3, "30"});
  TCalcState s(rows);

  const TComboBox* combo = s.Named<TComboBox>("CmBxExtra");
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->Text(), "second");
  EXPECT_EQ(combo->Items(), list);
  EXPECT_FALSE(combo->Enabled());
  EXPECT_TRUE(combo->Visible());
  EXPECT_EQ(s.Controls<TComboBox>().back(), combo);
  EXPECT_EQ(s.Find("CmBxExtra.Text"), &combo->Text);
  s.TextOf("EdtExtra") = "typed";
  EXPECT_EQ(s.Named<TEdit>("EdtExtra")->Text(), "typed");
  EXPECT_TRUE(s.Named<TCheckBox>("ChckExtra")->Checked());
  s.Named<TRadioButton>("RadExtra")->Checked = true;
  EXPECT_FALSE(s.Rad2997.Checked());  // the frame rates' group
  EXPECT_TRUE(s.Rad640.Checked() && s.Rad441.Checked());
  EXPECT_EQ(s.Named<TComboBox>("CBoxCodec"), &s.CBoxCodec);  // a named one is not made twice
  EXPECT_EQ(s.Controls<TComboBox>().size(), TCalcState().Controls<TComboBox>().size() + 1);
  EXPECT_THROW(s.TextOf("ChckExtra"), std::logic_error);
}

TEST(CalcState, MembersHaveTheirControlNames) {
  TCalcState s;
  EXPECT_EQ(s.EdtVidRate.Text.Name(), "EdtVidRate.Text");
  EXPECT_EQ(s.StatusBar.Panels[2].Name(), "StatusBar1.Panels[2].Text");
  EXPECT_EQ(s.Find("CmbBxVariable.Enabled"), &s.CmbBxVariable.Enabled);
  EXPECT_EQ(s.Find("PageControl1.ActivePageIndex"), &s.Pages.ActivePageIndex);
  EXPECT_EQ(s.Find("Nothing.Text"), nullptr);
}

class EventRules : public testing::Test {
 protected:
  TCalcState s;
  std::vector<std::string> heard;
  void SetUp() override {
    s.Subscribe([this](const Member& m) { heard.push_back(m.Name() + "=" + m.ValueText()); });
  }
};

TEST_F(EventRules, EveryWriteIsAnnounced) {
  s.EdtVidRate.Text = "1500";
  s.EdtVidRate.Text = "1500";
  s.StatusBar.Panels[1] = "x";
  EXPECT_EQ(heard, (std::vector<std::string>{"EdtVidRate.Text=1500", "EdtVidRate.Text=1500",
                                             "StatusBar1.Panels[1].Text=x"}));
}

TEST_F(EventRules, ComboTextFromCodeFiresNoChange) {
  int changes = 0;
  s.CBoxCodec.OnChange = [&] { ++changes; };
  s.CBoxCodec.Text = "DivX MPEG-4";
  EXPECT_EQ(changes, 0);
}

TEST_F(EventRules, CheckMarkFiresItsClickOnlyWhenItChanges) {
  std::vector<bool> clicks;
  s.Mono.OnClick = [&] { clicks.push_back(s.Mono.Checked()); };
  s.Mono.Checked = false;  // already clear
  s.Mono.Checked = true;
  s.Mono.Checked = true;
  s.Mono.Checked = false;
  EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
}

TEST_F(EventRules, ClickReactionsRunNestedAtOnce) {
  std::vector<std::string> order;
  s.Mono.OnClick = [&] {
    order.push_back("mono");
    s.Dolby.Checked = true;
    order.push_back("mono done");
  };
  s.Dolby.OnClick = [&] { order.push_back("dolby"); };
  s.Mono.Checked = true;
  EXPECT_EQ(order, (std::vector<std::string>{"mono", "dolby", "mono done"}));
}

TEST_F(EventRules, ChoosingARadioButtonClearsItsGroupOnly) {
  s.Rad720.Checked = true;
  EXPECT_TRUE(s.Rad720.Checked());
  EXPECT_FALSE(s.Rad640.Checked() || s.Rad320.Checked());
  EXPECT_TRUE(s.Rad2997.Checked() && s.Rad441.Checked());
  s.Rad110.Checked = true;
  EXPECT_FALSE(s.Rad441.Checked() || s.Rad448.Checked() || s.Rad220.Checked());
  s.Rad20.Checked = true;
  EXPECT_FALSE(s.Rad2997.Checked() || s.Rad25.Checked());
  EXPECT_TRUE(s.Rad720.Checked() && s.Rad110.Checked());
}

TEST_F(EventRules, WithdrawingTheTabInFrontMovesTheSelection) {
  s.Pages.ActivePageIndex = 1;
  s.AudioTab.TabVisible = false;
  EXPECT_EQ(s.Pages.ActivePageIndex(), 2);  // the tab now at its place
  s.AboutTab.TabVisible = false;
  s.VideoTab.TabVisible = false;
  EXPECT_EQ(s.Pages.ActivePageIndex(), 0);  // the last of the row gives way backwards
  s.CalculateTab.TabVisible = false;
  EXPECT_EQ(s.Pages.ActivePageIndex(), -1);
  s.AboutTab.TabVisible = true;
  EXPECT_EQ(s.Pages.ActivePageIndex(), 3);
  s.CalculateTab.TabVisible = true;  // offering another tab leaves the page in front
  EXPECT_EQ(s.Pages.ActivePageIndex(), 3);
}

}  // namespace
}  // namespace tarvelo::test
