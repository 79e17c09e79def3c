// The Earth-science globes of the installation and the kit's pieces behind them: their frame
// counts and the frame of each view and time step, the sources they are read from, and what a
// missing or damaged source does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datakit/atmosphere.h"
#include "datakit/canvas.h"
#include "datakit/framecode.h"
#include "datakit/kit.h"
#include "datakit/movies.h"
#include "datakit/netcdf.h"
#include "datakit/outlines.h"
#include "datakit/placelookup.h"
#include "datakit/terrain.h"
#include "datakit/tiles.h"
#include "datakit/topicglobes.h"
#include "globe/tiling.h"
#include "kitmovie.h"
#include "media/filename.h"

namespace {

namespace fs = std::filesystem;
using kit_test::Frame;
using kit_test::KitMovie;

const fs::path kInstall = fs::path(ORBEL_BINARY_DIR) / "install";

std::string Profile() {
  std::ifstream f(kInstall / "datakit.stamp");
  std::string line;
  std::getline(f, line);
  return line.substr(line.find('=') + 1);
}

class GlobeMovies : public kit_test::InstalledMovieSuite {};

struct Expect {
  const char* name;
  long frames;
  int perView;
};
// Frames = views x time steps: 10 x 182 days, 10 x 26 dates, 40 x 41 ages, 144 views.
const Expect kGlobes[] = {{"gatmos.avi", 1820, 182}, {"gbios.avi", 260, 26},   {"gcont.avi", 1640, 41},
                          {"gcrust.avi", 144, 1},    {"ggeo.avi", 144, 1},     {"ghydros.avi", 144, 1},
                          {"gtplates.avi", 144, 1},  {"gextinct.avi", 144, 1},  {"csanfran.avi", 400, 1}};

TEST_F(GlobeMovies, EveryGlobeHasAFrameForEachViewAndTimeStep) {
  for (const Expect& e : kGlobes) {
    SCOPED_TRACE(e.name);
    KitMovie m(e.name);
    ASSERT_TRUE(m.open()) << m.path();
    EXPECT_NE(m.path().find("avi"), std::string::npos);  // resolved into the movie folder
    EXPECT_EQ(m.length(), e.frames);
    Frame f;
    ASSERT_TRUE(m.Read(e.frames - 1, &f));
    EXPECT_EQ(f.width, 312);
    EXPECT_EQ(f.height, 312);
  }
}

// In the test installation each frame says which it is, so the frame the globe code picks for a
// view and a time step can be checked against the layout of the table.
TEST_F(GlobeMovies, TestFramesCarryTheirNumberWhereTheTableSaysTheyAre) {
  if (Profile() != "test") GTEST_SKIP() << "the full installation's frames carry no number";
  struct Probe {
    const char* name;
    int table, perView, view, step;
  } probes[] = {{"gatmos.avi", 16103, 182, 0, 0},   {"gatmos.avi", 16103, 182, 0, 181},
                {"gatmos.avi", 16103, 182, 5, 59},  {"gatmos.avi", 16103, 182, 9, 181},
                {"gbios.avi", 16106, 26, 9, 25},    {"gbios.avi", 16106, 26, 3, 2},
                {"gcont.avi", 16105, 41, 39, 40},   {"gcont.avi", 16105, 41, 17, 0},
                {"ghydros.avi", 16101, 1, 143, 0},  {"gcrust.avi", 16101, 1, 71, 0},
                {"csanfran.avi", 16104, 1, 3 * 80 + 2 * 16 + 5, 0}, {"csanfran.avi", 16104, 1, 399, 0}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::string(p.name) + " view " + std::to_string(p.view) + " step " + std::to_string(p.step));
    datakit::TileTableSpec table = p.table == 16103   ? datakit::PoleBandTable(16103)
                                   : p.table == 16106 ? datakit::PoleBandTable(16106)
                                   : p.table == 16105 ? datakit::TimeGridTable()
                                   : p.table == 16104 ? datakit::CityViewTable()
                                                      : datakit::TopicTable();
    // The globe code's formula: first frame of the rectangle + cell x time steps + step.
    int first = 0, cell = p.view;
    for (const ViewRectangle& r : table.rects) {
      if (cell < r.rows * r.cols) {
        first = r.firstFrame;
        break;
      }
      cell -= r.rows * r.cols;
    }
    const int frame = first + cell * p.perView + p.step;
    KitMovie m(p.name);
    Frame f;
    ASSERT_TRUE(m.Read(frame, &f));
    EXPECT_EQ(datakit::ReadFrameCode([&](int x) { return f.At(x, 0); }), frame);
  }
}

