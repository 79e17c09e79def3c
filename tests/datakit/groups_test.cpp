// The groups of countries of the test installation, read through the program's place accessors:
// the groups list, the member lists and how they expand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "datakit/countries.h"
#include "datakit/kit.h"
#include "support/installed_places_fixture.h"
#include "globe/places.h"
#include "platform/win.h"
#include "stats/statdata.h"
#include "support/rc_support.h"

namespace {

// The ids of a zero-ended list.
std::vector<CountryID> Ids(const CountryID* list) {
  std::vector<CountryID> out;
  for (; *list; ++list) out.push_back(*list);
  return out;
}

class Groups : public orbel::test::InstalledPlaceTables {
 protected:
  static std::string Name(int id) {
    const char* s = GetPlaceName(module_, id, GROUPS);
    return s ? s : "";
  }
  static std::vector<CountryID> Members(int group) {
    const int16_t* list = LoadRCDataById(module_, group);
    std::vector<CountryID> out;
    for (; list && *list; ++list) out.push_back(*list);
    return out;
  }
  // The expansion walked straight from the member lists, without the program's 300-entry bound,
  // so that a group too large for the program's lists shows as such.
  static void Walk(int id, bool keep, int depth, std::vector<CountryID>* out) {
    if (id < kFirstGroup || (keep && IsCompositeCountry(CountryID(id)))) {
      out->push_back(CountryID(id));
      return;
    }
    ASSERT_LT(depth, 8) << "group " << id << " nests too deep (or holds itself)";
    for (CountryID m : Members(id)) Walk(m, keep, depth + 1, out);
  }
  static std::vector<CountryID> Expanded(int group, bool keep) {
    CountryID list[kGroupListCapacity];
    (keep ? ExpandGroupKeepingComposites : ExpandGroup)(module_, CountryID(group), list);
    return Ids(list);
  }
  static std::vector<CountryID> GroupList() {
    const int16_t* list = LoadPlaceListBoxList(module_, GROUPS);
    std::vector<CountryID> out;
    for (; list && *list; ++list) out.push_back(*list);
    return out;
  }
};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Holds(const std::vector<CountryID>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

TEST_F(Groups, TheGroupsListHoldsTwentyFourNamedGroupsInNameOrder) {
  std::vector<CountryID> list = GroupList();
  ASSERT_EQ(list.size(), 24u);
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_GE(list[i], kFirstGroup);
    EXPECT_LE(list[i], kLastCountryID);
    EXPECT_FALSE(Name(list[i]).empty()) << list[i];
    EXPECT_EQ(std::count(list.begin(), list.end(), list[i]), 1) << list[i];
    if (i > 0) {
      EXPECT_LT(Lower(Name(list[i - 1])), Lower(Name(list[i]))) << "at entry " << i;
    }
  }
  for (int id : {323, 324, 325, 326, 330}) EXPECT_TRUE(Holds(list, id)) << id;
  EXPECT_EQ(Name(326), "European Union");
}

TEST_F(Groups, EveryListedGroupThatIsNoCompositeHasAtLeastTwoMembers) {
  for (CountryID g : GroupList()) {
    if (IsCompositeCountry(g)) continue;
    EXPECT_GE(Members(g).size(), 2u) << Name(g);
  }
}

TEST_F(Groups, GroupRecordsAreNamedAndPlacedExactlyWhereTheyHaveMembers) {
  for (int id = kFirstGroup; id <= kLastCountryID; ++id) {
    const PlaceRecord* r = getPlaceRecordFromPlaceID(module_, id, GROUPS);
    ASSERT_NE(r, nullptr) << id;
    if (Members(id).empty()) {
      EXPECT_EQ(int{r->nameIndex}, 0) << id;
      continue;
    }
    EXPECT_GT(int{r->nameIndex}, 0) << id;
    EXPECT_EQ(int{r->code}, id);
    EXPECT_TRUE(int32_t{r->latitude} != 0 || int32_t{r->longitude} != 0) << Name(id) << " has no position";
  }
}

TEST_F(Groups, TheEuropeanUnionOfTheInstallationsDateKeepsGermanyWholeOnlyWhenAsked) {
  // 27 member states on 1 January 2026: the United Kingdom left in 2020.
  std::vector<CountryID> whole = Expanded(326, true);
  EXPECT_EQ(whole.size(), 27u);
  EXPECT_FALSE(Holds(whole, 321));
  EXPECT_TRUE(Holds(whole, 322));
  EXPECT_FALSE(Holds(whole, 54));
  EXPECT_FALSE(Holds(whole, 103));

  std::vector<CountryID> parts = Expanded(326, false);
  EXPECT_TRUE(Holds(parts, 54));
  EXPECT_TRUE(Holds(parts, 103));
  EXPECT_FALSE(Holds(parts, 322));
  EXPECT_FALSE(Holds(parts, 321));
  for (CountryID id : parts) EXPECT_LT(id, kFirstGroup);
}

TEST_F(Groups, OrganisationsNameTheStatesTheProgramKeepsWholeByTheirComposites) {
  // The United States, the United Kingdom, Germany, Pakistan and Israel are single states made
  // of several country records; a group of states holds the composite, never one of its parts.
  std::vector<CountryID> parts;
  for (int state : {320, 321, 322, 342, 344})
    for (CountryID m : Members(state)) parts.push_back(m);
  ASSERT_FALSE(parts.empty());
  for (CountryID g : GroupList()) {
    if (IsCompositeCountry(g)) continue;
    for (CountryID m : Members(g)) EXPECT_FALSE(Holds(parts, m)) << Name(g) << " holds " << m;
  }
  for (int g : {347, 353}) EXPECT_TRUE(Holds(Members(g), 321)) << Name(g);
  EXPECT_TRUE(Holds(Members(353), 320));
}

TEST_F(Groups, AfricaIsTheCountriesOfItsFiveRegions) {
  std::vector<CountryID> regions = Members(331);
  ASSERT_EQ(regions.size(), 5u);
  std::vector<CountryID> fromRegions;
  for (CountryID r : regions) {
    EXPECT_TRUE(Holds(GroupList(), r)) << Name(r);
    for (CountryID c : Expanded(r, false)) fromRegions.push_back(c);
  }
  CountryID list[kGroupListCapacity];
  ExpandFeatureID(module_, 331, list);
  EXPECT_EQ(Ids(list), fromRegions);
  // Each African country lies in one region only.
  std::vector<CountryID> sorted = fromRegions;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

// The statistics give fixed meanings to the ids of their regional totals and of the groups they
// treat as countries, and show them under the installation's names: a group the kit keeps on one
// of those ids must be the one the statistics mean there, so no organisation may sit on them.
TEST_F(Groups, GroupsOnTheStatisticsRegionAndCountryGroupIdsAreTheOnesTheStatisticsMean) {
  const std::map<int, std::string> meant = {
      {330, "The World"},          {331, "Africa"},          {332, "Asia"},           {333, "Europe"},
      {334, "North & Central America"},                      {335, "Oceania"},        {336, "South America"},
      {337, "Central America"},    {367, "Eastern Africa"},  {373, "Middle Africa"},  {374, "Northern Africa"},
      {380, "Southern Africa"},    {382, "Western Africa"},  {323, "Former Soviet Union"},
      {324, "Former Yugoslavia"},  {325, "Former Czechoslovakia"}};
  std::vector<int> ids;
  for (const int16_t* id = GetAggregateRegionIds(); *id != int16_t(0x8000); ++id) ids.push_back(*id);
  for (const int16_t* id = GetCountryGroupIds(); *id != int16_t(0x8000); ++id) ids.push_back(*id);
  for (int id : ids) {
    if (id < kFirstGroup || Members(id).empty()) continue;  // a country, or a group the kit does not keep
    auto it = meant.find(id);
    EXPECT_TRUE(it != meant.end() && Name(id) == it->second) << id << " holds " << Name(id);
  }
  for (const auto& [id, name] : meant) EXPECT_EQ(Name(id), name) << id;
  // Africa is its regions under those ids, in the order of its regions' list.
  EXPECT_EQ(Members(331), (std::vector<CountryID>{374, 382, 373, 367, 380}));
  // The organisations stay in the groups list, off the statistics' ids.
  const std::vector<CountryID> list = GroupList();
  for (const char* organisation : {"Arab League", "African Union", "European Union", "OPEC"}) {
    auto at = std::find_if(list.begin(), list.end(), [&](CountryID g) { return Name(g) == organisation; });
    ASSERT_NE(at, list.end()) << organisation;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), int(*at)), 0) << organisation << " on " << *at;
  }
}

