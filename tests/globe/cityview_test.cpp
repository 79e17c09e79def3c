/*
 * Runs the zoomable city view on a small made-up picture whose right pixels can be calculated. The
 * fixture writes a tile movie and three level tables into a folder of its own, registers the
 * tables as resources and points AppInstance at them, because the view takes its levels from a
 * resource and its tiles from the movie. The tests then zoom, pan, drag and paint, and compare the
 * view's fractional position and its composed tiles with values worked out from kLevels. The last
 * one feeds in missing or broken data and expects the program to end with a message.
 */
#include "globe/cityview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/imaging_fixtures.h"
#include "support/rc_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTile = 400;

// zoomIn and zoomOut are the indexes of the neighbouring levels, with -1 where there is none.
// first is the movie frame of the level's top left tile; the others follow row by row, so the 2 x
// 2 level uses frames 1 to 4 and the next one starts at 5.
struct Level {
  int rows, cols, zoomIn, zoomOut, first;
};
// 1 x 1, then 2 x 2, then 3 x 3 tiles: the last level does not double the tiles.
const std::vector<Level> kLevels = {{1, 1, 1, -1, 0}, {2, 2, 2, 0, 1}, {3, 3, -1, 1, 5}};
constexpr int kFrames = 1 + 4 + 9;

// Every 100 x 100 block of a tile has a value of its own: frame * 16 + block.
uint8_t TilePixel(int frame, int x, int y) { return static_cast<uint8_t>(frame * 16 + x / 100 + 4 * (y / 100)); }

// Writes the highest byte first, so 1 becomes 00 00 00 01. A link of -1 comes in as 0xFFFFFFFF.
void Put(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// Builds a level table: an 80-byte header and then 40 bytes for each level, 200 bytes for the
// three of kLevels. declaredRecords puts a false record count in the header while the records
// themselves stay as given.
std::vector<uint8_t> EncodeCity(const std::vector<Level>& levels, int declaredRecords = -1) {
  std::vector<uint8_t> out = {'Z', 'm', 'C', 'y'};
  Put(out, 1);
  Put(out, 0);
  Put(out, static_cast<uint32_t>(levels.size()));
  Put(out, static_cast<uint32_t>(declaredRecords < 0 ? levels.size() : declaredRecords));
  // Only 20 bytes are written so far; the zeros make the records start at byte 80.
  out.resize(80, 0);
  for (const Level& l : levels) {
    Put(out, static_cast<uint32_t>(l.rows));
    Put(out, static_cast<uint32_t>(l.cols));
    for (int i = 0; i < 4; ++i) Put(out, 512u << 16);
    Put(out, static_cast<uint32_t>(l.zoomIn));
    Put(out, static_cast<uint32_t>(l.zoomOut));
    Put(out, static_cast<uint32_t>(l.first));
    // The record's last value is its own index, taken from the address; this needs l to be a
    // reference into the vector, not a copy.
    Put(out, static_cast<uint32_t>(&l - levels.data()));
  }
  return out;
}

struct City : ::testing::Test {
  fs::path dir;
  std::string movie;
  HINSTANCE module = nullptr;

  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    // Seed and test name keep the folders of different tests apart.
    dir = fs::temp_directory_path() / ("orbel_city_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    movie = (dir / "ccity.avi").string();
    ASSERT_TRUE(imaging_fixtures::WriteMovie(movie, kTile, kTile, 8, kFrames,
                                             [](int f, int x, int y) { return uint32_t{TilePixel(f, x, y)}; }));
    Write("city.bin", EncodeCity(kLevels));
    // The header claims five records, which would need 280 bytes, but the data ends after one, at
    // byte 120.
    Write("short.bin", EncodeCity({kLevels[0]}, 5));
    // Zooming in leads to level 7 of a table that has only level 0.
    Write("badlink.bin", EncodeCity({{1, 1, 7, -1, 0}}));
    module = orbel::test::RegisterRcScript(
          "28100 TILE \"city.bin\"\n28101 TILE \"short.bin\"\n28102 TILE \"badlink.bin\"\n", dir.string());
    ASSERT_NE(module, nullptr);
    AppInstance = module;
  }
  void TearDown() override {
    AppInstance = nullptr;
    // TearDown also runs when SetUp stopped at a failed assertion, so module may still be null.
    if (module) plat::UnregisterResourceArchive(module);
    plat::testing::Stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
  }

  // The picture's pixel at fractions (fx, fy) of the current level, as its tile holds it.
  static int PicturePixel(const CityZoomView& v, double fx, double fy) {
    const Level& l = kLevels[static_cast<size_t>(v.current)];
    // Turns the fractions into a pixel of the whole level, then into a tile and a place in it. On
    // level 1, (0.51, 0.31) is near pixel (408, 248): frame 1 + 0 * 2 + 1 = 2, block 0 + 4 * 2 =
    // 8, value 2 * 16 + 8 = 40.
    int X = static_cast<int>(fx * l.cols * kTile), Y = static_cast<int>(fy * l.rows * kTile);
    return TilePixel(l.first + (Y / kTile) * l.cols + X / kTile, X % kTile, Y % kTile);
  }
  // The composed frame's pixel that stands for the same place.
  static int ComposedPixel(CityZoomView& v, double fx, double fy) {
    const Level& l = kLevels[static_cast<size_t>(v.current)];
    // The reader holds just the composed tiles, so the area's own left and top edges, in pixels of
    // the level, are taken off.
    int x = static_cast<int>(fx * l.cols * kTile) - static_cast<int>(v.areaLeft * l.cols * kTile);
    int y = static_cast<int>(fy * l.rows * kTile) - static_cast<int>(v.areaTop * l.rows * kTile);
    return static_cast<int>(PAVIGetPixel(v.reader, x, y));
  }
  static double CentreX(const CityZoomView& v) { return v.viewLeft + v.viewWidth / 2; }
  static double CentreY(const CityZoomView& v) { return v.viewTop + v.viewHeight / 2; }
};

TEST_F(City, TheFirstViewShowsTheTopLeftCornerOfTheFirstLevel) {
  CityZoomView view(28100, movie.c_str());
  ASSERT_NE(view.reader, nullptr);
  EXPECT_EQ(view.tileSize, kTile);
  EXPECT_EQ(view.tileFrame[0], 0);
  EXPECT_EQ(view.viewLeft, 0);
  // The view is 312 pixels wide on a level of 400, which is 0.78 of the picture.
  EXPECT_NEAR(view.viewWidth, 312.0 / kTile, 1e-12);
  EXPECT_EQ(PAVIGetPixel(view.reader, 0, 0), TilePixel(0, 0, 0));

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen's DC because a new memory DC holds a 1 x 1 monochrome
  // bitmap, and one compatible with it would have no colours.
  HBITMAP picture = CreateCompatibleBitmap(screen, 640, 480);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, picture);
  PatBlt(dc, 0, 0, 640, 480, WHITENESS);
  // This rectangle lies outside the globe area, which covers x 60 to 371 and y 87 to 398. Paint
  // still returns 1, but the white background must stay.
  RECT elsewhere = {400, 0, 640, 80};
  EXPECT_EQ(view.Paint(dc, &elsewhere), 1);
  EXPECT_EQ(GetPixel(dc, 60, 87), RGB(255, 255, 255));
  view.Paint(dc, nullptr);
  // The corner pixel (311, 311) is in block 3 + 4 * 3 = 15, so its grey is 15, against 0 at the
  // top left.
  int v = TilePixel(0, 0, 0), corner = TilePixel(0, 311, 311);
  EXPECT_EQ(GetPixel(dc, 60, 87), RGB(v, v, v));
  EXPECT_EQ(GetPixel(dc, 60 + 311, 87 + 311), RGB(corner, corner, corner));
  EXPECT_EQ(GetPixel(dc, 59, 87), RGB(255, 255, 255));  // clipped to the globe area
  EXPECT_EQ(GetPixel(dc, 60 + 312, 87 + 100), RGB(255, 255, 255));
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(picture);
  DeleteDC(dc);
}

