// The menu states of a real main window on the test installation: the reset of each mode group,
// the Edit items of a selected place, the stale selection and the chart items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "features/pininfo.h"
#include "globe/labels.h"
#include "globe/places.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "features/mappins.h"
#include "support/mainwin_fixture.h"

namespace {

class MenuStatesTest : public orbel::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    RemoveAllMapPins();
    ResetCurrentPinFileName(nullptr);
  }
  // 'G' grayed, 'E' enabled, '-' not found.
  char State(const char* path) {
    HMENU popup = nullptr;
    int position = 0;
    if (!findMenuItemByPath(path, window, &popup, &position)) return '-';
    return (GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) ? 'G' : 'E';
  }
  std::string States(const std::vector<const char*>& paths) {
    std::string out;
    for (const char* p : paths) out += State(p);
    return out;
  }
  bool Checked(int id) { return (GetMenuState(GetMenu(Handle()), static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0; }
  void Select(int32_t number, PlaceType type) {
    ClearPlaceQueue(window->placeQueue);
    HDC dc = GetDC(Handle());
    AddPlaceToQueue(window->placeQueue, "place", number, type, 100, 100, 0, 90, 100, dc);
    ReleaseDC(Handle(), dc);
    SelectQueuedPlace(window->placeQueue, number, type);
  }
};

const std::vector<const char*> kTopLevel = {"&File", "&Edit", "&Contents", "&Display", "&Sound"};
const std::vector<const char*> kPinAndHomeItems = {"&Edit\n&New Map Pin...",     "&Edit\n&Edit Map Pin...",
                                                   "&Edit\nDelete &Map Pin",     "&Edit\n&Show Map Pin Info",
                                                   "&Edit\nSet Home &Location", "&Edit\nDistance To &Home...",
                                                   "&Edit\nGet &Info",           "&Edit\nP&references..."};
const std::vector<const char*> kFileItems = {"&File\n&New Map Pin List", "&File\nSave Map Pin List &As...",
                                             "&File\nP&rint Setup...", "&File\nPrint &Chart..."};

TEST_F(MenuStatesTest, EachModeGroupSetsItsPopupsAndItems) {
  struct Case {
    int32_t mode;
    const char* topLevel;  // File, Edit, Contents, Display, Sound
    const char* edit;      // New, Edit, Delete, Show Map Pin, Set Home, Distance, Get Info, Preferences
    const char* file;      // New Map Pin List, Save As, Print Setup, Print Chart
  };
  const Case cases[] = {
      {2000, "EEEEE", "EGGGGGEE", "EEEG"},
      {2003, "EEEEE", "GGGGGGEE", "GGEE"},
      {2004, "EEGGE", "GGGGGGEE", "GGEG"},
      {2006, "EEEGE", "GGGGGGEE", "GGEG"},
      {2101, "EEEEE", "EGGGGGEE", "EEEG"},
      {2103, "EEEEE", "EGGGGGEE", "EEEG"},  // continental drift takes its neighbours' row
      {2108, "EEEEE", "GGGGGGEE", "GGEG"},
      {2305, "EEEGE", "GGGGGGEE", "GGEG"},
      {2502, "EEEGE", "GGGGGGEE", "GGEG"},
  };
  Make();
  for (const Case& c : cases) {
    resetMenusForMode(window, c.mode);
    EXPECT_EQ(States(kTopLevel), c.topLevel) << c.mode;
    EXPECT_EQ(States(kPinAndHomeItems), c.edit) << c.mode;
    EXPECT_EQ(States(kFileItems), c.file) << c.mode;
  }
  // In the city views only the Display entry is grayed: its items keep what they had.
  resetMenusForMode(window, 2000);
  const char zoomIn = State("&Display\nZoom &In");
  resetMenusForMode(window, 2502);
  EXPECT_EQ(State("&Display\nZoom &In"), zoomIn);
}

TEST_F(MenuStatesTest, TheHomeItemsFollowTheSelectedPlaceAndTheMode) {
  Make();
  struct Case {
    int32_t mode;
    PlaceType type;
    int32_t number;
    const char* home;  // Set Home, Distance To Home
  };
  char pinName[] = "Sea";
  const int seaPin = AddMapPin(10, 10, pinName, 313, nullptr, nullptr) & 0xFFFF;
  char otherName[] = "Pin";
  const int plainPin = AddMapPin(20, 20, otherName, 310, nullptr, nullptr) & 0xFFFF;
  const Case cases[] = {
      {2108, CITIES, 1666, "GG"},         // a point place in the plate names' mode
      {2105, CITIES, 1666, "EE"},
      {2101, CITIES, 1666, "EG"},         // no distances in this topic
      {2000, COUNTRIES, 54, "GG"},        // not a point place
      {2000, MAPPINS, seaPin, "GG"},      // icon 313 never gives a home
      {2105, MAPPINS, seaPin, "GG"},
      {2000, MAPPINS, plainPin, "EE"},
      {2108, MAPPINS, plainPin, "GG"},    // the mode's own pins
  };
  for (const Case& c : cases) {
    Select(c.number, c.type);
    resetMenusForMode(window, c.mode);
    EXPECT_EQ(States({"&Edit\nSet Home &Location", "&Edit\nDistance To &Home..."}), c.home)
        << c.mode << " type " << c.type;
  }
}

TEST_F(MenuStatesTest, AStaleSelectionGraysTheItemsAndTheProgramGoesOn) {
  Make();
  enableMenuItemByPath("&Edit\n&Edit Map Pin...", window);
  enableMenuItemByPath("&Edit\nSet Home &Location", window);
  ErrorTrap trap;
  resetMappinMenuItems(MAPPINS, 77, Handle());
  resetHomeLocAndDistMenuItems(MAPPINS, 2000, 77, Handle());
  ASSERT_EQ(trap.boxes().size(), 2u);
  EXPECT_NE(trap.boxes()[0].text.find("resetMappinMenuItems-failed to find a PlaceRecord for mappin."), std::string::npos);
  EXPECT_NE(trap.boxes()[1].text.find("resetHomeLocAndDistMenuItems-failed to find a PlaceRecord for mappin."),
            std::string::npos);
  EXPECT_EQ(States({"&Edit\n&Edit Map Pin...", "&Edit\nDelete &Map Pin", "&Edit\n&Show Map Pin Info",
                    "&Edit\nSet Home &Location", "&Edit\nDistance To &Home..."}),
            "GGGGG");
}

TEST_F(MenuStatesTest, TheChartItemsFollowTheChartShown) {
  Make();
  addStatisticsMenu(window);
  EXPECT_EQ(State("S&tatistics\n&Scatter Chart"), 'E');
  resetMenusForChartKind(window, 0, 14);
  resetMenusForChartKind(window, 14, 13);
  EXPECT_TRUE(Checked(3203));
  EXPECT_FALSE(Checked(3204));
  EXPECT_EQ(States({"&Display", "&Display\n&Grid"}), "EE");
  resetMenusForChartKind(window, 13, 15);
  EXPECT_TRUE(Checked(3205));
  EXPECT_FALSE(Checked(3203));
  EXPECT_EQ(States({"&Display", "&Display\n&Grid"}), "GG");
  enableMenuItemByPath("&File\nPrint &Chart...", window);
  resetMenusForChartKind(window, 15, 16);
  EXPECT_EQ(State("&File\nPrint &Chart..."), 'G');
  resetMenusForChartKind(window, 16, 14);
  EXPECT_EQ(State("&File\nPrint &Chart..."), 'E');
}

}  // namespace
