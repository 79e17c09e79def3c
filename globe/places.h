// The place tables: the program's gazetteer of cities, countries, groups and physical features.
//
// Every table is an RCDATA resource read in place for the whole run and never written. A kind of
// place has a name list (NUL-ended Macintosh Roman texts), a record array of 18-byte PlaceRecords,
// a list-box order and, for cities and features, three order lists (by value, by latitude, by
// longitude). Map pins and the home location are not in these tables: their accessors answer them
// from the map-pin list and the main window's home location. Place numbers count from 1.
#pragma once

#include <cstdint>

#include "globe/tiling.h"
#include "platform/types.h"

typedef int32_t PlaceType;
typedef uint16_t CountryID;

constexpr PlaceType CITIES = 1;
constexpr PlaceType CONTINENTS = 2;
constexpr PlaceType COUNTRIES = 3;
constexpr PlaceType GROUPS = 4;
constexpr PlaceType MAPPINS = 5;
constexpr PlaceType MOUNTAINS = 6;
constexpr PlaceType OCEAN_DEPTHS = 7;
constexpr PlaceType RIVERS = 8;
constexpr PlaceType SEAS_LAKES = 9;
constexpr PlaceType VOLCANOES = 10;
constexpr PlaceType HOME_LOCATION = 11;
// 13-16: the statistics views of the places list, whose places are countries.
constexpr PlaceType kFirstStatisticsView = 13;
constexpr PlaceType kLastPlaceType = 16;

// The counts the program relies on (not taken from the resources).
constexpr int kCityCount = 3315;
constexpr int kContinentCount = 10;
constexpr int kCountryCount = 374;
constexpr int kGroupCount = 20;
constexpr int kMountainCount = 179;
constexpr int kOceanDepthCount = 28;
constexpr int kRiverCount = 405;
constexpr int kSeaLakeCount = 171;
constexpr int kVolcanoCount = 60;
constexpr int kCountryRecordCount = 387;  // records of CountryID 1-387 in the country record resource
constexpr int kTerritoryBoxCount = 53;    // CountryID 256-308

// The CountryID space.
constexpr CountryID kSmallIslandCountry = 100;  // pixel value of every small island and territory
constexpr CountryID kNoPositionCountry = 125;
constexpr CountryID kFirstTerritory = 256;
constexpr CountryID kFirstGroup = 320;
constexpr CountryID kLastCountryID = 387;

// Resource ids of the tables that are not per kind.
constexpr int kTerritoryBoxesId = 16002;  // TPLI
constexpr int kClickTableId = 16003;      // CLICK_COUNTRIES
constexpr int kPixelToNameId = 16004;     // PIXEL_TO_NAME
constexpr uint32_t kPlaceTableEnd = 0x80000000u;
// Room that callers of the group expansions give their output lists (ids and the ending 0).
constexpr int kGroupListCapacity = 300;

#pragma pack(push, 2)
struct PlaceRecord {
  BinaryAngle latitude;
  BinaryAngle longitude;
  int32_t value;        // population, height or depth in m, length in km, size rank; 0 for countries
  int16_t code;         // 32 cities ... 38 seas and lakes; own CountryID; pin id for map pins
  int16_t nameIndex;    // entry of the kind's name list, from 1
  int16_t mapPinField;  // city class; icon id - 300; parent CountryID; pin icon word
};
#pragma pack(pop)
static_assert(sizeof(PlaceRecord) == 18, "PlaceRecord is 18 bytes");

struct TerritoryBox {
  BinaryAngle minLatitude, maxLatitude, minLongitude, maxLongitude;
};
static_assert(sizeof(TerritoryBox) == 16, "TerritoryBox is four words");

// Record codes of the city and feature kinds.
enum : int16_t {
  kCodeCity = 32,
  kCodeMountain = 33,
  kCodeOceanDepth = 34,
  kCodeRiver = 35,
  kCodeVolcano = 36,
  kCodeSeaLake = 38,
};