TEST_F(City, ZoomingStopsAtTheEndsAndKeepsTheCentre) {
  CityZoomView view(28100, movie.c_str());
  EXPECT_EQ(view.ZoomOut(), 0);
  EXPECT_EQ(view.current, 0);
  // The view moves off the corner, which puts its centre at 0.1 + 0.39 = 0.49 across and 0.44
  // down. On the next level the width is 0.39, so the left edge has to become 0.295 to hold that
  // centre.
  view.viewLeft = 0.1;
  view.viewTop = 0.05;
  double cx = CentreX(view), cy = CentreY(view);
  EXPECT_EQ(view.ZoomIn(), 1);
  EXPECT_EQ(view.current, 1);
  EXPECT_NEAR(CentreX(view), cx, 1e-9);
  EXPECT_NEAR(CentreY(view), cy, 1e-9);
  EXPECT_NEAR(view.viewWidth, 312.0 / kTile / 2, 1e-12);
  // Also onto the level of three tiles a side, which does not double them.
  EXPECT_EQ(view.ZoomIn(), 1);
  EXPECT_EQ(view.current, 2);
  EXPECT_NEAR(CentreX(view), cx, 1e-9);
  EXPECT_NEAR(CentreY(view), cy, 1e-9);
  EXPECT_EQ(view.ZoomIn(), 0);
  EXPECT_EQ(PicturePixel(view, view.viewLeft + 0.01, view.viewTop + 0.01),
            ComposedPixel(view, view.viewLeft + 0.01, view.viewTop + 0.01));
  EXPECT_EQ(view.ZoomOut(), 1);
  EXPECT_EQ(view.ZoomOut(), 1);
  EXPECT_NEAR(CentreX(view), cx, 1e-9);
}

