/*
 * Checks how tile tables steer the globe view. The first half encodes a header and grids to bytes,
 * converts them into a table held by a GlobeRecord, and asks that record for views, frame numbers
 * and pixel-to-place conversions. The second half puts such tables into a resource archive and
 * lets the setup code load them into a record and its small globe. The frame number ties both
 * together: first frame + (row * columns + column) * frames per view + time step.
 */
#include "globe/tiling.h"

#include <gtest/gtest.h>

#include <memory>

#include <cstdlib>
#include <vector>

#include "globe/tilewriter.h"
#include "support/globe_view_fixture.h"

namespace {

// The shipped 9 x 16 grids (cell (7, 4) centred on (0, 0)) and header, level k's first frame at
// k * 144.
using globe_view_fixture::GlobeHeader;
// The default of -1 keeps the first frame that ShippedGrid supplies; 0 could not mean that, since
// it is a real frame number.
ViewRectangle Grid(int level, int firstFrame = -1) {
  ViewRectangle r = globe_view_fixture::ShippedGrid(level, 9);
  if (firstFrame >= 0) r.firstFrame = firstFrame;
  return r;
}

// Owns the table inside the record. Call Use once in a test, before touching the record, because
// the destructor frees just the one table the record points at in the end.
struct RecordFixture : ::testing::Test {
  std::vector<uint8_t> image;
  GlobeRecord record{};

