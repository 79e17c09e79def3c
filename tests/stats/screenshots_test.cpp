// The four charts and the Create Statistic dialog on the headless screen, over the test
// installation's countries, flags and shaded globe, saved as pictures (build/screenshots); the
// ranking table's bars are pinned against a kept picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/program.h"
#include "features/miniicons.h"
#include "globe/colouring.h"
#include "globe/places.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "stats/createstat.h"
#include "stats/linechart.h"
#include "stats/rankingchart.h"
#include "stats/scatter.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"
#include "support/app_frame_fixture.h"
#include "support/stats_chart_host.h"
#include "support/stats_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

const fs::path kInstallation = fs::path(ORBEL_BINARY_DIR) / "install";
const fs::path kPictures = fs::path(ORBEL_BINARY_DIR) / "screenshots";
// The kept picture is in the source tree while new ones go to the build tree, so a run does not
// overwrite what it is compared with.
const fs::path kPinned = fs::path(ORBEL_SOURCE_DIR) / "tests" / "stats" / "pictures";

// Made-up figures for the pictures, over the installation's countries that have a name and a flag.
statwriter::Set SampleSet(const std::vector<int16_t>& countries) {
  // unitsIndex counts from 1 in set.units, so 1 is test units and 2 is per cent. The units text
  // goes into the long name only and has to agree with that index.
  auto series = [&](const char* name, const char* units, int unitsIndex, auto value) {
    statwriter::Series s = stats_test::MakeSeries(1970, 1995, 1, countries, value, name, unitsIndex);
    s.longName = std::string(name) + " (" + units + ")";
    return s;
  };
  statwriter::Set set;
  set.units = {"test units", "per cent"};
  // The figures depend on the row and the year's index alone, so the same countries give the same
  // picture on each run. Those of A are never below 5, so its ranking bars go to the right.
  set.statistics = {
      series("Sample Figures A", "test units", 1,
             [](int row, int j) { return float(20 + 15 * std::sin(row * 1.7) + row % 7 * 4 + j * (1 + row % 3)); }),
      series("Sample Figures B", "per cent", 2,
             [](int row, int j) { return float(5 + (row * 37 % 60) + 0.5 * j + 3 * std::cos(j + row)); }),
  };
  set.categories[1] = {1, 2};
  set.categories[5] = {2};
  return set;
}

class Screenshots : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(fs::exists(kInstallation / "datakit.stamp")) << "build the datakit_test_install target first";
    fs::create_directories(kPictures);
    SetChartYear(1992);
    DisplayBitsPerPixel = 32;
    DisplayDepth = 32;
    // The countries first, from the installation's names.
    ASSERT_TRUE(install.InstallWithInstallation(statwriter::Set{}, kInstallation));
    // Two installs are needed: the first, with no statistics, makes the place names available, and
    // only then can the countries for the sample figures be picked.
    std::vector<int16_t> countries;
    for (int id = 51; id < 256 && countries.size() < 40; ++id)
      if (id != kNoPositionCountry && GetPlaceName(GetAppInstance(), id, COUNTRIES)) countries.push_back(int16_t(id));
    ASSERT_GE(countries.size(), 20u);
    ASSERT_TRUE(install.InstallWithInstallation(SampleSet(countries), kInstallation));
    ResetProgramPalette();
    LoadProgramPalette();
    ASSERT_TRUE(host.Open());
    LoadMiniIcons();
    host.ChooseStatistic(1);
  }
  // Icons, palette and display depth are shared by the whole program, so they are put back here
  // before the base class tears down.
  void TearDown() override {
    UnloadMiniIcons();
    ResetProgramPalette();
    DisplayBitsPerPixel = 0;
    DisplayDepth = -1;
    FrameworkTest::TearDown();
  }
  // With settle, waiting messages, paints among them, run before the picture is taken. It has to
  // be false for anything drawn directly on the window, which a later repaint could cover.
  void Save(const char* name, bool settle = true) {
    if (settle) pt::RunUntilIdle();
    EXPECT_TRUE(pt::SaveScreen((kPictures / name).string())) << name;
  }
  stats_test::StatInstall install;
  stats_test::ChartHost host;
};

TEST_F(Screenshots, TheChartsAndTheDialog) {
  LineChart* line = host.ShowLineChart();
  for (CountryID c : {5, 9, 12, 20}) line->selectCountry(c);
  line->draw();
  Save("stats-line.png");

  RankingChart* ranking = host.ShowRankingChart();
  ranking->paint(nullptr);
  Save("stats-ranking.png");
  // The bars of the first six rows, which depend on the figures alone (the flags and names are the
  // installation's).
  const POINT bars = app_test::OnScreen(host.handle(), 64 + 224, 91);
  const pt::Comparison pinned = pt::CompareRegion((kPinned / "ranking-bars.png").string(), bars.x, bars.y, 64, 96);
  EXPECT_TRUE(pinned.same) << pinned.message;

  ScatterChart* scatter = host.ShowScatterChart();
  HWND second = host.secondStatistics->GetHandle();
  SendMessage(second, LB_SETCURSEL, 1, 0);
  scatter->selectSecondStatistic(2);
  scatter->paint(nullptr);
  Save("stats-scatter.png");

  // The shaded globe: the main window's globe frame coloured through the chart, and its strip.
  for (const char* movie : {"avi/gshaded.avi", "avi/gcountry.avi"}) {
    // The stream below is opened from the test's own folder, so the movies have to be copied there
    // first.
    fs::create_directories((install.Folder() / movie).parent_path());
    fs::copy_file(kInstallation / movie, install.Folder() / movie, fs::copy_options::overwrite_existing);
  }
  GlobeChart* globe = host.ShowGlobeChart();
  pt::RunUntilIdle();
  OpenCountryMovie();
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIStreamOpenFromFile(&stream, (install.Folder() / "avi/gshaded.avi").c_str(), streamtypeVIDEO, 0, OF_READ, nullptr),
            AVIERR_OK);
  PGETFRAME getter = ZRW_AVIStreamOpenFrame(stream, 24);
  ASSERT_NE(getter, nullptr);
  PAVI frames{};
  PAVIInit(&frames, getter, stream);
  getAVIFrame(&frames, 0);
  // The frame is coloured in place, and getting the same pointer back means that it worked.
  ASSERT_EQ(ColourCountryFrame(&frames, 0, 2003), &frames);
  HDC dc = GetDC(host.handle());
  BITMAPINFOHEADER* f = frames.currentFrame;
  // biHeight is negative for a top-down bitmap, so the number of lines is its absolute value.
  SetDIBitsToDevice(dc, 60, 87, f->biWidth, std::abs(f->biHeight), 0, 0, 0, std::abs(f->biHeight), DibBits(f),
                    reinterpret_cast<BITMAPINFO*>(f), DIB_RGB_COLORS);
  ReleaseDC(host.handle(), dc);
  globe->draw();
  // The globe frame was put straight on the window's DC and not by a paint handler, so waiting
  // messages are not run before this picture.
  Save("stats-globe.png", false);
  std::free(frames.rowTable);
  // The frame getter was opened on the stream, so it is closed before the stream is released.
  AVIStreamGetFrameClose(getter);
  AVIStreamRelease(stream);
  CloseCountryMovie();

  CreateStatisticDialog dialog(host.window);
  // DoModal() does not return until the dialog closes, so the step that saves the picture and
  // presses Cancel has to be queued beforehand.
  pt::RunStepsWhenIdle({[&] {
    Save("stats-create.png");
    pt::PressButton(pt::OpenDialog(), IDCANCEL);
  }});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
