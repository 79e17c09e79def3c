// The start and the globe, driven as a person drives them through the whole program: the caption,
// the environmental globe on the screen (its background, its frame, the whole screen against its
// picture), a spin by the globe's border band, the zoom button and keys, and the small globe.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/program.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "media/mcimovie.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/mainwin_fixture.h"
#include "support/e2e_fixture.h"

namespace {

namespace e2e = orbel::e2e;
namespace pt = plat::testing;
using e2e::Check;

// What the main globes draw over their background (normal layout): the globe with its ring, the
// small globe, the picon place and the places list's panel.
std::vector<RECT> GlobeDrawn() {
  const int s = SmallScreen ? CaptionMenuHeight : 0;  // the panel's place was measured on this layout
  return {RECT{402, 44 + s, 615, 206 + s},
          RECT{kGlobeAreaX - 8, kGlobeAreaY - 8, kGlobeAreaX + kGlobeAreaSize + 8, kGlobeAreaY + kGlobeAreaSize + 8},
          RECT{kSlaveGlobeX - 4, kSlaveGlobeY - 4, kSlaveGlobeX + kSlaveGlobeSize + 4, kSlaveGlobeY + kSlaveGlobeSize + 4},
          RECT{kPiconAreaX - 4, kPiconAreaY - 4, kPiconAreaX + kPiconAreaWidth + 4, kPiconAreaY + kPiconAreaHeight + 4}};
}

e2e::ModeScreen GlobeScreen(const std::string& picture) {
  OrbelWin* w = MainWindowObject;
  return {"the environmental globe", "bgenv.bmp", GlobeDrawn(), "genv.avi", theMainGlobe ? theMainGlobe->frame : -1,
          w->globeX, w->globeY, picture};
}

// The globe area and the small globe as the screen shows them.
std::vector<uint32_t> GlobeArea() {
  const POINT at = e2e::ClientOnScreen(MainWindowObject->globeX, MainWindowObject->globeY);
  return pt::ReadRegion(at.x, at.y, kGlobeAreaSize, kGlobeAreaSize);
}
std::vector<uint32_t> SmallGlobeArea() {
  const POINT at = e2e::ClientOnScreen(MainWindowObject->slaveX, MainWindowObject->slaveY);
  return pt::ReadRegion(at.x, at.y, kSlaveGlobeSize, kSlaveGlobeSize);
}

// The small globe inside its disc against its gslave.avi frame, leaving out the white outline of
// the main view drawn over it.
int DifferingSmallGlobePixels(LONG frame) {
  int w = 0, h = 0;
  const std::vector<uint32_t> expected = e2e::DecodedFrame("gslave.avi", frame, &w, &h);
  if (expected.empty() || w != kSlaveGlobeSize || h != kSlaveGlobeSize) return -1;
  const std::vector<uint32_t> shown = SmallGlobeArea();
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int dx = 2 * x - (w - 1), dy = 2 * y - (h - 1);
      if (dx * dx + dy * dy > (w - 8) * (w - 8)) continue;  // near the rim
      const uint32_t px = shown[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
      if (px != 0xFFFFFF && px != expected[static_cast<size_t>(y) * w + x]) ++differing;
    }
  return differing;
}

// The globe as it stands: its frame and the small globe's.
void CheckGlobeShown(const std::string& what, const std::string& picture) {
  e2e::CheckModeScreen(GlobeScreen(picture));
  const int small = DifferingSmallGlobePixels(MainWindowObject->slaveFrame);
  Check(small == 0, what + ": the small globe is its gslave.avi frame " + std::to_string(MainWindowObject->slaveFrame) +
                        " (" + std::to_string(small) + " pixels differ)");
}

void StartSteps(e2e::Program& p, const std::string& picture) {
  p.Step("the main window on the environmental globe", [picture] {
    OrbelWin* w = MainWindowObject;
    if (!Check(w && IsWindowVisible(MainWindowHandle), "the main window is shown")) return;
    char title[64] = "";
    GetWindowText(MainWindowHandle, title, sizeof title);
    Check(std::string(title) == "3D Orbel", std::string("the caption reads \"") + title + "\"");
    Check(w->modeParameters.mode == kModeEnvironmental, "the program starts on the environmental globe");
    CheckGlobeShown("at the start", picture);
  });
}

// Where two screens differ, for a message.
std::string ScreenChange(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return " (the screens' sizes differ)";
  const int w = pt::ScreenWidth();
  int n = 0, l = w, t = 1 << 30, r = -1, bottom = -1;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF)) {
      const int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
      ++n;
      l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), bottom = std::max(bottom, y + 1);
    }
  if (!n) return "";
  return " (" + std::to_string(n) + " pixels differ, within " + std::to_string(l) + ", " + std::to_string(t) + " to " +
         std::to_string(r) + ", " + std::to_string(bottom) + ")";
}
bool SameScreen(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const std::string& what) {
  return Check(ScreenChange(a, b).empty() && a.size() == b.size(), what + ScreenChange(a, b));
}