  void Use(const TileHeader& h, const std::vector<ViewRectangle>& rects, int zoom = 0) {
    image = EncodeTileTable(h, rects);
    record.tilingTable = ConvertTileTable(image.data(), image.size());
    ASSERT_NE(record.tilingTable, nullptr);
    record.frameMultiplier = 1;
    record.framesPerView = 1;
    record.zoomLevel = zoom;
    record.left = 60;
    record.top = 87;
    record.right = 372;
    record.bottom = 399;
    SetGlobeRect(&record, 0);
  }
  ~RecordFixture() override { FreeTilingTable(record.tilingTable); }
};

// Columns lie about 22.5 degrees apart with column 7 at 0, so column 0 is at -157.5. Longitude
// -170 is 12.5 degrees west of that, past the half step of 11.25, and goes round to column 15 at
// 180; -160 is 2.5 away and stays.
TEST_F(RecordFixture, NearestViewOfTheLevelZeroGrid) {
  Use(GlobeHeader(9), {Grid(0, 0), Grid(1, 144), Grid(2, 288), Grid(3, 432)});
  struct Case {
    double lat, lon;
    int col, row;
  } cases[] = {
      {0, 0, 7, 4},       // frame 71, centred on (0, 0)
      {0, -170, 15, 4},   // more than half a column west of column 0 wraps to column 15
      {0, -160, 0, 4},
      {0, 170, 15, 4},
      {89, 30, 8, 0},     // rounding alone decides inside one rectangle
      {-90, 0, 7, 8},
  };
  for (const Case& c : cases) {
    SelectNearestView(&record, DegreesToBinaryAngle(c.lat), DegreesToBinaryAngle(c.lon));
    EXPECT_EQ(record.column, c.col) << c.lat << ", " << c.lon;
    EXPECT_EQ(record.row, c.row) << c.lat << ", " << c.lon;
    EXPECT_EQ(record.frame, c.row * 16 + c.col);
    EXPECT_EQ(record.cameraStale, 1);
  }
  BinaryAngle lat, lon;
  // A full turn is 2^32 units, so 22.5 degrees would be 0x10000000. The steps are 331 units less,
  // yet the centre of cell (7, 4) must still come out as exactly 0.
  GetCellCenter(&record, 7, 4, &lat, &lon);
  EXPECT_EQ(lat, 0);
  EXPECT_EQ(lon, 0);
  EXPECT_EQ(record.latitudeStep, 0x0FFFFEB5u);
  EXPECT_EQ(record.longitudeStep, 0x0FFFFEB5u);
}

TEST_F(RecordFixture, LevelsPickTheirOwnRectangleAndFrames) {
  Use(GlobeHeader(9), {Grid(0, 0), Grid(1, 144), Grid(2, 288), Grid(3, 432)}, 2);
  SelectNearestView(&record, 0, 0);
  EXPECT_EQ(record.viewRectangle, 2);
  EXPECT_EQ(record.frame, 288 + 71);
}

TEST_F(RecordFixture, LatitudeClampAndRoundingOfTheCurrentPosition) {
  Use(GlobeHeader(9), {Grid(0, 0)});
  SetGlobeLatLong(&record, DegreesToBinaryAngle(95.0), DegreesToBinaryAngle(0.5));
  EXPECT_EQ(record.targetLatitude, 0x40000000);
  EXPECT_EQ(record.currentLatitude, 0x40000000);
  EXPECT_EQ(record.currentLongitude, 0);
  // Longitudes drop to a multiple of 0.703125 degrees (360 / 512): 0.5 became 0 above and -0.5
  // becomes -0.703125. Rounding to the nearest would have given 0.703125 for the first.
  SetGlobeLatLong(&record, 0, DegreesToBinaryAngle(-0.5));
  EXPECT_DOUBLE_EQ(BinaryAngleToDegrees(record.currentLongitude), -0.703125);
}

TEST_F(RecordFixture, FrameIndexWrapsColumnsAndClampsRows) {
  Use(GlobeHeader(1), {Grid(0, 10)});
  record.framesPerView = 3;
  record.timeStep = 2;
  EXPECT_EQ(GlobeFrameIndex(&record, 16, 0), 10 + 2);
  // Column -1 goes round to 15 while row 20 stops at the last row, 8. That is cell 143, and 10 +
  // 143 * 3 + 2 = 441.
  EXPECT_EQ(GlobeFrameIndex(&record, -1, 20), 10 + (15 + 8 * 16) * 3 + 2);
  int col, row;
  record.framesPerView = 1;
  record.timeStep = 0;
  FrameToCell(&record, 10 + 71, &col, &row);
  EXPECT_EQ(col, 7);
  EXPECT_EQ(row, 4);
}

TEST_F(RecordFixture, CameraOfTheRecordMatchesTheFrames) {
  Use(GlobeHeader(9), {Grid(0, 0)});
  SetGlobeLatLong(&record, 0, 0);
  ScreenPoint p = LatLongToGlobePoint(&record, 0, 0);
  EXPECT_EQ(p.x, 60 + 156);
  EXPECT_EQ(p.y, 87 + 156);
  // INT32_MIN is half a turn, so this place is directly behind the globe's centre. Coordinates of
  // 8000, far outside the view, mark it as hidden.
  ScreenPoint hidden = LatLongToGlobePoint(&record, 0, INT32_MIN);
  EXPECT_EQ(hidden.x, 8000);
  EXPECT_EQ(hidden.y, 8000);
  // 151 pixels from the centre is inside the square's half width of 156 but beyond the globe's
  // edge.
  EXPECT_EQ(IsOffGlobe(&record, {60 + 156 + 151, 87 + 156}), 2001);
  BinaryAngle lat = 1, lon = 1;
  ASSERT_EQ(GlobePointToLatLong(&record, {60 + 156, 87 + 156}, &lat, &lon), 0);
  EXPECT_NEAR(BinaryAngleToDegrees(lat), 0, 0.01);
  EXPECT_NEAR(BinaryAngleToDegrees(lon), 0, 0.01);
  // A place round-trips through its pixel and back to within a pixel (both ways truncate).
  BinaryAngle paris_lat = DegreesToBinaryAngle(48.85), paris_lon = DegreesToBinaryAngle(2.35);
  ScreenPoint q = LatLongToGlobePoint(&record, paris_lat, paris_lon);
  ASSERT_EQ(GlobePointToLatLong(&record, q, &lat, &lon), 0);
  EXPECT_LE(std::abs(LatLongToGlobePoint(&record, lat, lon).x - q.x), 1);
  EXPECT_LE(std::abs(LatLongToGlobePoint(&record, lat, lon).y - q.y), 1);
  EXPECT_EQ(IsLatLongVisible(&record, paris_lat, paris_lon), 1);
  EXPECT_EQ(IsLatLongVisible(&record, DegreesToBinaryAngle(-10), DegreesToBinaryAngle(170)), 0);
}

TEST(TileImages, ConversionRejectsShortImages) {
  std::vector<uint8_t> image = EncodeTileTable(GlobeHeader(1), {Grid(0, 0), Grid(0, 144)});
  // No bytes, 100 bytes, a header without its rectangles and a table one byte short are refused:
  // the length has to cover the header and both rectangles it announces.
  for (size_t size : {size_t(0), size_t(100), sizeof(TileHeader), image.size() - 1})
    EXPECT_EQ(ConvertTileTable(image.data(), size), nullptr) << size;
  TilingTable* t = ConvertTileTable(image.data(), image.size());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->header.rectangleCount, 2);
  EXPECT_EQ(t->rect[1].firstFrame, 144);
  EXPECT_EQ(t->header.levelScale[8], 8001610);
  FreeTilingTable(t);
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "platform/testing/testing.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"
#include "support/rc_support.h"

namespace {

namespace fs = std::filesystem;

// TILE resources 16100 (four 9 x 16 levels of a nine-level table), 16105 (one 5 x 8 grid) and
// 16102 (the small globe), compiled into a resource archive as the program's own would be.
struct TileResources : ::testing::Test {
  fs::path dir;
  HINSTANCE module = NULL;
  GlobeRecord* slot = nullptr;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("orbel-tiles-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Write("t16100.bin", EncodeTileTable(GlobeHeader(9), {Grid(0, 0), Grid(1, 144), Grid(2, 288),
                                                         Grid(3, 432)}));
    Write("t16105.bin", EncodeTileTable(GlobeHeader(1), {MakeGridRectangle(5, 8, 90, -135, 45, 0, 0)}));
    Write("t16102.bin",
          EncodeTileTable(GlobeHeader(1), {Grid(0, 0), Grid(1, 144), Grid(2, 288)}));
    // The script names its files without a path and is given dir to go with them, so the three
    // files are written before this call.
    module = orbel::test::RegisterRcScript(
        "16100 TILE \"t16100.bin\"\n16105 TILE \"t16105.bin\"\n16102 TILE \"t16102.bin\"\n", dir.string());
    ASSERT_NE(module, nullptr);
  }
  // Runs even when SetUp stopped at its assertion, hence the test of module. The records are freed
  // before the archive they were loaded from is unregistered.
  void TearDown() override {
    FreeGlobeRecords(&slot);
    if (module) plat::UnregisterResourceArchive(module);
    fs::remove_all(dir);
  }
  void Write(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
};

