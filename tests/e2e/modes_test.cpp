// Every mode of the program visited as a person visits it, in this process on the headless layer
// and a copy of the test installation: each item of the Contents menu and of its six submenus,
// the story globes through their stories' picons, the postcards through a country's picon and
// the Flags menu. In each mode the screen is checked three ways: the background outside what the
// mode draws over it is the installed picture, the globe or movie area is the frame the mode must
// show (decoded from the installed movie; the test installation's movies carry their frame number
// in their top row), and the whole screen is its kept picture (tests/e2e/pictures/mode-*.png).
// Movies play to their end on the virtual clock; the mode is left by its go-back button. Each
// group runs in a child process of its own (a death test) that reports what it found wrong on its
// error stream, which must hold nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "app/timelinebar.h"
#include "game/game.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "globe/labels.h"
#include "imaging/picon.h"
#include "imaging/piconbrowser.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "media/ozone.h"
#include "media/tmlnmovi.h"
#include "platform/layer.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/mainwin_fixture.h"
#include "support/quiz_play.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using orbel::test::Check;
using orbel::test::EndChild;

// ---- the steps --------------------------------------------------------------------------------------------

std::vector<std::string> OtherWindows();

// Before each step: no top-level window but the main window, its open menus and the picon
// browser ("Browser") the steps open (an error box is answered by the recorder and named there).
orbel::test::IdleSteps& Steps() {
  static orbel::test::IdleSteps steps([](size_t number, const std::function<void()>& step) {
    for (const std::string& caption : OtherWindows())
      if (caption != "Browser") Check(false, "before step " + std::to_string(number) + " a window \"" + caption + "\" is open");
    step();
  });
  return steps;
}

// Input given from a step is only queued: the program's own loop takes it, as it takes a person's.
void Queued(const std::function<void()>& input) {
  pt::SetAutoRun(false);
  input();
  pt::SetAutoRun(true);
}

int Shift() { return SmallScreen ? CaptionMenuHeight : 0; }

POINT ClientOnScreen(int x, int y) {
  POINT p{x, y};
  ClientToScreen(MainWindowHandle, &p);
  return p;
}

std::string Text(int v) { return std::to_string(v); }

// ---- what the screen must show -------------------------------------------------------------------------------

// Frame n of a movie of the installation as the frame reader decodes it for this display, one
// 0x00RRGGBB pixel per screen pixel, top row first; empty when there is no such frame.
std::vector<uint32_t> MovieFrame(const std::string& path, LONG n, int* width, int* height) {
  PAVIFILE file = nullptr;
  PAVISTREAM stream = nullptr;
  std::vector<uint32_t> pixels;
  if (AVIFileOpen(&file, path.c_str(), OF_READ, nullptr) != 0) return pixels;
  if (AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == 0) {
    if (n >= 0 && n < AVIStreamLength(stream)) {
      PAVI* reader = PAVICreate(ZRW_AVIStreamOpenFrame(stream, -1), stream);
      if (getAVIFrame(reader, n) && reader->currentFrame) {
        BITMAPINFOHEADER* f = reader->currentFrame;
        *width = f->biWidth;
        *height = f->biHeight;
        const uint8_t* bits = DibBits(f);
        const uint32_t stride = DibStride(f);
        for (int y = 0; y < *height; ++y)
          for (int x = 0; x < *width; ++x) {
            const uint8_t* p = bits + static_cast<size_t>(*height - 1 - y) * stride + x * 3;
            pixels.push_back(static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0]);
          }
      }
      AVIStreamGetFrameClose(reader->getter);
      PAVIFree(reader);
    }
    AVIStreamRelease(stream);
  }
  AVIFileRelease(file);
  return pixels;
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

