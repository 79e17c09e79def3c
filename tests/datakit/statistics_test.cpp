// The statistics of the installation: series taken from source tables onto CountryIDs, the set
// built from the catalogue, and the test installation's set read back by the program's reader and
// traced to the source's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/program.h"
#include "datakit/kit.h"
#include "datakit/rdata.h"
#include "datakit/statcatalogue.h"
#include "datakit/statistics.h"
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
  static const std::map<std::string, int> ids = {{"FRA", 79}, {"DEU", 80}, {"WLD", 330}, {"France", 79}};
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

}  // namespace

namespace {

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
    if (!tables.count(e.source)) {
      ASSERT_TRUE(datakit::LoadStatSource(kit, *s, &tables[e.source], &error)) << error;
    }
  }
  auto ids = std::make_shared<std::map<std::string, int>>();
  auto coder = [ids](StatCodes, const std::string& code) {
    auto [it, added] = ids->emplace(code, int(ids->size()) + 1);
    return it->second <= 600 ? it->second : 0;
  };
  statwriter::Set set;
  ASSERT_TRUE(datakit::BuildStatisticSet(entries, tables, coder, &set, &error)) << error;
  EXPECT_EQ(set.statistics.size(), datakit::StatCatalogue().size());
  EXPECT_LE(set.units.size(), 58u);
  statwriter::Encoded encoded;
  EXPECT_TRUE(statwriter::EncodeSet(set, &encoded, &error)) << error;
  for (const char* licence : {"Penn World Table 9.1", "CC BY 4.0", "World Bank", "Mauna Loa", "EM-DAT"})
    EXPECT_NE(set.credit.find(licence), std::string::npos) << licence;
}

}  // namespace
