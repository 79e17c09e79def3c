// The mode movies of the installation: the time-lapse movies the time-line bar steps through,
// the fly-overs, biome tours and stories the movie window plays, and the kit's pieces behind
// them (the moments and dates of their frames, narration, R data sets, climate maps).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datakit/climate.h"
#include "datakit/daylight.h"
#include "datakit/framecode.h"
#include "datakit/kit.h"
#include "datakit/rdata.h"
#include "datakit/speech.h"
#include "datakit/stories.h"
#include "datakit/timelapse.h"
#include "datakit/tours.h"
#include "kitmovie.h"
#include "media/filename.h"

namespace {

namespace fs = std::filesystem;
using kit_test::Frame;
using kit_test::KitMovie;

// Opens the installed movies and calls the datakit functions behind them, comparing both with
// literal figures. The movie tests take file names from a fixed table or from the kit's
// catalogues, open each through KitMovie, and check its length, a late frame and its sound. The
// profile read from the installation's stamp decides which of those expectations apply. The
// remaining tests call datakit directly: the same story and fly-over catalogues supply the
// narrations whose words are counted, and small inputs with known answers check dates, view
// geometry, parsing, speech and climate.
const fs::path kInstall = fs::path(ORBEL_BINARY_DIR) / "install";

// Takes what follows the first '=' of the stamp's first line. Without a '=' find gives npos, npos
// + 1 wraps to 0 and the whole line comes back; a missing file gives an empty string, which
// matches neither "test" nor "full".
std::string Profile() {
  std::ifstream f(kInstall / "datakit.stamp");
  std::string line;
  std::getline(f, line);
  return line.substr(line.find('=') + 1);
}

class ModeMovies : public kit_test::InstalledMovieSuite {};

TEST_F(ModeMovies, TimeLapseMoviesHaveAFrameForEveryBarPosition) {
  struct Expect {
    const char* name;
    long frames;
    int width, height;
  } movies[] = {{"tlpacidr.avi", 3, 416, 312},  {"tlparals.avi", 4, 416, 312}, {"tlppinat.avi", 24, 416, 312},
                {"tlpozone.avi", 447, 312, 312}, {"tlpplank.avi", 8, 416, 312}, {"tlpseale.avi", 26, 416, 312},
                {"tlpcairo.avi", 3, 416, 312}};
  for (const Expect& e : movies) {
    SCOPED_TRACE(e.name);
    KitMovie m(e.name);
    ASSERT_TRUE(m.open()) << m.path();
    EXPECT_EQ(m.length(), e.frames);
    Frame f;
    // The length alone does not show that the last frame can be decoded, so that frame is read and
    // its size checked.
    ASSERT_TRUE(m.Read(e.frames - 1, &f));
    EXPECT_EQ(f.width, e.width);
    EXPECT_EQ(f.height, e.height);
    if (Profile() == "test") {
      // First, middle and last: 0, 223 and 446 for the 447 ozone frames. A sequence that is
      // shifted or repeats a frame gives a wrong number at one of them.
      for (long n : {0L, e.frames / 2, e.frames - 1}) {
        ASSERT_TRUE(m.Read(n, &f));
        EXPECT_EQ(datakit::ReadFrameCode([&](int x) { return f.At(x, 0); }), n);
      }
    }
  }
}

// The movie window's movies: 320 x 240; the fly-overs and stories speak, the biome tours do not.
TEST_F(ModeMovies, MovieWindowMoviesHaveTheirSizeAndNarration) {
  const bool full = Profile() == "full";
  std::vector<std::pair<std::string, bool>> movies;
  for (const datakit::FlyOver& f : datakit::FlyOvers()) movies.push_back({f.file, true});
  for (const datakit::BiomeTour& b : datakit::BiomeTours()) movies.push_back({b.file, false});
  // Only the file names are used here; the narration tests pass 7.2 and 37.3 to check what is
  // spoken.
  for (const datakit::Story& s : datakit::Stories(3, 7, 2015, 37, 2015)) movies.push_back({s.file, true});
  // 24 movies. The exact sum keeps an emptied catalogue from passing by leaving the loop nothing
  // to check.
  ASSERT_EQ(movies.size(), 4u + 9u + 11u);
  for (const auto& [name, speaks] : movies) {
    SCOPED_TRACE(name);
    KitMovie m(name);
    ASSERT_TRUE(m.open()) << m.path();
    EXPECT_GE(m.length(), 3);
    Frame f;
    ASSERT_TRUE(m.Read(m.length() - 1, &f));
    EXPECT_EQ(f.width, 320);
    EXPECT_EQ(f.height, 240);
    // Samples over samples a second: the sound is counted at the rate of the synthesiser.
    const double seconds = double(m.SoundLength()) / datakit::kSpeechRate;
    if (!speaks) {
      EXPECT_EQ(m.SoundLength(), 0);
    } else if (full) {
      // One range for fly-overs and stories together; the tighter one of the stories is held by
      // their word counts below.
      EXPECT_GE(seconds, 30);
      EXPECT_LE(seconds, 90);
    } else {
      EXPECT_GT(seconds, 0.3);  // the title, spoken
      EXPECT_LT(seconds, 5);
    }
  }
}

// Narrations long enough and short enough for their movies at the synthesiser's 150 words a
// minute: fly-overs 30 to 90 seconds, stories 60 to 90.
TEST(Narrations, FitTheirMovies) {
  // Counts runs of characters between blanks, so a figure such as "7.2" is one word however long
  // it takes to say.
  auto words = [](const std::string& s) {
    std::istringstream in(s);
    std::string w;
    int n = 0;
    while (in >> w) ++n;
    return n;
  };
  for (const datakit::FlyOver& f : datakit::FlyOvers()) {
    // At 150 words a minute 75 words last 30 seconds and 210 last 84, which leaves a little room
    // before 90.
    EXPECT_GE(words(f.narration), 75) << f.file;
    EXPECT_LE(words(f.narration), 210) << f.file;
  }
  for (const datakit::Story& s : datakit::Stories(3.0, 7.2, 2015, 37.3, 2015)) {
    // 145 words last 58 seconds and 215 last 86.
    EXPECT_GE(words(s.narration), 145) << s.file;
    EXPECT_LE(words(s.narration), 215) << s.file;
    EXPECT_FALSE(s.places.empty()) << s.file;
  }
}

TEST(Stories, LeadToTheModesOfTheirGoToAction) {
  // In the order Stories() returns them; a story inserted or moved there must be moved here too.
  const int leads[11] = {2401, 2612, 2406, 2613, 2614, 2615, 2616, 2404, 2618, 2619, 2402};
  const auto stories = datakit::Stories(3.0, 7.2, 2015, 37.3, 2015);
  ASSERT_EQ(stories.size(), 11u);
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(stories[i].leadsTo, leads[i]) << stories[i].file;
  // The population story speaks the figures it charts.
  EXPECT_NE(stories[8].narration.find("about 7.2 billion in 2015"), std::string::npos);
  // 37.3 went in and "37" is spoken, while 7.2 keeps its decimal: the two figures are rounded
  // differently.
  EXPECT_NE(stories[8].narration.find("about 37 million people in 2015"), std::string::npos);
}

// ---- moments and dates of the frames --------------------------------------------------------

TEST(Moments, CalendarSecondsAndThePinatuboHours) {
  EXPECT_EQ(datakit::UtcSeconds(1970, 1, 1, 0), 0);
  // 15 years of 365 days and the 4 leap days of 1972 to 1984 make 5479 days of 86400 seconds.
  EXPECT_EQ(datakit::UtcSeconds(1985, 1, 1, 0), 473385600);
  EXPECT_EQ(datakit::UtcSeconds(2000, 3, 1, 0), 951868800);  // past a leap day of a leap century
  // Philippine time is UTC+8: position 1 ("12 PM" on the bar) is midnight, position 13 noon.
  EXPECT_EQ(datakit::PinatuboMoment(1), datakit::UtcSeconds(1991, 6, 14, 16));
  // Position p is 15 + p hours UTC on 14 June: 13 gives hour 28, which is 4 o'clock on the 15th.
  EXPECT_EQ(datakit::PinatuboMoment(0), datakit::UtcSeconds(1991, 6, 14, 15));
  EXPECT_EQ(datakit::PinatuboMoment(13), datakit::UtcSeconds(1991, 6, 15, 4));
  EXPECT_EQ(datakit::PinatuboMoment(23), datakit::UtcSeconds(1991, 6, 15, 14));
}

// 25 October is day 146 after 1 June (30 + 31 + 31 + 30 + 24), and the frames left over at the end
// of a sequence hold that date. The sequences are not an even 149 frames each: frame 298 still
// shows 25 October and 299 starts again on 1 June.
TEST(Moments, OzoneSequencesRunFromTheFirstOfJuneToTheTwentyFifthOfOctober) {
  struct Case {
    int frame, month, day;
  } cases[] = {{0, 6, 1},     {29, 6, 30},   {30, 7, 1},    {146, 10, 25}, {147, 10, 25}, {148, 10, 25},
               {150, 6, 1},   {150 + 61, 8, 1}, {298, 10, 25}, {299, 6, 1},  {299 + 121, 9, 30}, {446, 10, 25}};
  for (const Case& c : cases) EXPECT_EQ(datakit::OzoneDate(c.frame), std::make_pair(c.month, c.day)) << c.frame;
}

TEST(Regions, AViewShowsTheEarthsDiscAtTheRadiusAskedFor) {
  for (double r : {150.0, 330.0, 4500.0}) {
    const datakit::View v = datakit::RegionView(30, 31, r, 416, 312);
    // The scale is 16.16 fixed point, so 65536 stands for 1 and makes the focal length half the
    // height; the camera distance is in thousandths of the unit of kEarthRadius.
    const double focal = v.height * (v.scale / 65536.0) / 2, d = v.cameraDistance / 1000.0;
    // From distance d the edge of a sphere of radius R is seen at an angle with sine R / d, so its
    // tangent is R / sqrt(d² - R²). The focal length times that is the disc's radius in pixels.
    EXPECT_NEAR(focal * kEarthRadius / std::sqrt(d * d - kEarthRadius * kEarthRadius), r, r * 1e-4);
  }
}

// ---- sources ------------------------------------------------------------------------------------

TEST(Csv, QuotedFieldsKeepCommasQuotesAndLineBreaks) {
  datakit::CsvTable t;
  // One input holds both line endings, a line break inside a header field and a doubled quote that
  // must come back as one.
  ASSERT_TRUE(datakit::ParseCsv("\"a\",\"b\nc\",d\r\n1,\"x, \"\"y\"\"\",3\n", &t));
  ASSERT_EQ(t.header.size(), 3u);
  EXPECT_EQ(t.header[1], "b\nc");
  EXPECT_EQ(t.Column("d"), 2);
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.rows[0][1], "x, \"y\"");
  EXPECT_FALSE(datakit::ParseCsv("a,b\n1,2,3\n", &t));   // a row of another width
  EXPECT_FALSE(datakit::ParseCsv("a,\"b\n1,2\n", &t));  // an open quote
}

