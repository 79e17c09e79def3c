// The program driven as a person drives it, in this process on the headless layer and a copy of
// the test installation: the start-up window, the main window on the environmental globe, a held
// button that spins the globe at its pace, the zoom keys, the physical and the political globes
// and the statistics chosen in the Contents menu, one mode of each group of that menu with its
// controls (and the click on a mode's picon), each left by its go-back button, and File, Exit.
// Each run of the program is a child process of its own (a death test), so that the program's
// exit handlers run as they do at a real exit; the child reports what it found wrong on its error
// stream and exits 0 only when all was right.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/errors.h"
#include "app/frameplayer.h"
#include "app/program.h"
#include "app/startup.h"
#include "app/timebars.h"
#include "app/timelinebar.h"
#include "features/mappins.h"
#include "features/pinfile.h"
#include "features/pininfo.h"
#include "features/prefs.h"
#include "globe/tiling.h"
#include "globe/worldclock.h"
#include "globe/worldclockpanel.h"
#include "imaging/avireader.h"
#include "imaging/palette.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "media/ozone.h"
#include "media/tmlnmovi.h"
#include "media/soundmgr.h"
#include "platform/testing/dialog_driver.h"
#include "platform/layer.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "support/e2e_fixture.h"
#include "support/mainwin_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// ---- what the child finds ---------------------------------------------------------------------------

using orbel::test::Check;
using orbel::test::EndChild;
using orbel::test::After;

using orbel::test::NoteInstalledGlobeFrames;
using orbel::test::PastTheInstalledZoomLevels;
constexpr auto RecordBox = orbel::test::RecordRoadErrorBox;

// Where the screenshots go: $ORBEL_ROAD_SCREENSHOTS, else the build folder.
std::string ScreenshotPath(const char* name) {
  const char* folder = std::getenv("ORBEL_ROAD_SCREENSHOTS");
  const fs::path dir = folder && *folder ? fs::path(folder) : fs::path(ORBEL_BINARY_DIR) / "road-screenshots";
  fs::create_directories(dir);
  return (dir / name).string();
}

// ---- the program's pictures as the test expects them ---------------------------------------------------------

POINT ClientOnScreen(int x, int y) {
  POINT p{x, y};
  ClientToScreen(MainWindowHandle, &p);
  return p;
}

// Frame n of a movie of the installation (by its name or its path) as the frame reader decodes it
// for this display, one 0x00RRGGBB pixel per screen pixel, top row first.
std::vector<uint32_t> MovieFrame(const char* movie, LONG n, int* width, int* height) {
  return orbel::e2e::DecodedFrame(movie, n, width, height);
}
std::vector<uint32_t> MovieFrameOfFile(const char* path, LONG n, int* width, int* height) {
  return orbel::e2e::DecodedFrame(path, n, width, height);
}

// How many pixels at a client point differ from a frame of a movie of the installation.
int DifferingFramePixelsAt(const char* movie, LONG frame, int x, int y) {
  return orbel::e2e::DifferingFramePixels(movie, frame, x, y);
}
// The globe area against a frame of the globe.
int DifferingGlobePixels(const char* movie, LONG frame) {
  return DifferingFramePixelsAt(movie, frame, MainWindowObject->globeX, MainWindowObject->globeY);
}

// The small globe inside its disc, leaving out the white outline of the main view.
int DifferingSmallGlobePixels(LONG frame) {
  int w = 0, h = 0;
  const std::vector<uint32_t> expected = MovieFrame("gslave.avi", frame, &w, &h);
  if (expected.empty()) return -1;
  const POINT at = ClientOnScreen(MainWindowObject->slaveX, MainWindowObject->slaveY);
  const std::vector<uint32_t> shown = pt::ReadRegion(at.x, at.y, w, h);
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int dx = 2 * x - (w - 1), dy = 2 * y - (h - 1);
      if (dx * dx + dy * dy > (w - 8) * (w - 8)) continue;  // near the rim
      const uint32_t s = shown[y * w + x] & 0xFFFFFF;
      if (s == 0xFFFFFF) continue;
      if (s != expected[y * w + x]) ++differing;
    }
  return differing;
}

// The background's band above the globe and the lists' sunken ring, against the picture file
// through the program palette.
int DifferingBackgroundPixels(const char* picture) {
  char path[260];
  FileName(picture, path);
  HGLOBAL dib = LoadPictureJpgThenBmp(path);
  if (!dib) return -1;
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  const POINT at = ClientOnScreen(0, 0);
  const int rows = kGlobeAreaY - shift - 12;
  RECT client;
  GetClientRect(MainWindowHandle, &client);
  const int columns = client.right;  // the window's borders take some of the 640
  const std::vector<uint32_t> shown = pt::ReadRegion(at.x, at.y, 640, rows);
  const auto* table = reinterpret_cast<const RGBQUAD*>(header + 1);
  const uint8_t* bits = DibBits(header);
  const uint32_t stride = DibStride(header);
  int differing = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      const int row = y + shift;  // the picture is moved up by the small-screen shift
      const uint8_t index = bits[static_cast<size_t>(header->biHeight - 1 - row) * stride + x];
      const RGBQUAD c = table[index];
      const uint32_t want = static_cast<uint32_t>(c.rgbRed) << 16 | c.rgbGreen << 8 | c.rgbBlue;
      if ((shown[y * 640 + x] & 0xFFFFFF) != want) ++differing;
    }
  GlobalUnlock(dib);
  FreeGlobalHandle(dib);
  return differing;
}

bool Grayed(int command) {
  return (GetMenuState(GetMenu(MainWindowHandle), static_cast<UINT>(command), MF_BYCOMMAND) & MF_GRAYED) != 0;
}
bool ContentsChecked(int command) {
  HMENU contents = MainWindowObject->runTimeMenus[0];
  return (GetMenuState(contents, static_cast<UINT>(command), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// Input given from a step is only queued: the program's own loop takes it (and translates its
// accelerators), as it takes a person's.
void Queued(const std::function<void()>& input) {
  pt::SetAutoRun(false);
  input();
  pt::SetAutoRun(true);
}

// ---- the modes' controls as the test expects them ----------------------------------------------------------

HWND ControlWindow(int id) { return GetDlgItem(MainWindowHandle, id); }
bool Shown(int id) {
  HWND h = ControlWindow(id);
  return h && IsWindowVisible(h);
}
// y on this screen's layout.
int LayoutY(int y) { return y - (SmallScreen ? CaptionMenuHeight : 0); }

// The control's rectangle in the main window's client area, as "(x, y, w, h)" with y on the normal
// layout; "none" without the control.
std::string RectText(int id) {
  HWND h = ControlWindow(id);
  if (!h) return "none";
  RECT r;
  GetWindowRect(h, &r);
  POINT a{r.left, r.top};
  ScreenToClient(MainWindowHandle, &a);
  const int y = a.y + (SmallScreen ? CaptionMenuHeight : 0);
  return "(" + std::to_string(a.x) + ", " + std::to_string(y) + ", " + std::to_string(r.right - r.left) + ", " +
         std::to_string(r.bottom - r.top) + ")";
}
std::string RectText(int x, int y, int w, int h) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " + std::to_string(h) +
         ")";
}

// A control of the mode where the table puts it, shown or hidden as it should be.
struct Expected {
  int id, x, y, w, h;
  bool shown;
};
void CheckControls(const char* mode, const std::vector<Expected>& controls) {
  for (const Expected& c : controls) {
    const std::string what = std::string(mode) + ": control " + std::to_string(c.id);
    Check(RectText(c.id) == RectText(c.x, c.y, c.w, c.h),
          what + " at " + RectText(c.x, c.y, c.w, c.h) + " (" + RectText(c.id) + ")");
    Check(Shown(c.id) == c.shown, what + (c.shown ? " shown" : " hidden"));
  }
}

// How many pixels of a bitmap button's rectangle on the screen differ from the picture of its
// state (the disabled one when the button is disabled, else the up one), inside the circle for the
// round go-back button; -1 without such a button.
int DifferingButtonPixels(int id) {
  Control* control = MainWindowObject ? MainWindowObject->findControl(id) : nullptr;
  auto* button = dynamic_cast<BitmapButton*>(control);
  HWND h = ControlWindow(id);
  if (!button || !h) return -1;
  HBITMAP picture = IsWindowEnabled(h) ? button->GetUpBitmap() : button->GetDisabledBitmap();
  BITMAP size{};
  if (!picture || !GetObject(picture, sizeof size, &size)) return -1;
  RECT r;
  GetWindowRect(h, &r);
  const int w = std::min<int>(r.right - r.left, size.bmWidth), height = std::min<int>(r.bottom - r.top, size.bmHeight);
  const std::vector<uint32_t> shown = pt::ReadRegion(r.left, r.top, w, height);
  HDC screen = GetDC(MainWindowHandle);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, picture);
  const bool round = id == kGoBackButton;
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < w; ++x) {
      const int dx = 2 * x - (w - 1), dy = 2 * y - (height - 1);
      if (round && dx * dx + dy * dy > (w - 6) * (w - 6)) continue;  // the corners show the background
      const COLORREF c = GetPixel(memory, x, y);
      const uint32_t want = static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
      if ((shown[y * w + x] & 0xFFFFFF) != want) ++differing;
    }
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(MainWindowHandle, screen);
  return differing;
}
void CheckButtonsDrawn(const char* mode, std::initializer_list<int> ids) {
  for (int id : ids) {
    const int differing = DifferingButtonPixels(id);
    Check(differing == 0, std::string(mode) + ": button " + std::to_string(id) + " shows its picture (" +
                              std::to_string(differing) + " pixels differ)");
  }
}

