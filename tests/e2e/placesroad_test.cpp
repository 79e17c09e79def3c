// The places list and its commands on the road build, driven in-process through WinMain as a
// person drives them: the start with the list-type popup, the countries and the search edit
// focused; a name typed and chosen; the program sent to the background by the desktop and brought
// back; the Display items of places and the grid, Just Globe; Help; and the window's close.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "features/prefs.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "imaging/picon.h"
#include "imaging/piconbrowser.h"
#include "mainwin/orbelwin.h"
#include "media/soundmgr.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/layer.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;
using orbel::test::Check;
using orbel::test::EndChild;
using orbel::test::After;

// The steps run in order, each when the program has nothing left to do; their input is only
// queued, and the program's loop takes it.
std::vector<std::function<void()>>& Steps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}
bool NextStep() {
  static size_t next = 0;
  if (next >= Steps().size()) {
    Check(false, "the program waited with every step done");
    PostQuitMessage(0);
    return true;
  }
  pt::SetAutoRun(false);
  if (std::getenv("ORBEL_PLACES_ROAD_TRACE")) std::fprintf(stderr, "places road: step %zu\n", next);
  Steps()[next++]();
  pt::SetAutoRun(true);
  return true;
}

void Desktop(plat::backend::EventKind kind) {
  plat::backend::Event e;
  e.kind = kind;
  plat::backend::headless::Inject(e);
}

std::string SelectedRow(HWND list) {
  const LRESULT row = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (row < 0) return "";
  char text[300] = "";
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
  return text;
}

