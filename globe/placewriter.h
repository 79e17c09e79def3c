// Writes the place-table resources in the formats the program reads them in (all little-endian):
// name lists, 18-byte PlaceRecord arrays, int16 order and member lists, the click table and the
// territory boxes. The data kit builds the shipped tables with it; tests build their own.
//
// Usage for a kind of city or feature: give its places in list-box (alphabetical) order to
// EncodeFeatureKind and write each of the six results under the kind's resource ids
// (getkNamesResouceValue, getkRecordDataFromType, getkPlaceLBList, getkQuantResouceValue,
// getkLatList, getkLongList of globe/places.h). Countries, continents and groups share one name
// list (16005) and one record array of the 387 CountryIDs (16006, EncodeCountryRecords); their
// list-box orders (16007 countries, 16040 continents, 16039 groups) and the group member lists
// (RCDATA 320-387) are EncodeIdList(ids, true).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "globe/places.h"

namespace placewriter {

// One city or feature. Its place number is its position in the vector + 1, its nameIndex the same.
struct Place {
  std::string name;  // Macintosh Roman bytes, no NUL
  BinaryAngle latitude = 0;
  BinaryAngle longitude = 0;
  int32_t value = 0;        // population, height, depth, length or size rank
  int16_t code = 0;         // 32 cities, 33 mountains, 34 ocean depths, 35 rivers, 36 volcanoes, 38 seas and lakes
  int16_t mapPinField = 0;  // city class 0-2, or icon id - 300 for the features
};

struct KindTables {
  std::vector<uint8_t> names, records, listBox, quant, byLatitude, byLongitude;
};

// The six resources of a kind: names and records in the given order, list-box order 1..n and 0,
// and the three order lists (ascending value, latitude, longitude; ties keep place-number order).
KindTables EncodeFeatureKind(const std::vector<Place>& places);

// One country record; `id` is its CountryID (1-387), `nameIndex` its entry in the country names
// (0 for the empty records 309-319), `parent` its parent CountryID (its own id when none).
struct Country {
  CountryID id = 0;
  int16_t nameIndex = 0;
  BinaryAngle latitude = 0;
  BinaryAngle longitude = 0;
  CountryID parent = 0;
};
// The 387 records of CountryID 1-387 (ids not given become empty records with their own id as
// parent) followed by the end word 0x80000000.
std::vector<uint8_t> EncodeCountryRecords(const std::vector<Country>& countries);

// ---- the building blocks -----------------------------------------------------------------------
std::vector<uint8_t> EncodeNames(const std::vector<std::string>& names);
std::vector<uint8_t> EncodeRecords(const std::vector<PlaceRecord>& records);
// int16 entries, with a 0 after them when zeroEnded.
std::vector<uint8_t> EncodeIdList(const std::vector<int16_t>& ids, bool zeroEnded);
// The 255 entries of the click table: entry p - 1 is the CountryID of pixel value p; pixel values
// not in `exceptions` (pairs of pixel value and CountryID) map to themselves.
std::vector<uint8_t> EncodeClickTable(const std::vector<std::pair<int, CountryID>>& exceptions);
// The boxes followed by the end word alone.
std::vector<uint8_t> EncodeTerritoryBoxes(const std::vector<TerritoryBox>& boxes);

// Writes bytes to a file; answers false when it could not be written whole.
bool WriteResourceFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The resource-script line that names a file as RCDATA: `id RCDATA "path"` (backslashes doubled).
std::string RcDataLine(int id, const std::string& path);

}  // namespace placewriter
