// The statistics data: records read back field for field through the resources' offsets, the
// counts taken from the resources (a set of any size, none included), names and units, the
// created statistic, and damaged sets and records reported without a crash.
#include "stats/statdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "support/error_trap.h"
#include "support/stats_fixture.h"

namespace {

using stats_test::MakeSeries;

// A float one step away from no data: only the exact bit pattern means no data.
const float kNearlyNoData = std::nextafter(kNoData, 0.0f);

// The tests below hard-code figures from this set. Statistic 1 has to stay first because the
// damage test edits bytes at fixed places from the start of the file, and statistic 3 has to stay
// last because cutting the file's end must hit it.
statwriter::Set ThreeStatistics() {
  statwriter::Set set;
  set.units = {"$US", "%"};
  // Statistic 1: 1970-1990 by 5 over three countries; row 1 has no data in 1975 and a value next
  // to the no-data pattern in 1980.
  statwriter::Series a = MakeSeries(1970, 1990, 5, {4, 80, 330}, [](int row, int j) {
    if (row == 1 && j == 1) return kNoData;
    if (row == 1 && j == 2) return kNearlyNoData;
    // Each value spells out its own place: row 2, year index 4 gives 204. A reader that swapped
    // rows and years would return a different number.
    return float(row * 100 + j);
  }, "Gross National Product", 1);
  // Four different bytes, so a wrong byte order shows: reversed, this would read 0x04030201.
  a.identifier = 0x01020304;
  a.recordName = "C\x90te d'Ivoire";  // Mac Roman e-circumflex
  a.recordText = "\x87t\x8E";         // a-acute, e-acute
  // GetStatisticName returns this long name; recordName above travels inside the record and comes
  // back in Statistic::name.
  a.longName = "Gross National Product (Mil $US)";
  // Statistic 2: a stored step of 0, read as one year apart.
  statwriter::Series b = MakeSeries(1980, 1982, 0, {12}, [](int, int j) { return float(j) + 0.5f; }, "Step Zero", 2);
  b.aggregates = true;
  // One year and no countries: the record has nothing after its head to read, and units index 0
  // means it has no units.
  statwriter::Series c = MakeSeries(1990, 1990, 1, {}, [](int, int) { return 0.0f; }, "No Countries", 0);
  c.longName = "Caf\x8E (Mac)";
  set.statistics = {a, b, c};
  set.categories[1] = {1, 2};
  // Deliberately not in ascending order, so a test can tell that a list keeps its stored order.
  set.categories[5] = {3, 2};
  return set;
}

class StatData : public ::testing::Test {
 protected:
  // The loaded set and the statistic slots outlive a test. Left loaded, they would make the next
  // LoadStatisticsResources return 0. This body runs before the install member is destroyed.
  void TearDown() override { UnloadStatisticsResources(); }
  stats_test::StatInstall install;
};

TEST_F(StatData, RecordsReadBackFieldForField) {
  ASSERT_TRUE(install.Install(ThreeStatistics()));
  EXPECT_EQ(LoadStatisticsResources(), 1);
  EXPECT_EQ(LoadStatisticsResources(), 0) << "loaded once while the mode stays";
  EXPECT_EQ(GetStatisticCount(), 3);
  EXPECT_EQ(GetStatisticOffset(1), 0);

  Statistic* s = LoadPrimaryStatistic(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->identifier, 0x01020304u);
  // Mac Roman 0x90 has become 0xEA, the Windows code for the same letter. In the text below, 0x87
  // and 0x8E become 0xE1 and 0xE9 in the same way.
  EXPECT_STREQ(s->name, "C\xEAte d'Ivoire");
  EXPECT_EQ(std::string(s->text, 3), "\xE1t\xE9");
  EXPECT_EQ(s->firstYear, 1970);
  EXPECT_EQ(s->lastYear, 1990);
  EXPECT_EQ(s->yearStep, 5);
  ASSERT_EQ(s->countryCount, 3);
  // Both end years count: (1990 - 1970) / 5 + 1 = 5.
  EXPECT_EQ(StatYearCount(s), 5);
  EXPECT_EQ(s->countryIds[1], 80);
  EXPECT_EQ(FindStatCountryRow(s, 330), 2);
  EXPECT_EQ(FindStatCountryRow(s, 5), -1);
  EXPECT_EQ(StatValue(s, 2, 4), 204.0f);
  EXPECT_TRUE(IsNoData(StatValue(s, 1, 1)));
  // This value differs from the one above by the smallest possible step, so an IsNoData that
  // compared with a tolerance would fail here.
  EXPECT_FALSE(IsNoData(StatValue(s, 1, 2)));

  Statistic* second = LoadSecondStatistic(2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->yearStep, 1);
  // The step stored as 0 must already have been replaced by 1 here: (1982 - 1980) / 1 + 1 = 3.
  EXPECT_EQ(StatYearCount(second), 3);
  EXPECT_EQ(StatValue(second, 0, 2), 2.5f);
  // Clearing releases the arrays but not the slot, so the pointer obtained earlier may still be
  // read.
  ClearSecondStatistic();
  EXPECT_EQ(second->values, nullptr);

  Statistic* empty = LoadPrimaryStatistic(3);
  ASSERT_NE(empty, nullptr) << "a statistic without countries reads, with no arrays";
  EXPECT_EQ(empty->countryCount, 0);
  EXPECT_EQ(empty->countryIds, nullptr);
  EXPECT_EQ(empty->values, nullptr);
}

TEST_F(StatData, NamesUnitsAndFlagsComeFromTheResources) {
  ASSERT_TRUE(install.Install(ThreeStatistics()));
  LoadStatisticsResources();
  char text[64];
  EXPECT_GT(GetStatisticName(text, sizeof text, 1), 0);
  EXPECT_STREQ(text, "Gross National Product (Mil $US)");
  GetStatisticName(text, sizeof text, 3);
  EXPECT_STREQ(text, "Caf\xE9 (Mac)") << "converted from Mac Roman";
  // The size includes the end mark: 8 bytes hold seven characters, "Gross N".
  GetStatisticName(text, 8, 1);
  EXPECT_STREQ(text, "Gross N") << "cut to the buffer";

  EXPECT_EQ(GetStatisticUnits(text, sizeof text, 2), 1);
  EXPECT_STREQ(text, "%");
  // Old text goes in first, so the check below proves that a statistic without units empties the
  // buffer and does not just leave it alone.
  std::strcpy(text, "stale");
  EXPECT_EQ(GetStatisticUnits(text, sizeof text, 3), 0) << "units index 0";
  EXPECT_STREQ(text, "");
  EXPECT_EQ(GetStatisticUnitsIndex(1), 1);
  EXPECT_EQ(GetStatisticUnitsIndex(-1), -1);

  EXPECT_EQ(StatUsesAggregates(1), 0);
  EXPECT_EQ(StatUsesAggregates(2), 1);
  EXPECT_EQ(StatUsesAggregates(-1), 1) << "the created statistic always counts the regions";

  SetCreatedStatisticName(std::string(300, 'n').c_str());
  char created[300];
  // The 300 letters exceed both the stored limit and this buffer, which has room for 299 and the
  // end mark. The result shows the stored limit only as long as kCreatedTextLength is below 300.
  EXPECT_EQ(GetStatisticName(created, sizeof created, -1), kCreatedTextLength);
  SetCreatedStatisticUnits("kg / head");
  GetStatisticUnits(created, sizeof created, -1);
  EXPECT_STREQ(created, "kg / head");

  // Every list is walked to its end mark; numbers outside the set are left out.
  EXPECT_EQ(GetCategoryStatistics(1), (std::vector<int>{1, 2}));
  EXPECT_EQ(GetCategoryStatistics(5), (std::vector<int>{3, 2}));
  EXPECT_TRUE(GetCategoryStatistics(0).empty());
  EXPECT_TRUE(GetCategoryStatistics(8).empty());
}

// Entries outside 1..N are left out, and a list without its end mark ends with the resource.
TEST_F(StatData, CategoryListsAreWalkedWithinTheSetAndTheResource) {
  // Little-endian 16-bit words after a two-byte head. With three statistics in the set, 0, 9 and
  // -1 are dropped and 3 and 2 stay; -1 does not end the walk, since the 2 behind it still counts.
  const std::vector<uint8_t> people = {0, 0, 0, 0, 3, 0, 9, 0, 0xFF, 0xFF, 2, 0};  // head, 0, 3, 9, -1, 2
  ASSERT_TRUE(install.Install(ThreeStatistics(), {{26310, people}}));
  LoadStatisticsResources();
  EXPECT_EQ(GetCategoryStatistics(5), (std::vector<int>{3, 2}));
}

TEST_F(StatData, NumbersOutsideTheSetAreRefused) {
  ASSERT_TRUE(install.Install(ThreeStatistics()));
  LoadStatisticsResources();
  ErrorTrap trap;
  // Both edges of the range are here: 0 and 4 around the valid 1 to 3, and -2 just below -1. The
  // number -1 itself is missing because it names the created statistic, which is valid even in an
  // empty set.
  for (int n : {0, 4, -2, 506}) {
    EXPECT_EQ(IsValidStatisticNumber(n), 0) << n;
    EXPECT_EQ(LoadPrimaryStatistic(n), nullptr) << n;
    EXPECT_EQ(GetStatisticOffset(n), -1) << n;
  }
  EXPECT_EQ(GetPrimaryStatistic()->countryCount, 0);
  // An invalid number is turned down silently; message boxes are kept for a record or file that
  // cannot be read.
  EXPECT_TRUE(trap.boxes().empty());
}

TEST_F(StatData, ASetOfNoStatisticsLoads) {
  ASSERT_TRUE(install.Install(statwriter::Set{}));
  EXPECT_EQ(LoadStatisticsResources(), 1);
  EXPECT_EQ(GetStatisticCount(), 0);
  EXPECT_EQ(IsValidStatisticNumber(1), 0);
  EXPECT_EQ(IsValidStatisticNumber(-1), 1);
  for (int c = 0; c < kStatCategoryCount; ++c) EXPECT_TRUE(GetCategoryStatistics(c).empty());
  // The created slot starts empty and copies as a statistic without arrays.
  Statistic* s = LoadPrimaryStatistic(-1);
  ASSERT_NE(s, nullptr);
  // The created statistic's number, -1, seen as an unsigned 32-bit value.
  EXPECT_EQ(s->identifier, 0xFFFFFFFFu);
  EXPECT_EQ(s->values, nullptr);
}

TEST_F(StatData, TheCreatedStatisticIsCopiedWithArraysOfItsOwn) {
  ASSERT_TRUE(install.Install(ThreeStatistics()));
  LoadStatisticsResources();
  Statistic* created = GetCreatedStatistic();
  created->firstYear = 1980;
  created->lastYear = 1990;
  created->yearStep = 0;  // read as 1: eleven years
  created->countryCount = 2;
  // The arrays must come from AllocStatisticArray because the slot owns them from here on, and
  // unloading frees them.
  created->countryIds = static_cast<int16_t*>(AllocStatisticArray(2 * sizeof(int16_t)));
  // Two countries times eleven years makes 22 values, stored country by country; index 21 is the
  // last year of the second country (1 * 11 + 10).
  created->values = static_cast<float*>(AllocStatisticArray(22 * sizeof(float)));
  created->countryIds[1] = 44;
  created->values[21] = 7.0f;
  Statistic* copy = LoadSecondStatistic(-1);
  ASSERT_NE(copy, nullptr);
  // Shared arrays would be freed twice on unloading, once for each slot.
  EXPECT_NE(copy->values, created->values);
  EXPECT_EQ(copy->yearStep, 1);
  EXPECT_EQ(copy->countryIds[1], 44);
  EXPECT_EQ(copy->values[21], 7.0f);
  // TearDown unloads again after this, so unloading has to leave null pointers behind and cope
  // with being repeated.
  UnloadStatisticsResources();
  EXPECT_EQ(created->values, nullptr) << "unloading frees every slot";
  EXPECT_EQ(copy->values, nullptr);
}

// A set whose sizes disagree is refused like a missing resource.
TEST_F(StatData, MissingOrInconsistentResourcesEndTheProgram) {
  const statwriter::Set set = ThreeStatistics();
  statwriter::Encoded good;
  // Each case takes one resource from this well-formed encoding and spoils it, so the other
  // resources still agree with each other.
  ASSERT_TRUE(statwriter::EncodeSet(set, &good, nullptr));
  auto flagsCount = good.resources.at(26314);
  flagsCount[1] = 4;  // the aggregate flags count four statistics
  auto offsets = good.resources.at(26301);
  offsets.resize(offsets.size() - 4);  // no end mark
  auto names = good.resources.at(26304);
  names.pop_back();  // the short names lose the empty string that ends them
  const std::map<int, std::vector<uint8_t>> cases[] = {
      {{26305, {}}}, {{26314, flagsCount}}, {{26301, offsets}}, {{26304, names}}};
  for (const auto& replace : cases) {
    ASSERT_TRUE(install.Install(set, replace));
    ErrorTrap trap;
    EXPECT_THROW(LoadStatisticsResources(), ProgramEnded);
    EXPECT_NE(trap.firstText().find("Statistic offsets"), std::string::npos) << trap.firstText();
    // A failed load must leave nothing half loaded; otherwise the next pass would find a set in
    // place and not read its own damaged one.
    EXPECT_EQ(StatisticsResourcesLoaded(), 0);
    EXPECT_EQ(GetStatisticCount(), 0);
  }
}

// Damage to the data file costs the statistic, never the program.
TEST_F(StatData, ADamagedRecordIsReportedAndLeavesTheSlotEmpty) {
  struct Damage {
    const char* what;
    size_t at;        // where the bytes go in statistic 1's record (or the file's new size)
    std::vector<uint8_t> bytes;
  };
  // The years, step and country count are big-endian 16-bit fields from byte 60 on. 0x07C7 is
  // 1991, past the last year 1990; 0x0296 is 662. The fourth case writes first year 0, last year
  // 1000, step 1 and no countries, so the year count of 1001 alone must be refused. When bytes is
  // empty, at is not used and the file loses its last three bytes.
  const Damage cases[] = {
      {"values cut short", 0, {}},
      {"first year after the last", 60, {0x07, 0xC7}},
      {"662 countries", 66, {0x02, 0x96}},
      {"1001 years", 60, {0x00, 0x00, 0x03, 0xE8, 0x00, 0x01, 0x00, 0x00}},
      {"more countries than the file holds", 66, {0x00, 0x40}},
  };
  for (const Damage& d : cases) {
    // The previous pass overwrote the data file, so each pass installs a fresh one before spoiling
    // it.
    ASSERT_TRUE(install.Install(ThreeStatistics()));
    std::vector<uint8_t> file = install.encoded().dataFile;
    if (d.bytes.empty())
      file.resize(file.size() - 3);
    else
      std::copy(d.bytes.begin(), d.bytes.end(), file.begin() + std::ptrdiff_t(d.at));
    // Statistic 3 is the last record: cutting the file damages it, editing damages statistic 1.
    const int statNo = d.bytes.empty() ? 3 : 1;
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before anything reads it.
    std::ofstream(install.DataFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    LoadStatisticsResources();
    ErrorTrap trap;
    EXPECT_EQ(LoadPrimaryStatistic(statNo), nullptr) << d.what;
    ASSERT_EQ(trap.boxes().size(), 1u) << d.what;
    EXPECT_NE(trap.firstText().find("statdata.sts"), std::string::npos) << trap.firstText();
    // The load returned null, so the slot is fetched separately to check that no part of the bad
    // record stayed in it.
    const Statistic* s = GetPrimaryStatistic();
    EXPECT_EQ(s->countryCount, 0) << d.what;
    EXPECT_EQ(s->values, nullptr) << d.what;
    EXPECT_EQ(StatYearCount(s), 0) << d.what;
  }
}

TEST_F(StatData, AMissingDataFileIsReportedAndCanBeContinued) {
  ASSERT_TRUE(install.Install(ThreeStatistics()));
  LoadStatisticsResources();
  // Removed after the resources are loaded, so the failure arises when the record itself is read.
  std::filesystem::remove(install.DataFile());
  ErrorTrap trap;
  EXPECT_EQ(LoadPrimaryStatistic(1), nullptr);
  EXPECT_NE(trap.firstText().find("statdata.sts"), std::string::npos) << trap.firstText();
}

TEST(StatRecordReader, ValuesThatAreNotFiniteReadAsNoData) {
  statwriter::Series s = MakeSeries(2000, 2002, 1, {7}, [](int, int j) {
    return j == 0 ? std::numeric_limits<float>::quiet_NaN() : j == 1 ? std::numeric_limits<float>::infinity() : 3.0f;
  });
  const std::vector<uint8_t> bytes = statwriter::EncodeRecord(s);
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  // The stream is not rewound here. C requires a reposition between writing and reading the same
  // stream, so ReadStatisticRecord has to seek to the record's offset itself.
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  Statistic slot{};
  ASSERT_EQ(ReadStatisticRecord(f, long(bytes.size()), 0, &slot), kStatReadOk);
  EXPECT_TRUE(IsNoData(slot.values[0]));
  EXPECT_TRUE(IsNoData(slot.values[1]));
  EXPECT_EQ(slot.values[2], 3.0f);
  // The file is exactly one record long, so starting one byte later runs past its end. The slot
  // still holds the arrays of the good read, and the failure must release them.
  EXPECT_EQ(ReadStatisticRecord(f, long(bytes.size()), 1, &slot), kStatReadDamaged) << "a record past the file's end";
  EXPECT_EQ(slot.values, nullptr);
  EXPECT_EQ(ReadStatisticRecord(f, long(bytes.size()), -4, &slot), kStatReadDamaged);
  std::fclose(f);
}

TEST(StatLists, FindNthStringStopsAtEmptyStringsAndTheListsEnd) {
  const char list[] = "one\0\0three\0four";  // the last string has no end within the list
  // Leaves out the end mark the compiler adds to the literal, so "four" really is unfinished
  // within the given size.
  const size_t size = sizeof list - 1;
  EXPECT_STREQ(FindNthString(list, size, 1), "one");
  EXPECT_EQ(FindNthString(list, size, 2), nullptr) << "empty";
  EXPECT_STREQ(FindNthString(list, size, 3), "three");
  EXPECT_EQ(FindNthString(list, size, 4), nullptr) << "not ended within the list";
  EXPECT_EQ(FindNthString(list, size, 9), nullptr);
  EXPECT_EQ(FindNthString(list, size, 0), nullptr);
}

TEST(StatLists, RegionListsAndTheirTest) {
  EXPECT_EQ(GetAggregateRegionCount(), 32);
  EXPECT_EQ(GetAggregateRegionIds()[0], 384);
  EXPECT_EQ(GetAggregateRegionIds()[31], 330);
  // The lists hold signed 16-bit ids, in which the end mark is -32768; without the cast it would
  // not equal 0x8000. The count does not include the mark.
  EXPECT_EQ(uint16_t(GetAggregateRegionIds()[32]), 0x8000);
  EXPECT_EQ(GetCountryGroupCount(), 7);
  EXPECT_EQ(GetCountryGroupIds()[4], 144);
  EXPECT_EQ(uint16_t(GetCountryGroupIds()[7]), 0x8000);
  EXPECT_EQ(IsAggregateRegion(330), 1);
  // 0x10000 + 365 is 65901, whose low 16 bits are 365, a region in the list.
  EXPECT_EQ(IsAggregateRegion(0x10000 + 365), 1) << "only the low 16 bits count";
  EXPECT_EQ(IsAggregateRegion(366), 0);
  EXPECT_EQ(IsAggregateRegion(144), 0) << "a group with its own values";
}

}  // namespace