TEST_F(City, PanningStopsAStepShortOfTheEdges) {
  CityZoomView view(28100, movie.c_str());
  view.PanLeft();
  view.PanUp();
  EXPECT_EQ(view.viewLeft, 0);
  EXPECT_EQ(view.viewTop, 0);
  // The direction is recorded even though the view is at the top edge and did not move.
  EXPECT_EQ(view.panDirection, 2);
  ASSERT_EQ(view.ZoomIn(), 1);
  double limit = 1 - view.viewWidth - view.stepX;
  // Half a step before the limit, a full step would go past it, so the pan must be cut short
  // there. A second one leaves the view where it is.
  view.viewLeft = limit - view.stepX / 2;
  view.PanRight();
  EXPECT_NEAR(view.viewLeft, limit, 1e-12);
  EXPECT_EQ(view.panDirection, 1);
  view.PanRight();
  EXPECT_NEAR(view.viewLeft, limit, 1e-12);
  double top = view.viewTop;
  view.PanDown();
  EXPECT_NEAR(view.viewTop, top + view.stepY, 1e-12);
  EXPECT_EQ(view.panDirection, 3);
}

TEST_F(City, TheTilesAreComposedAgainOnlyWhenTheViewLeavesThem) {
  CityZoomView view(28100, movie.c_str());
  ASSERT_EQ(view.ZoomIn(), 1);  // 2 x 2 tiles
  int32_t before[4];
  std::copy(view.tileFrame, view.tileFrame + 4, before);
  double areaLeft = view.areaLeft;
  view.PanRight();  // a small pan stays inside the composed tiles
  EXPECT_EQ(view.areaLeft, areaLeft);
  EXPECT_TRUE(std::equal(before, before + 4, view.tileFrame));

  // A view across the middle of the picture needs all four tiles.
  view.viewLeft = 0.35;
  view.viewTop = 0.3;
  // Writing the fields composes nothing; the pan makes the view check its tiles. It now spans
  // about 0.35 to 0.74 across and 0.3 to 0.69 down, over both seams at 0.5, and the samples below
  // lie on either side of them.
  view.PanRight();
  EXPECT_EQ(view.tileFrame[0], 1);
  EXPECT_EQ(view.tileFrame[1], 2);
  EXPECT_EQ(view.tileFrame[2], 3);
  EXPECT_EQ(view.tileFrame[3], 4);
  for (double fx : {0.36, 0.49, 0.51, 0.6})
    for (double fy : {0.31, 0.45, 0.55, 0.6})
      EXPECT_EQ(ComposedPixel(view, fx, fy), PicturePixel(view, fx, fy)) << fx << " " << fy;
}

TEST_F(City, DraggingStartsOnlyInTheGlobeArea) {
  CityZoomView view(28100, movie.c_str());
  SetCursorPos(10, 10);
  EXPECT_EQ(view.BeginDrag(), 0);
  // Without a drag under way, Drag must leave the view alone.
  view.Drag();
  EXPECT_EQ(view.viewLeft, 0);
  ASSERT_EQ(view.ZoomIn(), 1);
  view.viewLeft = 0.2;
  view.viewTop = 0.2;
  SetCursorPos(200, 200);
  EXPECT_NE(view.BeginDrag(), 0);
  EXPECT_TRUE(view.dragging);
  SetCursorPos(190, 203);
  view.Drag();
  // The picture follows the cursor: 10 pixels to the left moves the view 10 steps right, and 3
  // pixels down moves it 3 steps up.
  EXPECT_NEAR(view.viewLeft, 0.2 + 10 * view.stepX, 1e-12);
  EXPECT_NEAR(view.viewTop, 0.2 - 3 * view.stepY, 1e-12);
  EXPECT_EQ(view.panDirection, 0);
  view.EndDrag();
  EXPECT_FALSE(view.dragging);
  EXPECT_NE(view.GetCursor(), nullptr);
}

TEST_F(City, MissingOrBrokenDataIsReported) {
  ErrorTrap trap;
  EXPECT_THROW(CityZoomView(28103, movie.c_str()), ProgramEnded);
  EXPECT_NE(trap.firstText().find("City resource"), std::string::npos);
  for (int id : {28101, 28102}) {
    // Each case has its own trap, so firstText() cannot return the message of the case before.
    ErrorTrap again;
    EXPECT_THROW(CityZoomView(id, movie.c_str()), ProgramEnded) << id;
    EXPECT_NE(again.firstText().find("City resource"), std::string::npos) << id;
  }
  ErrorTrap noMovie;
  std::string missing = (dir / "nothere.avi").string();
  EXPECT_THROW(CityZoomView(28100, missing.c_str()), ProgramEnded);
  EXPECT_NE(noMovie.firstText().find("Cannot open file - " + missing), std::string::npos);
  // This maps mode numbers to resource numbers and loads nothing; a mode without a city gives 0.
  EXPECT_EQ(CityZoomResourceForMode(2504), 28101);
  EXPECT_EQ(CityZoomResourceForMode(2505), 0);
}

}  // namespace