// The same through the globe code itself: a record on the installation's tiling table, a view
// rectangle, a cell and a time step give the frame the program fetches.
TEST_F(GlobeMovies, TheGlobeCodeFetchesTheFrameOfItsViewAndTimeStep) {
  if (Profile() != "test") GTEST_SKIP() << "the full installation's frames carry no number";
  struct Probe {
    const char* name;
    int table, perView, rect, col, row, step;
  } probes[] = {{"gatmos.avi", 16103, 182, 1, 2, 1, 59}, {"gatmos.avi", 16103, 182, 2, 0, 0, 181},
                {"gbios.avi", 16106, 26, 1, 3, 0, 12},   {"gcont.avi", 16105, 41, 0, 7, 4, 40},
                {"gcont.avi", 16105, 41, 0, 1, 2, 0},    {"csanfran.avi", 16104, 1, 3, 9, 2, 0},
                {"gtplates.avi", 16101, 1, 0, 15, 8, 0}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::string(p.name) + " rectangle " + std::to_string(p.rect));
    std::ifstream in(kInstall / "resources" / ("tile" + std::to_string(p.table) + ".bin"), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    GlobeRecord r{};
    r.tilingTable = ConvertTileTable(bytes.data(), bytes.size());
    ASSERT_NE(r.tilingTable, nullptr);
    r.frameMultiplier = 1;
    r.framesPerView = int16_t(p.perView);
    r.timeStep = int16_t(p.step);
    SetGlobeRect(&r, p.rect);
    const int frame = GlobeFrameIndex(&r, p.col, p.row);
    FreeTilingTable(r.tilingTable);
    KitMovie m(p.name);
    Frame f;
    ASSERT_TRUE(m.Read(frame, &f)) << frame;
    EXPECT_EQ(datakit::ReadFrameCode([&](int x) { return f.At(x, 0); }), frame);
  }
}

TEST_F(GlobeMovies, AtmosphereIsDarkAtTheWinterPoleAndLitAtTheSummerPole) {
  if (Profile() != "full") GTEST_SKIP() << "the test installation's atmosphere is a coded disc";
  KitMovie m("gatmos.avi");
  Frame f;
  auto pole = [&](int frame) {
    EXPECT_TRUE(m.Read(frame, &f));
    int sum = 0;
    for (int y = 150; y < 162; ++y)
      for (int x = 150; x < 162; ++x) sum += f.Grey(x, y);
    return sum / 144;
  };
  const int northJanuary = pole(0), northJuly = pole(181), southJanuary = pole(1638), southJuly = pole(1819);
  EXPECT_LT(northJanuary * 2, northJuly);
  EXPECT_LT(southJuly * 2, southJanuary);
}

TEST_F(GlobeMovies, TheCityOfTheThreeDimensionalViewIsSanFrancisco) {
  datakit::Kit kit = datakit::MakeKit(datakit::Profile::Test, kInstall);
  datakit::PlaceFact city;
  std::string error;
  ASSERT_TRUE(datakit::ReadPlaceRecord(kit, "city", 2551, &city, &error)) << error;
  EXPECT_EQ(city.name.rfind("San Francisco", 0), 0u) << city.name;
  EXPECT_NEAR(city.latitude, 37.77, 0.1);
  EXPECT_NEAR(city.longitude, -122.42, 0.1);
  EXPECT_FALSE(datakit::ReadPlaceRecord(kit, "city", 999999, &city, &error));
}

// ---- the kit's pieces -------------------------------------------------------------------------

TEST(FrameCode, ReadsBackWhatWasWrittenAndNothingFromARowWithoutCode) {
  std::vector<uint8_t> row(312, 0);
  for (int n : {0, 1, 181, 1819, 65535}) {
    datakit::WriteFrameCode(row.data(), n);
    EXPECT_EQ(datakit::ReadFrameCode([&](int x) { return row[size_t(x)]; }), n);
  }
  std::vector<uint8_t> plain(312, 17);
  EXPECT_EQ(datakit::ReadFrameCode([&](int x) { return plain[size_t(x)]; }), -1);
}