// ---- resource ids by kind (an unknown kind is reported and answers 0) ----------------------
int getkRecordDataFromType(PlaceType type);
int getkNamesResouceValue(PlaceType type);
int getkPlaceLBList(PlaceType type);
int getkQuantResouceValue(PlaceType type);
int getkLatList(PlaceType type);
int getkLongList(PlaceType type);
int getkClickResouceValue(PlaceType type);
int GetPlaceCount(PlaceType type);

// ---- resource accessors: the locked data, valid for the run; null after a report ------------
const PlaceRecord* LoadPlaceRecords(HINSTANCE instance, PlaceType type);
const char* LoadPlaceNames(HINSTANCE instance, PlaceType type);
const int16_t* LoadPlaceListBoxList(HINSTANCE instance, PlaceType type);
const int16_t* LoadQuantList(HINSTANCE instance, PlaceType type);
const int16_t* LoadByLatitudeList(HINSTANCE instance, PlaceType type);
const int16_t* LoadByLongitudeList(HINSTANCE instance, PlaceType type);
const int16_t* LoadClickTable(HINSTANCE instance, PlaceType type);
// The click resource of the kind looked up (a fatal error when it is missing), and loaded afresh
// in place of the handle kept from the last load.
HRSRC FindClickResource(HINSTANCE instance, PlaceType type);
HGLOBAL LoadClickResourceHandle(HINSTANCE instance, PlaceType type);
const TerritoryBox* LoadTerritoryBoxes(HINSTANCE instance);
const int16_t* LoadRCDataById(HINSTANCE instance, int id);
const int16_t* LoadPixelToNameTable(HINSTANCE instance);
const int16_t* LoadContinentList(HINSTANCE instance);

// ---- place accessors ------------------------------------------------------------------------
// Null for a place number outside the kind's table (or a missing pin).
const PlaceRecord* getPlaceRecordFromPlaceID(HINSTANCE instance, int n, PlaceType type);
int GetRecordLocation(HINSTANCE instance, int n, BinaryAngle* latitude, BinaryAngle* longitude, PlaceType type);
void GetPlaceLatLong(HINSTANCE instance, int n, PlaceType type, BinaryAngle* latitude, BinaryAngle* longitude);
int GetPlaceNameIndex(HINSTANCE instance, int n, PlaceType type);
// Entry k (from 1) of the kind's name list as stored (Macintosh Roman); null when there is none.
const char* GetPlaceNameByIndex(HINSTANCE instance, int k, PlaceType type);
const char* GetPlaceName(HINSTANCE instance, int n, PlaceType type);
// Frees the name offset tables and forgets the found resources.
void FreePlaceNameCache();

CountryID ClickValueToFeatureID(HINSTANCE instance, GlobeRecord* record, int x, int y, int pixel, PlaceType type);
CountryID FindTerritoryBox(HINSTANCE instance, BinaryAngle latitude, BinaryAngle longitude);
void GetTerritoryBox(HINSTANCE instance, BinaryAngle latitude, BinaryAngle longitude, TerritoryBox* box);
CountryID PointToTerritoryID(HINSTANCE instance, GlobeRecord* record, int x, int y);

// The output lists hold kGroupListCapacity entries: at most 299 ids and the ending 0. A member
// list that would overflow them, or that names itself through its members, is cut there.
void ExpandFeatureID(HINSTANCE instance, CountryID id, CountryID* list);
void ExpandGroup(HINSTANCE instance, CountryID group, CountryID* list);
void ExpandGroupKeepingComposites(HINSTANCE instance, CountryID group, CountryID* list);
int IsCompositeCountry(CountryID id);
int IdListContains(CountryID id, const CountryID* list);

// Helpers nothing else needs but the data kit and tests.
void FilterToCountryList(HINSTANCE instance, CountryID* out, const CountryID* list);
const char* NthName(const char* names, int n);
int CountTerritoryBoxes(const TerritoryBox* boxes);
int CountIds(const int16_t* list);