// The frame number a test installation's movie carries in its top row (eight-pixel cells: white
// start, sixteen bits lowest first, white for 1 and black for 0, a red end), read from the
// screen at a screen point; -1 when the row there holds no number.
int FrameNumberOnScreen(int x, int y) {
  auto cell = [&](int c) { return pt::Pixel(x + c * 8 + 4, y) & 0xFFFFFF; };
  const uint32_t end = cell(17);
  if (cell(0) != 0xFFFFFF || (end >> 16) < 0xC0 || ((end >> 8) & 0xFF) > 0x40) return -1;
  int n = 0;
  for (int b = 0; b < 16; ++b) {
    const uint32_t v = cell(b + 1);
    if (v == 0xFFFFFF)
      n |= 1 << b;
    else if (v != 0)
      return -1;
  }
  return n;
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
  const int number = FrameNumberOnScreen(at.x, at.y);
  Check(number == n, what + " carries the number " + Text(n) + " in its top row (" + Text(number) + ")");
}
void CheckFrameAt(const std::string& what, const std::string& movie, LONG n, POINT at) {
  int w = 0, h = 0;
  const std::vector<uint32_t> expected = MovieFrame(movie, n, &w, &h);
  CheckFrameAt(what, fs::path(movie).filename().string(), expected, w, h, n, at);
}

// The rectangles a mode draws over its background, in client coordinates.
std::vector<RECT> DrawnRectangles() {
  std::vector<RECT> drawn;
  OrbelWin* w = MainWindowObject;
  EnumChildWindows(
      MainWindowHandle,
      [](HWND h, LPARAM list) {
        if (!IsWindowVisible(h)) return TRUE;
        RECT r;
        GetWindowRect(h, &r);
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(MainWindowHandle, &a);
        ScreenToClient(MainWindowHandle, &b);
        reinterpret_cast<std::vector<RECT>*>(list)->push_back(RECT{a.x, a.y, b.x, b.y});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&drawn));
  const int s = Shift();
  auto add = [&](int x, int y, int width, int height) { drawn.push_back(RECT{x, y - s, x + width, y - s + height}); };
  // The globe area and its sunken ring, the ring of the list panel and the word "Find" above it.
  add(50, 77, 332, 332);
  add(402, 77, 214, 164);
  // The time bars' rings under the globe, the info line and the small globe with the picon area.
  add(110, 399, 388, 45);
  add(0, 440, 640, 40);
  add(420, 246, 220, 200);
  // The frame area and its sunken ring.
  const RECT& frame = FrameArea();
  if (frame.right > frame.left) drawn.push_back(RECT{frame.left - 10, frame.top - 10, frame.right + 10, frame.bottom + 10});
  // The World Clock's time-zone label beside its lists; the statistics' key, title and chart;
  // the quiz's table of high scores.
  const int32_t mode = w ? w->modeParameters.mode : 0;
  if (mode == 2109) add(440, 230, 200, 30);
  if (mode == 2003) drawn.push_back(RECT{0, 30, 420, 480});
  if (mode == 2004) drawn.push_back(RECT{70, 30, 380, 230});
  if (mode == 2006) add(50, 77, 436, 332);  // the postcard page and its ring
  if (w && w->modeMovie && w->modeMovie->mciWindow) {
    RECT r;
    GetWindowRect(w->modeMovie->mciWindow, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(MainWindowHandle, &a);
    ScreenToClient(MainWindowHandle, &b);
    drawn.push_back(RECT{a.x, a.y, b.x, b.y});
  }
  return drawn;
}

// The pixels of the client area outside the drawn rectangles against the mode's installed
// background picture through the program palette (moved up by the small-screen shift).
void CheckBackground(const std::string& what) {
  char name[260] = "", path[260] = "";
  if (!GetBackgoundFileName(MainWindowObject->modeParameters.modeIndex, name)) {
    Check(false, what + ": no background");
    return;
  }
  std::strcpy(path, name);
  HGLOBAL dib = LoadPictureJpgThenBmp(path);
  if (!dib) {
    Check(false, what + ": the background " + path + " does not load");
    return;
  }
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  const auto* table = reinterpret_cast<const RGBQUAD*>(header + 1);
  const uint8_t* bits = DibBits(header);
  const uint32_t stride = DibStride(header);
  RECT client;
  GetClientRect(MainWindowHandle, &client);
  const POINT at = ClientOnScreen(0, 0);
  const std::vector<uint32_t> shown = pt::ReadRegion(at.x, at.y, client.right, client.bottom);
  const std::vector<RECT> drawn = DrawnRectangles();
  int differing = 0, compared = 0;
  RECT box{9999, 9999, -1, -1};
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      const POINT p{x, y};
      if (std::any_of(drawn.begin(), drawn.end(), [&](const RECT& r) { return PtInRect(&r, p); })) continue;
      const int row = y + Shift();
      if (row >= header->biHeight || x >= header->biWidth) continue;
      const RGBQUAD c = table[bits[static_cast<size_t>(header->biHeight - 1 - row) * stride + x]];
      const uint32_t want = static_cast<uint32_t>(c.rgbRed) << 16 | c.rgbGreen << 8 | c.rgbBlue;
      ++compared;
      if ((shown[static_cast<size_t>(y) * client.right + x] & 0xFFFFFF) != want) {
        ++differing;
        box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
                   std::max<LONG>(box.bottom, y)};
      }
    }
  GlobalUnlock(dib);
  FreeGlobalHandle(dib);
  Check(compared > 20000 && differing == 0,
        what + ": the background outside the drawn rectangles is " + fs::path(path).filename().string() + " (" +
            Text(differing) + " of " + Text(compared) + " pixels differ" +
            (differing ? ", within (" + Text(box.left) + ", " + Text(box.top) + ")-(" + Text(box.right) + ", " +
                             Text(box.bottom) + ")"
                       : std::string()) +
            ")");
}

