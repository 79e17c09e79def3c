// The statistics data: the numbered statistics of "statdata.sts", read one at a time into three
// program-wide slots (primary, second and the created statistic -1), and the STATDATA resources
// that hold the file's offset table, the statistics' names, units, category lists and aggregate
// flags. The file is big-endian; the resources are little-endian except the aggregate flags.
// Every count comes from the resources: the set may hold any number of statistics, and a list may
// be short or empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// One loaded statistic. The two arrays are zero-initialised, locked global memory owned by the slot
// (none when the statistic has no countries or no values).
struct Statistic {
  uint32_t identifier;  // as read; 0xFFFFFFFF in the created slot
  char name[40];        // converted to ANSI; not necessarily terminated
  char text[16];
  uint16_t firstYear;
  uint16_t lastYear;
  uint16_t yearStep;    // never 0 once read (a stored 0 is read as 1)
  uint16_t countryCount;
  int16_t* countryIds;  // countryCount CountryIDs
  float* values;        // country-major: the value of row i in year index j is values[i * years + j]
};

// The resources of the statistics set.
enum : int {
  kStatOffsetsResource = 26301,
  kStatUnitsIndexResource = 26302,
  kStatLongNamesResource = 26303,
  kStatShortNamesResource = 26304,
  kStatUnitsResource = 26305,
  kStatFirstCategoryResource = 26306,  // 26306-26313: the category lists (see StatCategoryResource)
  kStatAggregateFlagsResource = 26314,
};
constexpr int kStatResourceCount = 14;
// The string resource with the credit of the statistics' data sources, the second sentence of the
// credit line of every printed chart; written with the STATDATA resources.
constexpr unsigned kStatCreditStringId = 26300;
constexpr const char* kStatResourceType = "STATDATA";
constexpr const char* kStatDataFileName = "statdata.sts";

// The eight categories, by combo index. Index 2 (Energy) has the last list resource.
constexpr int kStatCategoryCount = 8;
int StatCategoryResource(int category);  // 0 outside 0..7

// "No data" is -99.99, recognised by its exact bit pattern only.
constexpr uint32_t kNoDataBits = 0xC2C7FAE1;
constexpr float kNoData = -99.99f;
bool IsNoData(float value);

// A record's limits: more countries than CountryIDs exist, or more years than this, mark a damaged
// file.
constexpr int kStatRecordHeaderSize = 68;
constexpr int kMaxStatCountries = 661;
constexpr int kMaxStatYears = 1000;

// Years of a statistic: (last - first + step) / step; 0 for a step of 0 or last before first.
int StatYearCount(const Statistic* statistic);
// The value of row i in year index j.
inline float StatValue(const Statistic* s, int row, int yearIndex) {
  return s->values[static_cast<size_t>(row) * static_cast<size_t>(StatYearCount(s)) + static_cast<size_t>(yearIndex)];
}
// The row of a CountryID in the statistic's list, -1 when it is not listed (or there is no list).
int FindStatCountryRow(const Statistic* statistic, int countryId);

// ---- loading ------------------------------------------------------------------------------------
// Loads the STATDATA resources and empties the three slots; 0 at once when they are loaded already.
// A missing resource, or a set whose sizes disagree, ends the program ("Statistic offsets").
int LoadStatisticsResources();
void UnloadStatisticsResources();
int StatisticsResourcesLoaded();
// The number of statistics in the loaded set (entry 0 of the units index); 0 when not loaded.
int GetStatisticCount();
// 1 for a statistic number of the loaded set (1..N) or -1, the created statistic.
int IsValidStatisticNumber(int statNo);

// Fills the slot with statistic statNo; 1 on success. -1 copies the created statistic. A number
// outside the set leaves the slot empty and answers 0; a missing or damaged file is reported
// (continuable, naming the file) and leaves the slot empty.
int ReadStatistic(int statNo, Statistic* slot);
Statistic* LoadPrimaryStatistic(int statNo);
Statistic* LoadSecondStatistic(int statNo);
void ClearSecondStatistic();
Statistic* GetPrimaryStatistic();
Statistic* GetSecondStatistic();
Statistic* GetCreatedStatistic();
// Frees a slot's arrays (setting the pointers null); the header stays.
void FreeStatisticArrays(Statistic* slot);
// Zero-initialised, locked global memory for a slot's arrays, and its release; null for 0 bytes.
void* AllocStatisticArray(size_t bytes);
void FreeStatisticArray(void* array);

// ---- the record reader (what ReadStatistic does with the open file) ----------------------------
enum StatReadResult { kStatReadOk, kStatReadDamaged, kStatReadNoMemory };
// Reads the record at `offset` of the open file of `fileSize` bytes into the slot, freeing what the
// slot held first. A record whose header or sizes do not fit the file is damaged and leaves the slot
// empty. Values that are not finite are read as no data.
StatReadResult ReadStatisticRecord(FILE* file, long fileSize, int32_t offset, Statistic* slot);

// ---- names, units and flags ---------------------------------------------------------------------
int32_t GetStatisticOffset(int statNo);  // -1 outside the set
// The long name; `out` holds `max` bytes with the terminator. 0 (out untouched) when missing.
int GetStatisticName(char* out, int max, int statNo);
// The units text; "" and 0 when missing.
int GetStatisticUnits(char* out, int max, int statNo);
int GetStatisticUnitsIndex(int statNo);
int StatUsesAggregates(int statNo);
void SetCreatedStatisticName(const char* name);
void SetCreatedStatisticUnits(const char* units);
constexpr int kCreatedTextLength = 255;
// The n-th (from 1) string of a list of NUL-terminated strings `size` bytes long; null when that
// string is empty or the list ends before it.
const char* FindNthString(const char* list, size_t size, int n);
// The short name of a statistic as stored (Mac Roman); null when missing or not loaded.
const char* GetStatisticShortName(int statNo);
// 1 when the short names can be read (the set is loaded).
int StatShortNamesAvailable();
// The statistic numbers of a category's list in list order, from the first entry after the head
// word to the end mark or the resource's end; entries outside 1..N are left out.
std::vector<int> GetCategoryStatistics(int category);

// ---- the fixed region lists ---------------------------------------------------------------------
// 1 when the low 16 bits of the id are one of the regional totals.
int IsAggregateRegion(int countryId);
const int16_t* GetAggregateRegionIds();  // ended by 0x8000
int GetAggregateRegionCount();           // 32
const int16_t* GetCountryGroupIds();     // ended by 0x8000
int GetCountryGroupCount();              // 7
