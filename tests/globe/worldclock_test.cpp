#include "globe/worldclock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "globe/tiling.h"
#include "platform/testing/testing.h"
#include "support/error_trap.h"
#include "support/globe_view_fixture.h"
#include "support/imaging_fixtures.h"

namespace {

constexpr double kDeg = M_PI / 180.0;
using PixelFunctionFlat = imaging_fixtures::PixelFunction;

// Seconds since 1970-01-01 0h UT of a 1970 date and time.
int64_t At1970(int month, int day, int hours, int minutes = 0) {
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return (int64_t(before[month - 1] + day - 1) * 24 + hours) * 3600 + minutes * 60;
}

// The almanac's own low-precision sun (good to about 0.01 degree near 2000, and well inside a
// tenth of a degree in 1970): degrees of declination and of the sub-solar longitude.
struct AlmanacSun {
  double declination, longitude;
};
AlmanacSun Almanac(int64_t seconds) {
  const double n = 2440587.5 + seconds / 86400.0 - 2451545.0;
  const double L = 280.460 + 0.9856474 * n;
  const double g = (357.528 + 0.9856003 * n) * kDeg;
  const double lambda = (L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kDeg;
  const double eps = (23.439 - 0.0000004 * n) * kDeg;
  const double alpha = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda)) / kDeg;
  const double delta = std::asin(std::sin(eps) * std::sin(lambda)) / kDeg;
  const double gmst = std::fmod(18.697374558 + 24.06570982441908 * n, 24.0);
  double lon = std::fmod(alpha - gmst * 15.0, 360.0);
  if (lon < -180) lon += 360;
  if (lon > 180) lon -= 360;
  return {delta, lon};
}

double AngleGap(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return std::fabs(d);
}

TEST(WorldClockSun, AgreesWithTheAlmanacThroughout1970) {
  const int64_t moments[] = {At1970(1, 1, 0),   At1970(3, 21, 12),   At1970(6, 21, 6), At1970(8, 10, 15, 30),
                             At1970(9, 23, 18), At1970(11, 3, 23, 55), At1970(12, 22, 0)};
  for (int64_t s : moments) {
    SCOPED_TRACE(s);
    const SunPosition sun = WorldClockSunPosition(s);
    const AlmanacSun ref = Almanac(s);
    EXPECT_NEAR(sun.latitude / kDeg, ref.declination, 0.05);
    EXPECT_LT(AngleGap(sun.longitude / kDeg, ref.longitude), 0.05);
    EXPECT_GE(sun.longitude, -M_PI);
    EXPECT_LE(sun.longitude, M_PI);
  }
  // The solstice and the equinox where they belong.
  EXPECT_NEAR(WorldClockSunPosition(At1970(6, 21, 12)).latitude / kDeg, 23.44, 0.05);
  EXPECT_NEAR(WorldClockSunPosition(At1970(3, 21, 12)).latitude / kDeg, 0.0, 0.5);
}

TEST(WorldClockSun, MomentsBeforeTheYearAndTheDirectionVector) {
  // A zone east of Greenwich can take 1 January's midnight into 31 December 1969.
  const int64_t s = -3 * 3600;
  const SunPosition sun = WorldClockSunPosition(s);
  const AlmanacSun ref = Almanac(s);
  EXPECT_NEAR(sun.latitude / kDeg, ref.declination, 0.05);
  EXPECT_LT(AngleGap(sun.longitude / kDeg, ref.longitude), 0.05);

  const Point4 d = WorldClockSunDirection(At1970(6, 21, 12));
  const SunPosition p = WorldClockSunPosition(At1970(6, 21, 12));
  EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1.0, 1e-12);
  EXPECT_NEAR(std::asin(d.z), p.latitude, 1e-12);
  EXPECT_NEAR(std::atan2(d.y, d.x), p.longitude, 1e-12);
}

