// Every mode visited as a person visits it, through WinMain on the headless layer over the staged
// test installation (the end-to-end fixture's run: the program in a child of its own on the
// installed program's drives in a fresh home, the windows, the error stream and the program's answer checked after every step):
// each item of the Contents menu and of its six submenus, the picon browser, the postcards
// through a country's picon and the Flags menu, each story and what its picon leads to. In each
// mode the screen is checked three ways: the background outside what the mode draws over it is
// the installed picture, the globe or movie area is the frame the mode must show (decoded from
// the installed movie; the test installation's movies carry their frame number in their top row),
// and the whole screen is its kept picture (tests/e2e/pictures/mode-*.png). Movies play to their
// end on the virtual clock; the menus are spot-checked; the mode is left by its go-back button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/timelinebar.h"
#include "game/game.h"
#include "globe/labels.h"
#include "imaging/avireader.h"
#include "imaging/picon.h"
#include "imaging/piconbrowser.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "media/ozone.h"
#include "media/tmlnmovi.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/e2e_fixture.h"
#include "support/mainwin_fixture.h"
#include "support/quiz_play.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
namespace e2e = orbel::e2e;
using e2e::Check;
using e2e::ClientOnScreen;
using e2e::Queue;

int Shift() { return SmallScreen ? CaptionMenuHeight : 0; }
std::string Text(int v) { return std::to_string(v); }

// What each mode shows, by the mode table and the per-mode files: its background picture and
// the movie of its globe or movie area (none: the mode draws pages of its own).
struct ModeFiles {
  const char* background;
  const char* movie;
};
ModeFiles FilesOf(int32_t mode) {
  static const std::map<int32_t, ModeFiles> kFiles = {
      {2000, {"bgenv.bmp", "genv.avi"}},         {2001, {"bgphy.bmp", "gphys.avi"}},
      {2002, {"bgpol.bmp", "gshaded.avi"}},      {2003, {"bgstat.bmp", nullptr}},
      {2004, {"game.bmp", nullptr}},             {2006, {"bgpcard.bmp", nullptr}},
      {2101, {"bgatmos.bmp", "gatmos.avi"}},     {2102, {"bgbiosph.bmp", "gbios.avi"}},
      {2103, {"bgcontdr.bmp", "gcont.avi"}},     {2104, {"bgcrust.bmp", "gcrust.avi"}},
      {2105, {"bgnight.bmp", "gnight.avi"}},     {2106, {"bggeosph.bmp", "ggeo.avi"}},
      {2107, {"bghydros.bmp", "ghydros.avi"}},   {2108, {"bgtecton.bmp", "gtplates.avi"}},
      {2109, {"bgclock.bmp", "GDAY.AVI"}},       {2201, {"alps.bmp", "falps.avi"}},
      {2202, {"himalaya.bmp", "fhimalay.avi"}},  {2203, {"rockies.bmp", "frockies.avi"}},
      {2204, {"sheepmou.bmp", "fsheepmo.avi"}},  {2301, {"bdesert.bmp", "bdesert.avi"}},
      {2302, {"bmed.bmp", "bmed.avi"}},          {2303, {"bmountai.bmp", "bmountai.avi"}},
      {2304, {"brainfor.bmp", "brainfor.avi"}},  {2305, {"bsavanna.bmp", "bsavanna.avi"}},
      {2306, {"btaiga.bmp", "btaiga.avi"}},      {2307, {"btempfor.bmp", "btempfor.avi"}},
      {2308, {"btempgra.bmp", "btempgra.avi"}},  {2309, {"btundra.bmp", "btundra.avi"}},
      {2401, {"tlapacid.bmp", "tlpacidr.avi"}},  {2402, {"aralsea.bmp", "tlparals.avi"}},
      {2403, {"pinatubo.bmp", "tlppinat.avi"}},  {2404, {"glozone.bmp", "tlpozone.avi"}},
      {2405, {"plankton.bmp", "tlpplank.avi"}},  {2406, {"sealevel.bmp", "tlpseale.avi"}},
      {2407, {"urbcairo.bmp", "tlpcairo.avi"}},  {2501, {"bgbombay.bmp", "cbombay.avi"}},
      {2502, {"bglondon.bmp", "clondon.avi"}},   {2503, {"bgmoscow.bmp", "cmoscow.avi"}},
      {2504, {"bgnewyor.bmp", "cnewyork.avi"}},  {2505, {"bgsanfra.bmp", "csanfran.avi"}},
      {2506, {"bgtokyo.bmp", "ctokyo.avi"}},     {2601, {"stacidra.bmp", "stacidra.avi"}},
      {2602, {"stextinc.bmp", "stextinc.avi"}},  {2603, {"stglobal.bmp", "stglobal.avi"}},
      {2604, {"sthabita.bmp", "sthabita.avi"}},  {2605, {"stnuclea.bmp", "stnuclea.avi"}},
      {2606, {"stoilpol.bmp", "stoilpol.avi"}},  {2607, {"stoverfi.bmp", "stoverfi.avi"}},
      {2608, {"stozone.bmp", "stozone.avi"}},    {2609, {"stpopula.bmp", "stpopula.avi"}},
      {2610, {"sttoxicw.bmp", "sttoxicw.avi"}},  {2611, {"stwateru.bmp", "stwateru.avi"}},
      {2612, {"glextinc.bmp", "gextinct.avi"}},  {2613, {"glhabita.bmp", "gphys.avi"}},
      {2614, {"glnuclea.bmp", "gshaded.avi"}},   {2615, {"gloilpol.bmp", "gshaded.avi"}},
      {2616, {"gloverfi.bmp", "ggeo.avi"}},      {2618, {"glpopula.bmp", "gnight.avi"}},
      {2619, {"gltoxicw.bmp", "gshaded.avi"}},
  };
  const auto found = kFiles.find(mode);
  return found == kFiles.end() ? ModeFiles{nullptr, nullptr} : found->second;
}
std::string Installed(const char* name) {
  char path[260] = "";
  return name ? FileName(name, path) : "";
}