using orbel::test::ChildWindows;

// The pixels of the mode movie's window against the frame it shows, as the frame reader decodes it.
int DifferingMoviePixels(const MciMovie* movie, const char* file) {
  if (!movie || !movie->mciWindow) return -1;
  int w = 0, h = 0;
  MciMovie* m = const_cast<MciMovie*>(movie);
  // A movie played to its end shows its last frame.
  const LONG shown_frame = std::min(m->GetPosition(), m->GetLength() - 1);
  const std::vector<uint32_t> expected = MovieFrameOfFile(file, shown_frame, &w, &h);
  if (expected.empty()) return -2;
  POINT at{0, 0};
  ClientToScreen(movie->mciWindow, &at);
  const std::vector<uint32_t> shown = pt::ReadRegion(at.x, at.y, w, h);
  int differing = 0;
  for (size_t i = 0; i < expected.size(); ++i)
    if ((shown[i] & 0xFFFFFF) != expected[i]) ++differing;
  return differing;
}

// ---- the steps ---------------------------------------------------------------------------------------------

// The steps run in order, each when the program has nothing left to do.
using Steps = orbel::test::IdleSteps;
Steps& TheSteps() {
  static Steps steps;
  return steps;
}

// Whether the audio the sound device pulled holds any sound.
bool Sounded(const std::vector<int16_t>& audio) {
  for (int16_t v : audio)
    if (v != 0) return true;
  return false;
}

// A click on a control of the main window, taken by the program's loop.
void ClickControl(int id) {
  Queued([id] { Check(pt::PressButton(MainWindowHandle, id), "control " + std::to_string(id) + " can be clicked"); });
}

// Makes the copy of the installation the program runs in; music switched on so that the
// transition sound and the music play.
void PrepareInstallation(orbel::test::RoadFolder& folder) {
  if (!folder.Enter("/tmp/orbel_e2e_")) EndChild(-1);
  WritePrivateProfileString("Sounds", "Music", "1", ".\\orbel.ini");
  // No picon timer: the steps run when the program has nothing left to do, and a running timer
  // always has a next tick on the virtual clock. The picon's step turns it on for its stretch.
  WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
  orbel::test::WriteMissingRoadContent();
  ResetProgramPalette();
  // The Tectonic Plates' pin file (the installation has none yet), through the pin file writer.
  char pins[260] = "";
  GetModeSpecificMappinFileName(2108, pins);
  int i = 0;
  for (std::string name : {"Pacific Plate", "Nazca Plate"}) {
    ++i;
    AddMapPin(1000 * i, 2000 * i, name.data(), MakePinFlags(kAppPin, 210), kNullPinFileName, kNullPinFileName);
  }
  if (WriteMapPinFile(pins, nullptr) != 1) Check(false, std::string("the plates' pin file is written at ") + pins);
  RemoveAllMapPins();
  NoteInstalledGlobeFrames();
}

int RunProgram(HINSTANCE module) {
  SetErrorBoxFunction(RecordBox);
  SetErrorEndHook(orbel::test::EndedByError);
  pt::SetIdleHook([] { return TheSteps().Next(); });
  return WinMain(module, nullptr, const_cast<char*>(""), 1);
}

// The globe's column after n spin steps to the west of a column (the columns wrap round).
int ColumnsMoved(int from, int to, int columns) { return ((from - to) % columns + columns) % columns; }

// ---- the mode groups ---------------------------------------------------------------------------------------

std::multiset<int>& ChildrenBefore() {
  static std::multiset<int> children;
  return children;
}

// What differs from the children before, by their ids, for a message.
std::string ChildrenChange() {
  const std::multiset<int> now = ChildWindows();
  std::vector<int> left, gone;
  std::set_difference(now.begin(), now.end(), ChildrenBefore().begin(), ChildrenBefore().end(),
                      std::back_inserter(left));
  std::set_difference(ChildrenBefore().begin(), ChildrenBefore().end(), now.begin(), now.end(),
                      std::back_inserter(gone));
  std::string text;
  for (int id : left) text += " " + std::to_string(id) + " left";
  for (int id : gone) text += " " + std::to_string(id) + " gone";
  return text.empty() ? "" : " (" + text.substr(1) + ")";
}

// Adds the steps that choose a mode from the Contents menu (the main window's children before it
// remembered) and check the mode and its controls.
void EnterMode(int item, int subitem, int32_t mode, const char* name, std::function<void()> checks) {
  Steps& steps = TheSteps();
  steps.Add([] {
    ChildrenBefore() = ChildWindows();
    Queued([] { pt::PressKey('C', false, false, true); });
  });
  steps.Add([item] {
    Check(pt::OpenMenuLevels() >= 1, "Alt+C opens the Contents menu");
    Queued([item] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, item); });
  });
  steps.Add([item, subitem] {
    Check(pt::OpenMenuLevels() >= 2, "the Contents item " + std::to_string(item) + " opens its submenu");
    Queued([subitem] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, subitem); });
  });
  steps.Add([mode, name, checks = std::move(checks)] {
    OrbelWin* w = MainWindowObject;
    Check(w->modeParameters.mode == mode, std::string("the Contents menu changes to ") + name + " (" +
                                              std::to_string(w->modeParameters.mode) + ")");
    if (w->modeParameters.mode != mode) return;
    checks();
  });
}

// The step after a click on the go-back button: back on the physical globe with exactly the
// children it had before the mode.
void BackOnTheGlobe(const char* name) {
  TheSteps().Add([name] {
    OrbelWin* w = MainWindowObject;
    Check(w->modeParameters.mode == kModePhysical,
          std::string("the go-back button of ") + name + " returns to the physical globe (" +
              std::to_string(w->modeParameters.mode) + ")");
    Check(ChildWindows() == ChildrenBefore(), std::string("leaving ") + name + " removes exactly what it built" +
                                                   ChildrenChange());
    Check(Shown(kZoomInButton) && Shown(kZoomOutButton) && !Shown(kMapPinButton),
          std::string("after ") + name + " the physical globe's zoom buttons show again");
  });
}

std::string ModeMovieFile(int32_t mode) {
  char path[260] = "";
  GetModeSpecificAVIFileName(mode, path);
  return path;
}