TEST(WorldClockSun, CalendarSiderealTimeAndKepler) {
  EXPECT_DOUBLE_EQ(JulianDayAt0h(2000, 1, 1), 2451544.5);
  EXPECT_DOUBLE_EQ(JulianDayAt0h(1970, 1, 1), 2440587.5);
  EXPECT_DOUBLE_EQ(JulianDayAt0h(1970, 3, 1), 2440646.5);
  EXPECT_DOUBLE_EQ(JulianDayAt0h(1969, 12, 31), 2440586.5);
  // Sidereal time against the almanac's linear formula, which gains 3 min 56 s a day.
  for (int64_t s : {int64_t(0), int64_t(86400), At1970(5, 17, 13, 45), At1970(12, 31, 23, 59), int64_t(-7200)}) {
    const double n = 2440587.5 + s / 86400.0 - 2451545.0;
    double gmst = std::fmod(18.697374558 + 24.06570982441908 * n, 24.0);
    if (gmst < 0) gmst += 24;
    EXPECT_NEAR(GreenwichSiderealTime(s), gmst, 0.001) << s;
  }
  for (double m : {0.0, 0.3, 1.5, M_PI, 4.0, 2 * M_PI - 0.01}) {
    const double e = SolveKepler(m);
    EXPECT_NEAR(e - 0.016713 * std::sin(e), m, 1e-9) << m;
  }
}

TEST(WorldClockShade, ZenithValuesToShades) {
  const struct {
    double v;
    int shade;
  } cases[] = {{0.0, 127}, {128.0, 255}, {500.0, 255}, {127.9, 254}, {-127.0, 0},
               {-127.5, 0}, {-1280.0, 0}, {-0.5, 126}, {1.0, 128}};
  for (const auto& c : cases) EXPECT_EQ(ShadeFromZenithValue(c.v), c.shade) << c.v;
}

// A shade map of its own, 312 rows of 320 bytes.
struct Map {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kShadeMapRows * kShadeMapStride, 0);
  std::vector<uint8_t*> rows;
  Map() {
    for (int r = 0; r < kShadeMapRows; ++r) rows.push_back(bytes.data() + r * kShadeMapStride);
  }
  uint8_t** get() { return rows.data(); }
  uint8_t& at(int row, int column) { return rows[row][column]; }
};

TEST(WorldClockShade, BlocksFillBilinearlyAndUniformBlocksEvenly) {
  Map m;
  m.at(8, 16) = 0;
  m.at(8, 24) = 64;
  m.at(16, 16) = 128;
  m.at(16, 24) = 255;
  FillShadeBlock(m.get(), 16, 8);
  for (int k = 0; k < 8; ++k)
    for (int j = 0; j < 8; ++j) {
      const double u = j / 8.0, v = k / 8.0;
      const double exact = 0 * (1 - u) * (1 - v) + 64 * u * (1 - v) + 128 * (1 - u) * v + 255 * u * v;
      EXPECT_EQ(m.at(8 + k, 16 + j), int(std::floor(exact + 1e-9))) << k << "," << j;
    }
  EXPECT_EQ(m.at(8, 24), 64);  // the right and lower corners belong to the next blocks
  EXPECT_EQ(m.at(16, 16), 128);
  EXPECT_EQ(m.at(9, 24), 0);

  for (int r : {40, 48})
    for (int c : {80, 88}) m.at(r, c) = 200;
  FillShadeBlock(m.get(), 80, 40);
  for (int k = 0; k < 8; ++k)
    for (int j = 0; j < 8; ++j) EXPECT_EQ(m.at(40 + k, 80 + j), 200);
  EXPECT_EQ(m.at(41, 88), 0);
}

// The sun's elevation test of the shade, worked out from the globe's own position under a pixel.
int ExpectedShade(GlobeRecord* record, const Point4& sun, int row, int column, bool* onGlobe) {
  BinaryAngle lat, lon;
  *onGlobe = GlobePointToLatLong(record, {record->left + column, record->top + row}, &lat, &lon) == 0;
  if (!*onGlobe) return -1;
  const double la = BinaryAngleToRadians(lat), lo = BinaryAngleToRadians(lon);
  const double cosZenith = std::cos(la) * std::cos(lo) * sun.x + std::cos(la) * std::sin(lo) * sun.y + std::sin(la) * sun.z;
  return ShadeFromZenithValue(-1280.0 * cosZenith);
}