TEST(RData, DataSetsComeBackAsTablesAndAMissingOneIsNamed) {
  const datakit::Kit kit = datakit::MakeKit(datakit::Profile::Test, kInstall);
  datakit::CsvTable t;
  std::string error;
  ASSERT_TRUE(datakit::LoadRDataSet(kit, "spData", "urban_agglomerations", &t, &error)) << error;
  const int name = t.Column("urban_agglomeration"), year = t.Column("year"), people = t.Column("population_millions");
  // Column gives -1 for a name it lacks, which the cast to size_t below would turn into a huge
  // index.
  ASSERT_GE(name, 0);
  // Without this flag a table with no such row would pass, as the loop would check nothing.
  bool cairo1985 = false;
  for (const auto& r : t.rows)
    if (r[size_t(name)].find("Cairo") != std::string::npos && r[size_t(year)] == "1985") {
      cairo1985 = true;
      EXPECT_NEAR(std::atof(r[size_t(people)].c_str()), 8.3, 0.1);
    }
  EXPECT_TRUE(cairo1985);
  EXPECT_EQ(t.Column("geometry"), -1);
  EXPECT_FALSE(datakit::LoadRDataSet(kit, "spData", "no_such_set", &t, &error));
  EXPECT_NE(error.find("spData::no_such_set"), std::string::npos) << error;
}