void AddModeGroupSteps() {
  Steps& steps = TheSteps();
  static TimeBar* bar = nullptr;

  // The Earth sciences: the Atmosphere with its date bar, frame player and narration pair.
  EnterMode(3, 0, 2101, "the Atmosphere", [] {
    OrbelWin* w = MainWindowObject;
    CheckControls("2101", {{kTimeBar, 129, 410, 243, 38, true},
                           {kFramePlayerPlay, 94, 410, 20, 20, true},
                           {kFramePlayerStop, 94, 410, 20, 20, false},
                           {kFramePlayerNarrationOn, 61, 410, 24, 24, true},
                           {kFramePlayerNarrationOff, 61, 410, 24, 24, false},
                           {kGoBackButton, 476, 355, 66, 66, true}});
    CheckButtonsDrawn("2101", {kFramePlayerPlay, kFramePlayerNarrationOn, kGoBackButton});
    bar = dynamic_cast<TimeBar*>(w->findControl(kTimeBar));
    Check(bar && bar->getCount() == 182, "the Atmosphere's date bar has 182 positions");
    char day[16] = "";
    if (bar) bar->thumbText(59, day, sizeof day);
    Check(std::string(day) == "3-1", std::string("the date bar's position 59 is 1 March (") + day + ")");
    Check(w->timeBarPlayer != nullptr, "the Atmosphere has its frame player");
    pt::SaveScreen(ScreenshotPath("road-atmosphere.png"));
    // Play swaps the pair and runs the time steps; stop swaps it back.
    ClickControl(kFramePlayerPlay);
    After(400, [] {
      OrbelWin* w = MainWindowObject;
      Check(w->timeBarPlayer && w->timeBarPlayer->IsPlaying(), "the play button plays the time steps");
      Check(Shown(kFramePlayerStop) && !Shown(kFramePlayerPlay), "while it plays the stop button shows");
      Check(bar && bar->getPosition() > 0, "the date bar moves while it plays");
      ClickControl(kFramePlayerStop);
    });
  });
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w->timeBarPlayer && !w->timeBarPlayer->IsPlaying(), "the stop button stops the play");
    Check(Shown(kFramePlayerPlay) && !Shown(kFramePlayerStop), "stopped, the play button shows again");
    CheckButtonsDrawn("2101 stopped", {kFramePlayerPlay});
    ClickControl(kFramePlayerNarrationOn);
  });
  // The narration pair swaps and stops, then swaps and plays the Atmosphere's narration.
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(Shown(kFramePlayerNarrationOff) && !Shown(kFramePlayerNarrationOn), "2101: the narration stop swaps the pair");
    const char* playing = theSoundManager.CurrentFileName();
    Check(!playing || !w->timeBarPlayer || std::string(w->timeBarPlayer->GetSoundFile()) != playing,
          "2101: the narration stop ends the narration");
    ClickControl(kFramePlayerNarrationOff);
  });
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(Shown(kFramePlayerNarrationOn) && !Shown(kFramePlayerNarrationOff), "2101: the narration play swaps the pair");
    const char* playing = theSoundManager.CurrentFileName();
    Check(playing && w->timeBarPlayer && std::string(w->timeBarPlayer->GetSoundFile()) == playing,
          "2101: the narration play plays the Atmosphere's narration");
    ClickControl(kGoBackButton);
  });
  BackOnTheGlobe("the Atmosphere");

  // Continental Drift starts today, on the year bar's last position.
  EnterMode(3, 2, 2103, "Continental Drift", [] {
    OrbelWin* w = MainWindowObject;
    auto* years = dynamic_cast<TimeBar*>(w->findControl(kTimeBar));
    Check(years && years->getCount() == 41 && years->getPosition() == 40,
          "the year bar has 41 positions and starts on the last");
    CheckControls("2103", {{kTimeBar, 129, 410, 243, 38, true}, {kFramePlayerPlay, 94, 410, 20, 20, true}});
    ClickControl(kGoBackButton);
  });
  BackOnTheGlobe("Continental Drift");

  // An Earth topic: the narration pair beside the go-back button.
  EnterMode(3, 3, 2104, "the Earth's Crust", [] {
    CheckControls("2104", {{kFramePlayerNarrationOn, 61, 410, 24, 24, true},
                           {kFramePlayerNarrationOff, 61, 410, 24, 24, false},
                           {kGoBackButton, 476, 355, 66, 66, true}});
    CheckButtonsDrawn("2104", {kFramePlayerNarrationOn, kGoBackButton});
    ClickControl(kGoBackButton);
  });
  BackOnTheGlobe("the Earth's Crust");

  // The Tectonic Plates: a pin list of its own in the places list, the user's back on the way out.
  static std::string userCaption;
  steps.Add([] { userCaption = GetComboMenuText(); });
  EnterMode(3, 7, 2108, "the Tectonic Plates", [] {
    OrbelWin* w = MainWindowObject;
    CheckControls("2108", {{kFramePlayerNarrationOn, 61, 410, 24, 24, true},
                           {kFramePlayerNarrationOff, 61, 410, 24, 24, false},
                           {kGoBackButton, 476, 355, 66, 66, true}});
    Check(IsWindowVisible(w->placeList.GetHandle()) && SendMessage(w->placeList.GetHandle(), LB_GETCOUNT, 0, 0) > 0,
          "the Tectonic Plates list their own pins");
    Check((w->DisplayFlags & kShowMapPins) != 0, "the Tectonic Plates show map pins");
    const std::string caption = GetComboMenuText();
    Check(userCaption != caption, "the pin list has the mode's caption (" + caption + ")");
    pt::SaveScreen(ScreenshotPath("road-tectonic-plates.png"));
    ClickControl(kGoBackButton);
  });
  BackOnTheGlobe("the Tectonic Plates");
  steps.Add([] {
    const std::string caption = GetComboMenuText();
    Check(userCaption == caption, "leaving the Tectonic Plates gives the user's pin list back (" + caption + ")");
  });

  // The World Clock: its panel and the narration pair, which swaps and plays, and does nothing
  // while narration is switched off in the Sound menu.
  EnterMode(3, 8, kModeWorldClock, "the World Clock", [] {
    CheckControls("2109", {{kFramePlayerNarrationOn, 61, 410, 24, 24, true},
                           {kFramePlayerNarrationOff, 61, 410, 24, 24, false},
                           {kGoBackButton, 476, 355, 66, 66, true}});
    Check(theWorldClock.setUp && Shown(kHourListId) && Shown(kMinuteListId), "the World Clock panel shows");
    CheckButtonsDrawn("2109", {kFramePlayerNarrationOn, kGoBackButton});
    pt::SaveScreen(ScreenshotPath("road-world-clock.png"));
    ClickControl(kFramePlayerNarrationOn);
  });
  static std::string narration;
  steps.Add([] {
    char path[260] = "";
    GetModeSpecificSoundFileName(kModeWorldClock, path);
    narration = path;
    Check(Shown(kFramePlayerNarrationOff) && !Shown(kFramePlayerNarrationOn), "the narration stop swaps the pair");
    Check(theSoundManager.CurrentFileName() == nullptr || narration != theSoundManager.CurrentFileName(),
          "the narration stop ends the narration");
    ClickControl(kFramePlayerNarrationOff);
  });
  steps.Add([] {
    const char* playing = theSoundManager.CurrentFileName();
    Check(Shown(kFramePlayerNarrationOn) && !Shown(kFramePlayerNarrationOff), "the narration play swaps the pair");
    Check(playing && narration == playing, "the narration play plays the World Clock's narration");
    // Narration switched off in the Sound menu.
    Queued([] { pt::PressKey('S', false, false, true); });
  });
  steps.Add([] { Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 1); }); });
  steps.Add([] {
    Check(theSoundManager.narrationOff != 0, "the Sound menu switches narration off");
    Check(Shown(kFramePlayerNarrationOff) && !Shown(kFramePlayerNarrationOn), "narration off, the play button shows");
    ClickControl(kFramePlayerNarrationOff);
  });
  steps.Add([] {
    const char* playing = theSoundManager.CurrentFileName();
    Check(Shown(kFramePlayerNarrationOff) && !Shown(kFramePlayerNarrationOn),
          "with narration off the narration play changes nothing");
    Check(!playing || narration != playing, "with narration off nothing is narrated");
    Queued([] { pt::PressKey('S', false, false, true); });
  });
  steps.Add([] { Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 1); }); });
  steps.Add([] {
    Check(theSoundManager.narrationOff == 0, "the Sound menu switches narration on again");
    ClickControl(kGoBackButton);
  });
  BackOnTheGlobe("the World Clock");

  // The fly-overs and biomes: the movie at (152, 150) and the go-back button beside it.
  struct MovieMode {
    int item, subitem;
    int32_t mode;
    const char* name;
    const char* picture;
    int movieX, movieY, backX, backY;
  };
  static const MovieMode kMovieModes[] = {
      {4, 0, 2201, "the Alps", "road-fly-over-alps.png", 152, 150, 543, 341},
      {5, 4, 2305, "the Savanna", "road-biome-savanna.png", 152, 150, 543, 342},
      {7, 0, 2601, "the Acid Rain story", "road-story-acid-rain.png", 60, 120, 476, 355},
  };
  for (const MovieMode& m : kMovieModes) {
    EnterMode(m.item, m.subitem, m.mode, m.name, [&m] {
      OrbelWin* w = MainWindowObject;
      CheckControls(m.name, {{kGoBackButton, m.backX, m.backY, 66, 66, true}});
      CheckButtonsDrawn(m.name, {kGoBackButton});
      MciMovie* movie = w->modeMovie;
      Check(movie && movie->mciWindow && IsWindowVisible(movie->mciWindow), std::string(m.name) + " shows its movie");
      if (movie && movie->mciWindow) {
        POINT at{0, 0};
        ClientToScreen(movie->mciWindow, &at);
        ScreenToClient(MainWindowHandle, &at);
        Check(at.x == m.movieX && at.y == LayoutY(m.movieY),
              std::string(m.name) + "'s movie at (" + std::to_string(m.movieX) + ", " + std::to_string(m.movieY) +
                  ") (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
        const int differing = DifferingMoviePixels(movie, ModeMovieFile(m.mode).c_str());
        Check(differing == 0, std::string(m.name) + "'s movie shows its frame (" + std::to_string(differing) +
                                  " pixels differ)");
      }
      Check(w->DynamicControlFunctions(WM_COMMAND, 77, 0) == 1, std::string(m.name) + " answers every control command");
      pt::SaveScreen(ScreenshotPath(m.picture));
      ClickControl(kGoBackButton);
    });
    BackOnTheGlobe(m.name);
  }

  // A city: the zoom view, the city's zoom buttons and the ear-style narration pair.
  EnterMode(6, 1, 2502, "London", [] {
    OrbelWin* w = MainWindowObject;
    CheckControls("2502", {{kZoomInButton, 120, 411, 27, 27, true},
                           {kZoomOutButton, 88, 411, 27, 27, true},
                           {kFramePlayerNarrationOn, 56, 411, 27, 27, true},
                           {kFramePlayerNarrationOff, 56, 411, 27, 27, false},
                           {kGoBackButton, 476, 355, 66, 66, true}});
    CheckButtonsDrawn("2502", {kZoomInButton, kZoomOutButton, kFramePlayerNarrationOn, kGoBackButton});
    Check(w->cityZoomView != nullptr, "London has its zoom view");
    pt::SaveScreen(ScreenshotPath("road-city-london.png"));
    ClickControl(kGoBackButton);
  });
  BackOnTheGlobe("London");

  // San Francisco: the city globe with the city's zoom buttons and the ear-style narration pair.
  EnterMode(6, 4, kModeCityView3D, "San Francisco", [] {
    OrbelWin* w = MainWindowObject;
    Check(w->sanFran != nullptr, "San Francisco has its city globe");
    CheckControls("2505", {{kZoomInButton, 120, 411, 27, 27, true},
                           {kZoomOutButton, 88, 411, 27, 27, true},
                           {kFramePlayerNarrationOn, 56, 411, 27, 27, true},
                           {kFramePlayerNarrationOff, 56, 411, 27, 27, false},
                           {kGoBackButton, 476, 355, 66, 66, true}});
    CheckButtonsDrawn("2505", {kZoomInButton, kZoomOutButton, kFramePlayerNarrationOn, kGoBackButton});
    pt::SaveScreen(ScreenshotPath("road-city-san-francisco.png"));
    ClickControl(kGoBackButton);
  });
  BackOnTheGlobe("San Francisco");

  // The time-lapse modes: Mount Pinatubo's time-line bar and the small go-back button; the ozone's
  // three sequence buttons.
  EnterMode(8, 2, 2403, "Mount Pinatubo", [] {
    OrbelWin* w = MainWindowObject;
    CheckControls("2403", {{kGoBackButton, 512, 356, 45, 45, true}});
    CheckButtonsDrawn("2403", {kGoBackButton});
    auto* line = dynamic_cast<TimeLineBar*>(w->findControl(kTimeBar));
    Check(line && line->movie && Shown(kTimeBar), "Mount Pinatubo shows its time-line bar with its movie");
    if (line && line->movie)
      Check(line->lastPosition == line->movie->length - 1, "the time-line bar spans the movie's frames");
    pt::SaveScreen(ScreenshotPath("road-time-lapse-pinatubo.png"));
    ClickControl(kGoBackButton);
  });
  BackOnTheGlobe("Mount Pinatubo");
  EnterMode(8, 3, 2404, "the Ozone", [] {
    CheckControls("2404", {{kOzoneButton, 382, 87, 153, 50, true},
                           {kChlorButton, 382, 147, 153, 50, true},
                           {kOzochButton, 382, 207, 153, 50, true},
                           {kFramePlayerPlay, 94, 410, 20, 20, true},
                           {kFramePlayerStop, 94, 410, 20, 20, false},
                           {kGoBackButton, 476, 355, 66, 66, true}});
    CheckButtonsDrawn("2404", {kOzoneButton, kChlorButton, kOzochButton, kFramePlayerPlay, kGoBackButton});
    pt::SaveScreen(ScreenshotPath("road-time-lapse-ozone.png"));
  });
  // Each sequence button shows its sequence's day over the globe: 11 from frame 0, 12 from 299,
  // 10 from 150.
  static const struct {
    int id;
    int32_t offset;
  } kSequences[] = {{kChlorButton, 0}, {kOzochButton, 299}, {kOzoneButton, 150}};
  for (const auto& sequence : kSequences) {
    steps.Add([&sequence] { ClickControl(sequence.id); });
    steps.Add([&sequence] {
      const std::string what = "2404: button " + std::to_string(sequence.id);
      Check(OzoneSequenceOffset == sequence.offset, what + " picks the sequence from frame " +
                                                        std::to_string(sequence.offset) + " (" +
                                                        std::to_string(OzoneSequenceOffset) + ")");
      if (!theOzoneTimeLine) return;
      const LONG frame = sequence.offset + theOzoneTimeLine->current;
      const int differing = DifferingFramePixelsAt("tlpozone.avi", frame, 60, LayoutY(87));
      Check(differing == 0, what + " shows frame " + std::to_string(frame) + " over the globe (" +
                                std::to_string(differing) + " pixels differ)");
    });
  }
  steps.Add([] { ClickControl(kGoBackButton); });
  BackOnTheGlobe("the Ozone");

  // The picon of a mode in the picon place: a click on it goes to that mode.
  static int32_t piconMode = 0;
  steps.Add([] {
    // The picon timer on for one picon, as in the picon's step above.
    PiconDelay = 2;
    MainWindowObject->StartPiconTimer();
    After(2100, [] {
      OrbelWin* w = MainWindowObject;
      w->StopPiconTimer();
      PiconDelay = 0;
      ChildrenBefore() = ChildWindows();
      const Picon* picon = w->currentPicon;
      Check(picon && picon->shown && picon->target > kModePolitical, "the physical globe shows the picon of a mode");
      if (!picon) return;
      piconMode = picon->target;
      const POINT middle =
          ClientOnScreen((picon->rect.left + picon->rect.right) / 2, (picon->rect.top + picon->rect.bottom) / 2);
      Queued([middle] {
        pt::MoveMouse(middle.x, middle.y);
        pt::MouseDown(middle.x, middle.y);
        pt::MouseUp(middle.x, middle.y);
      });
    });
  });
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w->modeParameters.mode == piconMode, "a click on the picon goes to its mode " + std::to_string(piconMode) +
                                                   " (" + std::to_string(w->modeParameters.mode) + ")");
    Check(Shown(kGoBackButton), "the picon's mode shows its go-back button");
    pt::SaveScreen(ScreenshotPath("road-picon-mode.png"));
    ClickControl(kGoBackButton);
  });
  BackOnTheGlobe("the picon's mode");
}