TEST(WorldClockShade, SamplesFollowTheSunsElevationAndTheEdgeRepeatsOnce) {
  globe_view_fixture::View view;
  const Point4 sun = WorldClockSunDirection(At1970(6, 21, 6));  // the sun over the Indian Ocean
  Map m;
  BuildShadeMap(&view.record, sun, m.get());
  int day = 0, night = 0, twilight = 0;
  for (int y = 12; y <= 300; y += 8)
    for (int x = 12; x <= 300; x += 8) {
      bool on;
      const int expected = ExpectedShade(&view.record, sun, y, x, &on);
      if (!on) continue;
      EXPECT_NEAR(m.at(y, x), expected, 1) << y << "," << x;
      (expected == 0 ? day : expected == 255 ? night : twilight)++;
    }
  // Morning in the east, night in the west, and the terminator through the centre of the view.
  EXPECT_GT(day, 100);
  EXPECT_GT(night, 100);
  EXPECT_GT(twilight, 5);
  EXPECT_EQ(m.at(156, 156 + 96), 0);
  EXPECT_EQ(m.at(156, 156 - 96), 255);
  EXPECT_GT(m.at(156, 156), 0);
  EXPECT_LT(m.at(156, 156), 255);
  // Between samples the map is filled; the top rows and row 308 between its samples are not.
  EXPECT_EQ(m.at(156, 156 + 100), 0);
  EXPECT_EQ(m.at(156, 156 - 100), 255);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(m.at(r, 156), 0);
  EXPECT_EQ(m.at(308, 157), 0);

  // Past the edge on the night side: the first sample repeats the edge's night, the next is day.
  int remembered = 77;
  EXPECT_EQ(ShadeSample(&view.record.camera, sun, m.get(), 1, 1, &remembered), 77);
  EXPECT_EQ(remembered, 0);
  EXPECT_EQ(ShadeSample(&view.record.camera, sun, m.get(), 1, 2, &remembered), 0);
  EXPECT_EQ(m.at(1, 1), 77);
  EXPECT_EQ(ShadeSample(&view.record.camera, sun, m.get(), 156, 60, &remembered), 255);
  EXPECT_EQ(remembered, 255);
}

int Level(int s) { return int((s - 1) * 11 / 254) + 1; }

TEST(WorldClockBlend, EightBitPixelsMixByLevelAndTheEndsAreThePictures) {
  // Table t answers 100 + its even level below the diagonal and 100 + its odd level above it, so a
  // mixed pixel tells the level it was mixed at.
  std::vector<std::vector<uint8_t>> tables(kMixTableCount, std::vector<uint8_t>(kMixTableSize));
  std::vector<uint8_t*> tablePointers;
  for (int t = 0; t < kMixTableCount; ++t) {
    for (int i = 0; i < kMixTableSize; ++i) tables[t][i] = uint8_t(100 + 2 * t + ((i >> 8) > (i & 255) ? 0 : 1));
    tablePointers.push_back(tables[t].data());
  }
  uint8_t levels[256];
  BuildShadeLevels(levels);
  for (int s = 1; s <= 254; ++s) ASSERT_EQ(levels[s], Level(s)) << s;

  const int shades[] = {0, 1, 50, 127, 128, 200, 247, 248, 254, 255};
  const int width = 10;
  for (const auto& [dayIndex, nightIndex] : {std::pair{200, 10}, std::pair{10, 200}, std::pair{77, 77}}) {
    std::vector<uint8_t> day(width, uint8_t(dayIndex)), night(width, uint8_t(nightIndex));
    Map m;
    for (int x = 0; x < width; ++x) m.at(0, x) = uint8_t(shades[x]);
    uint8_t* dayRow = day.data();
    uint8_t* nightRow = night.data();
    BlendNight8(&dayRow, &nightRow, width, 1, m.get(), levels, tablePointers.data());
    for (int x = 0; x < width; ++x) {
      const int s = shades[x];
      int expected = s == 0 ? dayIndex : s == 255 ? nightIndex : 100 + (dayIndex > nightIndex ? Level(s) : Level(255 - s));
      if (dayIndex == nightIndex) expected = dayIndex;
      EXPECT_EQ(day[x], expected) << dayIndex << "/" << nightIndex << " shade " << s;
    }
  }
  // The table's own steps: shade 1 is level 1, level 2 starts at shade 25, and shades 232..254
  // are the last mix level (11), not yet the night.
  EXPECT_EQ(levels[1], 1);
  EXPECT_EQ(levels[24], 1);
  EXPECT_EQ(levels[25], 2);
  EXPECT_EQ(levels[231], 10);
  EXPECT_EQ(levels[232], 11);
  EXPECT_EQ(levels[248], 11);
  EXPECT_EQ(levels[254], 11);

  // Without its mix tables the blend takes the nearer picture.
  std::vector<uint8_t*> missing(tablePointers);
  missing[3] = nullptr;
  std::vector<uint8_t> day(width, 200), night(width, 10);
  Map m;
  for (int x = 0; x < width; ++x) m.at(0, x) = uint8_t(shades[x]);
  uint8_t* dayRow = day.data();
  uint8_t* nightRow = night.data();
  BlendNight8(&dayRow, &nightRow, width, 1, m.get(), levels, missing.data());
  for (int x = 0; x < width; ++x) EXPECT_EQ(day[x], shades[x] >= 128 ? 10 : 200) << shades[x];
}

