// The place resources read in place: names, records, order and member lists, group expansion, and
// the lookups by kind, name and position.
#include "globe/places.h"

#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "features/pininfo.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {

// Looks up places in RCDATA resources: their records, names, order lists, group members and the
// areas clicked on the globe. A kind is first turned into a resource id through one table, then
// LoadPlaceResource finds, loads and locks that resource and remembers its handle. Place numbers,
// name numbers and click values count from 1, with 0 meaning nothing, and id lists end with a 0.
// Table names come in two steps, from place number to the record's name number and from there to
// the text through a cached table of offsets. Pointers handed out lead into the resources
// themselves, so callers must not free or change them.
struct KindIds {
  int names, records, listBox, quant, byLatitude, byLongitude;
};

// Resource ids of the kinds 1-16 (index = kind); 0 where a kind has no such resource.
constexpr KindIds kKindIds[kLastPlaceType + 1] = {
    {0, 0, 0, 0, 0, 0},                               // 0
    {16025, 16028, 16029, 16030, 16031, 16032},       // cities
    {16005, 16006, 16040, 0, 0, 0},                   // continents
    {16005, 16006, 16007, 0, 0, 0},                   // countries
    {16005, 16006, 16039, 0, 0, 0},                   // groups
    {0, 0, 0, 0, 0, 0},                               // map pins
    {16033, 16034, 16035, 16036, 16037, 16038},       // mountains
    {16047, 16048, 16049, 16050, 16051, 16052},       // ocean depths
    {16019, 16020, 16021, 16022, 16023, 16024},       // rivers
    {16041, 16042, 16043, 16044, 16045, 16046},       // seas and lakes
    {16013, 16014, 16015, 16016, 16017, 16018},       // volcanoes
    {0, 0, 0, 0, 0, 0},                               // home location
    {0, 0, 0, 0, 0, 0},                               // 12
    {16005, 16006, 16007, 0, 0, 0},                   // statistics views 13-16
    {16005, 16006, 16007, 0, 0, 0},
    {16005, 16006, 16007, 0, 0, 0},
    {16005, 16006, 16007, 0, 0, 0},
};

// The range is tested before the table is indexed, so an odd kind number is refused and not read.
// Kinds 5, 11 and 12 fail on their zero ids, as their data does not come from these tables.
bool IsTableKind(PlaceType type) { return type >= 1 && type <= kLastPlaceType && kKindIds[type].names != 0; }
// True for kinds 1 and 6 to 10, the ones that have a quantity list and lists by latitude and
// longitude.
bool HasOrderLists(PlaceType type) { return IsTableKind(type) && kKindIds[type].quant != 0; }

// A found resource, kept once looked up; the locked data stays valid for the run.
struct Found {
  HINSTANCE instance = nullptr;
  int id = 0;
  HRSRC handle = nullptr;
};

// One message per step of loading, so that a report tells which step failed.
struct Messages {
  const char* find;
  const char* load;
  const char* lock;
};

// The found handles, one slot per resource id in use (ids 320-387 and 16002-16052, and others
// through LoadRCDataById); a small open table is enough.
constexpr int kFoundSlots = 256;
// Slots are filled one by one and emptied together by FreePlaceNameCache.
Found foundTable[kFoundSlots];

// Returns the slot that holds the resource or the free slot where it belongs, and null when the
// table is full. The search starts at the id modulo 256 and walks on: 386 and 16002 both start at
// 130, so the later one takes the next free slot.
Found* FoundSlot(HINSTANCE instance, int id) {
  unsigned start = static_cast<unsigned>(id) % kFoundSlots;
  for (unsigned probe = 0; probe < kFoundSlots; ++probe) {
    Found& f = foundTable[(start + probe) % kFoundSlots];
    // A free slot ends the search, which is right as long as entries are not removed singly; a gap
    // would hide the entries behind it.
    if (f.handle == nullptr || (f.instance == instance && f.id == id)) return &f;
  }
  return nullptr;
}