TEST(TimedViews, PoleBandTablesGiveEachViewItsRunOfDays) {
  const std::vector<datakit::TimedView> v = datakit::TimedViews(datakit::PoleBandTable(16103), 182);
  ASSERT_EQ(v.size(), 10u);
  for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].firstFrame, int(i) * 182);
  EXPECT_GT(BinaryAngleToDegrees(v[0].latitude), 89.9);  // the north pole first
  EXPECT_LT(BinaryAngleToDegrees(v[9].latitude), -89.9);  // the south pole last
  EXPECT_EQ(datakit::TimedViews(datakit::TimeGridTable(), 41).back().firstFrame, 39 * 41);
}

TEST(Biosphere, DatesAndTheImageryShownForThem) {
  const auto dates = datakit::BiosphereDates();
  ASSERT_EQ(dates.size(), 26u);
  EXPECT_EQ(dates[0], std::make_pair(1, 3));
  EXPECT_EQ(dates[2], std::make_pair(1, 30));
  EXPECT_EQ(dates[25], std::make_pair(12, 30));
  EXPECT_EQ(dates[23], std::make_pair(12, 3));
  // The nearest of the held months (January, March, May, July, August), round the year's turn.
  struct Case {
    int month, day, held;
  } cases[] = {{1, 3, 1}, {2, 3, 1}, {2, 18, 3}, {6, 18, 7}, {8, 3, 8}, {10, 18, 8}, {11, 18, 1}, {12, 30, 1}};
  for (const Case& c : cases) EXPECT_EQ(datakit::NearestHeldMonth(c.month, c.day), c.held) << c.month << "/" << c.day;
}

TEST(Atmosphere, DaysRunFromTheFirstOfJanuaryAtNoonUtc) {
  EXPECT_EQ(datakit::AtmosphereMoment(0), 473428800);           // 1985-01-01 12:00 UTC
  EXPECT_EQ(datakit::AtmosphereMoment(181), 473428800 + 181 * 86400);  // 1 July
}

TEST(CornerNote, NoLetterTouchesTheEarth) {
  datakit::Canvas c(312, 312);
  const double r = 150;
  datakit::CornerNote(c, r, 2, "a note long enough to need three or four lines in its corner");
  datakit::CornerNote(c, r, 1, "present-day map — no reconstruction");
  int drawn = 0;
  for (int y = 0; y < 312; ++y)
    for (int x = 0; x < 312; ++x) {
      const datakit::Rgb p = c.At(x, y);
      if (p.r == 0 && p.g == 0 && p.b == 0) continue;
      ++drawn;
      EXPECT_GT(std::hypot(x + 0.5 - 156, y + 0.5 - 156), r) << x << "," << y;
    }
  EXPECT_GT(drawn, 200);
}

// A plain at sea level with one red mountain 60 km east of the point looked at: a camera 50 km
// west of that point looking east sees it, one 50 km east looking west has it behind.
TEST(Terrain, TheCameraSeesWhatLiesInTheDirectionItLooks) {
  auto onMountain = [](double lat, double lon) { return std::hypot(lat, lon - 0.54) < 0.09; };
  datakit::TerrainLooks looks;
  looks.metres = [&](double lat, double lon) { return onMountain(lat, lon) ? 3000.0 : 0.0; };
  looks.colour = [&](double lat, double lon) { return onMountain(lat, lon) ? datakit::Rgb{220, 0, 0} : datakit::Rgb{0, 160, 0}; };
  looks.exaggeration = 1;
  const datakit::TerrainScene scene(0, 0, 200, 1.0, looks);
  auto red = [&](double azimuth) {
    datakit::Canvas c(80, 60);
    scene.Draw(c, {0, 0, azimuth, 10, 50, 40});
    int n = 0;
    for (const datakit::Rgb& p : c.px) n += p.r > 2 * p.g && p.r > 60;
    return n;
  };
  EXPECT_GT(red(90), 10);  // looking east
  EXPECT_EQ(red(270), 0);   // looking west
  datakit::Canvas c(80, 60);
  scene.Draw(c, {0, 0, 0, 15, 50, 40});
  EXPECT_GT(c.At(40, 2).b, c.At(40, 2).g);   // sky above
  EXPECT_GT(c.At(40, 58).g, c.At(40, 58).r);  // ground below
  double x, y;
  ASSERT_TRUE(scene.Project({0, 0, 0, 15, 50, 40}, 80, 60, 0, 0, &x, &y));
  EXPECT_NEAR(x, 40, 0.5);
  EXPECT_NEAR(y, 30, 0.5);
}

// ---- sources ------------------------------------------------------------------------------------

