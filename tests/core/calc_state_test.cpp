// The state record: its values at creation and the controls' event rules.

#include <gtest/gtest.h>

#include "core/CalcState.h"

namespace tarvelo::test {
namespace {

TEST(CalcState, CreationValues) {
  TCalcState s;
  EXPECT_EQ(s.CBoxCodec.Text(), "DivX MPEG-5.00 Pro");
  EXPECT_EQ(s.CBoxCodecV.Text(), "DivX MPEG-5.00 Pro");
  EXPECT_EQ(s.EdtVidRate.Text(), "");
  EXPECT_TRUE(s.EdtVidRate.Visible());
  EXPECT_EQ(s.CmbQuantizerRate.Text(), "4");
  EXPECT_FALSE(s.CmbQuantizerRate.Visible());
  EXPECT_EQ(s.CmbQuantizerRate.Left(), -24);
  EXPECT_EQ(s.CmbQuantizerRate.Items().size(), 30u);
  EXPECT_EQ(s.CmbQuantizerRate.Items().front(), "2");
  EXPECT_EQ(s.CmbQuantizerRate.Items().back(), "31");
  EXPECT_EQ(s.CmbBxComSound.Text(), "128 kBit/s, 44,100 Hz, Stereo       16KB/s");
  EXPECT_EQ(s.CmbBxComSound.Items().size(), 11u);
  EXPECT_EQ(s.CmbBxComSound.Items()[10], "  32 kBit/s, 22,050 Hz, Mono          4KB/s");
  EXPECT_EQ(s.SoundRate.Items()[1], "94");
  EXPECT_EQ(s.CmBxMovieType.Items(), lists::MovieTypes);
  EXPECT_EQ(s.CmBxSource.Text(), "DVD");
  EXPECT_TRUE(s.Rad441.Checked() && s.Rad640.Checked() && s.Rad2997.Checked());
  EXPECT_TRUE(s.Stereo.Checked());
  EXPECT_FALSE(s.Mono.Checked() || s.Dolby.Checked() || s.ChckCartoon.Checked());
  EXPECT_FALSE(s.CmbBxVariable.Enabled());
  EXPECT_TRUE(s.CmbPerformance.Enabled());
  EXPECT_TRUE(s.EdtCLI.Enabled());
  for (const TComboBox* box : {&s.CmBxMinQuant, &s.CmBxMaxQuant, &s.CmBxMinReact, &s.CmBxMaxReact,
                               &s.ComboBox7, &s.ComboBox8}) {
    EXPECT_FALSE(box->Enabled()) << box->Name;
    EXPECT_EQ(box->Items(), ItemList{box->Text()}) << box->Name;
  }
  EXPECT_EQ(s.Label1.Caption(), "Video Rate:");
  EXPECT_EQ(s.PageControl1.ActivePageIndex(), 0);
  EXPECT_TRUE(s.TabSheet4.TabVisible());
  EXPECT_FALSE(s.BitBtn1.Visible());
  EXPECT_EQ(s.BitBtn1.Left(), 320);
}

TEST(CalcState, MembersHaveTheirControlNames) {
  TCalcState s;
  EXPECT_EQ(s.EdtVidRate.Text.Name(), "EdtVidRate.Text");
  EXPECT_EQ(s.StatusBar1.Panels[2].Name(), "StatusBar1.Panels[2].Text");
  EXPECT_EQ(s.Find("CmbBxVariable.Enabled"), &s.CmbBxVariable.Enabled);
  EXPECT_EQ(s.Find("PageControl1.ActivePageIndex"), &s.PageControl1.ActivePageIndex);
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
  s.StatusBar1.Panels[1] = "x";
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
  s.PageControl1.ActivePageIndex = 1;
  s.TabSheet2.TabVisible = false;
  EXPECT_EQ(s.PageControl1.ActivePageIndex(), 2);  // the tab now at its place
  s.TabSheet4.TabVisible = false;
  s.TabSheet3.TabVisible = false;
  EXPECT_EQ(s.PageControl1.ActivePageIndex(), 0);  // the last of the row gives way backwards
  s.TabSheet1.TabVisible = false;
  EXPECT_EQ(s.PageControl1.ActivePageIndex(), -1);
  s.TabSheet4.TabVisible = true;
  EXPECT_EQ(s.PageControl1.ActivePageIndex(), 3);
  s.TabSheet1.TabVisible = true;  // offering another tab leaves the page in front
  EXPECT_EQ(s.PageControl1.ActivePageIndex(), 3);
}

}  // namespace
}  // namespace tarvelo::test