// The whole screen against its kept picture.
void CheckScreen(const std::string& what, const std::string& picture) {
  const std::string path = std::string(ORBEL_SOURCE_DIR) + "/tests/e2e/pictures/" + picture;
  const pt::Comparison same = pt::CompareScreen(path);
  Check(same.same, what + ": the screen is " + picture + ": " + same.message);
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

// Top-level windows shown besides the main window and its menus, by their captions.
std::vector<std::string> OtherWindows() {
  std::vector<std::string> others;
  EnumWindows(
      [](HWND h, LPARAM list) {
        char kind[32] = "";
        GetClassName(h, kind, sizeof kind);
        if (h == MainWindowHandle || !IsWindowVisible(h) || std::string(kind) == "#32768") return TRUE;
        char caption[128] = "";
        GetWindowText(h, caption, sizeof caption);
        reinterpret_cast<std::vector<std::string>*>(list)->push_back(caption);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&others));
  return others;
}

// The World Clock's globe shades the day frame of its view towards the night frame: each pixel
// lies between the two, channel by channel, and the night side differs from the day.
void CheckWorldClockGlobe(const std::string& what) {
  OrbelWin* w = MainWindowObject;
  const LONG n = w->globePAVI->currentFrameNumber;
  char night[260] = "";
  FileName("gnight.avi", night);
  int dw = 0, dh = 0, nw = 0, nh = 0;
  const std::vector<uint32_t> day = MovieFrame(w->modeParameters.globeAviPath, n, &dw, &dh);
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
    const std::string file = w->modeParameters.globeAviPath;
    POINT at{0, 0};
    ClientToScreen(movie->mciWindow, &at);
    CheckFrameAt(what + "'s movie", file, MovieLength(file) - 1, at);
    return;
  }
  if (mode == 2404) {
    Check(theOzoneTimeLine != nullptr, what + " has its time line");
    if (!theOzoneTimeLine) return;
    CheckFrameAt(what + "'s time line", w->modeParameters.globeAviPath, OzoneSequenceOffset + theOzoneTimeLine->current,
                 ClientOnScreen(60, 87 - Shift()));
    return;
  }
  if (mode >= 2401 && mode <= 2407) {
    auto* line = dynamic_cast<TimeLineBar*>(w->findControl(20));
    Check(line && line->movie, what + " has its time-line bar with its movie");
    if (!line || !line->movie) return;
    CheckFrameAt(what + "'s time line", w->modeParameters.globeAviPath, line->GetPosition(),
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
  const POINT at = ClientOnScreen(w->globeX, w->globeY);
  if (mode == 2002 || mode == 2614 || mode == 2615 || mode == 2619) {
    int fw = 0, fh = 0;
    const std::vector<uint32_t> expected = PoliticalFrame(n, &fw, &fh);
    CheckFrameAt(what + "'s globe", "the political colouring", expected, fw, fh, n, at);
    return;
  }
  CheckFrameAt(what + "'s globe", w->modeParameters.globeAviPath, n, at);
}

// ---- a mode's visit ------------------------------------------------------------------------------------------

struct Visit {
  int item, subitem;  // Contents item and submenu item (-1: none)
  int32_t mode;
  const char* name;
  const char* picture = nullptr;  // the kept picture's name when not mode-<mode>.png
};

std::multiset<int> ChildWindows() {
  std::multiset<int> children;
  EnumChildWindows(
      MainWindowHandle,
      [](HWND h, LPARAM list) {
        reinterpret_cast<std::multiset<int>*>(list)->insert(GetDlgCtrlID(h));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}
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
  OrbelWin* w = MainWindowObject;
  const std::string what = std::string(v.name) + " (" + Text(v.mode) + ")";
  const std::vector<std::string> others = OtherWindows();
  for (const std::string& caption : others) Check(false, what + ": a window \"" + caption + "\" is open");
  FrameArea() = RECT{};
  CheckModeFrame(what);
  CheckBackground(what);
  CheckMenuStates(what, v.mode);
  CheckScreen(what, v.picture ? v.picture : "mode-" + Text(v.mode) + ".png");
  (void)w;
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

// The steps that open the Contents menu and choose its item (and the submenu's item).
void ChooseFromContents(int item, int subitem) {
  orbel::test::IdleSteps& steps = Steps();
  steps.Add([] { Queued([] { pt::PressKey('C', false, false, true); }); });
  steps.Add([item] {
    Check(pt::OpenMenuLevels() >= 1, "Alt+C opens the Contents menu");
    Queued([item] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, item); });
  });
  if (subitem >= 0)
    steps.Add([item, subitem] {
      Check(pt::OpenMenuLevels() >= 2, "the Contents item " + Text(item) + " opens its submenu");
      Queued([subitem] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, subitem); });
    });
}