class Sources : public ::testing::Test {
 protected:
  void SetUp() override {
    kit_ = datakit::MakeKit(datakit::Profile::Full, "/nonexistent");
    tmp_ = fs::temp_directory_path() / ("orbel-kit-sources-" + std::to_string(::getpid()));
    fs::create_directories(tmp_);
  }
  void TearDown() override { fs::remove_all(tmp_); }
  // A copy of a source cut to a share of its length.
  fs::path Truncated(const fs::path& source, double share) {
    std::ifstream in(source, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    fs::path out = tmp_ / source.filename();
    std::ofstream(out, std::ios::binary).write(b.data(), std::streamsize(double(b.size()) * share));
    return out;
  }
  datakit::Kit kit_;
  fs::path tmp_;
};

TEST_F(Sources, HistoricLakesHoldTheAralSea) {
  std::vector<datakit::Outline> lakes;
  std::string error;
  ASSERT_TRUE(datakit::LoadOutlines(kit_.marble / "naturalearth/ne_50m_lakes_historic.pn2", &lakes, &error)) << error;
  ASSERT_FALSE(lakes.empty());
  auto aral = datakit::OutlinesIn(lakes, 43, 47, 58, 62);
  ASSERT_FALSE(aral.empty());
  datakit::Mask m = datakit::FillOutlines(lakes, 4320);
  EXPECT_EQ(m.At(45.0, 59.5), 255);  // the 1960s sea's middle
  EXPECT_EQ(m.At(41.3, 69.3), 0);    // Tashkent
}

TEST_F(Sources, NavyWindsBlowFromTheWestOverTheSouthernOcean) {
  datakit::NetcdfFile file;
  std::string error;
  ASSERT_TRUE(file.Open(kit_.ferret / "monthly_navy_winds.cdf", &error)) << error;
  EXPECT_EQ(file.records(), 132u);
  datakit::Field u, v;
  ASSERT_TRUE(file.ReadField("UWND", 60, "FNOCY", "FNOCX", &u, &error)) << error;  // January 1985
  ASSERT_TRUE(file.ReadField("VWND", 60, "FNOCY", "FNOCX", &v, &error)) << error;
  double west = 0;
  for (double lon = -180; lon < 180; lon += 10) west += u.Sample(-50, lon);
  EXPECT_GT(west / 36, 5.0);                      // the roaring forties and fifties
  EXPECT_LT(u.Sample(12, -40), 0.0);              // the north-east trades
  EXPECT_FALSE(std::isnan(v.Sample(0, 100.1)));  // any longitude, wrapping past the grid's end
}

TEST_F(Sources, ADamagedSourceFailsNamingItself) {
  std::string error;
  datakit::NetcdfFile file;
  fs::path cut = Truncated(kit_.ferret / "monthly_navy_winds.cdf", 0.5);
  EXPECT_FALSE(file.Open(cut, &error));
  EXPECT_NE(error.find(cut.string()), std::string::npos) << error;

  std::vector<datakit::Outline> lakes;
  fs::path lakesCut = Truncated(kit_.marble / "naturalearth/ne_50m_lakes.pn2", 0.6);
  EXPECT_FALSE(datakit::LoadOutlines(lakesCut, &lakes, &error));
  EXPECT_NE(error.find(lakesCut.string()), std::string::npos) << error;

  EXPECT_FALSE(datakit::LoadOutlines(tmp_ / "missing.pn2", &lakes, &error));
  EXPECT_NE(error.find("missing.pn2"), std::string::npos) << error;
}

// A product whose source is damaged fails naming the source and leaves no movie, whole or half.
TEST_F(Sources, AtmosphereWithDamagedWindsLeavesNoMovie) {
  kit_.ferret = tmp_;
  kit_.out = tmp_ / "install";
  Truncated(datakit::MakeKit(datakit::Profile::Full, "/").ferret / "monthly_navy_winds.cdf", 0.9);
  datakit::Earth earth;
  const datakit::Palette palette{};
  std::string error;
  EXPECT_FALSE(datakit::WriteAtmosphereGlobe(kit_, earth, datakit::ColourIndexer(palette),
                                             datakit::PaletteWords(palette), &error));
  EXPECT_NE(error.find("monthly_navy_winds.cdf"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(kit_.out / "avi" / "gatmos.avi"));
  EXPECT_FALSE(fs::exists(kit_.out / "avi" / "gatmos.avi.part"));
}

TEST_F(Sources, AMovieThatCannotBeFinishedLeavesNoFile) {
  datakit::MovieSpec spec{tmp_ / "avi" / "broken.avi", 16, 16, 20, plat::vfw::AviCodec::Rle8,
                          std::vector<uint32_t>(256, 0)};
  spec.sound.assign(100, 0);
  spec.soundChannels = 3;  // no sound format has three channels: the writer refuses at once
  std::string error;
  EXPECT_FALSE(datakit::WriteMovie(spec, 2, [](int, uint8_t* px) { std::fill_n(px, 256, uint8_t(1)); }, &error));
  EXPECT_NE(error.find("broken.avi"), std::string::npos);
  EXPECT_FALSE(fs::exists(spec.path));
  EXPECT_FALSE(fs::exists(spec.path.string() + ".part"));
}

// Movies made in one pass are the files each would be on its own, whatever the thread count,
// the shorter ones taking the first frames; and one that fails takes the others with it.
TEST_F(Sources, MoviesMadeTogetherAreTheMoviesMadeApart) {
  auto spec = [&](const std::string& name, int frames, plat::vfw::AviCodec codec) {
    return datakit::MovieSpec{tmp_ / "avi" / name, 24, 16, frames, codec, std::vector<uint32_t>(256, 0x123456)};
  };
  auto paint = [](size_t movie, int frame, uint8_t* px) {
    for (int i = 0; i < 24 * 16; ++i) px[i] = uint8_t(movie * 50 + size_t(frame) * 7 + size_t(i % 24 < frame % 24));
  };
  const std::vector<datakit::MovieSpec> specs = {spec("a.avi", 37, plat::vfw::AviCodec::Png),
                                                 spec("b.avi", 5, plat::vfw::AviCodec::Rle8),
                                                 spec("c.avi", 37, plat::vfw::AviCodec::Rle8)};
  auto bytes = [](const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(f)), {});
  };
  std::string error;
  std::vector<std::vector<char>> apart;
  for (size_t k = 0; k < specs.size(); ++k) {
    ASSERT_TRUE(datakit::WriteMovie(specs[k], 1, [&](int f, uint8_t* px) { paint(k, f, px); }, &error)) << error;
    apart.push_back(bytes(specs[k].path));
    fs::remove(specs[k].path);
  }
  for (int threads : {1, 3}) {
    ASSERT_TRUE(datakit::WriteMovies(specs, threads,
                                     [&](int f, const std::vector<uint8_t*>& px) {
                                       ASSERT_EQ(px.size(), 3u);
                                       EXPECT_EQ(px[1] != nullptr, f < 5);
                                       for (size_t k = 0; k < px.size(); ++k)
                                         if (px[k]) paint(k, f, px[k]);
                                     },
                                     &error))
        << error;
    for (size_t k = 0; k < specs.size(); ++k) EXPECT_EQ(bytes(specs[k].path), apart[k]) << specs[k].path << threads;
  }