TEST_F(Groups, NoGroupExpandsBeyondTheProgramsLists) {
  size_t largest = 0;
  for (int id = kFirstGroup; id <= kLastCountryID; ++id)
    for (bool keep : {false, true}) {
      std::vector<CountryID> walked;
      Walk(id, keep, 0, &walked);
      EXPECT_LE(walked.size(), size_t(kGroupListCapacity - 1)) << Name(id) << (keep ? " keeping composites" : "");
      EXPECT_EQ(Expanded(id, keep), walked) << Name(id) << (keep ? " keeping composites" : "");
      largest = std::max(largest, walked.size());
    }
  // The world holds every continent, so it is the largest group.
  std::vector<CountryID> world;
  Walk(330, false, 0, &world);
  EXPECT_EQ(world.size(), largest);
}

}  // namespace

// Where the countries and groups are placed, against their own outlines.
class Positions : public Groups {
 protected:
  static void SetUpTestSuite() {
    Groups::SetUpTestSuite();
    std::string error;
    datakit::Kit kit = datakit::MakeKit(datakit::Profile::Test, orbel::test::kTestInstallation);
    ASSERT_TRUE(datakit::LoadCountries(kit.WorldMap(), &table_, &error)) << error;
  }
  static std::pair<double, double> Where(int id, PlaceType type) {
    const PlaceRecord* r = getPlaceRecordFromPlaceID(module_, id, type);
    if (!r) return {999, 999};
    return {BinaryAngleToDegrees(r->latitude), BinaryAngleToDegrees(r->longitude)};
  }
  static bool OnLandOf(int id, std::pair<double, double> at) {
    const datakit::Country* c = table_.Find(id);
    if (!c) return false;
    for (size_t s : c->shapes)
      if (datakit::ShapeContains(table_.shapes[s], at.first, at.second)) return true;
    return false;
  }
  static inline datakit::CountryTable table_;
};