// ---- what the screen must show -------------------------------------------------------------------------------

// Frame n of an installed movie (its path) as the frame reader decodes it for this display.
std::vector<uint32_t> MovieFrame(const std::string& path, LONG n, int* width, int* height) {
  return e2e::DecodedFrame(path.c_str(), n, width, height);
}

LONG MovieLength(const std::string& path) {
  PAVIFILE file = nullptr;
  PAVISTREAM stream = nullptr;
  LONG length = -1;
  if (AVIFileOpen(&file, path.c_str(), OF_READ, nullptr) != 0) return -1;
  if (AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == 0) {
    length = AVIStreamLength(stream);
    AVIStreamRelease(stream);
  }
  AVIFileRelease(file);
  return length;
}

// The frame area of the mode on the screen, once checked (client coordinates).
RECT& FrameArea() {
  static RECT area{};
  return area;
}

// Checks a screen rectangle at a screen point against frame n of a movie of the installation
// and the number in its top row; `what` names the area.
// The globe frame n of the political colouring: each pixel of the shaded frame takes the colour
// of its country (gcountry.avi's index into POLICLUT.STS) times the shading's grey; no country
// is black.
std::vector<uint32_t> PoliticalFrame(LONG n, int* width, int* height) {
  char path[260];
  const std::vector<uint32_t> shading = MovieFrame(FileName("gshaded.avi", path), n, width, height);
  std::vector<uint8_t> table(16 + 255 * 8, 0);
  if (FILE* f = std::fopen(FileName("POLICLUT.STS", path), "rb")) {
    table.resize(std::fread(table.data(), 1, table.size(), f));
    std::fclose(f);
  }
  PAVIFILE file = nullptr;
  PAVISTREAM stream = nullptr;
  std::vector<uint32_t> pixels;
  if (shading.empty() || AVIFileOpen(&file, FileName("gcountry.avi", path), OF_READ, nullptr) != 0) return pixels;
  if (AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == 0) {
    PAVI* countries = PAVICreate(AVIStreamGetFrameOpen(stream, nullptr), stream);
    if (getAVIFrame(countries, n) && countries->currentFrame)
      for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x) {
          const int id = static_cast<int>(PAVIGetPixel(countries, x, y));
          const size_t at = 8 + static_cast<size_t>(id) * 8;
          const uint32_t grey = shading[static_cast<size_t>(y) * *width + x] & 0xFF;
          if (id <= 0 || id > 255 || at + 7 > table.size()) {
            pixels.push_back(0);
            continue;
          }
          pixels.push_back((table[at + 2] * grey >> 8) << 16 | (table[at + 4] * grey >> 8) << 8 |
                           (table[at + 6] * grey >> 8));
        }
    AVIStreamGetFrameClose(countries->getter);
    PAVIFree(countries);
    AVIStreamRelease(stream);
  }
  AVIFileRelease(file);
  return pixels;
}