bool Checked(UINT id) { return (GetMenuState(GetMenu(MainWindowHandle), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

std::string Playing() {
  const char* name = theSoundManager.current ? theSoundManager.CurrentFileName() : nullptr;
  return name ? name : "";
}

int32_t piconMode = 0;   // the mode of the picon clicked
int32_t chosenMode = 0;  // the mode chosen in the picon browser

// The number of the picon of a mode in the exhibits' table (the browser's thumbnails), -1 when
// the table has none.
int PiconNumberOfMode(int32_t mode) {
  HRSRC resource = nullptr;
  HGLOBAL memory = nullptr;
  const PiconRecord* table = LoadPiconResources(GetAppInstance(), &resource, &memory, 27000);
  if (!table) return -1;
  int found = -1;
  for (int i = 0; found < 0 && !IsPiconListTerminator(table + i); ++i)
    if (table[i].targetMode == mode) found = i;
  FreePiconResources(memory);
  return found;
}

// With the picon timer running, looks at each next picon on the clock; the first that leads to
// another mode is clicked (the timer stopped first), at most `tries` picons on.
void ClickAModePicon(int tries) {
  After(static_cast<UINT>(PiconDelay) * 1000 + 100, [tries] {
    OrbelWin* w = MainWindowObject;
    const Picon* picon = w->currentPicon;
    const bool ofAMode = picon && picon->shown && picon->target >= 2000 && picon->target <= 3000 &&
                         picon->target != w->modeParameters.mode && picon->target != kModePostcards;
    if (!ofAMode && tries > 1) return ClickAModePicon(tries - 1);
    w->StopPiconTimer();
    PiconDelay = 0;
    Check(ofAMode, "the environmental globe's context picons show the picon of a mode");
    if (!ofAMode) return;
    piconMode = picon->target;
    POINT middle{(picon->rect.left + picon->rect.right) / 2, (picon->rect.top + picon->rect.bottom) / 2};
    ClientToScreen(MainWindowHandle, &middle);
    pt::SetAutoRun(false);
    pt::Click(middle.x, middle.y);
    pt::SetAutoRun(true);
  });
}

void ThePlacesRoad() {
  pt::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  if (!pt::Start(screen)) EndChild(-1);
  orbel::test::RoadFolder folder;
  if (!folder.Enter("/tmp/orbel_e2e_places_")) EndChild(-1);
  WritePrivateProfileString("Sounds", "Music", "1", ".\\orbel.ini");
  WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
  orbel::test::WriteMissingRoadContent();
  orbel::test::NoteInstalledGlobeFrames();
  ResetProgramPalette();
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  HINSTANCE module = plat::RegisterResourceArchive(archive.data(), archive.size());

  static BinaryAngle latitude = 0, longitude = 0;
  static std::string music;
  static size_t urls = 0;
  // The start: the list-type popup with its rows, the countries and the search edit focused; a
  // name typed selects the first row it begins.
  Steps().push_back([] {
    OrbelWin* w = MainWindowObject;
    Check(w && IsWindowVisible(w->popupList.GetHandle()), "the list-type popup shows");
    if (!w) return;
    Check(SendMessage(w->popupList.GetHandle(), CB_GETCOUNT, 0, 0) >= 9, "the popup holds the list types");
    Check(SendMessage(w->popupList.GetHandle(), CB_GETCURSEL, 0, 0) == COUNTRIES - 1, "the popup shows Countries");
    Check(w->modeParameters.submode == COUNTRIES && SendMessage(w->placeList.GetHandle(), LB_GETCOUNT, 0, 0) > 100,
          "the places list holds the countries");
    Check(GetFocus() != nullptr && GetFocus() == GetMainSearchEdit(MainWindowHandle), "the search edit has the focus");
    music = Playing();
    Check(music.find("musicenv.wav") != std::string::npos, "the environmental music plays");
    latitude = theMainGlobe->currentLatitude;
    longitude = theMainGlobe->currentLongitude;
    pt::TypeText("Zamb");
  });
  // Return chooses the row: the globe turns to the country, highlights it and shows its picon.
  Steps().push_back([] {
    OrbelWin* w = MainWindowObject;
    Check(SelectedRow(w->placeList.GetHandle()) == "Zambia", "typing selects the first matching row (" +
                                                                SelectedRow(w->placeList.GetHandle()) + ")");
    pt::PressKey(VK_RETURN);
  });
  Steps().push_back([] {
    OrbelWin* w = MainWindowObject;
    Check(theMainGlobe->currentLatitude != latitude || theMainGlobe->currentLongitude != longitude,
          "choosing the country turns the globe");
    const LRESULT row = SendMessage(w->placeList.GetHandle(), LB_GETCURSEL, 0, 0);
    const LRESULT zambia = row < 0 ? 0 : SendMessage(w->placeList.GetHandle(), LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    Check(zambia > 0 && w->selectedCountry == static_cast<CountryID>(zambia), "the chosen country is the selected one");
    // Highlighted where the globe shows it (the anchor of its highlight lies on the globe).
    const POINT anchor = w->HighlightFeature(w->selectedCountry);
    Check(anchor.x >= 60 && anchor.x < 372 && anchor.y >= 0 && anchor.y < 399, "the chosen country is highlighted on the globe");
    Check(w->currentPicon != nullptr, "the chosen country's picon shows");
    // With a picon delay, the desktop then takes the focus away.
    PiconDelay = 2;
    Check(w->StartPiconTimer() == 1 && PiconTimerRunning == 1, "the picon timer runs with a delay");
    Desktop(plat::backend::EventKind::FocusLost);
  });
  Steps().push_back([] {
    Check(ApplicationActive == 0, "the program hears it went to the background");
    Check(PiconTimerRunning == 0, "the picons stop in the background");
    Check(Playing().empty(), "the music stops in the background");
    Desktop(plat::backend::EventKind::FocusGained);
    // Back in front the picon timer runs again, so the program never waits for the next step:
    // it is looked at on the clock.
    After(100, [] {
      OrbelWin* w = MainWindowObject;
      Check(ApplicationActive == 1, "the program hears it came back");
      Check(PiconTimerRunning == 1, "the picons go on");
      Check(Playing() == music, "the music plays again");
      w->StopPiconTimer();
      PiconDelay = 0;
      // The cities and the grid switched on from the Display menu's items.
      PostMessage(MainWindowHandle, WM_COMMAND, IDM_CITIES, 0);
      PostMessage(MainWindowHandle, WM_COMMAND, IDM_GRID, 0);
    });
  });
  Steps().push_back([] {
    OrbelWin* w = MainWindowObject;
    Check((w->DisplayFlags & kShowCities) && Checked(IDM_CITIES), "Cities draws the cities and takes its check");
    Check((w->DisplayFlags & kShowGrid) && Checked(IDM_GRID), "Grid draws the grid and takes its check");
    PostMessage(MainWindowHandle, WM_COMMAND, IDM_JUSTGLOBE, 0);
  });
  Steps().push_back([] {
    OrbelWin* w = MainWindowObject;
    Check(!(w->DisplayFlags & (kShowCities | kShowGrid)) && !Checked(IDM_CITIES) && !Checked(IDM_GRID),
          "Just Globe clears the places and the grid");
    urls = pt::OpenedUrls().size();
    PostMessage(MainWindowHandle, WM_COMMAND, IDM_HELP, 0);
  });
  Steps().push_back([] {
    const std::vector<std::string> opened = pt::OpenedUrls();
    Check(opened.size() == urls + 1 && opened.back().find("3dorbel/index.html") != std::string::npos,
          "Help reaches the help engine with the help's pages");
    // The picons cycle on the environmental globe until one of a mode shows; a click on it.
    Check(MainWindowObject->modeParameters.mode == 2000, "the road is on the environmental globe");
    PiconDelay = 2;
    MainWindowObject->StartPiconTimer();
    ClickAModePicon(8);
  });
  Steps().push_back([] {
    OrbelWin* w = MainWindowObject;
    Check(piconMode != 0 && w->modeParameters.mode == piconMode,
          "a click on the mode picon goes to its mode " + std::to_string(piconMode) + " (" +
              std::to_string(w->modeParameters.mode) + ")");
    // Ctrl+B opens the picon browser.
    pt::PressKey('B', false, true);
  });
  Steps().push_back([] {
    OrbelWin* w = MainWindowObject;
    HWND dialog = pt::OpenDialog();
    Check(dialog != nullptr && w->piconBrowser != nullptr, "Ctrl+B opens the picon browser");
    if (!dialog || !w->piconBrowser) return;
    // The picon of another Earth-science topic, chosen by its thumbnail and OK.
    for (int32_t mode = 2101; mode <= 2109 && chosenMode == 0; ++mode) {
      const int number = PiconNumberOfMode(mode);
      if (mode == w->modeParameters.mode || number < 0) continue;
      chosenMode = mode;
      w->piconBrowser->SelectThumbnail(number);
    }
    Check(chosenMode != 0, "the browser holds the picon of another Earth-science topic");
    pt::PressButtonByCaption(dialog, "OK");
  });
  Steps().push_back([] {
    OrbelWin* w = MainWindowObject;
    Check(pt::OpenDialog() == nullptr && w->piconBrowser == nullptr, "OK closes the picon browser");
    Check(w->modeParameters.mode == chosenMode, "the picon chosen in the browser changes to its mode " +
                                                    std::to_string(chosenMode) + " (" +
                                                    std::to_string(w->modeParameters.mode) + ")");
    // The window's close box, as the desktop gives it.
    pt::RequestQuit();
  });

  SetErrorBoxFunction(orbel::test::RecordRoadErrorBox);
  SetErrorEndHook(orbel::test::EndedByError);
  pt::SetIdleHook(NextStep);
  const int answer = WinMain(module, nullptr, const_cast<char*>(""), 1);
  // Closing the window ends the loop with the quit of its last window.
  Check(answer == 1, "closing makes WinMain answer 1 (" + std::to_string(answer) + ")");
  Check(MainWindowObject == nullptr, "the main window object is gone");
  EndChild(1);
}

TEST(PlacesRoad, TheStartTheSearchTheBackgroundTheDisplayItemsHelpAndTheClose) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  EXPECT_EXIT(ThePlacesRoad(), testing::ExitedWithCode(0), "");
}

}  // namespace
