// The main window's mouse handlers over a real main window on the test installation, the clicks
// given as a person gives them: the small globe's one-step zooms, the corner of its square, the
// button let go over the title bar, a click where the mode takes none; the double click on a map
// pin and on a highlighted country.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/program.h"
#include "features/prefs.h"
#include "globe/labels.h"
#include "globe/tiling.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;

class MouseTest : public orbel::test::MainWindowTest {
 protected:
  void TearDown() override {
    FlyingGlobeZooms = savedFlying;
    MainWindowTest::TearDown();
  }
  int Y(int y) const { return y - (SmallScreen ? CaptionMenuHeight : 0); }
  void ClickClient(int x, int y, int button = 1) {
    const POINT p = Screen(x, Y(y));
    pt::Click(p.x, p.y, button);
    pt::RunUntilIdle();
  }
  int savedFlying = FlyingGlobeZooms;
};

TEST_F(MouseTest, TheSmallGlobeZoomsTheMainGlobeInOneStepAndItsSquaresCornerIsTheGlobes) {
  OrbelWin* w = Make();
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  ASSERT_EQ(theMainGlobe->zoomLevel, 0);
  FlyingGlobeZooms = 1;
  const int centreX = kSlaveGlobeX + kSlaveGlobeSize / 2, centreY = kSlaveGlobeY + kSlaveGlobeSize / 2;
  // The test installation's globe movies end after level 1: every deeper level drawn is reported
  // (and answered Yes), so the reports count the levels drawn.
  {
    ErrorTrap trap;
    ClickClient(centreX, centreY, 2);
    EXPECT_EQ(theMainGlobe->zoomLevel, 8);
    EXPECT_EQ(trap.boxes().size(), 1u) << "only level 8 is drawn";
    EXPECT_EQ(FlyingGlobeZooms, 1) << "the preference comes back";
  }
  {
    ErrorTrap trap;
    // The corner of the small globe's square lies outside its disc: the click is the main globe's.
    ClickClient(kSlaveGlobeX + 2, kSlaveGlobeY + 2);
    EXPECT_EQ(theMainGlobe->zoomLevel, 8);
    ClickClient(centreX, centreY);
    EXPECT_EQ(theMainGlobe->zoomLevel, 0) << "out to the whole Earth";
    EXPECT_TRUE(trap.boxes().empty()) << "no level between is drawn: " << trap.firstText();
    EXPECT_EQ(FlyingGlobeZooms, 1);
  }
  // Outside the main globes the small globe's place takes no zoom.
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2106), 1);
  const int level = theMainGlobe->zoomLevel;
  ClickClient(centreX, centreY, 2);
  EXPECT_EQ(theMainGlobe->zoomLevel, level);
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

TEST_F(MouseTest, TheButtonHeldOffTheClientAreaNoLongerSpins) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  // Held beside the globe, the globe spins.
  const POINT band = Screen(kGlobeAreaX + 4, Y(kGlobeAreaY + kGlobeAreaSize / 2));
  pt::MouseDown(band.x, band.y);
  pt::RunUntilIdle();
  ASSERT_EQ(w->buttonHeld, 1);
  // Over the title bar.
  RECT frame{};
  GetWindowRect(Handle(), &frame);
  pt::MoveMouse(frame.left + 100, frame.top + 4);
  pt::RunUntilIdle();
  EXPECT_EQ(w->buttonHeld, 0);
  EXPECT_EQ(w->currentCursor, w->arrowCursor);
  pt::MouseUp(frame.left + 100, frame.top + 4);
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

TEST_F(MouseTest, AClickInABiomeDoesNothing) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2306), 1);
  const HCURSOR cursor = w->currentCursor;
  ClickClient(kGlobeAreaX + 100, kGlobeAreaY + 100);
  pt::MoveMouse(Screen(kGlobeAreaX + 150, Y(kGlobeAreaY + 150)).x, Screen(kGlobeAreaX + 150, Y(kGlobeAreaY + 150)).y);
  pt::RunUntilIdle();
  EXPECT_EQ(w->modeParameters.mode, 2306);
  EXPECT_EQ(w->buttonHeld, 0);
  EXPECT_EQ(w->currentCursor, cursor);
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