// ---- the road ----------------------------------------------------------------------------------------------

void TheRoad() {
  pt::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  if (!pt::Start(screen)) EndChild(-1);
  orbel::test::RoadFolder folder;
  PrepareInstallation(folder);
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  HINSTANCE module = plat::RegisterResourceArchive(archive.data(), archive.size());
  pt::CaptureAudio(44100);

  // The start-up window's pictures, while the program loads.
  After(600, [] {
    HWND startup = GetStartupWindow();
    Check(startup && IsWindowVisible(startup), "the start-up window shows while the program loads");
    const RECT frame = GetStartupPictureRect();
    POINT p{frame.left, frame.top};
    if (startup) ClientToScreen(startup, &p);
    const std::vector<uint32_t> picture = pt::ReadRegion(p.x, p.y, 320, 240);
    std::set<uint32_t> colours;
    for (uint32_t px : picture) colours.insert(px & 0xFFFFFF);
    Check(colours.size() >= 16, "the start-up window shows a picture in its frame");
    pt::SaveScreen(ScreenshotPath("road-startup.png"));
  });

  struct State {
    LONG frame = 0, slave = 0;
    int column = 0, columns = 16, level = 0;
    BinaryAngle latitude = 0, longitude = 0;
    uint64_t clock = 0;
  };
  static State s;
  Steps& steps = TheSteps();

  // The main window on the environmental globe.
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w != nullptr && IsWindowVisible(MainWindowHandle), "the main window is shown");
    if (!w) return;
    char title[64] = "";
    GetWindowText(MainWindowHandle, title, sizeof title);
    Check(std::string(title) == "3D Orbel", std::string("the main window's caption reads \"") + title + "\"");
    Check(w->modeParameters.mode == 2000, "the program starts on the environmental globe");
    const int background = DifferingBackgroundPixels("bgenv.bmp");
    Check(background == 0, "the environmental background shows above the globe (" + std::to_string(background) +
                               " pixels differ)");
    // The home view at zoom 0 (London) picks the frame.
    GlobeRecord* home = nullptr;
    const int shift = SmallScreen ? CaptionMenuHeight : 0;
    RECT area{60, 87 - shift, 372, 399 - shift};
    SetupGlobeRecords(GetAppInstance(), &home, &area, 2000, w->homeLatitude, w->homeLongitude, 0);
    Check(home && theMainGlobe && home->frame == theMainGlobe->frame, "the globe shows the home view");
    if (home) {
      const int differing = DifferingGlobePixels("genv.avi", home->frame);
      Check(differing == 0, "the globe area is the genv.avi frame of the home view (" + std::to_string(differing) +
                                " pixels differ)");
      FreeGlobeRecords(&home);
    }
    const int small = DifferingSmallGlobePixels(w->slaveFrame);
    Check(small == 0, "the small globe is its gslave.avi frame (" + std::to_string(small) + " pixels differ)");
    const char* playing = theSoundManager.CurrentFileName();
    Check(playing && std::string(playing).find("musicenv.wav") != std::string::npos, "the environmental music plays");
    pt::SaveScreen(ScreenshotPath("road-environmental.png"));
  });

  // With a picon delay the next context picon shows in the picon place after it, on the clock.
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(PiconTimerRunning == 0, "a picon delay of 0 runs no picon timer");
    const POINT place = ClientOnScreen(kPiconAreaX, kPiconAreaY - (SmallScreen ? CaptionMenuHeight : 0));
    static std::vector<uint32_t> before;
    before = pt::ReadRegion(place.x, place.y, kPiconAreaWidth, kPiconAreaHeight);
    static Picon* shown = nullptr;
    shown = w->currentPicon;
    PiconDelay = 2;
    Check(w->StartPiconTimer() == 1 && PiconTimerRunning == 1, "the picon timer starts with a delay");
    After(1900, [place] {
      Check(MainWindowObject->currentPicon == shown, "no picon changes before the delay");
      After(200, [place] {
        OrbelWin* w = MainWindowObject;
        Check(w->currentPicon != nullptr && w->currentPicon != shown, "the next context picon shows after the delay");
        Check(pt::ReadRegion(place.x, place.y, kPiconAreaWidth, kPiconAreaHeight) != before,
              "the picon place shows the new picon");
        pt::SaveScreen(ScreenshotPath("road-picon.png"));
        Check(Sounded(pt::TakeCapturedAudio()), "the music reached the sound device");
        w->StopPiconTimer();
        PiconDelay = 0;
      });
    });
  });

  // A button held in the globe's border band, left of the centre, spins it west view by view.
  steps.Add([] {
    s.frame = MainWindowObject->slaveFrame;
    s.column = theMainGlobe->column;
    s.columns = theMainGlobe->cols;
    s.clock = pt::Now();
    const POINT band = ClientOnScreen(66, 243 - (SmallScreen ? CaptionMenuHeight : 0));
    pt::SetAutoRun(false);
    pt::MoveMouse(band.x, band.y);
    pt::MouseDown(band.x, band.y);
    pt::SetAutoRun(true);
    // Steps at 0, 100, 200, 300 and 400 ms: five by 450 ms.
    After(450, [band] {
      const int moved = ColumnsMoved(s.column, theMainGlobe->column, s.columns);
      Check(moved == 5, "five spin steps in 450 ms (" + std::to_string(moved) + ")");
      Check(MainWindowObject->slaveFrame == s.frame, "the small globe waits for the release");
      pt::SetAutoRun(false);
      pt::MouseUp(band.x, band.y);
      pt::SetAutoRun(true);
    });
  });
  steps.Add([] {
    Check(MainWindowObject->slaveFrame != s.frame, "the small globe follows at the release");
    const int small = DifferingSmallGlobePixels(MainWindowObject->slaveFrame);
    Check(small == 0, "the small globe shows its new frame (" + std::to_string(small) + " pixels differ)");
    const int differing = DifferingGlobePixels("genv.avi", theMainGlobe->frame);
    Check(differing == 0, "the globe shows the view it spun to");
    // Onto the caption with the button held: the spin stops there. (The press comes a while after
    // the last release, so that it is no double click.)
    pt::AdvanceClock(1000);
    s.column = theMainGlobe->column;
    const POINT band = ClientOnScreen(66, 243 - (SmallScreen ? CaptionMenuHeight : 0));
    pt::SetAutoRun(false);
    pt::MoveMouse(band.x, band.y);
    pt::MouseDown(band.x, band.y);
    pt::SetAutoRun(true);
    After(250, [] {
      RECT frame;
      GetWindowRect(MainWindowHandle, &frame);
      pt::SetAutoRun(false);
      pt::MoveMouse(frame.left + 200, frame.top + 8);
      pt::SetAutoRun(true);
      After(500, [] {
        s.level = ColumnsMoved(s.column, theMainGlobe->column, s.columns);
        Check(s.level == 3, "three steps before the caption, none after (" + std::to_string(s.level) + ")");
        Check(MainWindowObject->buttonHeld == 0, "the caption ends the held button");
        RECT frame;
        GetWindowRect(MainWindowHandle, &frame);
        pt::SetAutoRun(false);
        pt::MouseUp(frame.left + 200, frame.top + 8);
        pt::SetAutoRun(true);
      });
    });
  });

  // Ctrl and plus zooms one level and enables Zoom Out; Ctrl and minus comes back.
  steps.Add([] {
    s.level = theMainGlobe->zoomLevel;
    Check(Grayed(136), "Zoom Out starts grayed");
    Check(GetFocus() == MainWindowHandle || IsChild(MainWindowHandle, GetFocus()),
          "the main window has the keyboard focus (" + std::to_string(reinterpret_cast<uintptr_t>(GetFocus())) + ")");
    Queued([] { pt::PressKey(VK_OEM_PLUS, false, true); });
  });
  steps.Add([] {
    Check(theMainGlobe->zoomLevel == s.level + 1,
          "Ctrl and plus zooms in one level (level " + std::to_string(theMainGlobe->zoomLevel) + ", focus " +
              std::to_string(GetFocus() == MainWindowHandle) + ", zoom in grayed " + std::to_string(Grayed(135)) + ")");
    Check(!Grayed(136), "zoomed in, Zoom Out is enabled");
    Check(DifferingGlobePixels("genv.avi", theMainGlobe->frame) == 0, "the zoomed view shows");
    Queued([] { pt::PressKey(VK_OEM_MINUS, false, true); });
  });
  steps.Add([] {
    Check(theMainGlobe->zoomLevel == s.level, "Ctrl and minus zooms back out");
    s.latitude = theMainGlobe->currentLatitude;
    s.longitude = theMainGlobe->currentLongitude;
    s.level = theMainGlobe->zoomLevel;
    s.clock = pt::Now();
    // The Contents menu opened as a person opens it: Alt and its mnemonic.
    Queued([] { pt::PressKey('C', false, false, true); });
  });
  steps.Add([] {
    Check(pt::OpenMenuLevels() >= 1, "Alt+C opens the Contents menu");
    pt::SaveScreen(ScreenshotPath("road-contents-menu.png"));
    Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 1); });  // the physical globe
  });
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w->modeParameters.mode == 2001, "the Contents menu changes to the physical globe");
    Check(DifferingBackgroundPixels("bgphy.bmp") == 0, "the physical background shows");
    Check(w->findControl(4) && w->findControl(5) && IsWindowVisible(w->findControl(4)->GetHandle()),
          "the zoom buttons show");
    Check(theMainGlobe->currentLatitude == s.latitude && theMainGlobe->currentLongitude == s.longitude &&
              theMainGlobe->zoomLevel == s.level,
          "the physical globe keeps the view and level");
    Check(DifferingGlobePixels("gphys.avi", theMainGlobe->frame) == 0, "the globe area is the gphys.avi frame");
    Check(ContentsChecked(2001) && !ContentsChecked(2000), "the Contents check moves to the physical globe");
    // The installation's transition sound lasts 0.28 s, and the change plays it to its end.
    Check(pt::Now() - s.clock >= 280, "the change waited for the transition sound");
    const char* playing = theSoundManager.CurrentFileName();
    Check(playing && std::string(playing).find("musicphy.wav") != std::string::npos, "the physical music plays");
    pt::SaveScreen(ScreenshotPath("road-physical.png"));
    Queued([] { pt::PressKey('C', false, false, true); });
  });
  steps.Add([] { Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 2); }); });
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w->modeParameters.mode == 2002, "the Contents menu changes to the political globe");
    Check(DifferingBackgroundPixels("bgpol.bmp") == 0, "the political background shows");
    Check(ContentsChecked(2002) && !ContentsChecked(2001), "the Contents check moves to the political globe");
    Check(w->findControl(4) && w->findControl(5) && IsWindowVisible(w->findControl(4)->GetHandle()),
          "the political globe's zoom buttons show");
    Check(theMainGlobe->currentLatitude == s.latitude && theMainGlobe->currentLongitude == s.longitude &&
              theMainGlobe->zoomLevel == s.level,
          "the political globe keeps the view and level");
    // A country of the view coloured from the political table over the shading.
    int w24 = 0, h24 = 0;
    const std::vector<uint32_t> shading = MovieFrame("gshaded.avi", theMainGlobe->frame, &w24, &h24);
    char path[260];
    FileName("gcountry.avi", path);
    PAVIFILE file = nullptr;
    PAVISTREAM stream = nullptr;
    std::vector<uint8_t> table(16 + 255 * 8, 0);
    if (FILE* f = std::fopen(FileName("POLICLUT.STS", path), "rb")) {
      table.resize(std::fread(table.data(), 1, table.size(), f));
      std::fclose(f);
    }
    int coloured = 0, checked = 0;
    FileName("gcountry.avi", path);
    if (!shading.empty() && AVIFileOpen(&file, path, OF_READ, nullptr) == 0 &&
        AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == 0) {
      PAVI* countries = PAVICreate(AVIStreamGetFrameOpen(stream, nullptr), stream);
      getAVIFrame(countries, theMainGlobe->frame);
      const POINT at = ClientOnScreen(w->globeX, w->globeY);
      const std::vector<uint32_t> shown = pt::ReadRegion(at.x, at.y, w24, h24);
      for (int y = 0; y < h24 && countries->currentFrame; y += 7)
        for (int x = 0; x < w24; x += 7) {
          const int id = static_cast<int>(PAVIGetPixel(countries, x, y));
          if (id <= 0 || id > 255 || 16 + id * 8 > static_cast<int>(table.size())) continue;
          const uint8_t* entry = &table[8 + id * 8];
          const uint32_t grey = shading[y * w24 + x] & 0xFF;
          const uint32_t want = (entry[2] * grey >> 8) << 16 | (entry[4] * grey >> 8) << 8 | (entry[6] * grey >> 8);
          ++checked;
          if ((shown[y * w24 + x] & 0xFFFFFF) == want) ++coloured;
        }
      AVIStreamGetFrameClose(countries->getter);
      PAVIFree(countries);
      AVIStreamRelease(stream);
    }
    if (file) AVIFileRelease(file);
    Check(checked > 0 && coloured == checked, "the countries are coloured from POLICLUT.STS over the shading (" +
                                                  std::to_string(coloured) + " of " + std::to_string(checked) + ")");
    pt::SaveScreen(ScreenshotPath("road-political.png"));
    Queued([] { pt::PressKey('C', false, false, true); });
  });
  // The statistics, the eleventh picture of the Contents menu, on the installation's set.
  steps.Add([] { Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 10); }); });
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w->modeParameters.mode == kModeStatistics, "the Contents menu changes to the statistics");
    Check(ContentsChecked(kModeStatistics) && !ContentsChecked(2002), "the Contents check moves to the statistics");
    Check(w->chart && w->chart->kind() == kGlobeChartKind && w->modeParameters.submode == kGlobeChartId,
          "the statistics open on the shaded globe");
    auto shown = [w](int id) {
      HWND h = GetDlgItem(w->GetHandle(), id);
      return h && IsWindowVisible(h);
    };
    Check(shown(20) && shown(21) && shown(26), "the statistic list, the year bar and the category popup show");
    // The chart buttons are made and stay hidden: the Statistics menu reaches them.
    CheckControls("2003", {{22, 419, 97, 24, 24, false},
                           {23, 472, 97, 24, 24, false},
                           {24, 525, 97, 24, 24, false},
                           {25, 578, 97, 24, 24, false}});
    Check(!IsWindowVisible(w->popupList.GetHandle()) && IsWindowVisible(w->placeList.GetHandle()),
          "the places list shows without the list-type popup");
    Check(GetMenuState(GetMenu(MainWindowHandle), 3206, MF_BYCOMMAND) != UINT(-1), "the Statistics menu is there");
    pt::SaveScreen(ScreenshotPath("road-statistics.png"));
    Queued([] { pt::PressKey('T', false, false, true); });
  });
  // Statistics, Line Chart: the line chart through its hidden button, which stays hidden.
  steps.Add([] {
    Check(pt::OpenMenuLevels() >= 1, "Alt+T opens the Statistics menu");
    Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 4); });
  });
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w->chart && w->chart->kind() == kLineChartKind && w->modeParameters.submode == kLineChartId,
          "Statistics, Line Chart shows the line chart");
    const auto checked = [](int command) {
      return (GetMenuState(GetMenu(MainWindowHandle), static_cast<UINT>(command), MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    Check(checked(3204) && !checked(3203), "the Statistics menu's check moves to the line chart");
    Check(!Shown(21) && !Shown(22) && !Shown(23) && !Shown(24) && !Shown(25),
          "the line chart hides the year bar and no chart button shows");
    pt::SaveScreen(ScreenshotPath("road-statistics-line-chart.png"));
    Queued([] { pt::PressKey('T', false, false, true); });
  });
  steps.Add([] { Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 3); }); });
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w->chart && w->chart->kind() == kGlobeChartKind && w->modeParameters.submode == kGlobeChartId && Shown(21),
          "Statistics, Globe Chart gives the shaded globe and its year bar back");
    Queued([] { pt::PressKey('C', false, false, true); });
  });
  steps.Add([] { Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 1); }); });
  steps.Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w->modeParameters.mode == 2001 && w->chart == nullptr, "leaving the statistics ends the chart");
    Check(GetMenuState(GetMenu(MainWindowHandle), 3206, MF_BYCOMMAND) == UINT(-1), "the Statistics menu goes");
    Check(GetDlgItem(w->GetHandle(), 20) == nullptr && GetDlgItem(w->GetHandle(), 26) == nullptr,
          "the statistics controls go");
    Check(w->modeParameters.submode == 3 && SendMessage(w->placeList.GetHandle(), LB_GETCOUNT, 0, 0) > 0,
          "the places list shows the countries again");
  });

  AddModeGroupSteps();

  // File, Exit as a person chooses it.
  steps.Add([] { Queued([] { pt::PressKey('F', false, false, true); }); });
  steps.Add([] {
    // E&xit is the last item of the File menu.
    HMENU file = GetSubMenu(GetMenu(MainWindowHandle), 0);
    Queued([file] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, GetMenuItemCount(file) - 1); });
  });


  const int answer = RunProgram(module);
  Check(answer == 1, "File, Exit makes WinMain answer 1 (" + std::to_string(answer) + ")");
  Check(MainWindowObject == nullptr, "the main window object is gone");
  char value[64];
  for (const char* key : {"Home Location Latitude", "Home Location Longitude", "Home Location Name",
                          "Home Location Icon ID", "Home Location Place Type", "Home Location Place Number"}) {
    GetPrivateProfileString("Home Location", key, "", value, sizeof value, ".\\orbel.ini");
    Check(value[0] != '\0', std::string("[Home Location] \"") + key + "\" is written");
  }
  for (const char* key : {"Flying globe movements", "Flying globe zooms", "Continuous slave update",
                          "Continuous gridlines update", "Metric measurement units", "Picon delay"}) {
    GetPrivateProfileString("Preferences", key, "", value, sizeof value, ".\\orbel.ini");
    Check(value[0] != '\0', std::string("[Preferences] \"") + key + "\" is written");
  }
  EndChild(answer);
}