TEST(WorldClockBlend, TrueColourMixesLinearlyAndShowsTheNightFrom248) {
  const int shades[] = {0, 1, 128, 247, 248, 255};
  const int width = 6;
  std::vector<uint8_t> day, night;
  for (int x = 0; x < width; ++x) {
    day.insert(day.end(), {50, 100, 200});
    night.insert(night.end(), {30, 20, 10});
  }
  Map m;
  for (int x = 0; x < width; ++x) m.at(0, x) = uint8_t(shades[x]);
  uint8_t* dayRow = day.data();
  uint8_t* nightRow = night.data();
  BlendNight24(&dayRow, &nightRow, width, 1, m.get());
  const int d[] = {50, 100, 200}, n[] = {30, 20, 10};
  for (int x = 0; x < width; ++x)
    for (int k = 0; k < 3; ++k) {
      const int s = shades[x];
      const int expected = s == 0 ? d[k] : s >= 248 ? n[k] : (d[k] * (256 - s) + n[k] * s) >> 8;
      EXPECT_EQ(day[3 * x + k], expected) << s << " channel " << k;
    }
}

// An installation with a day globe (index 200, or grey 200 in true colour), a night globe (10),
// and mix tables whose entries tell their level as above; the main globe looks at (0, 0).
struct ClockInstall : ::testing::Test {
  imaging_fixtures::GreyInstall install;
  globe_view_fixture::View view;
  PAVISTREAM dayStream = nullptr;
  PGETFRAME dayGetter = nullptr;
  PAVI dayReader{};

  static void SetUpTestSuite() { ASSERT_TRUE(plat::testing::Start()); }
  static void TearDownTestSuite() { plat::testing::Stop(); }