TEST_F(TileResources, MainRecordAndSmallGlobeFromTheModesTables) {
  RECT globe = {60, 87, 372, 399};
  ASSERT_EQ(SetupGlobeRecords(module, &slot, &globe, 2000, 0, 0, 12), 0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->zoomLevel, 8);  // a zoom of 12 with the nine-level table
  EXPECT_EQ(slot->tilingTable->header.rectangleCount, 4);
  EXPECT_EQ(slot->framesPerView, 1);
  ASSERT_NE(slot->smallGlobe, nullptr);
  EXPECT_EQ(slot->smallGlobe->tilingTable->header.rectangleCount, 3);
  EXPECT_EQ(slot->smallGlobe->zoomLevel, 0);
  EXPECT_EQ(slot->smallGlobe->frame, 71);
}

TEST_F(TileResources, ClimateModeShowsTheLastTimeStepOfEachView) {
  // The frames per view follow the main window's mode.
  ASSERT_TRUE(plat::testing::Start());
  auto main = std::make_unique<orbel::test::RealMainWindow>();
  (*main)->mode = 2103;
  RECT globe = {60, 87, 372, 399};
  SetupGlobeRecords(module, &slot, &globe, 2103, 0, 0, 0);
  main.reset();
  plat::testing::Stop();
  EXPECT_EQ(slot->framesPerView, 41);
  EXPECT_EQ(slot->timeStep, 40);
  // (0, 0) lies between columns 3 and 4 of the 45-degree grid from 135 W: column 3 at 0 degrees.
  EXPECT_EQ(slot->column, 3);
  EXPECT_EQ(slot->row, 2);
  // Row 2 is at 90 - 2 * 45 = 0 degrees, so the cell is 3 + 16 = 19. Its 41 frames start at 779,
  // and step 40 is frame 819.
  EXPECT_EQ(slot->frame, (3 + 2 * 8) * 41 + 40);
}

TEST_F(TileResources, FailuresAreReported) {
  ErrorTrap trap;
  GlobeRecord record{};
  EXPECT_THROW(GetModeTilingData(module, &slot, &record, 2999), ProgramEnded);
  EXPECT_NE(trap.firstText().find("Incorrect IDM handle passed to GetModeTilingData"), std::string::npos);
  EXPECT_THROW(LoadTilingTable(module, 16101), ProgramEnded);  // not in this archive
  // The trap gathers the boxes of both calls in order, so the second failure's text is looked up
  // behind those of the first.
  EXPECT_NE(trap.boxes()[2].text.find("FindResource TILE failed"), std::string::npos);
}

}  // namespace