  std::vector<datakit::MovieSpec> broken = specs;
  broken[2].sound.assign(100, 0);
  broken[2].soundChannels = 3;  // refused by the writer
  for (const datakit::MovieSpec& s : specs) fs::remove(s.path);
  EXPECT_FALSE(datakit::WriteMovies(broken, 2, [](int, const std::vector<uint8_t*>&) {}, &error));
  EXPECT_NE(error.find("c.avi"), std::string::npos) << error;
  for (const datakit::MovieSpec& s : specs) {
    EXPECT_FALSE(fs::exists(s.path)) << s.path;
    EXPECT_FALSE(fs::exists(s.path.string() + ".part")) << s.path;
  }
}

}  // namespace

namespace {

// A table or text that cannot be written keeps the file it replaces and leaves no part of itself.
TEST_F(Sources, AFileThatCannotBeWrittenKeepsTheOldOneAndLeavesNoPart) {
  const fs::path file = tmp_ / "stats" / "table.sts";
  std::string error;
  ASSERT_TRUE(datakit::WriteText(file, "old", &error)) << error;
  EXPECT_FALSE(fs::exists(file.string() + ".part"));
  // A folder where the temporary file would go: the write fails, the old file stays whole.
  fs::create_directories(file.string() + ".part");
  EXPECT_FALSE(datakit::WriteText(file, "new table", &error));
  EXPECT_NE(error.find("table.sts"), std::string::npos) << error;
  std::ifstream f(file);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), {}), "old");
}

}  // namespace
