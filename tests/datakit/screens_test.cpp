// An installation's own statistics in the statistics mode's charts: its statdata.sts and
// STATDATA resources as the program reads them, a line chart of life expectancy in five
// countries and the population ranking. The test installation's are compared with the kept
// pictures of tests/datakit/pictures; those of the installation ORBEL_DOCS_INSTALLATION names
// are written into docs/datakit (see kitscreen.h).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "datakit/kit.h"
#include "datakit/statcatalogue.h"
#include "datakit/statistics.h"
#include "features/miniicons.h"
#include "globe/places.h"
#include "imaging/palette.h"
#include "kitscreen.h"
#include "platform/testing/testing.h"
#include "stats/chart.h"
#include "stats/linechart.h"
#include "stats/rankingchart.h"
#include "stats/statdata.h"
#include "support/app_frame_fixture.h"
#include "support/installed_places_fixture.h"
#include "support/rc_support.h"
#include "support/scratch_folder.h"
#include "support/stats_chart_host.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

const fs::path kInstallation = kit_test::ScreenInstallation();

// The program's resources and all of the installation's (its statistics set too), the files the
// charts read by name copied into a scratch folder the test works in.
class InstallationResources {
 public:
  bool Register() {
    if (!folder_.Enter("/tmp/orbel_kitcharts_")) return false;
    std::ifstream program(ORBEL_SOURCE_DIR "/resources/orbel.rc");
    const std::string installed = orbel::test::InstalledResourceScript(kInstallation);
    if (!program || installed.empty()) return false;
    const std::string script = std::string(std::istreambuf_iterator<char>(program), {}) + "\n" + installed;
    for (const char* file :
         {"dibs/minicons.bmp", "stats/orbelpal.sts", "stats/paltable.sts", "stats/POLICLUT.STS", "stats/statdata.sts"}) {
      fs::create_directories(fs::path(file).parent_path());
      fs::copy_file(kInstallation / file, file);
    }
    module_ = orbel::test::RegisterRcScript(script, ORBEL_SOURCE_DIR "/resources");
    if (!module_) return false;
    oldInstance_ = AppInstance;
    AppInstance = module_;
    ResetInstallPaths();
    FreePlaceNameCache();
    return true;
  }
  ~InstallationResources() {
    UnloadStatisticsResources();
    FreePlaceNameCache();
    if (module_) {
      AppInstance = oldInstance_;
      plat::UnregisterResourceArchive(module_);
    }
    ResetInstallPaths();
  }

 private:
  ScratchFolder folder_;
  HINSTANCE module_ = nullptr;
  HINSTANCE oldInstance_ = nullptr;
};

int CountryNamed(const char* name) {
  for (int id = 1; id < 400; ++id)
    if (const char* n = GetPlaceName(GetAppInstance(), id, COUNTRIES); n && std::strcmp(n, name) == 0) return id;
  return 0;
}

int StatisticOf(const char* variable) {
  for (const datakit::StatEntry& e : datakit::ProfileStatistics(datakit::MakeKit(kit_test::ScreenProfile(), "/nonexistent")))
    if (std::strcmp(e.variable, variable) == 0) return e.number;
  return 0;
}

class InstalledCharts : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(kit_test::ScreenInstallationBuilt());
    DisplayBitsPerPixel = 32;
    DisplayDepth = 32;
    ASSERT_TRUE(resources.Register());
    ResetProgramPalette();
    LoadProgramPalette();
    ASSERT_TRUE(host.Open());
    LoadMiniIcons();
  }
  void TearDown() override {
    UnloadMiniIcons();
    ResetProgramPalette();
    DisplayBitsPerPixel = 0;
    DisplayDepth = -1;
    FrameworkTest::TearDown();
  }
  // The window's 640 x 480 client area compared with its kept picture or written into docs/datakit.
  void Screenshot(const char* name) {
    pt::RunUntilIdle();
    kit_test::CheckClientScreenshot(host.handle(), name);
  }
  InstallationResources resources;
  stats_test::ChartHost host;
};

TEST_F(InstalledCharts, LifeExpectancyInFiveCountriesAndThePopulationRanking) {
  const int life = StatisticOf("life_expectancy"), population = StatisticOf("population");
  ASSERT_TRUE(life && population);
  std::vector<CountryID> countries;
  for (const char* name : {"China", "India", "Brazil", "Nigeria", "Japan"}) {
    countries.push_back(CountryID(CountryNamed(name)));
    ASSERT_NE(countries.back(), 0) << name;
  }
  SetChartYear(2010);
  LineChart* line = host.ShowLineChart();
  host.ChooseCategory(datakit::kPeople);
  host.ChooseStatistic(life);
  for (CountryID c : countries) line->selectCountry(c);
  line->draw();
  // Each country has a line: a slot holds it and the statistic has its row.
  for (CountryID c : countries) {
    bool slotted = false;
    for (int slot = 0; slot < kLineSlots; ++slot) slotted = slotted || line->slotCountry(slot) == c;
    EXPECT_TRUE(slotted) << c;
    EXPECT_GE(FindStatCountryRow(GetPrimaryStatistic(), c), 0) << c;
  }
  Screenshot("stats-line-life-expectancy.png");

  RankingChart* ranking = host.ShowRankingChart();
  host.ChooseCategory(datakit::kPeople);
  host.ChooseStatistic(population);
  ranking->paint(nullptr);
  Screenshot("stats-ranking-population.png");
}

}  // namespace
