// The grid's parallels and meridians, drawn into a globe frame at a near and a far zoom level.
#include "features/globelines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "globe/camera.h"
#include "globe/tiling.h"
#include "platform/testing/testing.h"
#include "support/globe_frame_dib.h"
#include "support/globe_view_fixture.h"

namespace {

// Draws a parallel and a meridian into an 8-bit frame and checks them in two ways: point by point
// against the globe's own projection, and as a whole picture against a stored image for the zoom
// level. The drawing calls are given no globe, so the fixture has to set theMainGlobe first. The
// frame starts as ground index 7 and the lines are index 255, so a pixel tells which of the two it
// is.
constexpr int kLine = 255, kGround = 7;

struct GreyFrame : globe_frame_dib::FrameDib {
  GreyFrame() : FrameDib(8, kGround) {
    // The colour table follows the 40-byte bitmap header. A grey ramp makes index i the grey i,
    // which lets Pixels turn an index into a colour by multiplying: 7 becomes 0x070707.
    auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(reader.currentFrame) + 40);
    for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  }
  DWORD At(int x, int y) { return PAVIGetPixel(&reader, x, y); }
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> out;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) out.push_back(At(x, y) * 0x010101u);
    return out;
  }
  // Whether the line was drawn within a pixel of the frame point.
  bool DrawnNear(ScreenPoint p) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // Globe points count from the window area and frame pixels from the frame's corner at (60,
        // 87), so point (216, 243) is pixel (156, 156).
        int x = p.x - 60 + dx, y = p.y - 87 + dy;
        if (x >= 0 && y >= 0 && x < kSize && y < kSize && At(x, y) == kLine) return true;
      }
    return false;
  }
};

class GlobeLines : public ::testing::TestWithParam<int> {
 protected:
  globe_view_fixture::View view;
  void SetUp() override { theMainGlobe = &view.record; }
  // The pointer leads into this fixture's own view, so it must not outlive the test.
  void TearDown() override { theMainGlobe = nullptr; }
};

TEST_P(GlobeLines, AParallelAndAMeridianFollowTheGlobe) {
  const int level = GetParam();
  view.Show(30, 20, level);
  GreyFrame frame;
  EXPECT_EQ(DrawGlobeParallel(&frame.reader, 30, kLine, 2), 1);
  EXPECT_EQ(DrawGlobeMeridian(&frame.reader, 20, kLine, 2), 1);
  // Every point of both lines is drawn where the globe shows it (away from the rim, where a
  // piece that runs over it is not drawn).
  auto onParallel = [&](double d) { return LatLongToGlobePoint(&view.record, DegreesToBinaryAngle(30), DegreesToBinaryAngle(d)); };
  // Halving d lets one loop from -180 to 180 cover latitudes -90 to 90.
  auto onMeridian = [&](double d) { return LatLongToGlobePoint(&view.record, DegreesToBinaryAngle(d / 2), DegreesToBinaryAngle(20)); };
  auto inside = [](ScreenPoint p) { return p.x != 8000 && p.x >= 62 && p.y >= 89 && p.x <= 60 + 309 && p.y <= 87 + 309; };
  int visible = 0;
  for (double d = -180; d < 180; d += 0.5) {
    for (int which = 0; which < 2; ++which) {
      auto at = [&](double e) { return which == 0 ? onParallel(e) : onMeridian(e); };
      ScreenPoint p = at(d);
      if (!inside(p) || !inside(at(d - 12)) || !inside(at(d + 12))) continue;
      ++visible;
      EXPECT_TRUE(frame.DrawnNear(p)) << d << " at " << p.x << "," << p.y;
    }
  }
  // The loop skips points near the rim or out of sight, so without this count it could pass having
  // checked nothing.
  EXPECT_GT(visible, 40);
  plat::testing::Comparison c = plat::testing::ComparePixels(
      frame.Pixels(), 312, 312, ORBEL_SOURCE_DIR "/tests/features/pictures/grid_lines_zoom" + std::to_string(level) + ".png");
  EXPECT_TRUE(c.same) << c.message;
}

INSTANTIATE_TEST_SUITE_P(Zoom, GlobeLines, ::testing::Values(0, 3));

TEST(GlobeLinesWithoutAGlobe, DrawNothing) {
  theMainGlobe = nullptr;
  globe_frame_dib::FrameDib frame(8, kGround);
  // The answer is 1 with or without a globe; the untouched pixel is what shows that nothing was
  // drawn.
  EXPECT_EQ(DrawGlobeParallel(&frame.reader, 0, kLine, 2), 1);
  EXPECT_EQ(PAVIGetPixel(&frame.reader, 156, 156), static_cast<DWORD>(kGround));
}

}  // namespace