// Finds (once), loads and locks an RCDATA resource; reports through the given messages (each may
// take the id as its one %d). `size` receives the resource's size in bytes.
const void* LoadPlaceResource(HINSTANCE instance, int id, const Messages& m, int continuable, size_t* size = nullptr,
                              int loadContinuable = -1) {
  // Set first, so that a failing return leaves a size of 0 and callers that check bounds by size
  // accept nothing.
  if (size) *size = 0;
  // An id of 0 comes from the id functions after they have reported a bad kind, so no second
  // report is made.
  if (id == 0) return nullptr;
  Found* slot = FoundSlot(instance, id);
  // With a full table the slot is null and the resource is looked up again on each call; loading
  // still works, just without the saving.
  HRSRC found = slot && slot->handle ? slot->handle : nullptr;
  if (!found) {
    found = FindResource(instance, MAKEINTRESOURCE(id), RT_RCDATA);
    if (!found) {
      ReportError(kErrorOwnText, continuable, m.find, id);
      return nullptr;
    }
    if (slot) *slot = Found{instance, id, found};
  }
  HGLOBAL loaded = LoadResource(instance, found);
  if (!loaded) {
    // The default of -1 means a failed load is treated like the other failures. The click table
    // passes 0 here while its other steps pass 1.
    ReportError(kErrorOwnText, loadContinuable < 0 ? continuable : loadContinuable, m.load, id);
    return nullptr;
  }
  const void* data = LockResource(loaded);
  if (!data) {
    ReportError(kErrorOwnText, continuable, m.lock, id);
    return nullptr;
  }
  if (size) *size = SizeofResource(instance, found);
  return data;
}

const Messages kRecordMessages = {"FindResource COUNTRY_RECORD_DATA+ failed", "LoadResource COUNTRY_RECORD_DATA+ failed",
                                  "LockResource COUNTRY_RECORD_DATA+ failed"};
const Messages kNameMessages = {"FindResource PLACE_NAMES %d failed", "LoadResource PLACE_NAMES %d failed",
                                "LockResource PLACE_NAMES %d failed"};
const Messages kListBoxMessages = {"FindResource COUNTRIES_CTRY_LIST failed", "LoadResource COUNTRIES_CTRY_LIST failed",
                                   "LockResource COUNTRIES_CTRY_LIST failed"};
const Messages kQuantMessages = {"FindResource QUANT failed", "LoadResource QUANT failed.", "LockResource QUANT failed."};
const Messages kLatitudeMessages = {"FindResource byLatitude+ failed", "LoadResource byLatitude+ failed",
                                    "LockResource byLatitude+ failed"};
const Messages kLongitudeMessages = {"FindResource byLongitude+ failed", "LoadResource byLongitude+ failed",
                                     "LockResource byLongitude+ failed"};
const Messages kClickMessages = {"FindResource CLICK_COUNTRIES+ failed", "LoadResource CLICK_COUNTRIES+ failed",
                                 "LockResource CLICK_COUNTRIES+ failed"};
const Messages kTerritoryMessages = {"FindResource TPLI failed", "LoadResource TPLI failed", "LockResource TPLI failed"};
const Messages kByIdMessages = {"FindResource %d failed", "LoadResource %d failed", "LockResource %d failed"};
const Messages kPixelMessages = {"FindResource PIXEL_TO_NAME failed", "LoadResource PIXEL_TO_NAME failed",
                                 "LockResource PIXEL_TO_NAME failed"};

// Kinds 2 and 4 share the country names and records; 13-16 too.
PlaceType NameTableKind(PlaceType type) {
  // The shared kinds are mapped to COUNTRIES so that they use a single offset table instead of
  // building equal copies.
  if (type == CONTINENTS || type == GROUPS || type >= kFirstStatisticsView) return COUNTRIES;
  return type;
}

// The name offset tables, one per kind: offsets of each NUL-ended name of the kind's list.
struct NameTable {
  HINSTANCE instance = nullptr;
  int32_t* offsets = nullptr;
  int count = 0;
};
// Indexed by kind after NameTableKind has been applied, so the slots of the kinds that share the
// country names stay empty.
NameTable nameTables[kLastPlaceType + 1];