// Whether a client point lies in (or next to) a label or icon the globe's place queue drew.
bool OnALabel(POINT p) {
  const PlaceQueue* queue = MainWindowObject ? MainWindowObject->placeQueue : nullptr;
  if (!queue || !queue->taken) return false;
  for (int i = 0; i < queue->taken->count && i < kMaxTakenPairs; ++i)
    for (const RECT& r : queue->taken->pairs[i]) {
      // (a text's shadow and an icon's rim may reach a pixel or two past its rectangle)
      const RECT around{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
      if (PtInRect(&around, p)) return true;
    }
  return false;
}

// Checks the screen at a screen point against an expected frame n (its pixels, w x h), leaving
// out the labels drawn over it; a frame of a test installation's numbered movie also carries its
// number in its top row, on the screen as in the file.
void CheckFrameAt(const std::string& what, const std::string& source, const std::vector<uint32_t>& expected, int w,
                  int h, LONG n, POINT at) {
  if (expected.empty()) {
    Check(false, what + ": no frame " + Text(n) + " of " + source);
    return;
  }
  POINT client = at;
  ScreenToClient(MainWindowHandle, &client);
  FrameArea() = RECT{client.x, client.y, client.x + w, client.y + h};
  const std::vector<uint32_t> shown = pt::ReadRegion(at.x, at.y, w, h);
  int differing = 0, labelled = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      if ((shown[i] & 0xFFFFFF) == expected[i]) continue;
      if (OnALabel(POINT{client.x + x, client.y + y}))
        ++labelled;
      else
        ++differing;
    }
  Check(differing == 0, what + " is frame " + Text(n) + " of " + source + " (" + Text(differing) + " of " +
                            Text(w * h) + " pixels differ, " + Text(labelled) + " more under labels)");
  auto code = [&](int c) { return expected[static_cast<size_t>(c) * 8 + 4]; };
  const bool numbered = w >= 18 * 8 && code(0) == 0xFFFFFF && (code(17) >> 16) >= 0xC0;
  if (!numbered) return;
  const int number = e2e::ShownFrameNumber(client.x, client.y);
  Check(number == n, what + " carries the number " + Text(n) + " in its top row (" + Text(number) + ")");
}
void CheckFrameAt(const std::string& what, const std::string& movie, LONG n, POINT at) {
  int w = 0, h = 0;
  const std::vector<uint32_t> expected = MovieFrame(movie, n, &w, &h);
  CheckFrameAt(what, fs::path(movie).filename().string(), expected, w, h, n, at);
}

// The rectangles a mode draws over its background besides its child windows (client
// coordinates of the normal layout, as the fixture takes them).
std::vector<RECT> DrawnRectangles() {
  std::vector<RECT> drawn;
  OrbelWin* w = MainWindowObject;
  auto add = [&](int x, int y, int width, int height) { drawn.push_back(RECT{x, y, x + width, y + height}); };
  // The globe area and its sunken ring, the ring of the list panel and the word "Find" above it.
  add(50, 77, 332, 332);
  add(402, 77, 214, 164);
  // The time bars' rings under the globe, the info line and the small globe with the picon area.
  add(110, 399, 388, 45);
  add(0, 440, 640, 40);
  add(420, 246, 220, 200);
  // The frame area and its sunken ring (found on this screen's layout).
  const RECT& frame = FrameArea();
  if (frame.right > frame.left)
    drawn.push_back(RECT{frame.left - 10, frame.top - 10 + Shift(), frame.right + 10, frame.bottom + 10 + Shift()});
  // The World Clock's time-zone label beside its lists; the statistics' key, title and chart;
  // the quiz's table of high scores; the postcard page.
  const int32_t mode = w ? w->modeParameters.mode : 0;
  if (mode == 2109) add(440, 230, 200, 30);
  if (mode == 2003) add(0, 30, 420, 450);
  if (mode == 2004) add(70, 30, 310, 200);
  if (mode == 2006) add(50, 77, 436, 332);
  if (w && w->modeMovie && w->modeMovie->mciWindow) {
    RECT r;
    GetWindowRect(w->modeMovie->mciWindow, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(MainWindowHandle, &a);
    ScreenToClient(MainWindowHandle, &b);
    drawn.push_back(RECT{a.x, a.y + Shift(), b.x, b.y + Shift()});
  }
  return drawn;
}

// The client area outside the drawn rectangles against the mode's installed background.
void CheckBackground(const std::string& what) {
  const char* background = FilesOf(MainWindowObject->modeParameters.mode).background;
  if (!Check(background != nullptr, what + ": a background of the mode")) return;
  const std::string name = background;
  POINT first{-1, -1};
  RECT box{};
  const int differing = e2e::DifferingBackgroundPixels(name.c_str(), DrawnRectangles(), &first, &box);
  Check(differing == 0, what + ": the background outside the drawn rectangles is " + name + " (" + Text(differing) +
                            " pixels differ" +
                            (differing > 0 ? ", within (" + Text(box.left) + ", " + Text(box.top) + ")-(" +
                                                 Text(box.right) + ", " + Text(box.bottom) + ")"
                                           : std::string()) +
                            ")");
}

// The menu bar's top-level texts.
std::vector<std::string> MenuBar() {
  std::vector<std::string> texts;
  HMENU bar = GetMenu(MainWindowHandle);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    char text[64] = "";
    GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    texts.push_back(text);
  }
  return texts;
}
bool OnMenuBar(const char* text) {
  const std::vector<std::string> bar = MenuBar();
  return std::find(bar.begin(), bar.end(), text) != bar.end();
}