TEST(Road, TheMainRoadFromStartUpToExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  EXPECT_EXIT(TheRoad(), testing::ExitedWithCode(0), "");
}

// ---- a fatal error inside the road -------------------------------------------------------------------------

// The program ended by a fatal report while the main window runs: its exit handlers take the
// window down before its object, the object goes once (a second deletion or a message to a
// deleted object would end the child with a signal instead), and the status is the report's.
void AFatalErrorInTheRoad() {
  pt::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  if (!pt::Start(screen)) std::_Exit(2);
  static orbel::test::RoadFolder folder;
  if (!folder.Enter("/tmp/orbel_e2e_fatal_")) std::_Exit(2);
  // No picon timer, so that the program comes to wait for the hook (see PrepareInstallation).
  WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
  orbel::test::WriteMissingRoadContent();
  ResetProgramPalette();
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  HINSTANCE module = plat::RegisterResourceArchive(archive.data(), archive.size());
  // Registered before the program's own handlers, so it runs after them.
  std::atexit([] {
    std::fprintf(stderr, MainWindowObject == nullptr && (!MainWindowHandle || !IsWindow(MainWindowHandle))
                             ? "road: the main window and its object are gone\n"
                             : "road: the main window or its object is left\n");
  });
  SetErrorBoxFunction([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
  pt::SetIdleHook([] {
    if (MainWindowObject && IsWindowVisible(MainWindowHandle)) ReportError(kErrorOwnText, 0, "The road ends here.");
    PostQuitMessage(0);
    return true;
  });
  WinMain(module, nullptr, const_cast<char*>(""), 1);
  std::fprintf(stderr, "road: WinMain returned after a fatal report\n");
  std::_Exit(3);
}

TEST(Road, AFatalErrorEndsTheProgramWithItsStatusAndTheMainWindowGoesOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  EXPECT_EXIT(AFatalErrorInTheRoad(), testing::ExitedWithCode(255), "the main window and its object are gone");
}

// ---- a button picture missing from the installation -------------------------------------------------------

// The ozone time-lapse chosen from the Contents menu with one of its sequence pictures gone: the
// program ends with the report that names the picture's path, and runs no further.
void AMissingButtonPictureInTheRoad() {
  pt::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  if (!pt::Start(screen)) std::_Exit(2);
  static orbel::test::RoadFolder folder;
  PrepareInstallation(folder);
  if (!std::filesystem::remove("dibs/ozone_up.bmp")) std::_Exit(2);
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  HINSTANCE module = plat::RegisterResourceArchive(archive.data(), archive.size());
  SetErrorBoxFunction([](HWND, LPCSTR text, LPCSTR, UINT style) {
    if (!PastTheInstalledZoomLevels(text)) std::fprintf(stderr, "road: the box says: %s\n", text ? text : "");
    return (style & MB_YESNO) ? IDYES : IDOK;
  });
  SetErrorEndHook([](ErrorEnd, int status) {
    std::fprintf(stderr, "road: the program ends with status %d\n", status);
    std::fflush(stderr);
    std::_Exit(3);
  });
  Steps& steps = TheSteps();
  steps.Add([] { Queued([] { pt::PressKey('C', false, false, true); }); });
  steps.Add([] { Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 8); }); });
  steps.Add([] { Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 3); }); });
  pt::SetIdleHook([] {
    if (!MainWindowObject || !IsWindowVisible(MainWindowHandle)) return false;
    return TheSteps().Next();
  });
  WinMain(module, nullptr, const_cast<char*>(""), 1);
  std::fprintf(stderr, "road: WinMain returned without the picture\n");
  std::_Exit(4);
}

