/*
 * Checks how a shaded globe frame is recoloured by country, for the political map (mode 2002) and
 * for statistics (mode 2003). The fixture writes two small movies, one of country indexes and one
 * of relief greys, and ColourCountryFrame combines them in place in the globe's current frame. On
 * an 8-bit display the result is a checkerboard of country and relief pixels; in true colour each
 * country colour is darkened by the relief. The tests share the global theCountryColouring, the
 * display depth and the current shaded statistic, so these are reset around each test. A frame has
 * to be fetched again before it is coloured a second time.
 */
#include "globe/colouring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "app/program.h"
#include "imaging/palette.h"
#include "platform/testing/testing.h"
#include "support/error_trap.h"
#include "support/imaging_fixtures.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"
#include "support/stats_fixture.h"

namespace {

using imaging_fixtures::GreyOf565;

constexpr int kSide = 312;

// The nearest grey of the installation's lookup table.
int Nearest(int red, int green, int blue) { return GreyOf565(PaltableIndex(red, green, blue)); }

// Country index under a pixel (y from the top): every index turns up, sea (0) and the record
// without position (125) among them.
int CountryAt(int x, int y) { return (x * 7 + y * 3) % 256; }
// The relief grey of a globe pixel.
int ReliefAt(int x, int y) { return 20 + (x + 2 * y) % 200; }

struct PoliticalColour {
  int red, green, blue;
};
// Red, green and blue run differently, so a mixed-up order shows. variant shifts only the red,
// which tells one version of the file from another.
PoliticalColour Political(int i, int variant) { return {(i + variant) & 255, 255 - i, i / 2}; }

// The checkerboard: counted from the bottom row (312) down, rows with an even count start with a
// country pixel; picture row y has the count y + 1.
bool IsCountryPixel(int x, int y) { return ((y + 1) % 2 == 0) == (x % 2 == 0); }

// A statistic of every country 1..255 but 125 with the value of its id, written into the
// installation; the linear ramp then gives country c the index trunc((c - 1) / 254 x 253) + 2.
struct ShadedStatistic {
  stats_test::StatInstall stats;
  explicit ShadedStatistic(const std::filesystem::path& folder) {
    std::vector<int16_t> ids;
    for (int c = 1; c < 256; ++c)
      if (c != 125) ids.push_back(int16_t(c));
    statwriter::Set set;
    set.statistics = {stats_test::MakeSeries(1992, 1992, 1, ids, [ids](int row, int) { return float(ids[size_t(row)]); })};
    stats.UseFolder(folder);
    EXPECT_TRUE(stats.Install(set));
    // The resources are loaded only after the set has been written into the folder.
    LoadStatisticsResources();
  }
  // Country 1 gives 0 + 2 = 2 and country 255 gives 253 + 2 = 255. Country 2 also lands on 2,
  // since 253 / 254 truncates to 0; from there on the index equals the country number. Entries 0
  // and 1 are never used by a country with a value.
  static int Index(int c) { return int((c - 1) / 254.0 * 253) + 2; }
};

struct Colouring : ::testing::Test {
  imaging_fixtures::GreyInstall install;
  PAVISTREAM stream = nullptr;
  PGETFRAME getter = nullptr;
  PAVI globe{};

  static void SetUpTestSuite() { ASSERT_TRUE(plat::testing::Start()); }
  static void TearDownTestSuite() { plat::testing::Stop(); }