  void SetUp() override {
    std::filesystem::create_directories(install.dir() / "avi");
    theMainGlobe = &view.record;
  }
  void TearDown() override {
    TeardownWorldClock();
    std::free(dayReader.rowTable);
    if (dayGetter) AVIStreamGetFrameClose(dayGetter);
    if (dayStream) AVIStreamRelease(dayStream);
    theMainGlobe = nullptr;
    theWorldClock.clockTime = theWorldClock.utcOffset = 0;
    DisplayDepth = -1;
  }
  void WriteBlends(size_t bytes = size_t(kMixTableCount) * kMixTableSize) {
    std::vector<uint8_t> all;
    for (int t = 0; t < kMixTableCount; ++t)
      for (int i = 0; i < kMixTableSize; ++i) all.push_back(uint8_t(100 + 2 * t + ((i >> 8) > (i & 255) ? 0 : 1)));
    all.resize(bytes);
    std::ofstream(install.File("stats/blends.sts"), std::ios::binary)
        .write(reinterpret_cast<const char*>(all.data()), std::streamsize(all.size()));
  }
  static PixelFunctionFlat Flat(int bits, uint32_t index) {
    return [bits, index](int, int, int) { return bits == 8 ? index : index * 0x010101u; };
  }
  void NightMovie(int bits) {
    ASSERT_TRUE(imaging_fixtures::WriteMovie(install.File("avi/gnight.avi"), 312, 312, bits, 2, Flat(bits, 10)));
  }
  void DayMovie(int bits) {
    DisplayDepth = bits == 8 ? 8 : 32;
    ASSERT_TRUE(imaging_fixtures::WriteMovie(install.File("avi/gday.avi"), 312, 312, bits, 2, Flat(bits, 200)));
    ASSERT_EQ(AVIStreamOpenFromFile(&dayStream, install.File("avi/gday.avi").c_str(), streamtypeVIDEO, 0, OF_READ, nullptr),
              AVIERR_OK);
    dayGetter = ZRW_AVIStreamOpenFrame(dayStream, bits);
    ASSERT_NE(dayGetter, nullptr);
    PAVIInit(&dayReader, dayGetter, dayStream);
  }
  void Movies(int bits) {
    NightMovie(bits);
    DayMovie(bits);
  }
  // Picture row y (from the top), column x of the day frame: the index, or the blue byte.
  int Pixel(int x, int y) { return int(PAVIGetPixel(&dayReader, x, y) & 0xFF); }
};

TEST_F(ClockInstall, AShadedFrameShowsDayTwilightAndNightWhereTheyBelong) {
  WriteBlends();
  Movies(8);
  ASSERT_EQ(SetupWorldClock(), 1);
  EXPECT_EQ(SetupWorldClock(), 1);  // already set up
  theWorldClock.clockTime = int32_t(At1970(6, 21, 6));
  getAVIFrame(&dayReader, 1);
  ShadeWorldClockFrame(&dayReader, 1);
  EXPECT_EQ(theWorldClock.lastReader, &dayReader);
  EXPECT_EQ(theWorldClock.lastFrame, 1);
  EXPECT_TRUE(dayReader.stale);

  const Point4 sun = WorldClockSunDirection(At1970(6, 21, 6));
  int checked = 0;
  for (int y = 12; y <= 300; y += 8)
    for (int x = 12; x <= 300; x += 8) {
      bool on;
      const int s = ExpectedShade(&view.record, sun, y, x, &on);
      if (!on || s == 254 || s == 1) continue;  // shades one off a mix level's end could go either way
      const int got = Pixel(x, y);
      const int expected = s == 0 ? 200 : s == 255 ? 10 : 100 + Level(s);
      EXPECT_NEAR(got, expected, s == 0 || s == 255 ? 0 : 1) << x << "," << y;
      ++checked;
    }
  EXPECT_GT(checked, 500);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(Pixel(40, y), 200);  // the top rows are never shaded

  // The frame reader decodes the clean frame again, and the same moment shades it the same way.
  getAVIFrame(&dayReader, 1);
  EXPECT_EQ(Pixel(156 - 96, 156), 200);
  ShadeWorldClockFrame(&dayReader, 1);
  EXPECT_EQ(Pixel(156 - 96, 156), 10);

  // Twelve hours later the view's western half is in daylight.
  theWorldClock.clockTime = int32_t(At1970(6, 21, 18));
  getAVIFrame(&dayReader, 1);
  ShadeWorldClockFrame(&dayReader, 1);
  EXPECT_EQ(Pixel(156 - 96, 156), 200);
  EXPECT_EQ(Pixel(156 + 96, 156), 10);

  // The zone offset moves the moment: UTC 6h written as 18h with an offset of -12 hours.
  theWorldClock.utcOffset = -12 * 3600;
  getAVIFrame(&dayReader, 1);
  ShadeWorldClockFrame(&dayReader, 1);
  EXPECT_EQ(Pixel(156 - 96, 156), 10);
}