// The World Clock's globe shades the day frame of its view towards the night frame: each pixel
// lies between the two, channel by channel, and the night side differs from the day.
void CheckWorldClockGlobe(const std::string& what) {
  OrbelWin* w = MainWindowObject;
  const LONG n = w->globePAVI->currentFrameNumber;
  char night[260] = "";
  FileName("gnight.avi", night);
  int dw = 0, dh = 0, nw = 0, nh = 0;
  const std::vector<uint32_t> day = MovieFrame(Installed("GDAY.AVI"), n, &dw, &dh);
  const std::vector<uint32_t> dark = MovieFrame(night, n, &nw, &nh);
  if (day.empty() || dark.empty() || dw != nw || dh != nh) {
    Check(false, what + ": no day and night frame " + Text(n));
    return;
  }
  const POINT at = ClientOnScreen(w->globeX, w->globeY);
  FrameArea() = RECT{w->globeX, w->globeY, w->globeX + dw, w->globeY + dh};
  const std::vector<uint32_t> shown = pt::ReadRegion(at.x, at.y, dw, dh);
  int outside = 0, shaded = 0;
  for (size_t i = 0; i < day.size(); ++i) {
    const uint32_t s = shown[i] & 0xFFFFFF;
    if (s != day[i]) ++shaded;
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = (day[i] >> shift) & 0xFF, b = (dark[i] >> shift) & 0xFF, c = (s >> shift) & 0xFF;
      if (c < std::min(a, b) || c > std::max(a, b)) {
        ++outside;
        break;
      }
    }
  }
  Check(outside == 0, what + "'s globe lies between the day and night frames " + Text(n) + " (" + Text(outside) +
                          " pixels outside)");
  Check(shaded > 1000, what + "'s globe is shaded towards the night (" + Text(shaded) + " pixels)");
}

// ---- the frame each mode must show ---------------------------------------------------------------------------

void CheckModeFrame(const std::string& what) {
  OrbelWin* w = MainWindowObject;
  const int32_t mode = w->modeParameters.mode;
  if ((mode >= 2201 && mode <= 2309) || (mode >= 2601 && mode <= 2611)) {
    // Fly-overs, biomes and stories: the movie played to its end shows its last frame.
    MciMovie* movie = w->modeMovie;
    Check(movie && movie->mciWindow && IsWindowVisible(movie->mciWindow), what + " shows its movie");
    if (!movie || !movie->mciWindow) return;
    Check(movie->GetLength() > 1 && movie->GetPosition() >= movie->GetLength() - 1,
          what + "'s movie has played to its end (" + Text(movie->GetPosition()) + " of " + Text(movie->GetLength()) +
              ")");
    const std::string file = Installed(FilesOf(mode).movie);
    POINT at{0, 0};
    ClientToScreen(movie->mciWindow, &at);
    CheckFrameAt(what + "'s movie", file, MovieLength(file) - 1, at);
    return;
  }
  if (mode == 2404) {
    Check(theOzoneTimeLine != nullptr, what + " has its time line");
    if (!theOzoneTimeLine) return;
    CheckFrameAt(what + "'s time line", Installed(FilesOf(mode).movie), OzoneSequenceOffset + theOzoneTimeLine->current,
                 ClientOnScreen(60, 87 - Shift()));
    return;
  }
  if (mode >= 2401 && mode <= 2407) {
    auto* line = dynamic_cast<TimeLineBar*>(w->findControl(20));
    Check(line && line->movie, what + " has its time-line bar with its movie");
    if (!line || !line->movie) return;
    CheckFrameAt(what + "'s time line", Installed(FilesOf(mode).movie), line->GetPosition(),
                 ClientOnScreen(line->movie->x, line->movie->y));
    return;
  }
  // The city view composes its tiles; the statistics, the quiz and the postcards draw pages of
  // their own (their kept pictures hold them).
  if ((mode >= 2501 && mode <= 2506 && mode != 2505) || mode == 2003 || mode == 2004 || mode == 2006) return;
  if (mode == 2109) {
    CheckWorldClockGlobe(what);
    return;
  }
  // A globe: the frame of its view.
  Check(theMainGlobe != nullptr && w->globePAVI && w->globePAVI->currentFrame, what + " shows a globe frame");
  if (!theMainGlobe || !w->globePAVI) return;
  const LONG n = w->globePAVI->currentFrameNumber;
  Check(n == theMainGlobe->frame, what + " shows the frame of its view " + Text(theMainGlobe->frame) + " (" + Text(n) + ")");
  const POINT at = ClientOnScreen(w->globeX, w->globeY);
  if (mode == 2002 || mode == 2614 || mode == 2615 || mode == 2619) {
    int fw = 0, fh = 0;
    const std::vector<uint32_t> expected = PoliticalFrame(n, &fw, &fh);
    CheckFrameAt(what + "'s globe", "the political colouring", expected, fw, fh, n, at);
    return;
  }
  CheckFrameAt(what + "'s globe", Installed(FilesOf(mode).movie), n, at);
}

