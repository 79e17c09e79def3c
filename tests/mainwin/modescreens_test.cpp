// One mode of each group on the headless screen with its controls, as pictures for the record
// (build/screenshots): each picture shows the mode's own controls drawn where they belong.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"

#include "mode_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class ModeScreens : public orbel::test::ModeWindowTest {
 protected:
  // How many colours the control's window shows on the screen.
  size_t Colours(int id) {
    const RECT r = ClientRect(id);
    const POINT at = Screen(r.left, r.top);
    std::set<uint32_t> colours;
    for (uint32_t p : pt::ReadRegion(at.x, at.y, r.right - r.left, r.bottom - r.top)) colours.insert(p & 0xFFFFFF);
    return colours.size();
  }
};

TEST_F(ModeScreens, EachGroupShowsItsControls) {
  const fs::path pictures = fs::path(ORBEL_BINARY_DIR) / "screenshots";
  fs::create_directories(pictures);
  OrbelWin* w = Make();
  ErrorTrap trap;
  // The stories show their own picon from the exhibits' set, which start-up opens.
  struct OpenExhibits {
    OpenExhibits() { exhibitPiconFrames.Open("exhib.avi", "exhbmask.avi"); }
    ~OpenExhibits() { exhibitPiconFrames.Close(); }
  } exhibits;
  const struct {
    int32_t mode;
    const char* picture;
    std::vector<int> controls;  // each drawn with more than one colour
  } modes[] = {
      {2101, "mode-atmosphere.png", {kTimeBar, kFramePlayerPlay, kGoBackButton}},
      {2103, "mode-continental-drift.png", {kTimeBar, kFramePlayerPlay, kGoBackButton}},
      {2105, "mode-earth-by-night.png", {kFramePlayerNarrationOn, kGoBackButton}},
      {2108, "mode-tectonic-plates.png", {kFramePlayerNarrationOn, kGoBackButton, kPlacesList}},
      {2109, "mode-world-clock.png", {kGoBackButton}},
      {2201, "mode-fly-over-alps.png", {kGoBackButton}},
      {2305, "mode-biome-savanna.png", {kGoBackButton}},
      {2403, "mode-time-lapse-pinatubo.png", {kTimeBar, kGoBackButton}},
      {2404, "mode-time-lapse-ozone.png", {kOzoneButton, kChlorButton, kOzochButton, kFramePlayerPlay}},
      {2502, "mode-city-london.png", {kZoomInButton, kZoomOutButton, kFramePlayerNarrationOn, kGoBackButton}},
      {kModeCityView3D, "mode-city-san-francisco.png",
       {kZoomInButton, kZoomOutButton, kFramePlayerNarrationOn, kGoBackButton}},
      {2601, "mode-story-acid-rain.png", {kGoBackButton}},
      {2612, "mode-story-globe-extinction.png", {kGoBackButton, kPlacesList}},
      {kModeStatistics, "mode-statistics.png", {20, 21, 26}},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    ASSERT_EQ(ChangeMode(w, m.mode), 1);
    RedrawWholeWindow(Handle());
    pt::RunUntilIdle();
    for (int id : m.controls) {
      ASSERT_TRUE(Visible(id)) << "control " << id;
      EXPECT_GT(Colours(id), 1u) << "control " << id << " is drawn";
    }
    EXPECT_TRUE(pt::SaveScreen((pictures / m.picture).string())) << m.picture;
  }
  ASSERT_EQ(ChangeMode(w, kModePhysical), 1);
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

}  // namespace