// The step that finds the mode shown (once its movie has played to its end), checks it and its
// screen, and then gives `leave`'s input.
void ExpectMode(const Visit& v, std::function<void()> leave) {
  Steps().Add([v, leave = std::move(leave)] {
    OrbelWin* w = MainWindowObject;
    Check(w->modeParameters.mode == v.mode,
          std::string("the way in leads to ") + v.name + " (" + Text(w->modeParameters.mode) + ")");
    if (w->modeParameters.mode != v.mode) return;
    WhenTheMovieHasEnded(v.name, [v, leave] {
      CheckShownMode(v);
      if (leave) leave();
    });
  });
}

void ClickGoBack() {
  Queued([] { Check(pt::PressButton(MainWindowHandle, kGoBackButton), "the go-back button can be clicked"); });
}

// The step after the go-back button: back on the globe shown before, with exactly the children
// it had then.
void BackOnTheGlobe(const char* name, int32_t globe) {
  Steps().Add([name, globe] {
    OrbelWin* w = MainWindowObject;
    Check(w->modeParameters.mode == globe, std::string("the go-back button of ") + name + " returns to the globe " +
                                               Text(globe) + " (" + Text(w->modeParameters.mode) + ")");
    Check(ChildWindows() == ChildrenBefore(), std::string("leaving ") + name + " removes exactly what it built");
  });
}
void RememberTheChildren() {
  Steps().Add([] { ChildrenBefore() = ChildWindows(); });
}

// A mode chosen from the Contents menu, checked and left by its go-back button for the globe it
// left (the environmental one).
void VisitMode(const Visit& v) {
  RememberTheChildren();
  ChooseFromContents(v.item, v.subitem);
  ExpectMode(v, ClickGoBack);
  BackOnTheGlobe(v.name, 2000);
}