  // The colouring state starts empty, so no table or marker from an earlier test can make a reload
  // look unnecessary.
  void SetUp() override {
    std::filesystem::create_directories(install.dir() / "avi");
    theCountryColouring = {};
  }
  void TearDown() override {
    // Closing comes before the reset, because the struct holds the movie's stream handle and
    // clearing it first would lose it.
    CloseCountryMovie();
    theCountryColouring = {};
    // A globe that was never opened has a null rowTable, which free() accepts.
    std::free(globe.rowTable);
    // The frame getter was opened on the stream, so it is closed before the stream is released.
    if (getter) AVIStreamGetFrameClose(getter);
    if (stream) AVIStreamRelease(stream);
    SetShadedStatsTable(nullptr);
    DisplayDepth = -1;
    DisplayBitsPerPixel = 0;
  }
  void Display(int bits) {
    DisplayBitsPerPixel = bits;
    DisplayDepth = bits;
  }
  // Writes 16 filler bytes and then 8 bytes for each country from 1 to 255, 2056 in all. The sea
  // has no entry: country i starts at 16 + (i - 1) * 8. cut, if not 0, shortens the file to that
  // many bytes.
  void WritePolitical(int variant = 0, size_t cut = 0) {
    std::vector<uint8_t> bytes(16, 0xEE);
    for (int i = 1; i <= 255; ++i) {
      const PoliticalColour c = Political(i, variant);
      // Each entry is four words, high byte first: a filler and then red, green and blue. The
      // colour is in the high byte and the low byte is noise, so a red of 10 is stored as 0A 77,
      // and a reader that took the wrong byte would get 77.
      for (int v : {0x1234, c.red << 8 | 0x77, c.green << 8 | 0x11, c.blue << 8 | 0x99}) {
        bytes.push_back(uint8_t(v >> 8));
        bytes.push_back(uint8_t(v));
      }
    }
    if (cut) bytes.resize(cut);
    std::ofstream(install.File("stats/POLICLUT.STS"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void WriteCountryMovie() {
    ASSERT_TRUE(imaging_fixtures::WriteMovie(install.File("avi/gcountry.avi"), kSide, kSide, 8, 2,
                                             [](int, int x, int y) { return uint32_t(CountryAt(x, y)); }));
  }
  // The shaded globe; its 8-bit frames carry a colour table of their own, entry i the grey 255 - i.
  void OpenGlobe(int bits) {
    std::vector<uint32_t> inverted;
    // With the inverted table, relief index 20 stands for grey 235. Code that took the index
    // itself for a grey would come out wrong on the relief pixels.
    for (uint32_t i = 0; i < 256; ++i) inverted.push_back((255 - i) * 0x010101u);
    ASSERT_TRUE(imaging_fixtures::WriteMovie(
        install.File("avi/gshaded.avi"), kSide, kSide, bits, 2,
        [bits](int, int x, int y) { return bits == 8 ? uint32_t(ReliefAt(x, y)) : uint32_t(ReliefAt(x, y)) * 0x010101u; },
        inverted));
    ASSERT_EQ(AVIStreamOpenFromFile(&stream, install.File("avi/gshaded.avi").c_str(), streamtypeVIDEO, 0, OF_READ, nullptr),
              AVIERR_OK);
    getter = ZRW_AVIStreamOpenFrame(stream, bits);
    ASSERT_NE(getter, nullptr);
    PAVIInit(&globe, getter, stream);
    // Frame 1 is made current here, because ColourCountryFrame changes the current frame.
    getAVIFrame(&globe, 1);
  }
  // Checks every pixel of the 8-bit frame: country pixels through `country`, relief pixels through
  // the frame's own colour table.
  void ExpectCheckerboard(const std::function<int(int country)>& country) {
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const int relief = ReliefAt(x, y);
        const int expected = IsCountryPixel(x, y) ? country(CountryAt(x, y)) : Nearest(255 - relief, 255 - relief, 255 - relief);
        const int got = int(PAVIGetPixel(&globe, x, y));
        // Every wrong pixel is counted, but only the first four are printed, so a broken table
        // does not flood the log.
        if (got != expected && ++wrong < 5) ADD_FAILURE() << x << "," << y << ": " << got << " not " << expected;
      }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(Colouring, PoliticalFramesShowCountryColoursInACheckerboardWithTheRelief) {
  Display(8);
  WritePolitical();
  WriteCountryMovie();
  OpenGlobe(8);
  OpenCountryMovie();
  ASSERT_TRUE(theCountryColouring.opened);
  EXPECT_EQ(ColourCountryFrame(&globe, 1, 2002), &globe);
  ExpectCheckerboard([](int c) {
    if (c == 0) return 0;  // the sea is black
    const PoliticalColour p = Political(c, 0);
    return Nearest(p.red, p.green, p.blue);
  });
  EXPECT_TRUE(globe.stale);
  // The frame's colour table is now the program palette's.
  const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<uint8_t*>(globe.currentFrame) + globe.currentFrame->biSize);
  // The movie's own inverted table would have 245 here, and 55 in entry 200.
  EXPECT_EQ(table[10].rgbRed, 10);
  EXPECT_EQ(table[200].rgbBlue, 200);
}

TEST_F(Colouring, StatisticsFramesTakeTheChartsRampAndSwitchingBackRereadsTheTable) {
  Display(8);
  WritePolitical();
  WriteCountryMovie();
  OpenGlobe(8);
  OpenCountryMovie();
  ShadedStatistic statistic(install.dir());
  // The chart is on the heap so that it can be destroyed in the middle of the test.
  auto chart = std::make_unique<GlobeChart>(nullptr, nullptr);
  chart->loadStatistic(1);
  // Entry 1 is the no-data grey. Entries 2 to 128 go from white to yellow as blue falls from 252
  // to 0, and 129 to 255 go from yellow to red as green falls from 254 to 2.
  auto ramp = [](int entry) {
    if (entry == 1) return 70;
    return entry <= 128 ? Nearest(255, 255, 256 - 2 * entry) : Nearest(255, 2 * (256 - entry), 0);
  };
  ColourCountryFrame(&globe, 1, 2003);
  ExpectCheckerboard([&](int c) { return c == 0 ? 0 : c == 125 ? 168 : ramp(ShadedStatistic::Index(c)); });
  EXPECT_EQ(theCountryColouring.marker, 2003);
  EXPECT_EQ(theCountryColouring.rampColours[129].rgbGreen, 254);
  EXPECT_EQ(theCountryColouring.rampColours[2].rgbBlue, 252);

  // A repaint between two charts, with no shaded globe live, shows every country as no data.
  chart.reset();
  // The frame still holds the colours of the last call, so the plain relief is fetched again
  // before the next colouring.
  getAVIFrame(&globe, 1);
  {
    ErrorTrap trap;
    EXPECT_EQ(ColourCountryFrame(&globe, 1, 2003), &globe);
    EXPECT_TRUE(trap.boxes().empty());
  }
  // Without a chart, countries that had values fall to entry 1, while the sea and country 125 look
  // the same as before.
  ExpectCheckerboard([&](int c) { return c == 0 ? 0 : c == 125 ? 168 : ramp(1); });

  // Back on the political globe the colour table file is read again.
  WritePolitical(40);
  getAVIFrame(&globe, 1);
  ColourCountryFrame(&globe, 1, 2002);
  ExpectCheckerboard([](int c) {
    if (c == 0) return 0;
    const PoliticalColour p = Political(c, 40);
    return Nearest(p.red, p.green, p.blue);
  });
}

TEST_F(Colouring, TrueColourStatisticsFramesShadeTheChartsCountryColours) {
  Display(32);
  WriteCountryMovie();
  OpenGlobe(24);
  OpenCountryMovie();
  // The program palette's "no country" entry, with red, green and blue all different, so that a
  // table entry written in the wrong order shows.
  std::vector<uint8_t> logical(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(logical.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = 256;
  palette->palPalEntry[125] = {200, 100, 40, 0};
  const ProgramPalette oldPalette = TheProgramPalette;
  // The global points at the local buffer only while the statistic and the chart are constructed,
  // so the colour of entry 125 must be picked up in that time.
  TheProgramPalette.logical = palette;
  ShadedStatistic statistic(install.dir());
  GlobeChart chart(nullptr, nullptr);
  TheProgramPalette = oldPalette;
  chart.loadStatistic(1);
  ColourCountryFrame(&globe, 1, 2003);
  const RGBQUAD* ramp = theCountryColouring.rampColours;
  int wrong = 0;
  for (int y = 0; y < kSide; y += 3)
    for (int x = 0; x < kSide; x += 5) {
      const int c = CountryAt(x, y), s = ReliefAt(x, y);
      // The area outside the countries keeps the palette's own colour.
      const RGBQUAD q = c == 0     ? RGBQUAD{0, 0, 0, 0}
                        : c == 125 ? RGBQUAD{40, 100, 200, 0}
                                   : ramp[ShadedStatistic::Index(c) == 125 ? 124 : ShadedStatistic::Index(c)];
      const uint32_t expected = uint32_t(q.rgbBlue * s >> 8) | uint32_t(q.rgbGreen * s >> 8) << 8 | uint32_t(q.rgbRed * s >> 8) << 16;
      if (PAVIGetPixel(&globe, x, y) != expected && ++wrong < 5) ADD_FAILURE() << x << "," << y << " country " << c;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Colouring, TrueColourFramesShadeTheCountryColourByTheRelief) {
  Display(32);
  WritePolitical();
  WriteCountryMovie();
  OpenGlobe(24);
  OpenCountryMovie();
  ColourCountryFrame(&globe, 1, 2002);
  int wrong = 0;
  // There is no checkerboard in true colour, so any pixel can be compared; steps of 3 and 5 keep
  // the test short.
  for (int y = 0; y < kSide; y += 3)
    for (int x = 0; x < kSide; x += 5) {
      const int c = CountryAt(x, y), s = ReliefAt(x, y);
      // The sea needs a case of its own: Political(0, 0) would be pure green.
      const PoliticalColour p = c == 0 ? PoliticalColour{0, 0, 0} : Political(c, 0);
      // At (5, 0) the country is 35 and the relief 25. Red 35 * 25 >> 8 is 3, green 220 * 25 >> 8
      // is 21 and blue 17 * 25 >> 8 is 1, which gives 0x031501, with blue in the lowest byte.
      const uint32_t expected = uint32_t(p.blue * s >> 8) | uint32_t(p.green * s >> 8) << 8 | uint32_t(p.red * s >> 8) << 16;
      if (PAVIGetPixel(&globe, x, y) != expected && ++wrong < 5) ADD_FAILURE() << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Colouring, BadTablesAndMissingMoviesAreReported) {
  Display(8);
  WriteCountryMovie();
  OpenGlobe(8);
  {
    ErrorTrap trap;
    // No colour table file has been written yet. The country movie is not open either, but the
    // message must be about the table.
    EXPECT_THROW(ColourCountryFrame(&globe, 1, 2002), ProgramEnded);
    EXPECT_EQ(trap.firstText().rfind("Political map CLUT not available", 0), 0u) << trap.firstText();
  }
  // This is 2053 bytes, three less than the full 2056, so only country 255 is incomplete.
  WritePolitical(0, 16 + 254 * 8 + 5);  // short of the last entry
  {
    ErrorTrap trap;
    EXPECT_THROW(ColourCountryFrame(&globe, 1, 2002), ProgramEnded);
    EXPECT_EQ(trap.firstText().rfind("Political map CLUT is corrupt", 0), 0u) << trap.firstText();
    // After a failed read the marker must not say that the political colours are loaded, or the
    // next call would go on without them.
    EXPECT_NE(theCountryColouring.marker, 2002);
  }
  {
    ErrorTrap trap;
    // A reader without a current frame is reported, but the program goes on: the call returns null
    // and does not throw.
    PAVI empty{};
    EXPECT_EQ(ColourCountryFrame(&empty, 0, 2002), nullptr);
    EXPECT_EQ(trap.firstText().rfind("No frame in political/stats mode data!", 0), 0u);
  }
  std::filesystem::remove(install.File("avi/gcountry.avi"));
  {
    ErrorTrap trap;
    EXPECT_THROW(OpenCountryMovie(), ProgramEnded);
    EXPECT_NE(trap.firstText().find("gcountry.avi"), std::string::npos) << trap.firstText();
    EXPECT_FALSE(theCountryColouring.opened);
  }
}

TEST_F(Colouring, OpeningTwiceKeepsOneMovieAndClosingClearsTheChartsRequest) {
  Display(8);
  WriteCountryMovie();
  OpenCountryMovie();
  PAVISTREAM first = theCountryColouring.stream;
  OpenCountryMovie();
  // The second call keeps the stream that is already open.
  EXPECT_EQ(theCountryColouring.stream, first);
  ShadedStatsRecolourPending = 1;
  CloseCountryMovie();
  EXPECT_EQ(ShadedStatsRecolourPending, 0);
  EXPECT_FALSE(theCountryColouring.opened);
  EXPECT_EQ(theCountryColouring.stream, nullptr);
  ShadedStatsRecolourPending = 1;
  // Closing is allowed when nothing is open, and the movie can be opened again afterwards.
  CloseCountryMovie();  // closed already: only the request is cleared
  EXPECT_EQ(ShadedStatsRecolourPending, 0);
  OpenCountryMovie();
  EXPECT_TRUE(theCountryColouring.opened);
}

TEST_F(Colouring, TheKeyStripRunsFromNoDataToRedAndTheNoDataFillStaysInThePicture) {
  imaging_fixtures::OwnedDib picture(NewDib(8, 640, 480));
  ASSERT_NE(picture.header, nullptr);
  // The whole picture starts at 0, so pixels outside the strip show whether anything was drawn
  // there.
  std::memset(DibBits(picture.header), 0, size_t(DibStride(picture.header)) * 480);
  DrawStatisticsKey(picture.header);
  // No movie or chart is open in this test, so the colours in countryPalette come from drawing the
  // key itself.
  const uint8_t* palette = theCountryColouring.countryPalette;
  EXPECT_EQ(picture.At(42, 399), 70);
  EXPECT_EQ(picture.At(53, 399), 70);
  EXPECT_EQ(picture.At(47, 88), palette[255]);
  EXPECT_EQ(palette[255], Nearest(255, 2, 0));
  // The strip is 312 rows high and is read from the bottom up. Row 0 takes int(2 * 255 / 313) = 1,
  // the no-data entry, and row 311 takes 313 * 255 / 313 = 255, the red end.
  for (int i = 0; i < 312; ++i) ASSERT_EQ(picture.At(50, 399 - i), palette[int((i + 2) * 255.0 / 313)]) << i;
  EXPECT_EQ(picture.At(41, 200), 0);
  EXPECT_EQ(picture.At(54, 200), 0);
  EXPECT_EQ(picture.At(47, 87), 0);
  EXPECT_EQ(picture.At(47, 400), 0);

  // The rectangle reaches past the right and bottom edges and is cut to x 600 to 639 and y 470 to
  // 479.
  FillDibRectNoDataColour(picture.header, 600, 470, 100, 100);
  EXPECT_EQ(picture.At(639, 479), 70);
  EXPECT_EQ(picture.At(600, 470), 70);
  EXPECT_EQ(picture.At(599, 479), 0);
  // Of the ten columns and rows starting at -5, only 0 to 4 lie in the picture.
  FillDibRectNoDataColour(picture.header, -5, -5, 10, 10);
  EXPECT_EQ(picture.At(0, 0), 70);
  EXPECT_EQ(picture.At(4, 4), 70);
  EXPECT_EQ(picture.At(5, 5), 0);
  FillDibRectNoDataColour(picture.header, 100, 100, 0x7FFFFFFF, 1);  // no overflow past the row
  EXPECT_EQ(picture.At(639, 100), 70);
  EXPECT_EQ(picture.At(639, 101), 0);
}

}  // namespace