TEST(Road, AMissingButtonPictureEndsTheProgramWithItsMessageAndPath) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  EXPECT_EXIT(AMissingButtonPictureInTheRoad(), testing::ExitedWithCode(3),
              "the box says: Could not load required bitmap [^ ]*dibs.ozone_up\\.bmp\\.");
}

// ---- the same road on the SDL2 back end ---------------------------------------------------------------------
//
// The program on the SDL2 back end at scale 1 on the real clock, the input given as SDL events
// (what a person's mouse and keys give the back end), through the main globes and one mode of each
// group the road above visits. Run by scripts/look-sdl2 under an X server of its own (Xvfb), in a
// real window: at each stop the X server's own picture of the window is grabbed and compared
// pixel for pixel with the layer's screen, on which the road's checks run. Without
// ORBEL_ROAD_SDL2=1 and a display it runs on SDL's dummy video driver, with no pictures grabbed.

namespace sdl2_road {

using Clock = std::chrono::steady_clock;

// A real window under an X server, whose pictures are grabbed; else SDL's dummy video driver.
bool& RealWindow() {
  static bool real = false;
  return real;
}

SDL_Window* ProgramWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

void Push(SDL_Event e) {
  if (SDL_Window* w = ProgramWindow()) e.key.windowID = SDL_GetWindowID(w);
  SDL_PushEvent(&e);
}
// The X server's pointer goes there too: SDL reports its moves (the pointer of Xvfb starts in the
// middle of the screen, over the globe), and a pointer left elsewhere would undo the pushed move.
void MouseTo(POINT p) {
  if (SDL_Window* w = ProgramWindow()) SDL_WarpMouseInWindow(w, p.x, p.y);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = p.x;
  e.motion.y = p.y;
  if (SDL_Window* w = ProgramWindow()) e.motion.windowID = SDL_GetWindowID(w);
  SDL_PushEvent(&e);
}
void Button(POINT p, bool down) {
  MouseTo(p);
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = p.x;
  e.button.y = p.y;
  if (SDL_Window* w = ProgramWindow()) e.button.windowID = SDL_GetWindowID(w);
  SDL_PushEvent(&e);
}
void Key(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  Push(e);
}
void AltAnd(SDL_Keycode key) {
  Key(SDLK_LALT, true);
  Key(key, true);
  Key(key, false);
  Key(SDLK_LALT, false);
}
void ClickMenu(int index) {
  POINT p{};
  const int level = pt::OpenMenuLevels() - 1;
  if (level < 0 || !pt::MenuItemCenter(level, index, &p)) {
    Check(false, "no open menu to choose item " + std::to_string(index) + " from");
    return;
  }
  Button(p, true);
  Button(p, false);
}

// What the X server shows of the window, grabbed into a PNG and compared with the layer's screen.
void Grab(const char* name) {
  if (!RealWindow()) return;
  SDL_Window* w = ProgramWindow();
  const char* display = std::getenv("DISPLAY");
  if (!w || !display) {
    Check(false, std::string("no window to grab for ") + name);
    return;
  }
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &width, &height);
  Check(width == pt::ScreenWidth() && height == pt::ScreenHeight(),
        "the window is the screen at scale 1 (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  const std::vector<uint32_t> screen = pt::ReadScreen();
  const std::string path = ScreenshotPath(name);
  const std::string command = "ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size " +
                              std::to_string(width) + "x" + std::to_string(height) + " -i '" + display + "+" +
                              std::to_string(x) + "," + std::to_string(y) + "' -frames:v 1 '" + path + "'";
  if (std::system(command.c_str()) != 0) {
    Check(false, std::string("the X server's picture could not be grabbed for ") + name);
    return;
  }
  const pt::Comparison same = pt::ComparePixels(screen, pt::ScreenWidth(), pt::ScreenHeight(), path);
  Check(same.same, std::string("the real window shows the layer's screen in ") + name + ": " + same.message);
}

// Stages run on the real clock, each once its condition holds (or its time is up). A stage gives
// its input when the program waits for input, where a person's is taken as given: run from the
// timer inside one of the program's busy stretches (the end of the start-up, a change of mode),
// its clicks would be dropped with the input made meanwhile. A stage that only looks, or whose
// input goes to a loop that takes input without ever waiting (the time steps' play), runs from
// the timer.
struct Stage {
  std::function<bool()> ready;  // null: at once
  std::function<void()> act;
  int waitMs = 0;  // at least this long after the previous stage
  int giveUpMs = 20000;
  const char* what = "";
  bool fromTimer = false;
};
std::vector<Stage>& Stages() {
  static std::vector<Stage> stages;
  return stages;
}
size_t& Current() {
  static size_t next = 0;
  return next;
}
Clock::time_point& Since() {
  static Clock::time_point t = Clock::now();
  return t;
}
// Runs the next stage if it is due; `waiting`: the program waits for input. Answers whether it ran.
bool Step(bool waiting) {
  static bool running = false;
  if (running || Current() >= Stages().size()) return false;
  running = true;
  Stage& stage = Stages()[Current()];
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Since()).count();
  bool ran = false;
  if (ms >= stage.waitMs) {
    const bool ready = !stage.ready || stage.ready();
    if ((ready && (waiting || stage.fromTimer)) || ms >= stage.giveUpMs) {
      Check(ready, std::string("waited in vain: ") + stage.what);
      ++Current();
      Since() = Clock::now();
      stage.act();
      ran = true;
    }
  }
  running = false;
  return ran;
}
// The timer wakes the program's waits and runs the stages that may run anywhere.
void Tick(HWND, UINT, UINT_PTR, DWORD) { Step(false); }