TEST_F(ClockInstall, TrueColourFramesBlendByChannel) {
  WriteBlends();
  Movies(24);
  ASSERT_EQ(SetupWorldClock(), 1);
  theWorldClock.clockTime = int32_t(At1970(6, 21, 6));
  getAVIFrame(&dayReader, 0);
  ShadeWorldClockFrame(&dayReader, 0);
  EXPECT_EQ(Pixel(156 + 96, 156), 200);
  EXPECT_EQ(Pixel(156 - 96, 156), 10);
  const int s = theWorldClock.shadeRows[156][156];
  ASSERT_GT(s, 0);
  ASSERT_LT(s, 248);
  EXPECT_EQ(Pixel(156, 156), (200 * (256 - s) + 10 * s) >> 8);
}

TEST_F(ClockInstall, TeardownReleasesAndTheNextSetupStartsAgain) {
  WriteBlends();
  Movies(8);
  ASSERT_EQ(SetupWorldClock(), 1);
  getAVIFrame(&dayReader, 0);
  ShadeWorldClockFrame(&dayReader, 0);
  EXPECT_NE(theWorldClock.mixTables[5], nullptr);
  TeardownWorldClock();
  EXPECT_EQ(theWorldClock.setUp, 0);
  EXPECT_EQ(theWorldClock.shadeRows, nullptr);
  EXPECT_EQ(theWorldClock.mixTables[0], nullptr);
  EXPECT_EQ(theWorldClock.lastReader, nullptr);
  EXPECT_EQ(theWorldClock.nightStream, nullptr);
  TeardownWorldClock();  // twice is harmless
  ASSERT_EQ(SetupWorldClock(), 1);
  EXPECT_EQ(theWorldClock.shadeRows[311][319], 0);
}

TEST_F(ClockInstall, MissingNightGlobeOrMixTablesEndTheProgram) {
  DayMovie(8);
  {
    ErrorTrap trap;
    EXPECT_THROW(SetupWorldClock(), ProgramEnded);
    EXPECT_NE(trap.firstText().find("World clock cannot find movie file"), std::string::npos) << trap.firstText();
    EXPECT_NE(trap.firstText().find("gnight.avi"), std::string::npos);
    EXPECT_EQ(theWorldClock.setUp, 0);
  }
  // A file that is no movie is not opened either.
  std::ofstream(install.File("avi/gnight.avi")) << "not a movie";
  {
    ErrorTrap trap;
    EXPECT_THROW(SetupWorldClock(), ProgramEnded);
    EXPECT_EQ(theWorldClock.nightFile, nullptr);
    EXPECT_EQ(theWorldClock.nightStream, nullptr);
  }
  NightMovie(8);
  ASSERT_EQ(SetupWorldClock(), 1);
  getAVIFrame(&dayReader, 0);
  ErrorTrap trap;
  EXPECT_THROW(ShadeWorldClockFrame(&dayReader, 0), ProgramEnded);
  EXPECT_NE(trap.firstText().find("Missing data file ("), std::string::npos) << trap.firstText();
  EXPECT_NE(trap.firstText().find("blends.sts"), std::string::npos);
}

TEST_F(ClockInstall, AShortBlendFileIsReportedAndTheFrameStillShades) {
  WriteBlends(3 * kMixTableSize + 1000);
  Movies(8);
  ASSERT_EQ(SetupWorldClock(), 1);
  theWorldClock.clockTime = int32_t(At1970(6, 21, 6));
  getAVIFrame(&dayReader, 0);
  ErrorTrap trap;
  ShadeWorldClockFrame(&dayReader, 0);
  ASSERT_EQ(trap.boxes().size(), 1u);
  EXPECT_NE(trap.firstText().find("Failed to read correct data from blend file"), std::string::npos);
  EXPECT_NE(theWorldClock.mixTables[2], nullptr);
  EXPECT_EQ(theWorldClock.mixTables[3], nullptr);
  EXPECT_EQ(Pixel(156 + 96, 156), 200);
  EXPECT_EQ(Pixel(156 - 96, 156), 10);
  // Reported once: the next frame does not ask again.
  getAVIFrame(&dayReader, 0);
  ShadeWorldClockFrame(&dayReader, 0);
  EXPECT_EQ(trap.boxes().size(), 1u);
}

}  // namespace
