// Pictures of the places list as a person sees it on the test installation (build/screenshots):
// the list-type popup dropped down, the places list of countries with the chosen one's picon, and
// a city selected with the Edit menu open. Each picture is checked for what it must show before it is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "globe/labels.h"
#include "globe/places.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/mainwin_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// Works the window with simulated clicks, keys and list notifications, checks the resulting state
// and saves the screen as PNG files in this folder. An open menu runs its own message loop, so the
// work to be done while it is open is queued as a step before the click or key that opens it. That
// step counts the open menu levels, takes the picture and closes the menu with Escape, after which
// the test goes on.
const fs::path kPictures = fs::path(ORBEL_BINARY_DIR) / "screenshots";

class PlaceScreens : public orbel::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    fs::create_directories(kPictures);
    Make();
    pt::RunUntilIdle();
  }
  void Save(const char* name) { EXPECT_TRUE(pt::SaveScreen((kPictures / name).string())) << name; }
  HWND List() { return window->placeList.GetHandle(); }
  // The start index -1 searches from the top, and the whole text must match. A missing row gives
  // -1, which is why callers check for at least 0.
  int Find(const char* text) {
    return static_cast<int>(SendMessage(List(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
  }
};

TEST_F(PlaceScreens, TheListTypePopupDroppedDown) {
  HWND popup = window->popupList.GetHandle();
  ASSERT_NE(popup, nullptr);
  int levels = 0;
  pt::RunStepsWhenIdle({[&] {
    levels = pt::OpenMenuLevels();
    Save("places-list-types.png");
    pt::PressKey(VK_ESCAPE);
  }});
  const POINT centre = pt::CenterOf(popup);
  pt::Click(centre.x, centre.y);
  pt::RunUntilIdle();
  // No step left over proves that the queued one ran; the level count then shows that a menu was
  // open when it did.
  EXPECT_EQ(pt::StepsLeft(), 0) << "the popup's rows open as a menu of their own";
  EXPECT_GE(levels, 1);
}

TEST_F(PlaceScreens, TheCountriesInThePlacesListWithTheChosenCountrysPicon) {
  EXPECT_EQ(window->modeParameters.submode, COUNTRIES);
  EXPECT_GT(SendMessage(List(), LB_GETCOUNT, 0, 0), 100) << "the countries fill the list at start";
  // The picon movies, as the program's start opens them.
  exhibitPiconFrames.Open("exhib.avi", "exhbmask.avi");
  flagPiconFrames.Open("flag.avi", "flagmask.avi");
  // On a small screen the picon area sits higher by the height of the caption menu.
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  const POINT place = Screen(kPiconAreaX, kPiconAreaY - shift);
  // The pixels are read before the selection, so that the later comparison shows something was
  // drawn in this very place.
  const std::vector<uint32_t> before = pt::ReadRegion(place.x, place.y, kPiconAreaWidth, kPiconAreaHeight);
  const int row = Find("Zambia");
  ASSERT_GE(row, 0);
  SendMessage(List(), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  // LB_SETCURSEL does not notify the parent, so the test sends the LBN_SELCHANGE a user's click
  // would cause.
  SendMessage(Handle(), WM_COMMAND, MAKEWPARAM(kPlacesList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(List()));
  pt::RunUntilIdle();
  EXPECT_NE(window->currentPicon, nullptr) << "the chosen country's picon shows";
  EXPECT_NE(pt::ReadRegion(place.x, place.y, kPiconAreaWidth, kPiconAreaHeight), before) << "in the picon place";
  Save("places-countries.png");
  exhibitPiconFrames.Close();
  flagPiconFrames.Close();
}

TEST_F(PlaceScreens, ACitySelectedWithTheEditMenuOpen) {
  HWND popup = window->popupList.GetHandle();
  SendMessage(popup, CB_SETCURSEL, 0, 0);  // "Cities"
  // CB_SETCURSEL is silent too; this message makes the window refill the list with cities before
  // Paris is looked up.
  SendMessage(Handle(), WM_COMMAND, MAKEWPARAM(kListTypePopup, CBN_SELCHANGE), reinterpret_cast<LPARAM>(popup));
  ASSERT_EQ(window->modeParameters.submode, CITIES);
  const int row = Find("Paris");
  ASSERT_GE(row, 0);
  SendMessage(List(), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  SendMessage(Handle(), WM_COMMAND, MAKEWPARAM(kPlacesList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(List()));
  pt::RunUntilIdle();
  const QueuedPlace* selected = FindSelectedQueuedPlace(window->placeQueue);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(GetQueuedPlaceType(selected), CITIES);
  int levels = 0;
  pt::RunStepsWhenIdle({[&] {
    levels = pt::OpenMenuLevels();
    Save("places-city-edit-menu.png");
    pt::PressKey(VK_ESCAPE);
    // The first Escape closes the dropped menu, the second leaves the menu bar.
    pt::PressKey(VK_ESCAPE);
  }});
  pt::PressKey('E', false, false, true);
  pt::RunUntilIdle();
  EXPECT_EQ(pt::StepsLeft(), 0);
  EXPECT_GE(levels, 1);
}

}  // namespace