// Gives the offsets for a kind, building them on first use or when the instance changes. For a
// list holding Rome and Oslo, each ended by a NUL, the offsets are 0 and 5 and the count is 2.
const NameTable* NameTableOf(HINSTANCE instance, PlaceType type) {
  NameTable& t = nameTables[type];
  if (t.offsets && t.instance == instance) return &t;
  std::free(t.offsets);
  // The slot is reset right after the free, so a failure below leaves an empty table and the next
  // call tries again.
  t = NameTable{};
  size_t size = 0;
  const char* names = static_cast<const char*>(
      LoadPlaceResource(instance, getkNamesResouceValue(type), kNameMessages, 0, &size));
  if (!names) return nullptr;
  // Room for the kind's count, more if the list holds more names; only whole names that end
  // inside the resource are taken.
  int room = GetPlaceCount(type);
  int present = 0;
  for (size_t i = 0; i < size; ++i)
    if (names[i] == '\0') ++present;
  if (present > room) room = present;
  // Room for at least one entry is requested, because malloc of 0 bytes may return null and would
  // look like a lack of memory.
  t.offsets = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (room > 0 ? room : 1)));
  if (!t.offsets) {
    ReportError(kErrorMemory, 0);
    return nullptr;
  }
  size_t start = 0;
  for (size_t i = 0; i < size && t.count < room; ++i) {
    if (names[i] != '\0') continue;
    // An offset is stored once the name's NUL has been seen, so a last piece without one is left
    // out and string functions stay inside the resource.
    t.offsets[t.count++] = static_cast<int32_t>(start);
    start = i + 1;
  }
  t.instance = instance;
  return &t;
}

// The member list of a group as loaded, with its length in entries (up to its 0 or its end).
const int16_t* MemberList(HINSTANCE instance, int id, size_t* entries) {
  // A failed load keeps size at 0, so the caller sees a null list with no entries.
  size_t size = 0;
  const int16_t* list = static_cast<const int16_t*>(LoadPlaceResource(instance, id, kByIdMessages, 0, &size));
  *entries = size / sizeof(int16_t);
  return list;
}

// Expands the ids of `source` (n entries, up to its 0) into out[*used ...], recursively.
void ExpandMembers(HINSTANCE instance, const int16_t* source, size_t n, CountryID* out, int* used, bool keepComposites,
                   int depth) {
  // Each id is either copied to the output or replaced by its members, in list order. Nothing
  // removes duplicates: a country reached through two groups appears twice.
  for (size_t i = 0; i < n && source[i] != 0; ++i) {
    CountryID id = static_cast<CountryID>(source[i]);
    if (id < kFirstGroup || (keepComposites && IsCompositeCountry(id))) {
      // One place is held back for the closing 0 that ExpandGroupInto writes, so the output array
      // needs room for kGroupListCapacity ids.
      if (*used >= kGroupListCapacity - 1) return;
      out[(*used)++] = id;
      continue;
    }
    // Groups nest a few levels deep (the world holds continents, which hold regions); a list that
    // reaches itself through its members would never end, so the depth is bounded.
    if (depth >= 8) continue;
    size_t entries = 0;
    // A group's number is also the resource id of its member list: group 320 is read from RCDATA
    // 320.
    const int16_t* members = MemberList(instance, id, &entries);
    if (members) ExpandMembers(instance, members, entries, out, used, keepComposites, depth + 1);
  }
}

void ExpandGroupInto(HINSTANCE instance, CountryID group, CountryID* list, bool keepComposites) {
  int used = 0;
  // The group is wrapped as a list of one entry, so it passes through the same test as its
  // members. With composites kept, 320 therefore comes back as itself followed by 0 and is not
  // expanded.
  int16_t source[2] = {static_cast<int16_t>(group), 0};
  ExpandMembers(instance, source, 1, list, &used, keepComposites, 0);
  list[used] = 0;
}

}  // namespace

// ---- resource ids by kind ----------------------------------------------------------------------

int getkRecordDataFromType(PlaceType type) {
  if (IsTableKind(type)) return kKindIds[type].records;
  // The report is followed by 0, which LoadPlaceResource answers with null, so a caller of the
  // loaders sees a bad kind as a missing resource.
  ReportError(kErrorOwnText, 0, "Request for undefined name type = %d from getkRecordDataFromType.", type);
  return 0;
}

int getkNamesResouceValue(PlaceType type) {
  if (IsTableKind(type)) return kKindIds[type].names;
  ReportError(kErrorOwnText, 0, "Request for undefined name type = %d from getkNamesResouceValue.", type);
  return 0;
}

int getkPlaceLBList(PlaceType type) {
  if (IsTableKind(type)) return kKindIds[type].listBox;
  ReportError(kErrorOwnText, 0, "Request for undefined name type = %d from getkPlaceLBList.", type);
  return 0;
}

int getkQuantResouceValue(PlaceType type) {
  if (HasOrderLists(type)) return kKindIds[type].quant;
  ReportError(kErrorOwnText, 0, "Request for undefined quant resource value %d from getkQuantResouceValue.", type);
  return 0;
}