// ---- a mode's visit ------------------------------------------------------------------------------------------

struct Visit {
  int32_t mode;
  const char* name;
  const char* item = nullptr;     // its item in a Contents submenu
  const char* picture = nullptr;  // the kept picture's name when not mode-<mode>
};

using orbel::test::ChildWindows;
std::multiset<int>& ChildrenBefore() {
  static std::multiset<int> children;
  return children;
}

// Spot checks of the menus a mode sets: the Statistics menu only in the statistics, the Game
// menu only in the quiz; the Display menu grayed in the modes that show no globe of their own
// (its entry alone in the cities); the map pin lists' File items only where the user's pins show.
bool TopLevelGrayed(const char* text) {
  HMENU bar = GetMenu(MainWindowHandle);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    char item[64] = "";
    GetMenuString(bar, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
    if (std::string(item) == text) return (GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0;
  }
  return false;
}
bool ItemGrayed(UINT command) {
  return (GetMenuState(GetMenu(MainWindowHandle), command, MF_BYCOMMAND) & MF_GRAYED) != 0;
}
bool In(int32_t mode, int32_t first, int32_t last) { return mode >= first && mode <= last; }
void CheckMenuStates(const std::string& what, int32_t mode) {
  Check(OnMenuBar("S&tatistics") == (mode == 2003), what + ": the Statistics menu only in the statistics");
  Check(OnMenuBar("&Game") == (mode == 2004), what + ": the Game menu only in the quiz");
  const bool noDisplay = mode == 2004 || mode == 2006 || In(mode, 2201, 2204) || In(mode, 2301, 2309) ||
                         In(mode, 2401, 2407) || In(mode, 2501, 2506) || In(mode, 2601, 2611);
  Check(TopLevelGrayed("&Display") == noDisplay,
        what + ": the Display menu is " + (noDisplay ? "grayed" : "enabled"));
  // 2103 has no row of its own and keeps the states of the globe before it.
  const bool userPins = In(mode, 2000, 2002) || In(mode, 2101, 2107) || mode == 2109;
  if (mode != 2103)
    Check(ItemGrayed(217) == !userPins, what + ": \"Save Map Pin List As...\" is " + (userPins ? "enabled" : "grayed"));
}

void CheckShownMode(const Visit& v) {
  const std::string what = std::string(v.name) + " (" + Text(v.mode) + ")";
  FrameArea() = RECT{};
  CheckModeFrame(what);
  CheckBackground(what);
  CheckMenuStates(what, v.mode);
  e2e::CheckScreenPicture(v.picture ? v.picture : "mode-" + Text(v.mode));
}

// Runs `then` once the mode's movie (when it has one) has played to its end on the clock.
void WhenTheMovieHasEnded(const std::string& name, std::function<void()> then, int waited = 0) {
  MciMovie* movie = MainWindowObject->modeMovie;
  // (The movie's playing flag stays set after a play that is not modal has reached the end.)
  if (!movie || !movie->IsPlaying() || movie->GetPosition() >= movie->GetLength() - 1) {
    then();
    return;
  }
  if (waited >= 600) {
    Check(false, name + "'s movie still plays after a minute");
    then();
    return;
  }
  orbel::test::After(100, [name, then, waited] { WhenTheMovieHasEnded(name, then, waited + 1); });
}

// The steps that choose a Contents item by its command, or a group item (owner-drawn, by the
// command its submenu holds) and its submenu's item by its text.
void ChooseCommand(e2e::Program& p, int command, const std::string& opens = "") {
  p.Menu({"&Contents", e2e::Item(command)}, opens);
}
void ChooseFromGroup(e2e::Program& p, const Visit& v) { p.Menu({"&Contents", e2e::Item(v.mode), v.item}); }

// The step that finds the mode shown (once its movie has played to its end), checks it and its
// screen, and then gives `leave`'s input.
void ExpectMode(e2e::Program& p, const Visit& v, std::function<void()> leave) {
  p.Step(v.name, [v, leave = std::move(leave)] {
    OrbelWin* w = MainWindowObject;
    if (!Check(w->modeParameters.mode == v.mode,
               std::string("the way in leads to ") + v.name + " (" + Text(w->modeParameters.mode) + ")"))
      return;
    WhenTheMovieHasEnded(v.name, [v, leave] {
      CheckShownMode(v);
      if (leave) leave();
    });
  });
}

void ClickGoBack() { e2e::ClickControl(kGoBackButton); }

// The step after the go-back button: back on the globe shown before, with exactly the children
// it had then.
void BackOnTheGlobe(e2e::Program& p, const char* name, int32_t globe) {
  p.Step(std::string("back from ") + name, [name, globe] {
    OrbelWin* w = MainWindowObject;
    Check(w->modeParameters.mode == globe, std::string("the go-back button of ") + name + " returns to the globe " +
                                               Text(globe) + " (" + Text(w->modeParameters.mode) + ")");
    Check(ChildWindows() == ChildrenBefore(), std::string("leaving ") + name + " removes exactly what it built");
  });
}
void RememberTheChildren(e2e::Program& p) {
  p.Step("the main window's children", [] { ChildrenBefore() = ChildWindows(); });
}

// A mode chosen from a Contents submenu, checked and left by its go-back button for the
// environmental globe.
void VisitMode(e2e::Program& p, const Visit& v) {
  RememberTheChildren(p);
  ChooseFromGroup(p, v);
  ExpectMode(p, v, ClickGoBack);
  BackOnTheGlobe(p, v.name, 2000);
}

// A click in the middle of the current picon.
void ClickThePicon(const std::string& what) {
  const Picon* picon = MainWindowObject->currentPicon;
  if (!Check(picon && picon->shown, what + " shows its picon")) return;
  const POINT middle =
      ClientOnScreen((picon->rect.left + picon->rect.right) / 2, (picon->rect.top + picon->rect.bottom) / 2);
  Queue([middle] { pt::Click(middle.x, middle.y); });
}

// ---- the runs ------------------------------------------------------------------------------------------------

// The same wall time in every run, for the World Clock's sun and lists.
e2e::Options Prepared() {
  setenv("ORBEL_START_TIME", "2024-06-21T12:00:00", 1);
  setenv("TZ", "UTC", 1);
  tzset();
  return e2e::Options{};
}
using Group = std::vector<Visit>;

void RunGroups(const std::vector<Group>& groups) {
  e2e::Run(
      [groups](e2e::Program& p) {
        for (const Group& g : groups)
          for (const Visit& v : g) VisitMode(p, v);
        p.Exit();
      },
      Prepared());
}

const Group kEarthSciences{{2101, "the Atmosphere", "&Atmosphere"},
                            {2102, "the Biosphere", "&Biosphere"},
                            {2103, "Continental Drift", "&Continental Drift"},
                            {2104, "the Earth's Crust", "&Earth's Crust"},
                            {2105, "Earth by Night", "Earth By &Night"},
                            {2106, "the Geosphere", "&Geosphere"},
                            {2107, "the Hydrosphere", "&Hydrosphere"},
                            {2108, "the Tectonic Plates", "&Tectonic Plates"},
                            {2109, "the World Clock", "&World Clock"}};
const Group kFlyOvers{{2201, "the Alps", "The &Alps"},
                       {2202, "the Himalayas", "The &Himalayas"},
                       {2203, "the Rockies", "The &Rockies"},
                       {2204, "Sheep Mountain", "&Sheep Mountain"}};
const Group kBiomes{{2301, "the Desert", "&Desert"},
                     {2302, "the Mediterranean", "&Mediterranean"},
                     {2303, "the Mountain", "M&ountain"},
                     {2304, "the Rainforest", "&Rainforest"},
                     {2305, "the Savanna", "&Savanna"},
                     {2306, "the Taiga", "&Taiga"},
                     {2307, "the Temperate Forest", "Temperate &Forest"},
                     {2308, "the Temperate Grassland", "Temperate &Grassland"},
                     {2309, "the Tundra", "T&undra"}};
const Group kCities{{2501, "Bombay", "&Bombay"},
                     {2502, "London", "&London"},
                     {2503, "Moscow", "&Moscow"},
                     {2504, "New York", "&New York"},
                     {2505, "San Francisco", "&San Francisco"},
                     {2506, "Tokyo", "&Tokyo"}};
const Group kTimeLapses{{2401, "the Acid Rain time-lapse", "&Acid Rain"},
                         {2402, "the Aral Sea", "A&ral Sea"},
                         {2403, "Mount Pinatubo", "&Mount Pinatubo"},
                         {2404, "the Ozone", "&Ozone"},
                         {2405, "the Plankton", "&Plankton"},
                         {2406, "the Sea Level Rise", "&Sea Level Rise"},
                         {2407, "Urbanization in Cairo", "&Urbanization in Cairo"}};

TEST(EveryMode, TheEarthSciences) { RunGroups({kEarthSciences}); }
TEST(EveryMode, TheFlyOversAndBiomes) { RunGroups({kFlyOvers, kBiomes}); }
TEST(EveryMode, TheCitiesAndTimeLapses) { RunGroups({kCities, kTimeLapses}); }

// The quiz keeps the program busy, so its watcher runs from a timer of the program's loop: once
// the start screen waits for the players, the checks and the Contents menu back to the globe
// (phase: 0 waiting for the start screen, 1 the Contents menu asked for, 2 the environmental
// globe chosen, 3 back on it).
int& QuizPhase() {
  static int phase = 0;
  return phase;
}
void WatchTheQuiz() {
  int& phase = QuizPhase();
  OrbelWin* w = MainWindowObject;
  if (!w) return;
  GameObject* g = w->game;
  if (phase == 0 && w->modeParameters.mode == 2004 && g && g->gameState == WAIT_PLAYERS_STATE) {
    phase = 1;
    CheckShownMode(Visit{2004, "the quiz"});
    Queue([] { pt::PressKey('C', false, false, true); });
  } else if (phase == 1 && pt::OpenMenuLevels() >= 1) {
    phase = 2;
    Queue([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, orbel::test::ContentsPosition(kModeEnvironmental)); });
  } else if (phase == 2 && w->modeParameters.mode == 2000) {
    phase = 3;
    orbel::test::StopQuizPlay();
  }
}