// What the globe steps compare across steps.
struct Seen {
  std::vector<uint32_t> globe, small, screen, zoomedGlobe, zoomedSmall;
  int column = 0, level = 0;
  LONG slave = 0;
};
Seen& Saw() {
  static Seen seen;
  return seen;
}

// A press in the border band left of the globe's centre, held: the globe spins west while the
// button is down, and the small globe follows at the release.
void SpinSteps(e2e::Program& p, const std::string& picture) {
  p.Step("a press held in the globe's border band", [] {
    Seen& s = Saw();
    s.globe = GlobeArea();
    s.small = SmallGlobeArea();
    s.column = theMainGlobe->column;
    s.slave = MainWindowObject->slaveFrame;
    const POINT band = e2e::ClientOnScreen(kGlobeAreaX + 6, e2e::LayoutY(kGlobeAreaY + kGlobeAreaSize / 2));
    e2e::Queue([band] {
      pt::MoveMouse(band.x, band.y);
      pt::MouseDown(band.x, band.y);
    });
    orbel::test::After(350, [band] {
      Check(theMainGlobe->column != Saw().column, "the held press spins the globe");
      Check(GlobeArea() != Saw().globe, "the globe's picture changes while the button is held");
      const int frame = e2e::DifferingFramePixels("genv.avi", theMainGlobe->frame, MainWindowObject->globeX,
                                                  MainWindowObject->globeY);
      Check(frame == 0, "while held the globe shows the frame of the view it reached (" + std::to_string(frame) +
                            " pixels differ)");
      Check(MainWindowObject->slaveFrame == Saw().slave, "the small globe waits for the release");
      e2e::Queue([band] { pt::MouseUp(band.x, band.y); });
    });
  });
  p.Step("the release after the spin", [picture] {
    Check(MainWindowObject->buttonHeld == 0, "the release ends the spin");
    Check(MainWindowObject->slaveFrame != Saw().slave, "the small globe follows at the release");
    Check(SmallGlobeArea() != Saw().small, "the small globe's picture changes");
    CheckGlobeShown("after the spin", picture);
    // The next press comes a while after this release, so that it is no double click.
    pt::AdvanceClock(1000);
  });
}

// Zoom in by the button and by Ctrl and plus, out by Ctrl and minus: each way in shows the same
// globe, each way out the globe before the zoom, pixel for pixel. (A key let go in the places
// list's search field searches the list for the field's text: with the field empty the first row
// is selected, so the first Ctrl and minus also changes the list; the second comes back to the
// screen of the first, pixel for pixel.)
void ZoomSteps(e2e::Program& p, const std::string& in, const std::string& out) {
  p.Step("a click on the zoom-in button", [] {
    Seen& s = Saw();
    s.level = theMainGlobe->zoomLevel;
    s.globe = GlobeArea();
    s.small = SmallGlobeArea();
    e2e::ClickControl(kZoomInButton);
  });
  p.Step("zoomed in by the button, then Ctrl and minus", [in] {
    Seen& s = Saw();
    Check(theMainGlobe->zoomLevel == s.level + 1,
          "the zoom-in button zooms in one level (level " + std::to_string(theMainGlobe->zoomLevel) + ")");
    CheckGlobeShown("zoomed in by the button", in);
    Check(GlobeArea() != s.globe, "zoomed in, the globe shows another picture");
    Check(SmallGlobeArea() != s.small, "the small globe's outline follows the zoom");
    s.zoomedGlobe = GlobeArea();
    s.zoomedSmall = SmallGlobeArea();
    e2e::Key(VK_OEM_MINUS, false, true);
  });
  p.Step("zoomed out by Ctrl and minus, then Ctrl and plus", [out] {
    Seen& s = Saw();
    Check(theMainGlobe->zoomLevel == s.level, "Ctrl and minus zooms back out");
    Check(GlobeArea() == s.globe, "zoomed out, the globe is the one before the zoom, pixel for pixel");
    Check(SmallGlobeArea() == s.small, "zoomed out, the small globe is the one before the zoom, pixel for pixel");
    CheckGlobeShown("zoomed out", out);
    s.screen = pt::ReadScreen();
    e2e::Key(VK_OEM_PLUS, false, true);
  });
  p.Step("zoomed in by Ctrl and plus, then Ctrl and minus", [] {
    Seen& s = Saw();
    Check(theMainGlobe->zoomLevel == s.level + 1, "Ctrl and plus zooms in one level");
    Check(GlobeArea() == s.zoomedGlobe, "Ctrl and plus shows the globe the zoom-in button showed, pixel for pixel");
    Check(SmallGlobeArea() == s.zoomedSmall, "Ctrl and plus shows the small globe the zoom-in button showed");
    e2e::Key(VK_OEM_MINUS, false, true);
  });
  p.Step("zoomed out again", [] {
    Check(theMainGlobe->zoomLevel == Saw().level, "Ctrl and minus zooms back out again");
    SameScreen(pt::ReadScreen(), Saw().screen, "zoomed out again, the screen is the one of the first way out");
  });
}