int getkLatList(PlaceType type) {
  if (HasOrderLists(type)) return kKindIds[type].byLatitude;
  // The kinds between CONTINENTS and GROUPS are real kinds without such a list; they differ from
  // unknown kinds in the message alone.
  if (type >= CONTINENTS && type <= GROUPS)
    ReportError(kErrorOwnText, 0, "Request for for getkLatList with type = %d.", type);
  else
    ReportError(kErrorOwnText, 0, "Request for undefined name type = %d from getkLatList.", type);
  return 0;
}

int getkLongList(PlaceType type) {
  if (HasOrderLists(type)) return kKindIds[type].byLongitude;
  if (type >= CONTINENTS && type <= GROUPS)
    ReportError(kErrorOwnText, 0, "Request for for getkLongList with type = %d.", type);
  else
    ReportError(kErrorOwnText, 0, "Request for undefined name type = %d from getkLongList.", type);
  return 0;
}

// The kinds share one click table. A kind that is not served is reported, yet the same id is
// returned.
int getkClickResouceValue(PlaceType type) {
  bool served = (type >= CITIES && type <= GROUPS) || (type >= MOUNTAINS && type <= VOLCANOES) ||
                (type >= kFirstStatisticsView && type <= kLastPlaceType);
  if (!served)
    ReportError(kErrorOwnText, 0, "Request for undefined click resource value %d from getkClickResouceValue.", type);
  return kClickTableId;
}

// Gives how many places a kind has; NameTableOf uses it as the least room for offsets. The map pin
// count is asked for at each call, since it is not a constant like the others.
int GetPlaceCount(PlaceType type) {
  switch (type) {
    case CITIES: return kCityCount;
    case CONTINENTS: return kContinentCount;
    case COUNTRIES: return kCountryCount;
    case GROUPS: return kGroupCount;
    case MAPPINS: return GetMapPinCount();
    case MOUNTAINS: return kMountainCount;
    case OCEAN_DEPTHS: return kOceanDepthCount;
    case RIVERS: return kRiverCount;
    case SEAS_LAKES: return kSeaLakeCount;
    case VOLCANOES: return kVolcanoCount;
    case HOME_LOCATION: return 1;
    case 13: case 14: case 15: case 16: return kCountryCount;
    default: break;
  }
  ReportError(kErrorOwnText, 0, "Request for undefined name type = %d from GetPlaceCount.", type);
  return 0;
}

// ---- resource accessors --------------------------------------------------------------------------

const PlaceRecord* LoadPlaceRecords(HINSTANCE instance, PlaceType type) {
  return static_cast<const PlaceRecord*>(LoadPlaceResource(instance, getkRecordDataFromType(type), kRecordMessages, 0));
}

const char* LoadPlaceNames(HINSTANCE instance, PlaceType type) {
  return static_cast<const char*>(LoadPlaceResource(instance, getkNamesResouceValue(type), kNameMessages, 0));
}

const int16_t* LoadPlaceListBoxList(HINSTANCE instance, PlaceType type) {
  return static_cast<const int16_t*>(LoadPlaceResource(instance, getkPlaceLBList(type), kListBoxMessages, 0));
}

const int16_t* LoadQuantList(HINSTANCE instance, PlaceType type) {
  return static_cast<const int16_t*>(LoadPlaceResource(instance, getkQuantResouceValue(type), kQuantMessages, 0));
}

const int16_t* LoadByLatitudeList(HINSTANCE instance, PlaceType type) {
  return static_cast<const int16_t*>(LoadPlaceResource(instance, getkLatList(type), kLatitudeMessages, 0));
}

const int16_t* LoadByLongitudeList(HINSTANCE instance, PlaceType type) {
  return static_cast<const int16_t*>(LoadPlaceResource(instance, getkLongList(type), kLongitudeMessages, 0));
}

// Callers get no size with this pointer. ClickValueToFeatureID loads the same table with its size
// to check the index it uses.
const int16_t* LoadClickTable(HINSTANCE instance, PlaceType type) {
  return static_cast<const int16_t*>(
      LoadPlaceResource(instance, getkClickResouceValue(type), kClickMessages, 1, nullptr, 0));
}

