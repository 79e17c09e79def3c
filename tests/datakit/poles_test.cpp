// The globe frames round the poles: the layouts of the sources crowd their cells into slivers
// there, and the frames must show the pole as one place, not a star of streaks or a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "datakit/earth.h"
#include "datakit/render.h"
#include "datakit/tiles.h"

namespace {

class PoleFrames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    earth_ = new datakit::Earth;
    std::string error;
    datakit::Kit kit = datakit::MakeKit(datakit::Profile::Test, "/nonexistent");
    ASSERT_TRUE(datakit::LoadEarth(kit, earth_, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete earth_;
    earth_ = nullptr;
  }
  // The main table's last frame: the deepest zoom level's view over the South Pole.
  static datakit::View DeepestSouthView() {
    datakit::TileTableSpec t = datakit::MainTable([](double lat, double lon, double) { return earth_->IsLand(lat, lon) ? 1.0 : 0.0; });
    std::vector<datakit::ViewCell> cells = datakit::TableCells(t);
    const datakit::ViewCell last = *std::max_element(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    EXPECT_EQ(last.frame, datakit::kMainTableFrames - 1);
    EXPECT_LT(BinaryAngleToDegrees(last.latitude), -86.0);
    return {last.latitude, last.longitude, t.header.levelScale[last.level], t.header.cameraDistance, 312, 312};
  }
  static datakit::Earth* earth_;
};

datakit::Earth* PoleFrames::earth_ = nullptr;

TEST_F(PoleFrames, AntarcticaReachesThePoleAndTheDateLineInTheIndexFrame) {
  const datakit::View view = DeepestSouthView();
  std::vector<uint8_t> index(312 * 312);
  datakit::RenderIndex(view, [](double la, double lo) { return earth_->CountryPixel(la, lo); }, index.data());
  GlobeCamera camera = datakit::MakeCamera(view);
  const uint8_t antarctica = earth_->CountryPixel(-80, 0);
  ASSERT_NE(antarctica, 0);
  int checked = 0, gaps = 0;
  for (int y = 0; y < 312; ++y)
    for (int x = 0; x < 312; ++x) {
      Spherical s;
      if (CameraRayHitEarth(&camera, &s, x + 0.5, y + 0.5) != 0 || s.latitude * 180 / M_PI > -86.5) continue;
      ++checked;
      if (index[size_t(y) * 312 + size_t(x)] != antarctica) ++gaps;
    }
  EXPECT_GT(checked, 312 * 100);
  EXPECT_EQ(gaps, 0) << "pixels south of 86.5 S that are not Antarctica";
}

// Streaks run from the pole outwards: neighbouring pixels across them differ, along them not.
// Beside the pole (the frame's lower middle) the mean difference of horizontal neighbours stays
// that of a smooth surface.
TEST_F(PoleFrames, TheDeepestSouthFrameShowsNoStreaksRoundThePole) {
  const datakit::View view = DeepestSouthView();
  struct Look {
    const char* name;
    std::function<uint8_t(double, double)> grey;
    double most;  // mean difference allowed; sampled within rows, the frame showed 0.37 and 2.0
  } looks[] = {
      {"day", [](double la, double lo) { auto c = earth_->Day(la, lo); return uint8_t((c.r + c.g + c.b) / 3); }, 0.3},
      {"shaded", [](double la, double lo) { return earth_->Shaded(la, lo); }, 1.2},
  };
  for (const Look& look : looks) {
    std::vector<uint8_t> px(312 * 312);
    datakit::RenderGrey(view, look.grey, px.data());
    double across = 0;
    int n = 0;
    for (int y = 200; y < 300; ++y)
      for (int x = 100; x < 212; ++x, ++n) across += std::abs(px[size_t(y) * 312 + size_t(x) + 1] - px[size_t(y) * 312 + size_t(x)]);
    EXPECT_LT(across / n, look.most) << look.name;
  }
}

}  // namespace