TEST(Speech, ASentenceBecomesAFewSecondsOfSound) {
  std::vector<int16_t> voice;
  std::string error;
  ASSERT_TRUE(datakit::Speak("The Alps.", &voice, &error)) << error;
  // One entry is one sample, so the bounds are a quarter of a second and four seconds.
  EXPECT_GT(voice.size(), size_t(datakit::kSpeechRate) / 4);
  EXPECT_LT(voice.size(), size_t(datakit::kSpeechRate) * 4);
  int loud = 0;
  // 2000 is about 6 % of the 16-bit range: silence of the right length must not pass for speech.
  for (int16_t s : voice) loud += std::abs(s) > 2000;
  EXPECT_GT(loud, 100);
}

TEST(Climate, LegendsCalibrateTheGreyMapsAndThePlacesComeOutRight) {
  EXPECT_DOUBLE_EQ(datakit::ClimateMaps::Celsius(0.0), -69);
  EXPECT_DOUBLE_EQ(datakit::ClimateMaps::Celsius(1.0), 42);
  EXPECT_DOUBLE_EQ(datakit::ClimateMaps::Millimetres(0.5), 127);
  // The installation folder does not exist, so the maps have to load from the kit's sources alone.
  const datakit::Kit kit = datakit::MakeKit(datakit::Profile::Full, "/nonexistent");
  datakit::ClimateMaps maps;
  std::string error;
  ASSERT_TRUE(maps.Load(kit, &error)) << error;
  const datakit::Climate sahara = maps.At(25.0, 10.0), moscow = maps.At(55.75, 37.6), manaus = maps.At(-3.1, -60.0),
                         cape = maps.At(-33.9, 18.6), yakutsk = maps.At(62.0, 129.7);
  EXPECT_GT(sahara.julyC, 28);
  EXPECT_NEAR(moscow.decemberC, -7, 3);
  EXPECT_NEAR(moscow.julyC, 18, 3);
  EXPECT_LT(yakutsk.decemberC, -30);
  EXPECT_GT(manaus.decemberMm, 150);
  EXPECT_LT(sahara.julyMm, 15);
  EXPECT_GT(cape.julyMm, cape.decemberMm);  // a winter-rain climate
}

}  // namespace