HRSRC FindClickResource(HINSTANCE instance, PlaceType type) {
  // Goes straight to FindResource and leaves the table of found handles untouched.
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(getkClickResouceValue(type)), RT_RCDATA);
  if (!found) ReportError(kErrorOwnText, 0, "FindResource CLICK_COUNTRIES+ failed");
  return found;
}

HGLOBAL LoadClickResourceHandle(HINSTANCE instance, PlaceType type) {
  // The handle kept from the last call, given up for the fresh one.
  static HGLOBAL kept = nullptr;
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(getkClickResouceValue(type)), RT_RCDATA);
  if (!found) {
    ReportError(kErrorOwnText, 0, "FindResource ID failed");
    return nullptr;
  }
  HGLOBAL loaded = LoadResource(instance, found);
  if (!loaded) {
    ReportError(kErrorOwnText, 0, "LoadResource ID failed");
    return nullptr;
  }
  // The same handle can come back for a repeated load, and freeing it then would give up the one
  // about to be returned. The kept handle is shared by all callers, whatever instance or kind they
  // ask for.
  if (kept && kept != loaded) FreeResource(kept);
  kept = loaded;
  return kept;
}

const TerritoryBox* LoadTerritoryBoxes(HINSTANCE instance) {
  return static_cast<const TerritoryBox*>(LoadPlaceResource(instance, kTerritoryBoxesId, kTerritoryMessages, 1));
}

const int16_t* LoadRCDataById(HINSTANCE instance, int id) {
  return static_cast<const int16_t*>(LoadPlaceResource(instance, id, kByIdMessages, 0));
}

const int16_t* LoadPixelToNameTable(HINSTANCE instance) {
  return static_cast<const int16_t*>(LoadPlaceResource(instance, kPixelToNameId, kPixelMessages, 0));
}

const int16_t* LoadContinentList(HINSTANCE instance) { return LoadPlaceListBoxList(instance, CONTINENTS); }

// ---- place accessors -----------------------------------------------------------------------------

const PlaceRecord* getPlaceRecordFromPlaceID(HINSTANCE instance, int n, PlaceType type) {
  // Map pins have no table here, so their records come from the pin code, and this test must stand
  // before the table check that would report the kind.
  if (type == MAPPINS) return GetMapPinRecord(n);
  if (!IsTableKind(type)) {
    getkRecordDataFromType(type);  // reports the kind
    return nullptr;
  }
  size_t size = 0;
  const auto* records = static_cast<const PlaceRecord*>(
      LoadPlaceResource(instance, kKindIds[type].records, kRecordMessages, 0, &size));
  // Place numbers count from 1, so n = 1 gives the first record. The upper limit comes from the
  // resource size and not from GetPlaceCount, and n < 1 is tested first because a negative number
  // would turn huge in the cast.
  if (!records || n < 1 || static_cast<size_t>(n) > size / sizeof(PlaceRecord)) return nullptr;
  return records + (n - 1);
}

// Gives a place's position and returns the code from its record. A return of 0 with both angles at
// 0 is what a missing place gives.
int GetRecordLocation(HINSTANCE instance, int n, BinaryAngle* latitude, BinaryAngle* longitude, PlaceType type) {
  *latitude = *longitude = 0;
  if (n == 0) return 0;
  const PlaceRecord* r = getPlaceRecordFromPlaceID(instance, n, type);
  if (!r) return 0;
  *latitude = r->latitude;
  *longitude = r->longitude;
  return r->code;
}

void GetPlaceLatLong(HINSTANCE instance, int n, PlaceType type, BinaryAngle* latitude, BinaryAngle* longitude) {
  *latitude = *longitude = 0;
  // The home location is tested before n, so its position is given even when n is 0.
  if (type == HOME_LOCATION) {
    // One 64-bit value carries both angles, latitude in the low half and longitude in the high
    // half: 0x0000000200000001 gives latitude 1 and longitude 2.
    uint64_t pair = GetHomeLatLong();
    *latitude = static_cast<BinaryAngle>(static_cast<uint32_t>(pair));
    *longitude = static_cast<BinaryAngle>(static_cast<uint32_t>(pair >> 32));
    return;
  }
  if (n == 0) return;
  const PlaceRecord* r = getPlaceRecordFromPlaceID(instance, n, type);
  if (!r) return;
  *latitude = r->latitude;
  *longitude = r->longitude;
}

int GetPlaceNameIndex(HINSTANCE instance, int n, PlaceType type) {
  const PlaceRecord* r = getPlaceRecordFromPlaceID(instance, n, type);
  // A missing record gives 0, which GetPlaceNameByIndex in turn answers with null.
  return r ? r->nameIndex : 0;
}