// A click in the middle of the current picon.
void ClickThePicon(const std::string& what) {
  const Picon* picon = MainWindowObject->currentPicon;
  Check(picon && picon->shown, what + " shows its picon");
  if (!picon) return;
  const POINT middle =
      ClientOnScreen((picon->rect.left + picon->rect.right) / 2, (picon->rect.top + picon->rect.bottom) / 2);
  Queued([middle] {
    pt::MoveMouse(middle.x, middle.y);
    pt::MouseDown(middle.x, middle.y);
    pt::MouseUp(middle.x, middle.y);
  });
}

// A story chosen from the Contents menu, checked, and its picon clicked; the mode the picon
// leads to checked and left by its go-back button.
void VisitStoryAndItsGlobe(const Visit& story, const Visit& globe) {
  RememberTheChildren();
  ChooseFromContents(story.item, story.subitem);
  ExpectMode(story, [story] { ClickThePicon(story.name); });
  ExpectMode(globe, ClickGoBack);
  BackOnTheGlobe(globe.name, 2000);
}

// ---- the run -------------------------------------------------------------------------------------------------

// A run that hangs ends with the last screen saved and the windows named.
void OnHang(int) {
  const std::string picture = std::string(ORBEL_BINARY_DIR) + "/modes-hang.png";
  pt::SaveScreen(picture);
  std::fprintf(stderr, "modes: the run hangs; the screen is %s; windows:", picture.c_str());
  EnumWindows(
      [](HWND h, LPARAM) {
        char caption[128] = "";
        GetWindowText(h, caption, sizeof caption);
        std::fprintf(stderr, " \"%s\"%s", caption, IsWindowVisible(h) ? "" : " (hidden)");
        return TRUE;
      },
      0);
  std::fprintf(stderr, "\n");
  std::_Exit(9);
}

void RunModes(const std::function<void()>& addSteps) {
  // The same wall time in every run, for the World Clock's sun and lists.
  setenv("ORBEL_START_TIME", "2024-06-21T12:00:00", 1);
  setenv("TZ", "UTC", 1);
  tzset();
  pt::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  if (!pt::Start(screen)) EndChild(-1);
  orbel::test::RoadFolder folder;
  if (!folder.Enter("/tmp/orbel_modes_")) EndChild(-1);
  // No picon timer: the steps run when the program has nothing left to do.
  WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
  // The installation's pin lists (copied: the program may write there), postcards and game.
  std::error_code error;
  fs::remove_all(folder.path() / "pins", error);
  fs::copy(orbel::test::kRoadInstallation / "pins", folder.path() / "pins", fs::copy_options::recursive, error);
  for (const char* linked : {"postcard", "game"})
    fs::create_symlink(orbel::test::kRoadInstallation / linked, folder.path() / linked, error);
  orbel::test::WriteMissingRoadContent();
  ResetProgramPalette();
  orbel::test::NoteInstalledGlobeFrames();
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  HINSTANCE module = plat::RegisterResourceArchive(archive.data(), archive.size());
  std::signal(SIGALRM, OnHang);
  alarm(100);

  Steps().Add([] {
    Check(MainWindowObject && MainWindowObject->modeParameters.mode == 2000, "the program starts on the "
                                                                             "environmental globe");
  });
  addSteps();
  Steps().Add([] { Queued([] { pt::PressKey('F', false, false, true); }); });
  Steps().Add([] {
    HMENU file = GetSubMenu(GetMenu(MainWindowHandle), 0);
    Queued([file] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, GetMenuItemCount(file) - 1); });
  });

  SetErrorBoxFunction(orbel::test::RecordRoadErrorBox);
  SetErrorEndHook(orbel::test::EndedByError);
  pt::SetIdleHook([] { return Steps().Next(); });
  const int answer = WinMain(module, nullptr, const_cast<char*>(""), 1);
  EndChild(answer);
}

void RunSteps(const std::function<void()>& addSteps) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  EXPECT_EXIT(RunModes(addSteps), testing::ExitedWithCode(0), "^$");
}
void RunGroup(const std::vector<Visit>& visits) {
  RunSteps([visits] {
    for (const Visit& v : visits) VisitMode(v);
  });
}

