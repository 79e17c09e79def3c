// The statistics of the installation: series taken from source tables onto CountryIDs, the set
// built from the catalogue, and the test installation's set read back by the program's reader and
// traced to the source's rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/program.h"
#include "datakit/countries.h"
#include "datakit/kit.h"
#include "datakit/rdata.h"
#include "datakit/statcatalogue.h"
#include "datakit/statistics.h"
#include "measured.h"
#include "media/filename.h"
#include "stats/statdata.h"
#include "support/installed_places_fixture.h"

namespace {

namespace fs = std::filesystem;
using datakit::CsvTable;
using datakit::StatCodes;
using datakit::StatEntry;
using datakit::StatLayout;
using datakit::StatSource;

uint32_t Bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}

int FakeCoder(StatCodes, const std::string& code) {
  static const std::map<std::string, int> ids = {{"FRA", 79}, {"DEU", 80}, {"WLD", 330}, {"France", 79},
                                                 {"FR", 79},  {"DE", 80}};
  auto it = ids.find(code);
  return it == ids.end() ? 0 : it->second;
}

CsvTable Table(std::vector<std::string> header, std::vector<std::vector<std::string>> rows) {
  CsvTable t;
  t.header = std::move(header);
  t.rows = std::move(rows);
  return t;
}

const StatSource kLong{"long", "pkg", "set", StatLayout::Long, StatCodes::Iso3, "iso", "year", "Long source", "CC0"};
const StatSource kWide{"wide", "pkg", "wide", StatLayout::Wide, StatCodes::Iso3, "country", "indicator", "W", "CC0"};
const StatSource kWorld{"world", "pkg", "world", StatLayout::World, StatCodes::None, "", "year", "World", "CC0"};
const StatSource kPrefix{"prefix", "pkg", "pre", StatLayout::Wide, StatCodes::Iso3, "country", "", "P", "CC0"};
const StatSource kKeyed{"keyed", "pkg", "keyed", StatLayout::Keyed, StatCodes::None, "gas", "year", "K", "CC0", "conc", 2};
const StatSource kMonthly{"monthly", "npm:pkg", "data/m.csv", StatLayout::Monthly, StatCodes::None, "", "Date", "M", "CC0"};
const StatSource kOneYear{"oneyear", "pkg", "one", StatLayout::Long, StatCodes::GapminderName, "rowname", "", "O", "CC0",
                          nullptr, 1, 2003};
const StatSource kZones{"zones", "npm:zones", "em/yearly_*.js", StatLayout::Long, StatCodes::Iso2, "zone", "year", "Z",
                        "ODbL", nullptr, 1, 0, "emaps"};

// Months of 2001 (1 to 12), 2002 (but December), 2003 (all 2) and 2004 (all 4).
CsvTable Months() {
  CsvTable t = Table({"Date", "CO2"}, {});
  for (int y = 2001; y <= 2004; ++y)
    for (int m = 1; m <= 12; ++m) {
      if (y == 2002 && m == 12) continue;
      const int v = y == 2001 ? m : y == 2003 ? 2 : 4;
      t.rows.push_back({std::to_string(y) + "-" + (m < 10 ? "0" : "") + std::to_string(m) + "-01", std::to_string(v)});
    }
  return t;
}

StatEntry Entry(const char* source, const char* variable, int first = 2000, int last = 2005) {
  return {1, {datakit::kEconomic}, "Test Statistic", "units", true, source, variable, first, last, true};
}

// Expected series: countries, first and last year, values with NaN for "no data".
struct Case {
  const char* what;
  const StatSource* source;
  const char* variable;
  CsvTable table;
  std::vector<int16_t> countries;
  int first, last;
  std::vector<float> values;
  int step = 1;
};

