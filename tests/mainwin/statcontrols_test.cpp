// The statistics mode's controls on a real main window over the test installation: the entry's
// controls at their rectangles, each chart switch (menu resets, the controls that come and go, the
// chart made), the chart already shown left alone, and the leaving of the mode.
#include <gtest/gtest.h>

#include "app/popuplist.h"
#include "app/program.h"
#include "app/registry.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

#include "mode_fixture.h"

namespace {

class StatControlsTest : public orbel::test::ModeWindowTest {
 protected:
  bool Checked(int command) {
    const UINT state = GetMenuState(GetMenu(Handle()), command, MF_BYCOMMAND);
    return state != UINT(-1) && (state & MF_CHECKED);
  }
  // 1 when the menu bar holds the command.
  bool HasCommand(int id) { return GetMenuState(GetMenu(Handle()), id, MF_BYCOMMAND) != UINT(-1); }
  LRESULT Press(int id) { return Command(id); }
};

TEST_F(StatControlsTest, EnteringBuildsTheControlsAndTheGlobeChart) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  const int before = LiveWindowCount();
  ASSERT_EQ(ChangeMode(w, kModeStatistics), 1);
  EXPECT_TRUE(HasCommand(3206)) << "the Statistics menu";
  EXPECT_TRUE(Checked(3202)) << "the logarithmic scale";
  EXPECT_TRUE(Checked(3203)) << "the globe chart";
  ExpectListRect(Item(20), 424, 278, 172, 151, "statistic list");
  ExpectRect(Item(21), 60, 421, 312, 38, "year bar");
  ExpectRect(Item(26), 474, 254, 123, 18, "category popup");
  auto* categories = dynamic_cast<PopupList*>(w->findControl(26));
  ASSERT_NE(categories, nullptr);
  EXPECT_NE(categories->background, nullptr);
  EXPECT_EQ(categories->background, w->stripBitmap) << "the category popup stands on the mode's strip";
  EXPECT_TRUE(Visible(20));
  EXPECT_TRUE(Visible(21));
  const int xs[4] = {419, 472, 525, 578};
  for (int id = 22; id <= 25; ++id) {
    ExpectRect(Item(id), xs[id - 22], 97, 24, 24, "chart button");
    EXPECT_FALSE(Visible(id)) << "chart button " << id;
  }
  if (w->popupList.GetHandle()) {  // the lists' windows, once the main window makes them
    EXPECT_FALSE(IsWindowVisible(w->popupList.GetHandle())) << "no list-type popup in the statistics";
    EXPECT_TRUE(IsWindowVisible(w->placeList.GetHandle()));
  }
  EXPECT_EQ(w->modeParameters.submode, kGlobeChartId);
  ASSERT_NE(w->chart, nullptr);
  EXPECT_EQ(w->chart->kind(), kGlobeChartKind);
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();

  // Leaving: the countries and submode 3, the popup back in its place, nothing left behind.
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  EXPECT_EQ(w->chart, nullptr);
  EXPECT_EQ(LiveWindowCount(), before);
  if (w->popupList.GetHandle()) ExpectRect(w->popupList.GetHandle(), 454, 92, 148, 18, "list-type popup");
  EXPECT_FALSE(HasCommand(3206)) << "the Statistics menu went";
  EXPECT_EQ(w->modeParameters.submode, 3);
}

TEST_F(StatControlsTest, EachChartButtonSwitchesTheChartOnce) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, kModeStatistics), 1);
  const RECT listBefore = ClientRect(Item(20));
  EXPECT_EQ(Press(kGlobeChartButton), 1);
  EXPECT_TRUE(Checked(3203)) << "the chart shown changes nothing";
  EXPECT_EQ(ClientRect(Item(20)).bottom, listBefore.bottom);

  EXPECT_EQ(Press(kLineChartButton), 1);
  EXPECT_TRUE(Checked(3204));
  EXPECT_FALSE(Checked(3203));
  EXPECT_EQ(w->modeParameters.submode, kLineChartId);
  ASSERT_NE(w->chart, nullptr);
  EXPECT_EQ(w->chart->kind(), kLineChartKind);
  EXPECT_FALSE(Visible(21)) << "the line chart has no year bar";
  EXPECT_EQ(w->globeFile, nullptr) << "nor globe frames";

  EXPECT_EQ(Press(kScatterChartButton), 1);
  EXPECT_EQ(w->chart->kind(), kScatterChartKind);
  ASSERT_NE(Item(27), nullptr);
  ASSERT_NE(Item(28), nullptr);
  ExpectListRect(Item(27), 424, 366, 172, 64, "second list");
  ExpectRect(Item(28), 474, 341, 123, 18, "second popup");
  ExpectListRect(Item(20), 424, 278, 172, 64, "statistic list in the scatter chart");
  EXPECT_TRUE(Visible(21));

  EXPECT_EQ(Press(kRankingChartButton), 1);
  EXPECT_EQ(w->chart->kind(), kRankingChartKind);
  EXPECT_EQ(Item(27), nullptr);
  EXPECT_EQ(Item(28), nullptr);
  ExpectListRect(Item(20), 424, 278, 172, 151, "statistic list back to its height");

  EXPECT_EQ(Press(kGlobeChartButton), 1);
  EXPECT_EQ(w->chart->kind(), kGlobeChartKind);
  EXPECT_NE(w->globeFile, nullptr) << "the shaded globe's frames";
  EXPECT_TRUE(Checked(3203));
  EXPECT_FALSE(Checked(3205));
  EXPECT_EQ(Press(21), 1) << "the year bar tells the chart itself";
  EXPECT_EQ(Press(40), 0);
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

}  // namespace