struct State {
  int column = 0, columns = 16;
  LONG slave = 0, frame = 0;
  int level = 0;
  POINT band{};
};

// The main window is up and the start-up is over (its window gone).
bool MainWindowShown() {
  return MainWindowObject && MainWindowHandle && IsWindowVisible(MainWindowHandle) && !GetStartupWindow();
}

// A click in the middle of a control of the main window, as SDL gives it.
void ClickControl(int id) {
  HWND h = ControlWindow(id);
  if (!h || !IsWindowVisible(h)) {
    Check(false, "no control " + std::to_string(id) + " to click");
    return;
  }
  RECT r;
  GetWindowRect(h, &r);
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  Button(middle, true);
  Button(middle, false);
}

int32_t Mode() { return MainWindowObject ? MainWindowObject->modeParameters.mode : 0; }

// The stages that choose a mode from the Contents menu (the main window's children before it
// remembered), check it and its controls, and come back with its go-back button to the globe it
// left, with exactly the children it had.
void ThroughMode(int item, int subitem, int32_t mode, const char* name, std::function<void()> checks) {
  static int32_t globe = 0;
  std::vector<Stage>& stages = Stages();
  stages.push_back({nullptr,
                    [] {
                      globe = Mode();
                      ChildrenBefore() = ChildWindows();
                      AltAnd(SDLK_c);
                    },
                    300});
  stages.push_back({[] { return pt::OpenMenuLevels() >= 1; }, [item] { ClickMenu(item); }, 300, 5000,
                    "Alt+C opens the Contents menu"});
  if (subitem >= 0)
    stages.push_back({[] { return pt::OpenMenuLevels() >= 2; }, [subitem] { ClickMenu(subitem); }, 300, 5000,
                      "a Contents item opens its submenu"});
  stages.push_back({[mode] { return Mode() == mode; }, std::move(checks), 800, 20000, name});
  stages.push_back({nullptr, [] { ClickControl(kGoBackButton); }, 300});
  stages.push_back({[] { return Mode() == globe && ChildWindows() == ChildrenBefore(); },
                    [name] {
                      Check(ChildWindows() == ChildrenBefore(),
                            std::string("leaving ") + name + " on SDL2 removes exactly what it built" + ChildrenChange());
                    },
                    300, 10000, "the go-back button returns to the globe"});
}

void ThroughTheModeGroups() {
  static TimeBar* bar = nullptr;
  std::vector<Stage>& stages = Stages();
  ThroughMode(3, 0, 2101, "the Atmosphere", [] {
    CheckControls("2101 on SDL2", {{kTimeBar, 129, 410, 243, 38, true},
                                   {kFramePlayerPlay, 94, 410, 20, 20, true},
                                   {kFramePlayerStop, 94, 410, 20, 20, false},
                                   {kFramePlayerNarrationOn, 61, 410, 24, 24, true},
                                   {kFramePlayerNarrationOff, 61, 410, 24, 24, false},
                                   {kGoBackButton, 476, 355, 66, 66, true}});
    CheckButtonsDrawn("2101 on SDL2", {kFramePlayerPlay, kFramePlayerNarrationOn, kGoBackButton});
    bar = dynamic_cast<TimeBar*>(MainWindowObject->findControl(kTimeBar));
    Grab("road-sdl2-atmosphere.png");
    ClickControl(kFramePlayerPlay);
  });
  // The go-back stage of the Atmosphere waits for the play to be stopped first.
  const size_t goBack = stages.size() - 2;
  stages.insert(stages.begin() + static_cast<long>(goBack),
                {{[] { return MainWindowObject->timeBarPlayer && MainWindowObject->timeBarPlayer->IsPlaying(); },
                  [] {
                    Check(Shown(kFramePlayerStop) && !Shown(kFramePlayerPlay), "2101 on SDL2: while it plays the stop "
                                                                               "button shows");
                    ClickControl(kFramePlayerStop);
                  },
                  600, 5000, "the play button plays the time steps", true},
                 {[] { return MainWindowObject->timeBarPlayer && !MainWindowObject->timeBarPlayer->IsPlaying(); },
                  [] {
                    Check(bar && bar->getPosition() > 0, "2101 on SDL2: the date bar moved while it played");
                    Check(Shown(kFramePlayerPlay) && !Shown(kFramePlayerStop),
                          "2101 on SDL2: stopped, the play button shows again");
                  },
                  300, 5000, "the stop button stops the play"}});
  ThroughMode(4, 0, 2201, "the Alps", [] {
    MciMovie* movie = MainWindowObject->modeMovie;
    Check(movie && movie->mciWindow && IsWindowVisible(movie->mciWindow), "the Alps on SDL2 show their movie");
    CheckControls("2201 on SDL2", {{kGoBackButton, 543, 341, 66, 66, true}});
    Grab("road-sdl2-fly-over-alps.png");
  });
  ThroughMode(6, 1, 2502, "London", [] {
    CheckControls("2502 on SDL2", {{kZoomInButton, 120, 411, 27, 27, true},
                                   {kZoomOutButton, 88, 411, 27, 27, true},
                                   {kFramePlayerNarrationOn, 56, 411, 27, 27, true},
                                   {kGoBackButton, 476, 355, 66, 66, true}});
    Check(MainWindowObject->cityZoomView != nullptr, "London on SDL2 has its zoom view");
    Grab("road-sdl2-city-london.png");
  });
  ThroughMode(8, 3, 2404, "the Ozone", [] {
    CheckControls("2404 on SDL2", {{kOzoneButton, 382, 87, 153, 50, true},
                                   {kChlorButton, 382, 147, 153, 50, true},
                                   {kOzochButton, 382, 207, 153, 50, true}});
    CheckButtonsDrawn("2404 on SDL2", {kOzoneButton, kChlorButton, kOzochButton});
    Grab("road-sdl2-time-lapse-ozone.png");
    ClickControl(kOzochButton);
  });
  stages.insert(stages.end() - 2, {[] { return OzoneSequenceOffset == 299; },
                                   [] {
                                     const LONG frame = 299 + (theOzoneTimeLine ? theOzoneTimeLine->current : 0);
                                     const int differing = DifferingFramePixelsAt("tlpozone.avi", frame, 60, LayoutY(87));
                                     Check(differing == 0, "2404 on SDL2: the third sequence's day shows (" +
                                                               std::to_string(differing) + " pixels differ)");
                                   },
                                   300, 5000, "the ozone's third sequence button"});
  // The statistics, left through the Contents menu for the globe before them.
  static int32_t globe = 0;
  stages.push_back({nullptr,
                    [] {
                      globe = Mode();
                      AltAnd(SDLK_c);
                    },
                    300});
  stages.push_back({[] { return pt::OpenMenuLevels() >= 1; }, [] { ClickMenu(10); }, 300, 5000,
                    "Alt+C opens the Contents menu for the statistics"});
  stages.push_back({[] { return Mode() == kModeStatistics && MainWindowObject->chart; },
                    [] {
                      Check(MainWindowObject->chart->kind() == kGlobeChartKind, "the statistics on SDL2 open on the "
                                                                                 "shaded globe");
                      CheckControls("2003 on SDL2", {{22, 419, 97, 24, 24, false}, {25, 578, 97, 24, 24, false}});
                      Check(Shown(20) && Shown(21) && Shown(26), "the statistics' lists and year bar show on SDL2");
                      Grab("road-sdl2-statistics.png");
                      AltAnd(SDLK_t);
                    },
                    800, 20000, "the Contents menu changes to the statistics"});
  stages.push_back({[] { return pt::OpenMenuLevels() >= 1; }, [] { ClickMenu(4); }, 300, 5000,
                    "Alt+T opens the Statistics menu"});
  stages.push_back({[] { return MainWindowObject->chart && MainWindowObject->chart->kind() == kLineChartKind; },
                    [] {
                      Check(!Shown(21) && !Shown(23), "the line chart on SDL2 hides the year bar and its button");
                      Grab("road-sdl2-statistics-line-chart.png");
                      AltAnd(SDLK_c);
                    },
                    500, 10000, "Statistics, Line Chart shows the line chart"});
  stages.push_back({[] { return pt::OpenMenuLevels() >= 1; }, [] { ClickMenu(globe == 2001 ? 1 : 2); }, 300, 5000,
                    "Alt+C opens the Contents menu to leave the statistics"});
  stages.push_back({[] { return Mode() == globe; },
                    [] {
                      Check(MainWindowObject->chart == nullptr && GetDlgItem(MainWindowHandle, 20) == nullptr,
                            "leaving the statistics on SDL2 ends the chart and its controls");
                      AltAnd(SDLK_f);
                    },
                    500, 10000, "the Contents menu leaves the statistics"});
}