// Takes a name number and not a place number; GetPlaceName does the step from one to the other.
const char* GetPlaceNameByIndex(HINSTANCE instance, int k, PlaceType type) {
  if (type > kLastPlaceType) {
    ReportError(kErrorOwnText, 0, "Request for place name for unsupported type %d.", type);
    return nullptr;
  }
  // Kinds within range but without a name table, such as the map pins, give null without a report.
  // The check comes before the kind is used to index the tables.
  if (!IsTableKind(type)) return nullptr;
  type = NameTableKind(type);
  const NameTable* t = NameTableOf(instance, type);
  // Entry 0 (the empty country records) and entries past the list have no name.
  if (!t || k < 1 || k > t->count) return nullptr;
  const char* names = LoadPlaceNames(instance, type);
  // Name numbers count from 1: with offsets 0 and 5, k = 2 gives the text at byte 5.
  return names ? names + t->offsets[k - 1] : nullptr;
}

const char* GetPlaceName(HINSTANCE instance, int n, PlaceType type) {
  // The home location and the map pins keep their names outside the resources, so they are served
  // before the record lookup.
  if (type == HOME_LOCATION) return GetHomeLocationName();
  if (type == MAPPINS) return GetMapPinName(n);
  const PlaceRecord* r = getPlaceRecordFromPlaceID(instance, n, type);
  if (!r) return nullptr;
  return GetPlaceNameByIndex(instance, r->nameIndex, type);
}

// Empties both caches; later lookups fill them again. Names already handed out from the tables
// stay usable, as they point into the resource and not into the freed offsets.
void FreePlaceNameCache() {
  for (NameTable& t : nameTables) {
    std::free(t.offsets);
    t = NameTable{};
  }
  for (Found& f : foundTable) f = Found{};
}

// Turns the value of a clicked pixel into a feature id through the click table. A result of 0
// means nothing is there.
CountryID ClickValueToFeatureID(HINSTANCE instance, GlobeRecord* record, int x, int y, int pixel, PlaceType type) {
  size_t size = 0;
  const auto* table = static_cast<const int16_t*>(
      LoadPlaceResource(instance, getkClickResouceValue(type), kClickMessages, 1, &size, 0));
  uint16_t p = static_cast<uint16_t>(pixel);
  // Value 1 reads the first entry, so 0 has to be refused before the subtraction. The size limits
  // the other end.
  if (!table || p == 0 || p > size / sizeof(int16_t)) return 0;
  CountryID id = static_cast<CountryID>(table[p - 1]);
  // Small islands share one id in the click table. For countries the clicked position decides
  // which territory is meant; other kinds get the shared id back.
  if (id == kSmallIslandCountry && type == COUNTRIES) return PointToTerritoryID(instance, record, x, y);
  return id;
}

namespace {
bool BoxHolds(const TerritoryBox& b, BinaryAngle latitude, BinaryAngle longitude) {
  // The comparisons are strict, so a point exactly on an edge is outside, and a box holds points
  // only if its minimum lies below its maximum.
  return latitude > b.minLatitude && latitude < b.maxLatitude && longitude > b.minLongitude &&
         longitude < b.maxLongitude;
}

// The boxes present in the resource, up to its end word.
int TerritoryBoxesIn(HINSTANCE instance, const TerritoryBox** boxes) {
  size_t size = 0;
  *boxes = static_cast<const TerritoryBox*>(LoadPlaceResource(instance, kTerritoryBoxesId, kTerritoryMessages, 1, &size));
  if (!*boxes) return 0;
  int n = 0;
  // Counting stops at the last whole box even when the end word is absent, so the resource is not
  // read past its size.
  size_t whole = size / sizeof(TerritoryBox);
  while (static_cast<size_t>(n) < whole && static_cast<uint32_t>((*boxes)[n].minLatitude) != kPlaceTableEnd) ++n;
  return n;
}
}  // namespace

CountryID FindTerritoryBox(HINSTANCE instance, BinaryAngle latitude, BinaryAngle longitude) {
  const TerritoryBox* boxes = nullptr;
  int n = TerritoryBoxesIn(instance, &boxes);
  // The box's place in the resource gives the territory's number: the third box is kFirstTerritory
  // + 2. Inserting or reordering boxes would therefore renumber territories, and where boxes
  // overlap the first one wins.
  for (int i = 0; i < n; ++i)
    if (BoxHolds(boxes[i], latitude, longitude)) return static_cast<CountryID>(kFirstTerritory + i);
  return 0;
}