TEST_F(MouseTest, ADoubleClickOpensAMapPinsInformationOrAHighlightedCountrysPicon) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  HDC dc = GetDC(Handle());
  flagPiconFrames.Open("flag.avi", "flagmask.avi");
  // The installation's postcards, which the road folder leaves out.
  std::error_code error;
  std::filesystem::create_symlink(orbel::test::kRoadInstallation / "postcard", folder.path() / "postcard", error);
  // What a double click did: the country whose picon it showed and took (the picon of a country
  // leads to its postcards), and how often it reached the pin information command (the queued pin
  // has no record in the pin list, so the command says so and stops).
  struct Clicked {
    std::vector<int32_t> postcardsOf;
    int pinInfoDialogs = 0;
  };
  auto doubleClick = [&](int x, int y) {
    delete w->currentPicon;
    w->currentPicon = nullptr;
    ErrorTrap pinTrap;
    SendMessage(Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    Clicked clicked;
    if (w->modeParameters.mode == kModePostcards) clicked.postcardsOf.push_back(w->modeParameters.submode);
    for (const auto& box : pinTrap.boxes())
      if (box.text.find("showMappinInfoDialog-failed to find a PlaceRecord for mappin.") != std::string::npos)
        ++clicked.pinInfoDialogs;
      else
        ADD_FAILURE() << box.text;
    return clicked;
  };
  const int globeCentreX = kGlobeAreaX + kGlobeAreaSize / 2, globeCentreY = w->globeY + kGlobeAreaSize / 2;
  // A pin's label and a city's, on the globe.
  auto queue = [&] {
    ClearPlaceQueue(w->placeQueue);
    AddPlaceToQueue(w->placeQueue, "Base Camp", 3, MAPPINS, globeCentreX, globeCentreY, 210, globeCentreX - 18,
                    globeCentreY, dc);
    AddPlaceToQueue(w->placeQueue, "Lhasa", 40, CITIES, globeCentreX, globeCentreY + 40, 302, globeCentreX - 18,
                    globeCentreY + 40, dc);
  };
  const CountryID country = 51;  // a country with a picon of its own
  for (int32_t mode : {2000, 2101}) {
    SCOPED_TRACE(mode);
    if (mode != w->modeParameters.mode) {
      ASSERT_EQ(ChangeMode(w, mode), 1);
    }
    queue();
    w->selectedCountry = country;
    auto calls = doubleClick(globeCentreX + 4, globeCentreY + 4);
    EXPECT_EQ(calls.pinInfoDialogs, 1) << "the pin's label";
    EXPECT_EQ(w->mouseX, globeCentreX + 4);
    EXPECT_EQ(w->mouseY, globeCentreY + 4);
    // The icon's box runs 16 pixels right and down from its point (globeCentreX - 18, globeCentreY).
    calls = doubleClick(globeCentreX - 20, globeCentreY + 2);
    EXPECT_EQ(calls.pinInfoDialogs, 1) << "within 3 pixels of the pin's icon";
    calls = doubleClick(globeCentreX + 4, globeCentreY + 44);
    EXPECT_EQ(calls.pinInfoDialogs, 0) << "a city's label opens nothing";
    EXPECT_TRUE(calls.postcardsOf.empty());
    // Beside every label, on the globe: the highlighted country's picon, only in the main globes.
    calls = doubleClick(globeCentreX, globeCentreY - 60);
    EXPECT_EQ(calls.pinInfoDialogs, 0);
    EXPECT_EQ(calls.postcardsOf, mode == 2000 ? std::vector<int32_t>{country} : std::vector<int32_t>{});
  }
  ASSERT_EQ(ChangeMode(w, 2000), 1);
  queue();
  // Off the sphere, or with no country highlighted: nothing.
  EXPECT_TRUE(doubleClick(kGlobeAreaX + 2, w->globeY + 2).postcardsOf.empty());
  w->selectedCountry = 0;
  EXPECT_TRUE(doubleClick(globeCentreX, globeCentreY - 60).postcardsOf.empty());
  // A mode without overlays takes no double click at all.
  ASSERT_EQ(ChangeMode(w, 2201), 1);
  queue();
  EXPECT_EQ(doubleClick(globeCentreX + 4, globeCentreY + 4).pinInfoDialogs, 0);
  ReleaseDC(Handle(), dc);
  Delete();
  flagPiconFrames.Close();
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

}  // namespace