// The three globes, the statistics and the quiz, each from the Contents menu; the statistics and
// the quiz are left for the environmental globe through it as well.
TEST(EveryMode, TheGlobesTheStatisticsAndTheQuiz) {
  e2e::Run(
      [](e2e::Program& p) {
        RememberTheChildren(p);
        for (const Visit& v : {Visit{2001, "the physical globe"}, Visit{2002, "the political globe"},
                               Visit{2003, "the statistics"}, Visit{2000, "the environmental globe"}}) {
          ChooseCommand(p, v.mode);
          ExpectMode(p, v, nullptr);
        }
        p.Step("the environmental globe again", [] {
          Check(ChildWindows() == ChildrenBefore(), "the environmental globe has the children it had at the start");
        });
        p.Menu({"&Contents"});
        p.Step("the quiz", [] {
          if (!Check(pt::OpenMenuLevels() >= 1, "the Contents menu is open")) return;
          orbel::test::PlayQuizBy(WatchTheQuiz);
          Check(e2e::ClickOpenMenuItem(e2e::Item(kModeQuizGame)), "the Contents menu has the quiz");
        });
        p.Step("back from the quiz", [] {
          OrbelWin* w = MainWindowObject;
          Check(QuizPhase() == 3, "the quiz came to its start screen and was left (" + Text(QuizPhase()) + ")");
          Check(w->modeParameters.mode == 2000 && w->game == nullptr,
                "the Contents menu leaves the quiz for the environmental globe (" + Text(w->modeParameters.mode) + ")");
          Check(!OnMenuBar("&Game"), "leaving the quiz takes its menu away");
        });
        p.Exit();
      },
      Prepared());
}

