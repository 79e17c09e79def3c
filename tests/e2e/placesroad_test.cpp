// The places list and its commands on the road build, driven in-process through WinMain as a
// person drives them: the start with the list-type popup, the countries and the search edit
// focused; a name typed and chosen; the program sent to the background by the desktop and brought
// back; the Display items of places and the grid, Just Globe; the other list types and a city
// chosen with the menus following; Music, Narration and a volume item; Help; a mode's picon clicked and a
// picon chosen in the picon browser; and the window's close.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "features/prefs.h"
#include "app/popuplist.h"
#include "features/miniicons.h"
#include "globe/labels.h"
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
using orbel::test::PiconNumberOfMode;

// The steps run in order, each when the program has nothing left to do; their input is only
// queued, and the program's loop takes it.
orbel::test::IdleSteps& Steps() {
  static orbel::test::IdleSteps steps([](size_t number, const std::function<void()>& step) {
    pt::SetAutoRun(false);
    if (std::getenv("ORBEL_PLACES_ROAD_TRACE")) std::fprintf(stderr, "places road: step %zu\n", number);
    step();
    pt::SetAutoRun(true);
  });
  return steps;
}
bool NextStep() { return Steps().Next(); }

void Desktop(plat::backend::EventKind kind) {
  plat::backend::Event e;
  e.kind = kind;
  plat::backend::headless::Inject(e);
}