// Copies out the first box that holds the position, the same one FindTerritoryBox picks. Without a
// match the caller's box is left untouched, so it should be given a known value beforehand.
void GetTerritoryBox(HINSTANCE instance, BinaryAngle latitude, BinaryAngle longitude, TerritoryBox* box) {
  const TerritoryBox* boxes = nullptr;
  int n = TerritoryBoxesIn(instance, &boxes);
  for (int i = 0; i < n; ++i) {
    if (BoxHolds(boxes[i], latitude, longitude)) {
      *box = boxes[i];
      return;
    }
  }
}

CountryID PointToTerritoryID(HINSTANCE instance, GlobeRecord* record, int x, int y) {
  BinaryAngle latitude = 0, longitude = 0;
  // A nonzero result from GlobePointToLatLong means the point has no position to look up, and is
  // answered with 0 as a null record is.
  if (!record || GlobePointToLatLong(record, ScreenPoint{x, y}, &latitude, &longitude) != 0) return 0;
  return FindTerritoryBox(instance, latitude, longitude);
}

// Gives a list ended by 0 for a single id or a group alike, so callers can treat both the same
// way. The array must have room for kGroupListCapacity ids, since a group may fill it.
void ExpandFeatureID(HINSTANCE instance, CountryID id, CountryID* list) {
  if (id >= kFirstGroup) {
    ExpandGroup(instance, id, list);
    return;
  }
  list[0] = id;
  list[1] = 0;
}

// Composite countries are broken up into their members here, unlike in the function below.
void ExpandGroup(HINSTANCE instance, CountryID group, CountryID* list) { ExpandGroupInto(instance, group, list, false); }

void ExpandGroupKeepingComposites(HINSTANCE instance, CountryID group, CountryID* list) {
  ExpandGroupInto(instance, group, list, true);
}

int IsCompositeCountry(CountryID id) {
  // These ids are groups with member lists that may also stand as one country; ExpandMembers asks
  // this when composites are to be kept.
  switch (id) {
    case 320: case 321: case 322: case 323: case 324: case 325: case 342: case 344: return 1;
    default: return 0;
  }
}

int IdListContains(CountryID id, const CountryID* list) {
  // The closing 0 ends the search before it is compared, so asking for id 0 gives 0.
  for (; *list != 0; ++list)
    if (*list == id) return 1;
  return 0;
}

// Keeps the ids that occur in the country list and drops the rest, in the order of the input and
// with its duplicates. If 5 and 9 are in the country list and 400 is not, then 5, 400, 9 becomes
// 5, 9.
void FilterToCountryList(HINSTANCE instance, CountryID* out, const CountryID* list) {
  size_t size = 0;
  const auto* order = static_cast<const int16_t*>(
      LoadPlaceResource(instance, kKindIds[COUNTRIES].listBox, kListBoxMessages, 0, &size));
  size_t entries = size / sizeof(int16_t);
  int used = 0;
  for (; *list != 0; ++list) {
    // A country list that failed to load matches nothing, so the result is an empty list.
    for (size_t i = 0; order && i < entries && order[i] != 0; ++i) {
      if (static_cast<CountryID>(order[i]) == *list) {
        // Writing does not get ahead of reading, as at most one id is stored per id read; out
        // needs no more room than the input with its 0.
        out[used++] = *list;
        break;
      }
    }
  }
  out[used] = 0;
}

// Walks over n - 1 names, so n = 1 gives the first. There is no check against the end, so n must
// not exceed the number of names.
const char* NthName(const char* names, int n) {
  for (int i = 1; i < n; ++i) names += std::strlen(names) + 1;
  return names;
}

// Relies on the end word being there, because no size is known here; TerritoryBoxesIn has the size
// and checks it too.
int CountTerritoryBoxes(const TerritoryBox* boxes) {
  int n = 0;
  while (static_cast<uint32_t>(boxes[n].minLatitude) != kPlaceTableEnd) ++n;
  return n;
}

// Counts the ids before the closing 0, which the list must have. An empty list gives 0.
int CountIds(const int16_t* list) {
  int n = 0;
  while (list[n] != 0) ++n;
  return n;
}