// The picon browser from the Contents menu, a thumbnail chosen; the postcards through the
// political globe's picon of a country chosen in the places list (Spain, which has several
// flags), and a flag of its Flags menu.
TEST(EveryMode, ThePiconBrowserAndThePostcards) {
  e2e::Run(
      [](e2e::Program& p) {
        static const Visit kBrowsed{2305, "the Savanna from the picon browser", nullptr, "mode-2005-2305"};
        RememberTheChildren(p);
        ChooseCommand(p, 2005, "Browser");
        p.Step("the picon browser", [] {
          OrbelWin* w = MainWindowObject;
          HWND dialog = pt::OpenDialog();
          if (!Check(dialog != nullptr && w->piconBrowser != nullptr, "the Contents item opens the picon browser"))
            return;
          e2e::CheckScreenPicture("mode-2005");
          const int number = orbel::test::PiconNumberOfMode(GetAppInstance(), kBrowsed.mode);
          Check(number >= 0, "the browser holds the Savanna's picon");
          w->piconBrowser->SelectThumbnail(number);
          Queue([dialog] { pt::PressButtonByCaption(dialog, "OK"); });
        });
        ExpectMode(p, kBrowsed, ClickGoBack);
        BackOnTheGlobe(p, kBrowsed.name, 2000);

        ChooseCommand(p, kModePolitical);
        p.Step("Spain in the places list", [] {
          ChildrenBefore() = ChildWindows();
          const POINT edit = pt::CenterOf(GetMainSearchEdit(MainWindowHandle));
          Queue([edit] {
            pt::Click(edit.x, edit.y);
            pt::TypeText("Spain");
            pt::PressKey(VK_RETURN);
          });
        });
        static const Visit kPostcards{2006, "Spain's postcards"};
        p.Step("Spain's picon", [] {
          OrbelWin* w = MainWindowObject;
          Check(w->modeParameters.mode == 2002 && w->currentPicon && w->currentPicon->target < 2000,
                "the political globe shows the picon of the country chosen");
          ClickThePicon("the chosen country");
        });
        ExpectMode(p, kPostcards, [] { Check(OnMenuBar("F&lags"), "the postcards have the Flags menu"); });
        p.Menu({"F&lags"});
        p.Step("the first flag of the Flags menu", [] {
          if (Check(pt::OpenMenuLevels() >= 1, "the Flags menu opens"))
            Queue([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 0); });
        });
        ExpectMode(p, Visit{2006, "a flag of the Flags menu", nullptr, "mode-2006-flag"}, ClickGoBack);
        BackOnTheGlobe(p, kPostcards.name, 2002);
        p.Exit();
      },
      Prepared());
}