void TheRoadOnSdl2() {
  setenv("ORBEL_SCALE", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!orbel::test::StartSdl2Layer()) EndChild(-1);
  orbel::test::RoadFolder folder;
  if (!folder.Enter("/tmp/orbel_e2e_sdl2_")) EndChild(-1);
  orbel::test::WriteMissingRoadContent();
  NoteInstalledGlobeFrames();
  ResetProgramPalette();
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  HINSTANCE module = plat::RegisterResourceArchive(archive.data(), archive.size());

  static State s;
  std::vector<Stage>& stages = Stages();
  stages.push_back({[] { return GetStartupWindow() && IsWindowVisible(GetStartupWindow()); },
                    [] { Grab("road-sdl2-startup.png"); }, 300, 20000, "the start-up window", true});
  stages.push_back({MainWindowShown,
                    [] {
                      OrbelWin* w = MainWindowObject;
                      if (!w) return;
                      Check(w->modeParameters.mode == 2000, "the program starts on the environmental globe");
                      const int background = DifferingBackgroundPixels("bgenv.bmp");
                      Check(background == 0, "the environmental background shows (" + std::to_string(background) +
                                                 " pixels differ)");
                      const int globe = DifferingGlobePixels("genv.avi", theMainGlobe->frame);
                      Check(globe == 0, "the globe area is its genv.avi frame (" + std::to_string(globe) +
                                            " pixels differ)");
                      const int small = DifferingSmallGlobePixels(w->slaveFrame);
                      Check(small == 0, "the small globe is its gslave.avi frame (" + std::to_string(small) +
                                            " pixels differ)");
                      Grab("road-sdl2-environmental.png");
                      // A held button in the left border band spins the globe west at its pace.
                      s.column = theMainGlobe->column;
                      s.columns = theMainGlobe->cols;
                      s.slave = w->slaveFrame;
                      s.band = ClientOnScreen(66, 243 - (SmallScreen ? CaptionMenuHeight : 0));
                      Button(s.band, true);
                    },
                    1000, 30000, "the main window"});
  stages.push_back({nullptr,
                    [] {
                      const int moved = ColumnsMoved(s.column, theMainGlobe->column, s.columns);
                      // About ten views a second, never more; a busy machine gives fewer passes,
                      // so fewer steps, on the real clock.
                      Check(moved >= 1 && moved <= 11, "a held second spins the globe at ten views a second or "
                                                       "fewer (" + std::to_string(moved) + ")");
                      std::fprintf(stderr, "road on SDL2: %d views in the held second (held %d at %d, %d)\n", moved,
                   MainWindowObject->buttonHeld, MainWindowObject->mouseX, MainWindowObject->mouseY);
                      Check(MainWindowObject->slaveFrame == s.slave, "the small globe waits for the release");
                      Button(s.band, false);
                    },
                    1000});
  stages.push_back({nullptr,
                    [] {
                      Check(MainWindowObject->slaveFrame != s.slave, "the small globe follows at the release");
                      Check(DifferingGlobePixels("genv.avi", theMainGlobe->frame) == 0,
                            "the globe shows the view it spun to");
                      s.frame = theMainGlobe->frame;
                      s.level = theMainGlobe->zoomLevel;
                      AltAnd(SDLK_c);
                    },
                    500});
  stages.push_back({[] { return pt::OpenMenuLevels() >= 1; },
                    [] {
                      Grab("road-sdl2-contents-menu.png");
                      ClickMenu(1);  // the physical globe
                    },
                    500, 5000, "Alt+C opens the Contents menu"});
  stages.push_back({[] { return MainWindowObject->modeParameters.mode == 2001; },
                    [] {
                      Check(DifferingBackgroundPixels("bgphy.bmp") == 0, "the physical background shows");
                      // The view is the frame (the record keeps its latitude and longitude on the
                      // grid's cell); the level stays.
                      Check(theMainGlobe->frame == s.frame && theMainGlobe->zoomLevel == s.level,
                            "the physical globe keeps the view and level (frame " + std::to_string(s.frame) +
                                " to " + std::to_string(theMainGlobe->frame) + ", level " + std::to_string(s.level) +
                                " to " + std::to_string(theMainGlobe->zoomLevel) + ")");
                      Check(DifferingGlobePixels("gphys.avi", theMainGlobe->frame) == 0,
                            "the globe area is the gphys.avi frame");
                      Grab("road-sdl2-physical.png");
                      AltAnd(SDLK_c);
                    },
                    500, 10000, "the Contents menu changes to the physical globe"});
  stages.push_back({[] { return pt::OpenMenuLevels() >= 1; }, [] { ClickMenu(2); }, 300, 5000,
                    "Alt+C opens the Contents menu again"});
  stages.push_back({[] { return MainWindowObject->modeParameters.mode == 2002; },
                    [] {
                      Check(DifferingBackgroundPixels("bgpol.bmp") == 0, "the political background shows");
                      Grab("road-sdl2-political.png");
                    },
                    500, 10000, "the Contents menu changes to the political globe"});
  ThroughTheModeGroups();
  stages.push_back({[] { return pt::OpenMenuLevels() >= 1; },
                    [] { ClickMenu(GetMenuItemCount(GetSubMenu(GetMenu(MainWindowHandle), 0)) - 1); }, 300, 5000,
                    "Alt+F opens the File menu"});

  SetErrorBoxFunction(RecordBox);
  SetErrorEndHook(orbel::test::EndedByError);
  SetTimer(nullptr, 0, 50, Tick);
  pt::SetWaitHook([] { return Step(true); });
  const int answer = WinMain(module, nullptr, const_cast<char*>(""), 1);
  Check(Current() == Stages().size(), "the road ended after stage " + std::to_string(Current()) + " of " +
                                          std::to_string(Stages().size()));
  EndChild(answer);
}

}  // namespace sdl2_road

TEST(RoadOnSdl2, TheRealWindowShowsTheRoad) {
  const char* wanted = std::getenv("ORBEL_ROAD_SDL2");
  sdl2_road::RealWindow() = wanted && std::string(wanted) == "1" && std::getenv("DISPLAY");
  if (!sdl2_road::RealWindow()) setenv("SDL_VIDEODRIVER", "dummy", 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  EXPECT_EXIT(sdl2_road::TheRoadOnSdl2(), testing::ExitedWithCode(0), "");
}

}  // namespace