std::vector<Visit> Group(int item, int32_t first, std::initializer_list<const char*> names) {
  std::vector<Visit> visits;
  int i = 0;
  for (const char* name : names) {
    visits.push_back({item, i, first + i, name});
    ++i;
  }
  return visits;
}

TEST(EveryMode, TheEarthSciences) {
  RunGroup(Group(3, 2101,
                 {"the Atmosphere", "the Biosphere", "Continental Drift", "the Earth's Crust", "Earth by Night",
                  "the Geosphere", "the Hydrosphere", "the Tectonic Plates", "the World Clock"}));
}

TEST(EveryMode, TheFlyOversAndBiomes) {
  std::vector<Visit> visits = Group(4, 2201, {"the Alps", "the Himalayas", "the Rockies", "Sheep Mountain"});
  for (const Visit& v : Group(5, 2301,
                              {"the Desert", "the Mediterranean", "the Mountain", "the Rainforest", "the Savanna",
                               "the Taiga", "the Temperate Forest", "the Temperate Grassland", "the Tundra"}))
    visits.push_back(v);
  RunGroup(visits);
}

TEST(EveryMode, TheCitiesAndTimeLapses) {
  std::vector<Visit> visits =
      Group(6, 2501, {"Bombay", "London", "Moscow", "New York", "San Francisco", "Tokyo"});
  for (const Visit& v : Group(8, 2401,
                              {"the Acid Rain time-lapse", "the Aral Sea", "Mount Pinatubo", "the Ozone",
                               "the Plankton", "the Sea Level Rise", "Urbanization in Cairo"}))
    visits.push_back(v);
  RunGroup(visits);
}

// The quiz's watcher (phase: 0 waiting for the start screen, 1 the Contents menu asked for, 2 the
// environmental globe chosen, 3 back on it).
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
    CheckShownMode(Visit{11, -1, 2004, "the quiz"});
    orbel::test::Later([] { pt::PressKey('C', false, false, true); });
  } else if (phase == 1 && pt::OpenMenuLevels() >= 1) {
    phase = 2;
    orbel::test::Later(
        [] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, orbel::test::ContentsPosition(kModeEnvironmental)); });
  } else if (phase == 2 && w->modeParameters.mode == 2000) {
    phase = 3;
    orbel::test::StopQuizPlay();
  }
}

// The three globes, the statistics and the quiz, each from the Contents menu; the statistics and
// the quiz are left for the environmental globe through it as well.
TEST(EveryMode, TheGlobesTheStatisticsAndTheQuiz) {
  RunSteps([] {
    RememberTheChildren();
    for (const Visit& v : {Visit{1, -1, 2001, "the physical globe"}, Visit{2, -1, 2002, "the political globe"},
                           Visit{10, -1, 2003, "the statistics"}, Visit{0, -1, 2000, "the environmental globe"}}) {
      ChooseFromContents(v.item, v.subitem);
      ExpectMode(v, nullptr);
    }
    Steps().Add([] {
      Check(ChildWindows() == ChildrenBefore(), "the environmental globe has the children it had at the start");
    });
    // The quiz keeps the program busy, so a timer of the program's loop looks at it: once its
    // start screen waits for the players, the checks, and the Contents menu back to the globe.
    Steps().Add([] { Queued([] { pt::PressKey('C', false, false, true); }); });
    Steps().Add([] {
      Check(pt::OpenMenuLevels() >= 1, "Alt+C opens the Contents menu");
      orbel::test::PlayQuizBy(WatchTheQuiz);
      Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 11); });
    });
    Steps().Add([] {
      OrbelWin* w = MainWindowObject;
      Check(QuizPhase() == 3, "the quiz came to its start screen and was left (" + Text(QuizPhase()) + ")");
      Check(w->modeParameters.mode == 2000 && w->game == nullptr, "the Contents menu leaves the quiz for the "
                                                                  "environmental globe (" +
                                                                      Text(w->modeParameters.mode) + ")");
      Check(!OnMenuBar("&Game"), "leaving the quiz takes its menu away");
    });
  });
}