// Each story, then what its picon leads to: a story globe or a time-lapse.
TEST(EveryMode, TheStoriesAndTheirGlobes) {
  static const Visit kStories[] = {
      {2601, "the Acid Rain story", "&Acid Rain"}, {2602, "Extinction", "&Extinction"},
      {2603, "Global Warming", "&Global Warming"}, {2604, "Habitat Loss", "&Habitat Loss"},
      {2605, "Nuclear Energy", "&Nuclear Energy"}, {2606, "Oil Pollution", "&Oil Pollution"},
      {2607, "Overfishing", "O&verfishing"},      {2608, "the Ozone story", "O&zone"},
      {2609, "Population", "&Population"},        {2610, "Toxic Waste", "&Toxic Waste"},
      {2611, "Water Use", "&Water Use"},
  };
  static const Visit kLeadsTo[] = {
      {2401, "the Acid Rain time-lapse from its story", nullptr, "mode-2601-2401"},
      {2612, "the Extinction globe"},
      {2406, "the Sea Level Rise from Global Warming", nullptr, "mode-2603-2406"},
      {2613, "the Habitat Loss globe"},
      {2614, "the Nuclear Energy globe"},
      {2615, "the Oil Pollution globe"},
      {2616, "the Overfishing globe"},
      {2404, "the Ozone time-lapse from its story", nullptr, "mode-2608-2404"},
      {2618, "the Population globe"},
      {2619, "the Toxic Waste globe"},
      {2402, "the Aral Sea from Water Use", nullptr, "mode-2611-2402"},
  };
  e2e::Run(
      [](e2e::Program& p) {
        for (size_t i = 0; i < std::size(kStories); ++i) {
          RememberTheChildren(p);
          ChooseFromGroup(p, kStories[i]);
          ExpectMode(p, kStories[i], [i] { ClickThePicon(kStories[i].name); });
          ExpectMode(p, kLeadsTo[i], ClickGoBack);
          BackOnTheGlobe(p, kLeadsTo[i].name, 2000);
        }
        p.Exit();
      },
      Prepared());
}

}  // namespace