TEST_F(Positions, EveryCountryLiesOnItsOwnLand) {
  int checked = 0;
  for (const datakit::Country& c : table_.countries) {
    if (c.id >= kFirstGroup) continue;
    const auto at = Where(c.id, COUNTRIES);
    EXPECT_TRUE(OnLandOf(c.id, at)) << c.name << " at " << at.first << ", " << at.second;
    ++checked;
  }
  EXPECT_GT(checked, 250);
  // Metropolitan France, not the mean of its overseas parts in the Atlantic.
  const auto france = Where(table_.FindIso2("fr")->id, COUNTRIES);
  EXPECT_NEAR(france.first, 46.6, 1.5);
  EXPECT_NEAR(france.second, 2.4, 1.5);
}

TEST_F(Positions, GroupsLieOnTheLandOfAMember) {
  for (CountryID g : GroupList()) {
    const auto at = Where(g, GROUPS);
    std::vector<CountryID> leaves;
    Walk(g, false, 0, &leaves);
    const bool onLand = std::any_of(leaves.begin(), leaves.end(), [&](CountryID m) { return OnLandOf(m, at); });
    EXPECT_TRUE(onLand) << Name(g) << " at " << at.first << ", " << at.second;
    EXPECT_LT(at.first, 75) << Name(g) << " lies in the Arctic Ocean";
  }
  const auto europe = Where(333, GROUPS);  // in Europe, not in Siberia
  EXPECT_GT(europe.first, 40);
  EXPECT_LT(europe.first, 60);
  EXPECT_GT(europe.second, -10);
  EXPECT_LT(europe.second, 40);
}