// The picon browser from the Contents menu, a thumbnail chosen; the postcards through the
// political globe's picon of a country chosen in the places list (Spain, which has several
// flags), and a flag of its Flags menu.
TEST(EveryMode, ThePiconBrowserAndThePostcards) {
  RunSteps([] {
    static const Visit kBrowsed{-1, -1, 2305, "the Savanna from the picon browser", "mode-2005-2305.png"};
    RememberTheChildren();
    ChooseFromContents(9, -1);
    Steps().Add([] {
      OrbelWin* w = MainWindowObject;
      HWND dialog = pt::OpenDialog();
      Check(dialog != nullptr && w->piconBrowser != nullptr, "the Contents item opens the picon browser");
      if (!dialog || !w->piconBrowser) return;
      CheckScreen("the picon browser", "mode-2005.png");
      const int number = orbel::test::PiconNumberOfMode(GetAppInstance(), kBrowsed.mode);
      Check(number >= 0, "the browser holds the Savanna's picon");
      w->piconBrowser->SelectThumbnail(number);
      Queued([dialog] { pt::PressButtonByCaption(dialog, "OK"); });
    });
    ExpectMode(kBrowsed, ClickGoBack);
    BackOnTheGlobe(kBrowsed.name, 2000);

    ChooseFromContents(2, -1);
    Steps().Add([] {
      RememberTheChildren();
      ChildrenBefore() = ChildWindows();
      const POINT edit = pt::CenterOf(GetMainSearchEdit(MainWindowHandle));
      Queued([edit] {
        pt::Click(edit.x, edit.y);
        pt::TypeText("Spain");
        pt::PressKey(VK_RETURN);
      });
    });
    static const Visit kPostcards{-1, -1, 2006, "Spain's postcards"};
    Steps().Add([] {
      OrbelWin* w = MainWindowObject;
      Check(w->modeParameters.mode == 2002 && w->currentPicon && w->currentPicon->target < 2000,
            "the political globe shows the picon of the country chosen");
      ClickThePicon("the chosen country");
    });
    ExpectMode(kPostcards, [] {
      const std::vector<std::string> bar = MenuBar();
      const auto flags = std::find(bar.begin(), bar.end(), "F&lags");
      Check(flags != bar.end(), "the postcards have the Flags menu");
      Queued([] { pt::PressKey('L', false, false, true); });
    });
    Steps().Add([] {
      Check(pt::OpenMenuLevels() >= 1, "Alt+L opens the Flags menu");
      Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 0); });
    });
    ExpectMode(Visit{-1, -1, 2006, "a flag of the Flags menu", "mode-2006-flag.png"}, ClickGoBack);
    BackOnTheGlobe(kPostcards.name, 2002);
  });
}

// Each story, then what its picon leads to: a story globe or a time-lapse.
TEST(EveryMode, TheStoriesAndTheirGlobes) {
  static const Visit kLeadsTo[] = {
      {-1, -1, 2401, "the Acid Rain time-lapse from its story", "mode-2601-2401.png"},
      {-1, -1, 2612, "the Extinction globe"},
      {-1, -1, 2406, "the Sea Level Rise from Global Warming", "mode-2603-2406.png"},
      {-1, -1, 2613, "the Habitat Loss globe"},
      {-1, -1, 2614, "the Nuclear Energy globe"},
      {-1, -1, 2615, "the Oil Pollution globe"},
      {-1, -1, 2616, "the Overfishing globe"},
      {-1, -1, 2404, "the Ozone time-lapse from its story", "mode-2608-2404.png"},
      {-1, -1, 2618, "the Population globe"},
      {-1, -1, 2619, "the Toxic Waste globe"},
      {-1, -1, 2402, "the Aral Sea from Water Use", "mode-2611-2402.png"},
  };
  const std::vector<Visit> stories =
      Group(7, 2601,
            {"the Acid Rain story", "Extinction", "Global Warming", "Habitat Loss", "Nuclear Energy", "Oil Pollution",
             "Overfishing", "the Ozone story", "Population", "Toxic Waste", "Water Use"});
  RunSteps([stories] {
    for (size_t i = 0; i < stories.size(); ++i) VisitStoryAndItsGlobe(stories[i], kLeadsTo[i]);
  });
}

}  // namespace
