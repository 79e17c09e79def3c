/*
 * Checks the lookups that turn a kind and a number into a place's record, name and position, and
 * those that turn a click or a group into country ids, over generated tables. The fixture hands
 * its resource module to the calls, while map pins and the home location come from the pin list
 * and the main window instead. Known records are compared by value, and the edges of the tables by
 * what lies just outside them. Where a lookup must end the program, the test expects ProgramEnded
 * and reads the message from an ErrorTrap.
 */
#include "globe/places.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "features/mappins.h"
#include "support/globe_places_fixture.h"
#include "support/mainwin_fixture.h"

namespace {

using globe_places_fixture::StandardPlaces;
using globe_places_fixture::Tables;

struct PlaceTables : ::testing::Test {
  Tables tables{StandardPlaces()};
  // Must stay below tables: members are initialised in the order they are declared, and this one
  // asks tables for its module.
  HINSTANCE m = tables.module();
  void SetUp() override {
    ASSERT_NE(m, nullptr);
    // The pin list outlives a test, and the count of exactly one pin further down needs it empty
    // at the start.
    RemoveAllMapPins();
    ResetCurrentPinFileName(nullptr);
  }
};

// Copies a list up to its closing 0, so that it can be compared as a whole; 0 is therefore not an
// id a list can hold.
std::vector<CountryID> Ids(const CountryID* list) {
  std::vector<CountryID> out;
  for (; *list; ++list) out.push_back(*list);
  return out;
}

TEST_F(PlaceTables, LondonIsCity1666) {
  const PlaceRecord* london = getPlaceRecordFromPlaceID(m, 1666, CITIES);
  ASSERT_NE(london, nullptr);
  EXPECT_EQ(int(london->latitude), 614418932);
  EXPECT_EQ(int(london->longitude), -1988809);
  EXPECT_EQ(int(london->value), 7677719);
  EXPECT_EQ(london->mapPinField, 1);
  EXPECT_STREQ(GetPlaceName(m, 1666, CITIES), "London (England)");
  BinaryAngle lat, lon;
  // The result is the code of the kind found, and 0 when there is no such place, as the next test
  // shows.
  EXPECT_EQ(GetRecordLocation(m, 1666, &lat, &lon, CITIES), kCodeCity);
  EXPECT_EQ(lat, 614418932);
  EXPECT_EQ(lon, -1988809);
  EXPECT_STREQ(GetPlaceName(m, 40, VOLCANOES), "Pinatubo");
  EXPECT_STREQ(GetPlaceName(m, 150, MOUNTAINS), "Sheep");
  EXPECT_STREQ(GetPlaceName(m, 6, SEAS_LAKES), "Aral Sea");
  // The last record of every kind is there and the one after is not.
  EXPECT_NE(getPlaceRecordFromPlaceID(m, kCityCount, CITIES), nullptr);
  EXPECT_EQ(getPlaceRecordFromPlaceID(m, kCityCount + 1, CITIES), nullptr);
  // Numbers start at 1, so 0 finds no record in any case tried here.
  EXPECT_EQ(getPlaceRecordFromPlaceID(m, 0, RIVERS), nullptr);
  EXPECT_NE(getPlaceRecordFromPlaceID(m, kOceanDepthCount, OCEAN_DEPTHS), nullptr);
  EXPECT_EQ(getPlaceRecordFromPlaceID(m, kOceanDepthCount + 1, OCEAN_DEPTHS), nullptr);
}

TEST_F(PlaceTables, PlaceZeroAndUnknownNamesHaveNoPosition) {
  // Both start at 5 so that the zeros below prove that the call writes them even when it finds
  // nothing.
  BinaryAngle lat = 5, lon = 5;
  EXPECT_EQ(GetRecordLocation(m, 0, &lat, &lon, CITIES), 0);
  EXPECT_EQ(lat, 0);
  EXPECT_EQ(lon, 0);
  // The empty country records 309-319 have name index 0: no name rather than the byte before
  // the list.
  EXPECT_EQ(GetPlaceName(m, 310, COUNTRIES), nullptr);
  EXPECT_EQ(GetPlaceNameByIndex(m, 0, COUNTRIES), nullptr);
  EXPECT_EQ(GetPlaceNameByIndex(m, 100000, CITIES), nullptr);
}

TEST_F(PlaceTables, CountryRecordsCarryParentsAndShareTheirNames) {
  const PlaceRecord* eastGermany = getPlaceRecordFromPlaceID(m, 54, COUNTRIES);
  ASSERT_NE(eastGermany, nullptr);
  EXPECT_EQ(eastGermany->code, 54);
  // For a country this field holds the id of the group it belongs to, here 322; the city above has
  // a plain 1 in it.
  EXPECT_EQ(eastGermany->mapPinField, 322);
  EXPECT_EQ(getPlaceRecordFromPlaceID(m, 7, COUNTRIES)->mapPinField, 320);
  EXPECT_STREQ(GetPlaceName(m, 54, COUNTRIES), "East Germany");
  // Continents and groups are named from the country names.
  EXPECT_STREQ(GetPlaceName(m, 331, CONTINENTS), "Africa");
  EXPECT_STREQ(GetPlaceName(m, 326, GROUPS), "European Union");
  EXPECT_STREQ(GetPlaceName(m, 387, GROUPS), "Country 387");
  // Kind 13 is a statistics view, which lists countries and takes their names.
  EXPECT_STREQ(GetPlaceName(m, 54, 13), "East Germany");
}

TEST_F(PlaceTables, PinsAndHomeComeFromTheirOwnLists) {
  char name[] = "My Pin";
  int id = AddMapPin(DegreesToBinaryAngle(10), DegreesToBinaryAngle(20), name, 197, "", "");
  EXPECT_STREQ(GetPlaceName(m, id, MAPPINS), "My\xA0Pin");  // blanks are kept as character 160
  BinaryAngle lat, lon;
  GetPlaceLatLong(m, id, MAPPINS, &lat, &lon);
  EXPECT_EQ(lat, DegreesToBinaryAngle(10));
  // No pin has this id. The latitude was 10 degrees a moment ago, so the 0 is written by this
  // call.
  GetPlaceLatLong(m, id + 1, MAPPINS, &lat, &lon);
  EXPECT_EQ(lat, 0);
  EXPECT_EQ(GetPlaceCount(MAPPINS), 1);
  // The home location is the main window's.
  ASSERT_TRUE(plat::testing::Start());
  {
    // The inner scope destroys the main window before the platform is stopped.
    orbel::test::RealMainWindow main;
    main->homeLatitude = DegreesToBinaryAngle(-33.9);
    main->homeLongitude = DegreesToBinaryAngle(151.2);
    std::snprintf(main->homeName, sizeof main->homeName, "%s", "Sydney");
    main->homeIconId = 196;
    // Number 0 has no position among the cities, but for the home location it gives the window's
    // own values.
    GetPlaceLatLong(m, 0, HOME_LOCATION, &lat, &lon);
    EXPECT_EQ(lat, DegreesToBinaryAngle(-33.9));
    EXPECT_EQ(lon, DegreesToBinaryAngle(151.2));
    EXPECT_STREQ(GetPlaceName(m, 0, HOME_LOCATION), "Sydney");
  }
  plat::testing::Stop();
}

TEST_F(PlaceTables, OrderListsAreSortedByTheirKey) {
  const int16_t* quant = LoadQuantList(m, CITIES);
  const int16_t* byLat = LoadByLatitudeList(m, CITIES);
  ASSERT_TRUE(quant && byLat);
  for (int i = 1; i < kCityCount; ++i) {
    // The order lists hold place ids, not values, so neighbours are compared through their
    // records. Equal keys may stand side by side, hence LE and not LT. Both lists rise: the
    // smallest value and the southernmost latitude come first.
    EXPECT_LE(int(getPlaceRecordFromPlaceID(m, quant[i - 1], CITIES)->value),
              int(getPlaceRecordFromPlaceID(m, quant[i], CITIES)->value));
    EXPECT_LE(int(getPlaceRecordFromPlaceID(m, byLat[i - 1], CITIES)->latitude),
              int(getPlaceRecordFromPlaceID(m, byLat[i], CITIES)->latitude));
  }
  // The list rises, so the largest is at its end.
  EXPECT_EQ(quant[kCityCount - 1], 1666);  // London has the largest population
  const int16_t* listBox = LoadPlaceListBoxList(m, RIVERS);
  EXPECT_EQ(listBox[0], 1);
  EXPECT_EQ(CountIds(listBox), kRiverCount);
}

// A pixel is looked up in a table whose first entry is for pixel 1: pixel 54 reads entry 53 and
// gives 322, the group of East Germany. Pixel 1 leads to itself, and 0 is no country. Values
// outside a byte, such as 256 and -1, also give 0.
TEST_F(PlaceTables, ClickValuesBecomeCountries) {
  struct Case {
    int pixel;
    CountryID id;
  } cases[] = {{0, 0}, {1, 1}, {54, 322}, {103, 322}, {80, 329}, {128, 342}, {244, 342}, {144, 344},
               {201, 327}, {255, 255}, {256, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClickValueToFeatureID(m, nullptr, 0, 0, c.pixel, CITIES), c.id) << c.pixel;
  // Pixel 100 is a small island for the other kinds, and for countries only a territory box
  // decides (here there is no globe under the point, so no territory).
  EXPECT_EQ(ClickValueToFeatureID(m, nullptr, 0, 0, 100, CITIES), 100);
  EXPECT_EQ(ClickValueToFeatureID(m, nullptr, 0, 0, 100, COUNTRIES), 0);
}

// The click resource found and loaded by handle holds the same table the accessor reads.
TEST_F(PlaceTables, TheClickResourceIsFoundAndLoadedAfresh) {
  HRSRC found = FindClickResource(m, COUNTRIES);
  ASSERT_NE(found, nullptr);
  // One 16-bit id for each pixel value from 1 to 255, 510 bytes in all; pixel 0 has no entry.
  EXPECT_EQ(SizeofResource(m, found), 255u * 2);
  HGLOBAL first = LoadClickResourceHandle(m, COUNTRIES);
  ASSERT_NE(first, nullptr);
  HGLOBAL again = LoadClickResourceHandle(m, CITIES);
  ASSERT_NE(again, nullptr);
  const auto* table = static_cast<const int16_t*>(LockResource(again));
  ASSERT_NE(table, nullptr);
  // The handle asked for with CITIES leads to the very memory that the accessor gives for
  // COUNTRIES, so both kinds share one table.
  EXPECT_EQ(table, LoadClickTable(m, COUNTRIES));
  EXPECT_EQ(table[53], 322);
}

TEST_F(PlaceTables, TerritoryBoxesAreStrict) {
  BinaryAngle lat = DegreesToBinaryAngle(-14.3), lon = DegreesToBinaryAngle(-170.7);
  // The point lies inside the box, whose south edge is -14.6 and east edge -169.4, and gives the
  // territory's id 256. A point exactly on either edge is outside.
  EXPECT_EQ(FindTerritoryBox(m, lat, lon), 256);
  EXPECT_EQ(FindTerritoryBox(m, DegreesToBinaryAngle(-14.6), lon), 0);   // on the south edge
  EXPECT_EQ(FindTerritoryBox(m, lat, DegreesToBinaryAngle(-169.4)), 0);  // on the east edge
  EXPECT_EQ(FindTerritoryBox(m, 0, 0), 0);
  // The box starts with marks of its own: a point in no territory must leave them as they are, and
  // a hit must replace them.
  TerritoryBox box{1, 2, 3, 4};
  GetTerritoryBox(m, 0, 0, &box);
  EXPECT_EQ(int(box.minLatitude), 1);
  GetTerritoryBox(m, lat, lon, &box);
  EXPECT_EQ(int(box.minLatitude), DegreesToBinaryAngle(-14.6));
  EXPECT_EQ(CountTerritoryBoxes(LoadTerritoryBoxes(m)), kTerritoryBoxCount);
}

TEST_F(PlaceTables, GroupsExpandRecursively) {
  CountryID list[kGroupListCapacity];
  // The result is a list closed by 0, here the fifteen ids from 140 to 154.
  ExpandFeatureID(m, 331, list);
  std::vector<CountryID> africa;
  for (int id = 140; id < 155; ++id) africa.push_back(static_cast<CountryID>(id));
  EXPECT_EQ(Ids(list), africa);
  // A country that is no group expands to itself.
  ExpandFeatureID(m, 125, list);
  EXPECT_EQ(Ids(list), std::vector<CountryID>{125});
  // Groups inside the group stay as single ids here. ExpandGroup below opens them in place: 321
  // becomes 200 to 203 and 322 becomes 54 and 55, while 60 and 61 stay at the end.
  ExpandGroupKeepingComposites(m, 326, list);
  EXPECT_EQ(Ids(list), (std::vector<CountryID>{321, 322, 60, 61}));
  ExpandGroup(m, 326, list);
  EXPECT_EQ(Ids(list), (std::vector<CountryID>{200, 201, 202, 203, 54, 55, 60, 61}));
  EXPECT_TRUE(IdListContains(54, list));
  EXPECT_FALSE(IdListContains(56, list));
}

TEST_F(PlaceTables, GroupsThatHoldEachOtherEndAndLongListsStayInTheirRoom) {
  // Eight entries more than the room a caller has to give, filled with a mark so that a write past
  // the room would be seen.
  CountryID list[kGroupListCapacity + 8];
  for (CountryID& c : list) c = 0xBEEF;
  ExpandGroup(m, 380, list);  // 380 holds 381, which holds 380 again
  int n = 0;
  while (list[n] != 0) ++n;
  // Strictly less, because the closing 0 must fit into the room as well.
  EXPECT_LT(n, kGroupListCapacity);
  EXPECT_EQ(list[0], 1);
  EXPECT_EQ(list[1], 2);
  EXPECT_EQ(list[kGroupListCapacity], 0xBEEF);  // nothing written past the room
}

TEST_F(PlaceTables, UnknownKindsAreReported) {
  // The functions share one signature, so a table of pointers can run them. A fresh trap for each
  // case keeps the first text its own.
  struct Case {
    int (*fn)(PlaceType);
    PlaceType type;
    const char* text;
  } cases[] = {
      {GetPlaceCount, 12, "Request for undefined name type = 12 from GetPlaceCount."},
      {getkLatList, 3, "Request for for getkLatList with type = 3."},
      {getkLongList, 17, "Request for undefined name type = 17 from getkLongList."},
      {getkPlaceLBList, -2, "Request for undefined name type = -2 from getkPlaceLBList."},
  };
  for (const Case& c : cases) {
    ErrorTrap trap;
    EXPECT_THROW(c.fn(c.type), ProgramEnded);
    EXPECT_NE(trap.firstText().find(c.text), std::string::npos) << trap.firstText();
  }
  ErrorTrap trap;
  // Stands apart from the table because this function also takes a module and an index.
  EXPECT_THROW(GetPlaceNameByIndex(m, 1, 17), ProgramEnded);
  EXPECT_NE(trap.firstText().find("Request for place name for unsupported type 17."), std::string::npos);
}

TEST(PlaceTablesMissing, AMissingResourceIsFatal) {
  // Names kept from an earlier test are dropped first, so that they cannot answer in place of the
  // missing resources.
  FreePlaceNameCache();
  ErrorTrap trap;
  EXPECT_THROW(LoadPlaceRecords(nullptr, VOLCANOES), ProgramEnded);
  EXPECT_NE(trap.firstText().find("FindResource COUNTRY_RECORD_DATA+ failed"), std::string::npos);
  // The calls differ in their signatures, so lambdas wrap them. Loading by handle reports a
  // failure text of its own, not the one FindClickResource gives.
  struct Case {
    std::function<void()> call;
    const char* says;
  } cases[] = {
      {[] { FindClickResource(nullptr, COUNTRIES); }, "FindResource CLICK_COUNTRIES+ failed"},
      {[] { LoadClickResourceHandle(nullptr, COUNTRIES); }, "FindResource ID failed"},
  };
  for (const Case& c : cases) {
    ErrorTrap one;
    EXPECT_THROW(c.call(), ProgramEnded);
    EXPECT_NE(one.firstText().find(c.says), std::string::npos) << one.firstText();
  }
}

}  // namespace