TEST(StatisticSeries, SourceRowsGoOntoCountryIdsWithTrimmedYearsAndNoDataForGaps) {
  const float N = NAN;
  const CsvTable longTable = Table({"iso", "year", "gdp", "pop"}, {
                                                                     {"FRA", "2000", "1.5", "2"},
                                                                     {"FRA", "2001", "NA", "4"},
                                                                     {"DEU", "2002", "2.5", "0"},
                                                                     {"XXX", "2001", "9", "1"},   // no place
                                                                     {"FRA", "1999", "7", "1"},   // before the window
                                                                     {"DEU", "2001", "", "5"},    // empty cell
                                                                 });
  const std::vector<Case> cases = {
      {"long", &kLong, "gdp", longTable, {79, 80}, 2000, 2002, {1.5f, N, N, N, N, 2.5f}},
      {"ratio, zero divisor", &kLong, "gdp/pop", longTable, {79}, 2000, 2000, {0.75f}},
      {"wide", &kWide, "B",
       Table({"country", "indicator", "2000", "2001"}, {{"FRA", "A", "1", "2"}, {"WLD", "B", "3", "NA"}, {"DEU", "B", "NA", "6"}}),
       {80, 330}, 2000, 2001, {N, 6, 3, N}},
      {"world", &kWorld, "t", Table({"year", "t"}, {{"2003", "-0.25"}, {"2001", "0.5"}}), {330}, 2001, 2003, {0.5f, N, -0.25f}},
      // Year columns named by a prefix, without an indicator column; other columns are not years.
      {"wide by prefix", &kPrefix, "x_",
       Table({"country", "x_2000", "x_2001", "x_total"}, {{"FRA", "1", "NA", "5"}, {"DEU", "NA", "2", "7"}}), {79, 80},
       2000, 2001, {1, N, N, 2}},
      {"logarithms", &kLong, "exp:gdp", longTable, {79, 80}, 2000, 2002,
       {std::exp(1.5f), N, N, N, N, std::exp(2.5f)}},
      // A source of figures every other year keeps its step (a figure off it is not taken); the
      // other gas's rows are not this one's.
      {"keyed, every other year", &kKeyed, "CO2",
       Table({"year", "gas", "conc"},
             {{"2000", "CO2", "1"}, {"2001", "CH4", "9"}, {"2003", "CO2", "7"}, {"2002", "CO2", "NA"}, {"2004", "CO2", "3"}}),
       {330}, 2000, 2004, {1, N, 3}, 2},
      // A year's mean of its months; a year short of a month has no value.
      {"monthly", &kMonthly, "CO2", Months(), {330}, 2001, 2004, {6.5f, N, 2, 4}},
      // Sums of a column group: only where every part has a value; a sum of zeros is 0.
      {"sum of columns", &kLong, "sum:n_",
       Table({"iso", "year", "n_m", "n_f", "nx"},
             {{"FRA", "2000", "1", "2", "9"}, {"FRA", "2001", "3", "NA", "9"}, {"DEU", "2000", "0", "0", "9"}}),
       {79, 80}, 2000, 2000, {3, 0}},
      // A one-year set: every row is of its year, its countries named by the rows.
      {"one year", &kOneYear, "energy", Table({"rowname", "gdp", "energy"}, {{"France", "1", "5"}, {"DEU", "2", "NA"}}),
       {79}, 2003, 2003, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    statwriter::Series s;
    std::string error;
    ASSERT_TRUE(datakit::BuildSeries(Entry(c.source->key, c.variable), *c.source, c.table, FakeCoder, &s, &error)) << error;
    EXPECT_EQ(s.countryIds, c.countries);
    EXPECT_EQ(s.firstYear, c.first);
    EXPECT_EQ(s.lastYear, c.last);
    EXPECT_EQ(s.yearStep, c.step);
    ASSERT_EQ(s.values.size(), c.values.size());
    ASSERT_EQ(s.values.size(), statwriter::RecordValueCount(s.firstYear, s.lastYear, s.yearStep, s.countryIds.size()));
    for (size_t i = 0; i < c.values.size(); ++i) {
      if (std::isnan(c.values[i]))
        EXPECT_EQ(Bits(s.values[i]), kNoDataBits) << i;  // never 0.0
      else
        EXPECT_FLOAT_EQ(s.values[i], c.values[i]) << i;
    }
  }
}

TEST(StatisticSeries, ABrokenSourceFailsNamingTheDataSetAndWhatIsWrong) {
  struct Bad {
    const StatSource* source;
    const char* variable;
    CsvTable table;
    const char* says;
  };
  const std::vector<Bad> cases = {
      {&kLong, "gdp", Table({"iso", "year"}, {{"FRA", "2000"}}), "pkg::set: no column gdp"},
      {&kLong, "gdp", Table({"year", "gdp"}, {{"2000", "1"}}), "pkg::set: no column iso"},
      {&kLong, "gdp", Table({"iso", "year", "gdp"}, {{"FRA", "2000", "1,5x"}}), "pkg::set: a value of gdp is not a number"},
      {&kLong, "gdp", Table({"iso", "year", "gdp"}, {{"FRA", "1990", "1"}}), "pkg::set: no value of gdp in 2000-2005"},
      {&kWide, "B", Table({"country", "indicator", "2000"}, {{"FRA", "A", "1"}}), "pkg::wide: no indicator B"},
      {&kLong, "sum:z_", Table({"iso", "year", "n_m"}, {{"FRA", "2000", "1"}}), "pkg::set: no columns z_*"},
      {&kPrefix, "y_", Table({"country", "x_2000"}, {{"FRA", "1"}}), "pkg::pre: no year columns y_"},
      {&kKeyed, "N2O", Table({"year", "gas", "conc"}, {{"2000", "CO2", "1"}}), "pkg::keyed: no gas N2O"},
      {&kMonthly, "CO2", Table({"Date", "CO2"}, {{"2001/13", "1"}}), "pkg/data/m.csv: Date 2001/13 is not a date"},
  };
  for (const Bad& b : cases) {
    statwriter::Series s;
    std::string error;
    EXPECT_FALSE(datakit::BuildSeries(Entry(b.source->key, b.variable), *b.source, b.table, FakeCoder, &s, &error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
  // An npm package's table that is not there fails naming the file.
  CsvTable table;
  std::string error;
  datakit::Kit kit = datakit::MakeKit(datakit::Profile::Test, "/nonexistent");
  kit.cache = "/nonexistent";
  EXPECT_FALSE(datakit::LoadStatSource(kit, kMonthly, &table, &error));
  EXPECT_NE(error.find("missing source /nonexistent/"), std::string::npos) << error;
  EXPECT_NE(error.find("pkg/data/m.csv"), std::string::npos) << error;
}

// The grid zones' yearly modules, as the npm package lays them out, in a cache of the test's own.
class ZoneModules : public ::testing::Test {
 protected:
  void SetUp() override {
    cache_ = fs::temp_directory_path() / ("orbel-zones-" + std::to_string(::getpid()));
    fs::create_directories(cache_ / "npm/node_modules/zones/em");
    kit_.cache = cache_;
  }
  void TearDown() override { fs::remove_all(cache_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(cache_ / "npm/node_modules/zones/em" / name) << text;
  }
  static std::string Zone(const char* code, const char* value, const char* unit = "gCO2eq/kWh") {
    return std::string("\"") + code + "\": { \"zone\": { \"zoneName\": \"\\xC5\\\\x\" }, \"carbonIntensity\": { \"value\": " +
           value + ", \"unit\": \"" + unit + "\" }, \"renewableEnergy\": { \"value\": 9, \"unit\": \"%\" } }";
  }
  static std::string Module(const std::vector<std::string>& zones) {
    std::string data;
    for (const std::string& z : zones) data += (data.empty() ? "" : ", ") + z;
    return "const data = { " + data + " };\nconst methodology = \"m\";\nexport { data };\n";
  }
  fs::path cache_;
  datakit::Kit kit_ = datakit::MakeKit(datakit::Profile::Test, "/nonexistent");
};

TEST_F(ZoneModules, EachYearsFileGivesItsCountriesFiguresAndAZoneOfASplitCountryIsLeftOut) {
  Write("yearly_2021.js", Module({Zone("FR", "56"), Zone("DE", "380.5"), Zone("CL-SEN", "236")}));
  Write("yearly_2022.js", Module({Zone("FR", "60"), Zone("CL-SEN", "230")}));  // no DE this year
  Write("yearly_x.js", Module({Zone("FR", "1")}));                             // not a year's file
  Write("other.js", Module({Zone("FR", "2")}));
  CsvTable table;
  std::string error;
  ASSERT_TRUE(datakit::LoadStatSource(kit_, kZones, &table, &error)) << error;
  EXPECT_EQ(table.header, (std::vector<std::string>{"zone", "year", "intensity"}));
  EXPECT_EQ(table.rows.size(), 3u);
  statwriter::Series s;
  ASSERT_TRUE(datakit::BuildSeries(Entry("zones", "intensity", 2021, 2025), kZones, table, FakeCoder, &s, &error)) << error;
  EXPECT_EQ(s.countryIds, (std::vector<int16_t>{79, 80}));
  EXPECT_EQ(s.firstYear, 2021);
  EXPECT_EQ(s.lastYear, 2022);
  ASSERT_EQ(s.values.size(), 4u);
  EXPECT_FLOAT_EQ(s.values[0], 56);
  EXPECT_FLOAT_EQ(s.values[1], 60);
  EXPECT_FLOAT_EQ(s.values[2], 380.5f);
  EXPECT_EQ(Bits(s.values[3]), kNoDataBits);  // never 0.0
  EXPECT_EQ(s.recordText, "emaps intensity");
}

TEST_F(ZoneModules, AFigureInAnotherUnitOrAFileWithoutDataFailsNamingTheFile) {
  CsvTable table;
  std::string error;
  EXPECT_FALSE(datakit::LoadStatSource(kit_, kZones, &table, &error));
  EXPECT_NE(error.find("missing source " + (cache_ / "npm/node_modules/zones/em/yearly_*.js").string()), std::string::npos)
      << error;
  Write("yearly_2021.js", Module({Zone("FR", "56"), Zone("DE", "0.38", "kgCO2eq/kWh")}));
  EXPECT_FALSE(datakit::LoadStatSource(kit_, kZones, &table, &error));
  EXPECT_NE(error.find("yearly_2021.js: zone DE has no carbon intensity in gCO2eq/kWh"), std::string::npos) << error;
  Write("yearly_2021.js", "export const nothing = 1;\n");
  EXPECT_FALSE(datakit::LoadStatSource(kit_, kZones, &table, &error));
  EXPECT_NE(error.find("yearly_2021.js: no data object"), std::string::npos) << error;
  Write("yearly_2021.js", "const data = { \"FR\": { \"carbonIntensity\": ");  // cut short
  EXPECT_FALSE(datakit::LoadStatSource(kit_, kZones, &table, &error));
  EXPECT_NE(error.find("yearly_2021.js: no data object"), std::string::npos) << error;
}

// Regional totals: the members' sum in the years where all have a value, up to a region's last
// year; a region the source gives itself keeps the source's figure.
TEST(StatisticRegionTotals, AreTheMembersSumOnlyWhereEveryMemberHasAValue) {
  const float N = kNoData;
  statwriter::Series s;
  s.firstYear = 2000;
  s.lastYear = 2004;
  s.yearStep = 2;  // 2000, 2002, 2004
  s.countryIds = {79, 80, 81, 330};
  s.values = {1, 2, 3, /*80*/ 10, N, 30, /*81*/ 0, 0, 0, /*330*/ 7, 7, 7};
  const datakit::StatRegions regions = {
      {330, {{79, 80}, 0}},        // given by the source
      {331, {{79, 80}, 0}},        // 2002 has no value of 80
      {332, {{79, 81}, 0}},        // a member of 0 counts
      {323, {{79, 81}, 2002}},     // a former state, to 2002
      {333, {{79, 99}, 0}},        // a member the source never names: no row
  };
  datakit::AddRegionTotals(regions, &s);
  EXPECT_EQ(s.countryIds, (std::vector<int16_t>{79, 80, 81, 330, 323, 331, 332}));
  const std::vector<float> expected = {1, 2, 3, 10, N, 30, 0, 0, 0, 7, 7, 7, /*323*/ 1, 2, N, /*331*/ 11, N, 33,
                                       /*332*/ 1, 2, 3};
  ASSERT_EQ(s.values.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    if (IsNoData(expected[i]))
      EXPECT_EQ(Bits(s.values[i]), kNoDataBits) << i;  // never 0.0
    else
      EXPECT_FLOAT_EQ(s.values[i], expected[i]) << i;
}

TEST(StatisticSet, ListsAreAlphabeticalUnitsSharedAndTheCreditNamesTheSourcesUsed) {
  std::vector<StatEntry> entries = datakit::ProfileStatistics(datakit::MakeKit(datakit::Profile::Test, "/nonexistent"));
  ASSERT_GE(entries.size(), 3u);
  entries.resize(3);
  entries[0] = {1, {datakit::kPeople}, "Zebra Count", "head", false, "gapminder", "population", 1960, 2016, true};
  entries[1] = {2, {datakit::kPeople, datakit::kEconomic}, "Apple Yield", "head", true, "gapminder", "gdp", 1960, 2016, true};
  entries[2] = {3, {datakit::kGlobal}, "Mid", "deg C", true, "tempcarbon", "temp_anomaly", 1880, 2018, true};
  std::map<std::string, CsvTable> tables = {
      {"gapminder", Table({"country", "year", "population", "gdp"}, {{"France", "2000", "10", "20"}})},
      {"tempcarbon", Table({"year", "temp_anomaly"}, {{"1990", "0.5"}})}};
  statwriter::Set set;
  std::string error;
  ASSERT_TRUE(datakit::BuildStatisticSet(entries, tables, FakeCoder, &set, &error)) << error;
  EXPECT_EQ(set.units, (std::vector<std::string>{"head", "deg C"}));
  EXPECT_EQ(set.statistics[2].unitsIndex, 2);
  EXPECT_EQ(set.statistics[1].longName, "Apple Yield (head)");
  EXPECT_EQ(set.categories[datakit::kPeople], (std::vector<int>{2, 1}));
  EXPECT_EQ(set.categories[datakit::kEconomic], (std::vector<int>{2}));
  EXPECT_EQ(set.categories[datakit::kGlobal], (std::vector<int>{3}));
  EXPECT_NE(set.credit.find("Gapminder"), std::string::npos);
  EXPECT_EQ(set.credit.find("Penn World Table"), std::string::npos);
  statwriter::Encoded encoded;
  EXPECT_TRUE(statwriter::EncodeSet(set, &encoded, &error)) << error;

  tables.erase("tempcarbon");
  EXPECT_FALSE(datakit::BuildStatisticSet(entries, tables, FakeCoder, &set, &error));
  EXPECT_NE(error.find("tempcarbon"), std::string::npos) << error;
}

TEST(StatisticCatalogue, EveryRowNamesAKnownSourceAndNoneIsOneNoSourceHolds) {
  std::set<std::string> names;
  const std::vector<std::string>& leftOut = datakit::StatisticsLeftOut();
  for (const StatEntry& e : datakit::StatCatalogue()) {
    SCOPED_TRACE(e.shortName);
    EXPECT_NE(datakit::FindStatSource(e.source), nullptr);
    EXPECT_TRUE(names.insert(e.shortName).second) << "named twice";
    EXPECT_LE(std::strlen(e.shortName), 39u);
    EXPECT_FALSE(e.categories.empty());
    EXPECT_LE(e.firstYear, e.lastYear);
    EXPECT_EQ(std::find(leftOut.begin(), leftOut.end(), e.shortName), leftOut.end());
  }
}

// The test installation's set, through the program's reader.
class InstalledStatistics : public orbel::test::InstalledPlaceTables {
 protected:
  static void SetUpTestSuite() {
    InstalledPlaceTables::SetUpTestSuite();
    old_ = fs::current_path();
    fs::current_path(orbel::test::kTestInstallation);
    ResetInstallPaths();
    oldInstance_ = AppInstance;
    AppInstance = module_;
  }
  static void TearDownTestSuite() {
    UnloadStatisticsResources();
    AppInstance = oldInstance_;
    ResetInstallPaths();
    fs::current_path(old_);
    InstalledPlaceTables::TearDownTestSuite();
  }
  static inline fs::path old_;
  static inline HINSTANCE oldInstance_ = nullptr;
};

int CountryIdNamed(HINSTANCE module, const char* name) {
  for (int id = 1; id < 400; ++id)
    if (const char* n = GetPlaceName(module, id, COUNTRIES); n && std::strcmp(n, name) == 0) return id;
  return 0;
}

TEST_F(InstalledStatistics, EveryStatisticReadsWithItsNamesUnitsAndListsAgreeingWithTheCatalogue) {
  const std::vector<StatEntry> entries = datakit::ProfileStatistics(datakit::MakeKit(datakit::Profile::Test, "/nonexistent"));
  LoadStatisticsResources();
  ASSERT_EQ(GetStatisticCount(), int(entries.size()));
  std::set<int> listed;
  for (int c = 0; c < kStatCategoryCount; ++c)
    for (int n : GetCategoryStatistics(c)) listed.insert(n);
  for (const StatEntry& e : entries) {
    SCOPED_TRACE(e.shortName);
    char name[128] = "", units[64] = "";
    ASSERT_TRUE(GetStatisticName(name, sizeof name, e.number));
    EXPECT_EQ(std::string(name), std::string(e.shortName) + " (" + e.units + ")");
    EXPECT_STREQ(GetStatisticShortName(e.number), e.shortName);
    GetStatisticUnits(units, sizeof units, e.number);
    EXPECT_STREQ(units, e.units);
    EXPECT_EQ(StatUsesAggregates(e.number), e.aggregates ? 1 : 0);
    EXPECT_TRUE(listed.count(e.number));
    Statistic* s = LoadPrimaryStatistic(e.number);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->identifier, uint32_t(e.number));
    EXPECT_GE(s->firstYear, e.firstYear);
    EXPECT_LE(s->lastYear, e.lastYear);
    EXPECT_GT(s->countryCount, 0);
  }
}

TEST_F(InstalledStatistics, FrancesLifeExpectancyIsGapminders_RowForRow) {
  CsvTable source;
  std::string error;
  const datakit::Kit kit = datakit::MakeKit(datakit::Profile::Test, "/nonexistent");
  ASSERT_TRUE(datakit::LoadRDataSet(kit, "dslabs", "gapminder", &source, &error)) << error;
  int number = 0;
  for (const StatEntry& e : datakit::ProfileStatistics(kit))
    if (std::string(e.variable) == "life_expectancy") number = e.number;
  ASSERT_NE(number, 0);
  const int france = CountryIdNamed(module_, "France");
  ASSERT_NE(france, 0);
  LoadStatisticsResources();
  Statistic* s = LoadPrimaryStatistic(number);
  ASSERT_NE(s, nullptr);
  const int row = FindStatCountryRow(s, france);
  ASSERT_GE(row, 0);
  const int country = source.Column("country"), year = source.Column("year"), value = source.Column("life_expectancy");
  int compared = 0;
  for (const std::vector<std::string>& r : source.rows) {
    if (r[size_t(country)] != "France") continue;
    const int y = std::stoi(r[size_t(year)]);
    if (y < s->firstYear || y > s->lastYear) continue;
    const float v = StatValue(s, row, (y - s->firstYear) / s->yearStep);
    if (r[size_t(value)] == "NA")
      EXPECT_TRUE(IsNoData(v)) << y;
    else
      EXPECT_FLOAT_EQ(v, std::stof(r[size_t(value)])) << y;
    ++compared;
  }
  EXPECT_EQ(compared, StatYearCount(s));
  // The world's values stand for the world only: no country row of the temperature series.
  for (const StatEntry& e : datakit::ProfileStatistics(kit))
    if (std::string(e.source) == "tempcarbon") {
      Statistic* t = LoadPrimaryStatistic(e.number);
      ASSERT_NE(t, nullptr);
      ASSERT_EQ(t->countryCount, 1);
      EXPECT_EQ(t->countryIds[0], 330);
    }
}

// Electricity's carbon intensity, traced back to the yearly modules: France's country record
// and the United States' composite (320, as the groups name it) hold the zones' figures year for
// year.
TEST_F(InstalledStatistics, TheGridIntensityOfFranceAndTheUnitedStatesIsTheZonesFigures) {
  const datakit::Kit kit = datakit::MakeKit(datakit::Profile::Test, "/nonexistent");
  int number = 0;
  for (const StatEntry& e : datakit::ProfileStatistics(kit))
    if (std::string(e.source) == "gridintensity") number = e.number;
  ASSERT_NE(number, 0);
  CsvTable source;
  std::string error;
  ASSERT_TRUE(datakit::LoadStatSource(kit, *datakit::FindStatSource("gridintensity"), &source, &error)) << error;
  LoadStatisticsResources();
  Statistic* s = LoadPrimaryStatistic(number);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->firstYear, 2021);
  for (const auto& [zone, id] : {std::pair<std::string, int>{"FR", CountryIdNamed(module_, "France")}, {"US", 320}}) {
    SCOPED_TRACE(zone);
    const int row = FindStatCountryRow(s, id);
    ASSERT_GE(row, 0);
    int compared = 0;
    for (const std::vector<std::string>& r : source.rows) {
      if (r[0] != zone) continue;
      EXPECT_FLOAT_EQ(StatValue(s, row, std::stoi(r[1]) - s->firstYear), std::stof(r[2])) << r[1];
      ++compared;
    }
    EXPECT_EQ(compared, StatYearCount(s));
  }
  // Chile's grid is given only as zones: the country has no row.
  EXPECT_LT(FindStatCountryRow(s, CountryIdNamed(module_, "Chile")), 0);
}

// The installed totals through the program's reader: each region's value is its members' sum in
// a year where all of them have one, and no value otherwise; the Soviet Union has none after 1991
// and a share (life expectancy) has no totals at all.
TEST_F(InstalledStatistics, ARegionsPopulationIsItsMembersSumWhereAllHaveOne) {
  const datakit::Kit kit = datakit::MakeKit(datakit::Profile::Test, "/nonexistent");
  datakit::CountryTable countries;
  datakit::StatRegions regions;
  std::string error;
  ASSERT_TRUE(datakit::LoadCountries(kit.WorldMap(), &countries, &error)) << error;
  ASSERT_TRUE(datakit::StatisticRegions(countries, &regions, &error)) << error;
  int population = 0, life = 0;
  for (const StatEntry& e : datakit::ProfileStatistics(kit)) {
    if (std::string(e.variable) == "population") population = e.number;
    if (std::string(e.variable) == "life_expectancy") life = e.number;
  }
  LoadStatisticsResources();
  Statistic* s = LoadPrimaryStatistic(population);
  ASSERT_NE(s, nullptr);
  std::set<int> totalled;
  for (int i = 0; i < s->countryCount; ++i) {
    auto region = regions.find(s->countryIds[i]);
    if (region == regions.end()) continue;
    SCOPED_TRACE(region->first);
    totalled.insert(region->first);
    for (int y = 0; y < StatYearCount(s); ++y) {
      double sum = 0;
      bool all = true;
      for (int m : region->second.members) {
        const int row = FindStatCountryRow(s, m);
        if (row < 0 || IsNoData(StatValue(s, row, y))) {
          all = false;
          break;
        }
        sum += StatValue(s, row, y);
      }
      const int year = s->firstYear + y * s->yearStep;
      if (all && (region->second.lastYear == 0 || year <= region->second.lastYear))
        EXPECT_FLOAT_EQ(StatValue(s, i, y), float(sum)) << year;
      else
        EXPECT_EQ(Bits(StatValue(s, i, y)), kNoDataBits) << year;
    }
  }
  // Gapminder names every republic of the Soviet Union and both halves of Czechoslovakia.
  EXPECT_TRUE(totalled.count(323));
  EXPECT_TRUE(totalled.count(325));
  Statistic* l = LoadPrimaryStatistic(life);
  ASSERT_NE(l, nullptr);
  for (int i = 0; i < l->countryCount; ++i) EXPECT_FALSE(regions.count(l->countryIds[i])) << l->countryIds[i];
}

}  // namespace

namespace {

// France's new smear-positive tuberculosis cases of 2005 are the sum of the WHO row's fourteen sex
// and age groups; its smear-negative cases, not given that year, are no value.
TEST(StatisticSeries, TuberculosisCasesAreTheSumsOfTheWhoRowsGroups) {
  const datakit::Kit kit = datakit::MakeKit(datakit::Profile::Full, "/nonexistent");
  CsvTable who;
  std::string error;
  ASSERT_TRUE(datakit::LoadStatSource(kit, *datakit::FindStatSource("who"), &who, &error)) << error;
  const int iso3 = who.Column("iso3"), year = who.Column("year");
  double sum = 0;
  int parts = 0;
  for (const std::vector<std::string>& r : who.rows)
    if (r[size_t(iso3)] == "FRA" && r[size_t(year)] == "2005")
      for (size_t c = 0; c < who.header.size(); ++c)
        if (who.header[c].rfind("new_sp_", 0) == 0) sum += std::stod(r[c]), ++parts;
  EXPECT_EQ(parts, 14);
  EXPECT_EQ(sum, 1718);
  for (const StatEntry& e : datakit::StatCatalogue()) {
    if (std::string(e.source) != "who") continue;
    SCOPED_TRACE(e.shortName);
    statwriter::Series s;
    ASSERT_TRUE(datakit::BuildSeries(e, *datakit::FindStatSource("who"), who, FakeCoder, &s, &error)) << error;
    auto france = std::find(s.countryIds.begin(), s.countryIds.end(), 79);
    if (std::string(e.variable) == "sum:newrel_") continue;  // given for 2013 only
    ASSERT_NE(france, s.countryIds.end());
    const size_t years = size_t(s.lastYear - s.firstYear + 1), row = size_t(france - s.countryIds.begin());
    // These countries' years start where France's or Germany's do: a year before is no value too.
    const float v = s.firstYear <= 2005 ? s.values[row * years + size_t(2005 - s.firstYear)] : kNoData;
    if (std::string(e.variable) == "sum:new_sp_")
      EXPECT_FLOAT_EQ(v, 1718);
    else
      EXPECT_EQ(Bits(v), kNoDataBits);
  }
}

// The kit's own coder over the kit's country table: the United States and Germany go to their
// composites, and every country of the small sets that name countries in words has a place.
TEST(StatisticCoder, EveryCountryOfTheNamedSetsHasAPlaceAndTheUsAndGermanyAreTheirComposites) {
  const datakit::Kit kit = datakit::MakeKit(datakit::Profile::Full, "/nonexistent");
  datakit::CountryTable countries;
  std::string error;
  ASSERT_TRUE(datakit::LoadCountries(kit.WorldMap(), &countries, &error)) << error;
  datakit::CountryCoder coder;
  ASSERT_TRUE(datakit::MakeCountryCoder(kit, countries, &coder, &error)) << error;
  EXPECT_EQ(coder(StatCodes::Iso3, "USA"), 320);
  EXPECT_EQ(coder(StatCodes::Iso2, "US"), 320);
  EXPECT_EQ(coder(StatCodes::GapminderName, "United States"), 320);
  EXPECT_EQ(coder(StatCodes::Iso3, "DEU"), 322);
  EXPECT_EQ(coder(StatCodes::Iso2, "FR"), coder(StatCodes::Iso3, "FRA"));
  EXPECT_NE(coder(StatCodes::Iso2, "FR"), 0);
  EXPECT_EQ(coder(StatCodes::Iso3, "WLD"), 330);
  for (const char* key : {"euroenergy", "oecdgas"}) {
    const StatSource* source = datakit::FindStatSource(key);
    CsvTable table;
    ASSERT_TRUE(datakit::LoadStatSource(kit, *source, &table, &error)) << error;
    const int column = table.Column(source->codeColumn);
    ASSERT_GE(column, 0) << key;
    std::set<std::string> unplaced;
    for (const std::vector<std::string>& r : table.rows)
      if (coder(source->codes, r[size_t(column)]) == 0) unplaced.insert(r[size_t(column)]);
    EXPECT_TRUE(unplaced.empty()) << key << ": " << *unplaced.begin();
  }
  EXPECT_EQ(coder(StatCodes::GapminderName, "WGermany"), 322);
  // France's energy consumption of 1980, as its row of EuroEnergy gives it (gdp 358675, energy
  // 233907); the Federal Republic's on Germany's composite.
  for (const StatEntry& e : datakit::StatCatalogue()) {
    if (std::string(e.source) != "euroenergy") continue;
    const StatSource* source = datakit::FindStatSource(e.source);
    CsvTable table;
    ASSERT_TRUE(datakit::LoadStatSource(kit, *source, &table, &error)) << error;
    statwriter::Series s;
    ASSERT_TRUE(datakit::BuildSeries(e, *source, table, coder, &s, &error)) << error;
    EXPECT_EQ(s.firstYear, 1980);
    EXPECT_EQ(s.lastYear, 1980);
    EXPECT_EQ(s.countryIds.size(), 20u);
    auto at = [&](int id) {
      auto it = std::find(s.countryIds.begin(), s.countryIds.end(), id);
      return it == s.countryIds.end() ? kNoData : s.values[size_t(it - s.countryIds.begin())];
    };
    EXPECT_FLOAT_EQ(at(coder(StatCodes::Iso3, "FRA")), 233907);
    EXPECT_FLOAT_EQ(at(322), 352677);
  }
}

// The regions over the kit's own group table: continents and regions expand to countries, the
// United States and Germany whole; organisations are not regions.
TEST(StatisticRegionTotals, TheRegionsAreTheKitsGroupsExpandedToTheCountriesTheStatisticsName) {
  const datakit::Kit kit = datakit::MakeKit(datakit::Profile::Full, "/nonexistent");
  datakit::CountryTable countries;
  datakit::StatRegions regions;
  std::string error;
  ASSERT_TRUE(datakit::LoadCountries(kit.WorldMap(), &countries, &error)) << error;
  ASSERT_TRUE(datakit::StatisticRegions(countries, &regions, &error)) << error;
  for (int id : {330, 331, 332, 333, 334, 335, 336, 337, 367, 373, 374, 380, 382, 323, 324, 325})
    EXPECT_TRUE(regions.count(id)) << id;
  for (int id : {321, 326, 327, 341, 343, 345, 355}) EXPECT_FALSE(regions.count(id)) << id;
  for (const auto& [id, r] : regions) {
    SCOPED_TRACE(id);
    for (int m : r.members) EXPECT_TRUE(m < 320 || m == 320 || m == 322) << m;
  }
  auto has = [&](int region, int id) {
    const std::vector<int>& m = regions.at(region).members;
    return std::find(m.begin(), m.end(), id) != m.end();
  };
  const int nigeria = countries.FindIso2("ng")->id, france = countries.FindIso2("fr")->id;
  EXPECT_TRUE(has(331, nigeria) && has(382, nigeria) && !has(380, nigeria));
  EXPECT_FALSE(has(331, france));
  EXPECT_TRUE(has(330, 320) && has(330, 322) && has(330, nigeria) && has(330, france));
  EXPECT_TRUE(has(334, 320));
  EXPECT_EQ(regions.at(323).members.size(), 15u);
  EXPECT_EQ(regions.at(323).lastYear, 1991);
  EXPECT_EQ(regions.at(325).members.size(), 2u);
  EXPECT_EQ(regions.at(330).lastYear, 0);
}

// The full installation's catalogue against the installed sources: every column and indicator it
// names is there and has values, and the set encodes. Each source's countries get ids of their
// own here (the kit's country table is the installation's business).
TEST(StatisticCatalogue, TheFullCatalogueBuildsFromTheInstalledSources) {
  const datakit::Kit kit = datakit::MakeKit(datakit::Profile::Full, "/nonexistent");
  const std::vector<StatEntry> entries = datakit::ProfileStatistics(kit);
  std::map<std::string, CsvTable> tables;
  std::string error;
  for (const StatEntry& e : entries) {
    const StatSource* s = datakit::FindStatSource(e.source);
    ASSERT_NE(s, nullptr);
    if (tables.count(e.source)) continue;
    if (datakit::IsComputedSource(*s)) {
      ASSERT_EQ(kit_test::Measured().error, "");
      tables[e.source] = kit_test::Measured().tables.at(e.source);
      continue;
    }
    ASSERT_TRUE(datakit::LoadStatSource(kit, *s, &tables[e.source], &error)) << error;
  }
  // The kit's own country table, coder and regions: a source whose names or codes the coder
  // does not know would leave its statistic without a value and fail here.
  datakit::CountryTable countries;
  ASSERT_TRUE(datakit::LoadCountries(kit.WorldMap(), &countries, &error)) << error;
  datakit::CountryCoder coder;
  ASSERT_TRUE(datakit::MakeCountryCoder(kit, countries, &coder, &error)) << error;
  datakit::StatRegions regions;
  ASSERT_TRUE(datakit::StatisticRegions(countries, &regions, &error)) << error;
  statwriter::Set set;
  ASSERT_TRUE(datakit::BuildStatisticSet(entries, tables, coder, &set, &error, regions)) << error;
  EXPECT_EQ(set.statistics.size(), datakit::StatCatalogue().size());
  // Summed totals come out: the Soviet Union's (Gapminder names all fifteen republics).
  const statwriter::Series& population = set.statistics[0];
  ASSERT_STREQ(entries[0].variable, "population");
  EXPECT_NE(std::find(population.countryIds.begin(), population.countryIds.end(), 323), population.countryIds.end());
  EXPECT_LE(set.units.size(), 58u);
  statwriter::Encoded encoded;
  EXPECT_TRUE(statwriter::EncodeSet(set, &encoded, &error)) << error;
  for (const char* licence : {"Penn World Table 9.1", "CC BY 4.0", "World Bank", "Mauna Loa", "EM-DAT", "Electricity Maps",
                              "ETOPO5"})
    EXPECT_NE(set.credit.find(licence), std::string::npos) << licence;
}

}  // namespace