TEST(Globe, StartsOnTheEnvironmentalGlobeSpinsByTheBorderBandAndZoomsInAndBack) {
  e2e::Run([](e2e::Program& p) {
    StartSteps(p, "globe-start");
    SpinSteps(p, "globe-spun");
    ZoomSteps(p, "globe-zoomed-in", "globe-zoomed-out");
    p.Exit();
  });
}

// ---- 640 x 480 at a depth of 8 ----------------------------------------------------------------

// A mode of the sample at 8 bits: chosen in the Contents menu, its screen checked, left by the
// go-back button (or, for the statistics, by the environmental globe in the Contents menu).
struct SampleMode {
  int32_t mode;
  const char* name;
  const char* background;
  std::vector<RECT> (*drawn)();  // normal layout
  bool movieWindow;         // the mode plays its movie in a window of its own, else over the globe
  const char* picture;
};

std::string ModeMovieFile(int32_t mode) {
  char path[260] = "";
  GetModeSpecificAVIFileName(mode, path);
  return path;
}

void SampleModeSteps(e2e::Program& p, const SampleMode& m) {
  if (m.mode == kModeStatistics)
    p.Menu({"&Contents", m.mode});
  else
    p.Menu({"&Contents", m.mode, m.mode});
  p.Step(std::string("the screen of ") + m.name, [&m] {
    OrbelWin* w = MainWindowObject;
    if (!Check(w->modeParameters.mode == m.mode, std::string("the Contents menu changes to ") + m.name + " (" +
                                                     std::to_string(w->modeParameters.mode) + ")"))
      return;
    e2e::ModeScreen screen{m.name, m.background, m.drawn(), nullptr, 0, 0, 0, m.picture};
    const std::string movie = ModeMovieFile(m.mode);
    if (m.movieWindow) {
      MciMovie* player = w->modeMovie;
      if (Check(player && player->mciWindow && IsWindowVisible(player->mciWindow),
                std::string(m.name) + " shows its movie")) {
        POINT at{0, 0};
        ClientToScreen(player->mciWindow, &at);
        ScreenToClient(MainWindowHandle, &at);
        screen.movie = movie.c_str();
        screen.frame = std::min(player->GetPosition(), player->GetLength() - 1);
        screen.x = at.x;
        screen.y = at.y;
      }
    } else if (theMainGlobe && m.mode != kModeStatistics) {  // the statistics draw their chart there
      screen.movie = movie.c_str();
      screen.frame = theMainGlobe->frame;
      screen.x = w->globeX;
      screen.y = w->globeY;
      const int shown = e2e::ShownFrameNumber(w->globeX, w->globeY);
      Check(shown == theMainGlobe->frame, std::string(m.name) + " shows its frame " +
                                              std::to_string(theMainGlobe->frame) + " by its code (" +
                                              std::to_string(shown) + ")");
    }
    e2e::CheckModeScreen(screen);
    if (m.mode == kModeStatistics)
      e2e::Queue([] {});
    else
      e2e::ClickControl(kGoBackButton);
  });
  if (m.mode == kModeStatistics) p.Menu({"&Contents", kModeEnvironmental});
  p.Step(std::string("back from ") + m.name, [&m] {
    Check(MainWindowObject->modeParameters.mode != m.mode, std::string("the way back leaves ") + m.name);
  });
}

// A rectangle measured in the client area of this 640 x 480 screen, on the normal layout.
RECT Measured(int left, int top, int right, int bottom) {
  const int s = SmallScreen ? CaptionMenuHeight : 0;
  return RECT{left, top + s, right, bottom + s};
}
// The word "Find" every mode but the statistics writes over the background.
RECT FindWord() { return Measured(415, 52, 448, 70); }

const std::vector<SampleMode>& SampleModes() {
  static const std::vector<SampleMode> modes = {
      // The topic globe over its background, the places list's panel and the date bar with its
      // thumb's day below it.
      {2101, "the Atmosphere", "bgatmos.bmp",
       [] {
         std::vector<RECT> drawn = GlobeDrawn();
         drawn.push_back(Measured(112, 366, 384, 414));
         return drawn;
       },
       false, "globe-8bit-atmosphere"},
      // The fly-over's movie in its window (a child window, left out as they all are).
      {2201, "the Alps", "alps.bmp", [] { return std::vector<RECT>{FindWord()}; }, true, "globe-8bit-alps"},
      // The chart with its scale, title and year bar, and the word over the axis lists.
      {kModeStatistics, "the statistics", "bgstat.bmp",
       [] { return std::vector<RECT>{Measured(0, 30, 460, 412), Measured(414, 214, 462, 236)}; }, false,
       "globe-8bit-statistics"},
  };
  return modes;
}

TEST(Globe, AtADepthOf8TheGlobeAndASampleOfModesShowTheirPictures) {
  e2e::Options options;
  options.bpp = 8;
  e2e::Run(
      [](e2e::Program& p) {
        StartSteps(p, "globe-8bit-start");
        SpinSteps(p, "globe-8bit-spun");
        ZoomSteps(p, "globe-8bit-zoomed-in", "globe-8bit-zoomed-out");
        for (const SampleMode& m : SampleModes()) SampleModeSteps(p, m);
        p.Exit();
      },
      options);
}

}  // namespace