// Where the pictures go: $ORBEL_ROAD_SCREENSHOTS, else the build folder's road-screenshots.
std::string ScreenshotPath(const char* name) {
  const char* folder = std::getenv("ORBEL_ROAD_SCREENSHOTS");
  const std::filesystem::path dir =
      folder && *folder ? std::filesystem::path(folder) : std::filesystem::path(ORBEL_BINARY_DIR) / "road-screenshots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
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

const std::vector<std::string> kListTypes = {"Cities",    "Continents",   "Countries", "Groups",       "Map Pins",
                                             "Mountains", "Ocean Depths", "Rivers",    "Seas + Lakes", "Volcanoes"};
constexpr int kListTypeIcons[] = {302, 315, 130, 315, 308, 303, 304, 305, 313, 306};

std::vector<std::string> PopupTexts() {
  std::vector<std::string> texts;
  const PopupList& popup = MainWindowObject->popupList;
  for (int i = 0; i < popup.itemCount(); ++i) texts.push_back(static_cast<const PopItem*>(popup.itemAt(i))->text.str());
  return texts;
}

DWORD DeviceVolume() {
  DWORD volume = 0;
  waveOutGetVolume(nullptr, &volume);
  return volume;
}

// Whether a mode's item of the Contents menu is checked.
bool ContentsChecked(int32_t mode) {
  HMENU contents = MainWindowObject->runTimeMenus[0];
  return (GetMenuState(contents, static_cast<UINT>(mode), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// Set Home and Distance To Home: E enabled, G grayed.
std::string HomeItems() {
  std::string out;
  for (const char* path : {"&Edit\nSet Home &Location", "&Edit\nDistance To &Home..."}) {
    HMENU popup = nullptr;
    int position = -1;
    if (!findMenuItemByPath(path, MainWindowObject, &popup, &position) || !popup) return "?";
    out += (GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) ? 'G' : 'E';
  }
  return out;
}

// The globe area's pixels on the screen.
std::vector<uint32_t> GlobeOnScreen() {
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  POINT corner{60, 87 - shift};
  ClientToScreen(MainWindowHandle, &corner);
  return pt::ReadRegion(corner.x, corner.y, 312, 312);
}

int32_t piconMode = 0;   // the mode of the picon clicked
int32_t chosenMode = 0;  // the mode chosen in the picon browser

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
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w && IsWindowVisible(w->popupList.GetHandle()), "the list-type popup shows");
    if (!w) return;
    Check(PopupTexts() == kListTypes, "the popup holds the list types");
    // Each row with its icon.
    for (int row = 0; row < w->popupList.itemCount() && row < 10; ++row) {
      HBITMAP icon = GetMiniIcon(kListTypeIcons[row]);
      Check(icon && static_cast<const PopItem*>(w->popupList.itemAt(row))->bitmap != nullptr,
            "the popup's row " + kListTypes[static_cast<size_t>(row)] + " has its icon");
      if (icon) DeleteObject(icon);
    }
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
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    Check(SelectedRow(w->placeList.GetHandle()) == "Zambia", "typing selects the first matching row (" +
                                                                SelectedRow(w->placeList.GetHandle()) + ")");
    pt::PressKey(VK_RETURN);
  });
  Steps().Add([] {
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
    Check(HomeItems() == "GG", "a country selected grays the home items (" + HomeItems() + ")");
    Check(pt::SaveScreen(ScreenshotPath("places-countries.png")), "the chosen country's picture is saved");
    // With a picon delay, the desktop then takes the focus away.
    PiconDelay = 2;
    Check(w->StartPiconTimer() == 1 && PiconTimerRunning == 1, "the picon timer runs with a delay");
    Desktop(plat::backend::EventKind::FocusLost);
  });
  Steps().Add([] {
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
  static std::vector<uint32_t> plain, drawn;
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    Check((w->DisplayFlags & kShowCities) && Checked(IDM_CITIES), "Cities draws the cities and takes its check");
    Check((w->DisplayFlags & kShowGrid) && Checked(IDM_GRID), "Grid draws the grid and takes its check");
    drawn = GlobeOnScreen();
    PostMessage(MainWindowHandle, WM_COMMAND, IDM_JUSTGLOBE, 0);
  });
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    Check(!(w->DisplayFlags & (kShowCities | kShowGrid)) && !Checked(IDM_CITIES) && !Checked(IDM_GRID),
          "Just Globe clears the places and the grid");
    plain = GlobeOnScreen();
    Check(plain != drawn, "Just Globe takes the cities and the grid off the globe");
    PostMessage(MainWindowHandle, WM_COMMAND, IDM_GRID, 0);
  });
  Steps().Add([] {
    Check(GlobeOnScreen() != plain, "the grid draws on the globe");
    PostMessage(MainWindowHandle, WM_COMMAND, IDM_GRID, 0);
  });
  Steps().Add([] {
    Check(!Checked(IDM_GRID) && GlobeOnScreen() == plain, "the grid goes with a fresh frame");
    // A click on the list-type popup drops its rows down.
    const POINT centre = pt::CenterOf(MainWindowObject->popupList.GetHandle());
    pt::Click(centre.x, centre.y);
  });
  Steps().Add([] {
    Check(pt::OpenMenuLevels() >= 1, "a click on the popup drops its rows down");
    Check(pt::SaveScreen(ScreenshotPath("places-list-types.png")), "the popup's picture is saved");
    pt::PressKey(VK_ESCAPE);
  });
  Steps().Add([] {
    // The other list types fill the places list (the map pins' list is the pins' own).
    OrbelWin* w = MainWindowObject;
    HWND popup = w->popupList.GetHandle();
    Check(pt::OpenMenuLevels() == 0 && w->modeParameters.submode == COUNTRIES, "Escape leaves the list type");
    for (int row = 0; row < static_cast<int>(kListTypes.size()); ++row) {
      if (kListTypes[static_cast<size_t>(row)] == "Map Pins") continue;
      SendMessage(popup, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
      SendMessage(MainWindowHandle, WM_COMMAND, MAKEWPARAM(1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(popup));
      const LRESULT rows = SendMessage(w->placeList.GetHandle(), LB_GETCOUNT, 0, 0);
      Check(w->modeParameters.submode == row + 1 && rows > 0,
            kListTypes[static_cast<size_t>(row)] + " fill the places list (" + std::to_string(rows) + " rows)");
    }
    // A city typed and chosen.
    SendMessage(popup, CB_SETCURSEL, 0, 0);
    SendMessage(MainWindowHandle, WM_COMMAND, MAKEWPARAM(1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(popup));
    Check(GetFocus() == GetMainSearchEdit(MainWindowHandle), "the search edit keeps the focus");
    pt::TypeText("Paris\n");
  });
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    const QueuedPlace* selected = FindSelectedQueuedPlace(w->placeQueue);
    Check(selected && GetQueuedPlaceType(selected) == CITIES &&
              SelectedRow(w->placeList.GetHandle()).rfind("Paris", 0) == 0,
          "the typed city is chosen (" + SelectedRow(w->placeList.GetHandle()) + ")");
    Check(HomeItems() == "EE", "a city selected enables the home items (" + HomeItems() + ")");
    pt::PressKey('E', false, false, true);
  });
  Steps().Add([] {
    Check(pt::OpenMenuLevels() >= 1, "Alt+E opens the Edit menu");
    Check(pt::SaveScreen(ScreenshotPath("places-city-edit-menu.png")), "the city's Edit menu's picture is saved");
    pt::PressKey(VK_ESCAPE);
    pt::PressKey(VK_ESCAPE);
  });
  Steps().Add([] {
    Check(pt::OpenMenuLevels() == 0, "Escape closes the menu");
    // The Sound menu: Music and Narration off and on, a volume item.
    PostMessage(MainWindowHandle, WM_COMMAND, IDM_MUSIC, 0);
  });
  Steps().Add([] {
    Check(!Checked(IDM_MUSIC) && theSoundManager.musicOff && DeviceVolume() == 0,
          "Music switched off silences the music and takes its check");
    PostMessage(MainWindowHandle, WM_COMMAND, IDM_MUSIC, 0);
  });
  static int32_t volumeBefore = 0;
  Steps().Add([] {
    Check(Checked(IDM_MUSIC) && Playing() == music && DeviceVolume() != 0,
          "Music switched on plays it again with its check");
    PostMessage(MainWindowHandle, WM_COMMAND, IDM_NARRATION, 0);
  });
  Steps().Add([] {
    Check(!Checked(IDM_NARRATION) && theSoundManager.narrationOff, "Narration switched off takes its check");
    PostMessage(MainWindowHandle, WM_COMMAND, IDM_NARRATION, 0);
  });
  Steps().Add([] {
    Check(Checked(IDM_NARRATION) && !theSoundManager.narrationOff && Playing() == music,
          "Narration switched on takes its check again, the music playing on");
    volumeBefore = MainWindowObject->volumeMenuItem;
    const UINT other = volumeBefore == IDM_VOLUME4 ? IDM_VOLUME2 : IDM_VOLUME4;
    PostMessage(MainWindowHandle, WM_COMMAND, other, 0);
  });
  Steps().Add([] {
    const UINT other = volumeBefore == IDM_VOLUME4 ? IDM_VOLUME2 : IDM_VOLUME4;
    Check(Checked(other) && !Checked(static_cast<UINT>(volumeBefore)) && theSoundManager.level == VolumeMenuIDToVol(other),
          "a volume item takes the check and sets its level");
    urls = pt::OpenedUrls().size();
    PostMessage(MainWindowHandle, WM_COMMAND, IDM_HELP, 0);
  });
  Steps().Add([] {
    const std::vector<std::string> opened = pt::OpenedUrls();
    Check(opened.size() == urls + 1 && opened.back().find("3dorbel/index.html") != std::string::npos,
          "Help reaches the help engine with the help's pages");
    // The picons cycle on the environmental globe until one of a mode shows; a click on it.
    Check(MainWindowObject->modeParameters.mode == 2000, "the road is on the environmental globe");
    PiconDelay = 2;
    MainWindowObject->StartPiconTimer();
    ClickAModePicon(8);
  });
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    Check(piconMode != 0 && w->modeParameters.mode == piconMode,
          "a click on the mode picon goes to its mode " + std::to_string(piconMode) + " (" +
              std::to_string(w->modeParameters.mode) + ")");
    Check(ContentsChecked(piconMode) && !ContentsChecked(2000), "the Contents menu's check follows the mode");
    // Ctrl+B opens the picon browser.
    pt::PressKey('B', false, true);
  });
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    HWND dialog = pt::OpenDialog();
    Check(dialog != nullptr && w->piconBrowser != nullptr, "Ctrl+B opens the picon browser");
    if (!dialog || !w->piconBrowser) return;
    // The picon of another Earth-science topic, chosen by its thumbnail and OK.
    for (int32_t mode = 2101; mode <= 2109 && chosenMode == 0; ++mode) {
      const int number = PiconNumberOfMode(GetAppInstance(), mode);
      if (mode == w->modeParameters.mode || number < 0) continue;
      chosenMode = mode;
      w->piconBrowser->SelectThumbnail(number);
    }
    Check(chosenMode != 0, "the browser holds the picon of another Earth-science topic");
    pt::PressButtonByCaption(dialog, "OK");
  });
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    Check(pt::OpenDialog() == nullptr && w->piconBrowser == nullptr, "OK closes the picon browser");
    Check(w->modeParameters.mode == chosenMode, "the picon chosen in the browser changes to its mode " +
                                                    std::to_string(chosenMode) + " (" +
                                                    std::to_string(w->modeParameters.mode) + ")");
    Check(ContentsChecked(chosenMode) && !ContentsChecked(piconMode), "the Contents menu's check follows the mode again");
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

TEST(PlacesRoad, FromTheStartThroughTheListsTheMenusThePiconsAndTheSoundToTheClose) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  EXPECT_EXIT(ThePlacesRoad(), testing::ExitedWithCode(0), "");
}

}  // namespace
