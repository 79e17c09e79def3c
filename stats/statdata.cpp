// Reads the STATDATA resources and checks that they agree, reads one statistic's header and values
// from "statdata.sts" into a slot, and answers the lookups of years, countries and no-data values.
#include "stats/statdata.h"

#include <cmath>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/textconv.h"
#include "media/filename.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/resource.h"

namespace {

// Word also answers this mark for an index outside its table, so a loop that stops at the mark
// stops at the end of a cut-off list too.
constexpr uint16_t kListEnd = 0x8000;
constexpr uint32_t kOffsetsEnd = 0x80000000u;
constexpr int kPathSize = 260;

// The categories' list resources, by combo index.
constexpr int kCategoryResources[kStatCategoryCount] = {26306, 26307, 26313, 26308, 26309, 26310, 26311, 26312};

// The order in which the resources are loaded.
constexpr int kLoadOrder[kStatResourceCount] = {26301, 26314, 26306, 26307, 26308, 26309, 26310,
                                                26311, 26312, 26313, 26304, 26303, 26305, 26302};

constexpr int16_t kAggregateRegionIds[] = {384, 386, 383, 382, 381, 380, 379, 378, 377, 376, 375,
                                           374, 373, 372, 371, 370, 369, 368, 367, 365, 341, 340,
                                           339, 338, 337, 336, 335, 334, 333, 332, 331, 330, int16_t(kListEnd)};
constexpr int16_t kCountryGroupIds[] = {343, 323, 324, 325, 144, 385, 364, int16_t(kListEnd)};
// The end mark is left out of the count: 33 array entries give 32 regions. The arrays handed out
// keep their mark, so a caller may go by the count or by the mark.
constexpr int kAggregateRegionCount = int(sizeof kAggregateRegionIds / sizeof kAggregateRegionIds[0]) - 1;
constexpr int kCountryGroupCount = int(sizeof kCountryGroupIds / sizeof kCountryGroupIds[0]) - 1;

// A view of a locked resource, not an owner: dropping one means resetting it, and nothing is freed
// through it.
struct Blob {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// What the statistics keep between entering and leaving the statistics mode.
struct StatState {
  // Set only after every resource was found and SetIsConsistent accepted the set. The lookups test
  // it, directly or through IsValidStatisticNumber, before they index a table.
  bool loaded = false;
  Blob resources[kStatResourceCount];  // by id - 26301
  // Statistic numbers run from 1 to this count, and the per-statistic tables are indexed by the
  // number itself, without subtracting one.
  int count = 0;                       // N
  int unitsCount = 0;                  // strings before the units list's empty one
  Statistic primary{};
  Statistic second{};
  Statistic created{0xFFFFFFFFu};
  char createdName[kCreatedTextLength + 1] = "";
  char createdUnits[kCreatedTextLength + 1] = "";
};

StatState& St() {
  static StatState state;
  return state;
}

// The id is not checked: it must be one of the STATDATA ids, since it is turned straight into an
// array index.
const Blob& Resource(int id) { return St().resources[id - kStatOffsetsResource]; }

// The readers build words byte by byte, so the result depends neither on the machine's byte order
// nor on alignment. Bytes 01 02 give 0x0201 here and 0x0102 in Be16. The offsets, units index and
// category lists are little-endian; the aggregate flags and the data file's records are
// big-endian.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
// Each byte is widened to uint32_t first, because a plain byte would be promoted to a signed int
// and shifting it by 24 could reach the sign bit.
uint32_t Le32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
uint32_t Be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]}; }

// Entry i of a table of 16-bit words, or the end mark beyond its end.
uint16_t Word(const Blob& b, int i, bool bigEndian) {
  // The whole word must fit: with 5 bytes, entry 1 ends at byte 4 and is read, while entry 2 would
  // need byte 6 and gives the end mark.
  if (i < 0 || static_cast<size_t>(i) * 2 + 2 > b.size) return kListEnd;
  return bigEndian ? Be16(b.data + i * 2) : Le16(b.data + i * 2);
}

// Counts the strings before the list's first empty one; -1 when no empty string ends the list.
int CountStrings(const Blob& b) {
  int n = 0;
  size_t at = 0;
  while (at < b.size) {
    const void* nul = std::memchr(b.data + at, 0, b.size - at);
    if (!nul) return -1;
    size_t end = static_cast<size_t>(static_cast<const uint8_t*>(nul) - b.data);
    // A terminator at the start position is an empty string. For "a", "bc" and an empty string the
    // starts are 0, 2 and 5, the terminators 1, 4 and 5, so the third round returns 2.
    if (end == at) return n;
    ++n;
    at = end + 1;
  }
  return -1;
}

// The name lists hold N strings (any of them possibly empty) followed by an empty one.
bool HoldsNamesAndEnd(const Blob& b, int n) {
  // Because a name may itself be empty, the first empty string cannot mark the end here; exactly n
  // strings are skipped and the byte after them must be zero.
  size_t at = 0;
  for (int i = 0; i < n; ++i) {
    if (at >= b.size) return false;
    const void* nul = std::memchr(b.data + at, 0, b.size - at);
    if (!nul) return false;
    at = static_cast<size_t>(static_cast<const uint8_t*>(nul) - b.data) + 1;
  }
  return at < b.size && b.data[at] == 0;
}

// The sizes of a set agree with its count, which only a broken build of the set can violate.
bool SetIsConsistent(StatState& s) {
  const Blob& unitsIndex = Resource(kStatUnitsIndexResource);
  const Blob& flags = Resource(kStatAggregateFlagsResource);
  const Blob& offsets = Resource(kStatOffsetsResource);
  if (unitsIndex.size < 4) return false;
  // Entry 0 of the units index holds N. Entries 1 to N follow, then the end mark, so a table has N
  // + 2 entries: for N = 3 the word tables need 10 bytes and the offsets 20, with the offsets'
  // mark at byte 16.
  const int n = static_cast<int16_t>(Le16(unitsIndex.data));
  if (n < 0) return false;
  if (unitsIndex.size < static_cast<size_t>(n + 2) * 2 || Word(unitsIndex, n + 1, false) != kListEnd) return false;
  if (flags.size < static_cast<size_t>(n + 2) * 2 || Word(flags, 0, true) != n || Word(flags, n + 1, true) != kListEnd)
    return false;
  if (offsets.size < static_cast<size_t>(n + 2) * 4 || Le32(offsets.data + static_cast<size_t>(n + 1) * 4) != kOffsetsEnd)
    return false;
  if (!HoldsNamesAndEnd(Resource(kStatLongNamesResource), n) || !HoldsNamesAndEnd(Resource(kStatShortNamesResource), n))
    return false;
  const int units = CountStrings(Resource(kStatUnitsResource));
  if (units < 0) return false;
  // The counts are stored only once every check has passed, so a rejected set does not change them
  // here.
  s.count = n;
  s.unitsCount = units;
  return true;
}

void EmptyHeader(Statistic* slot, uint32_t identifier) {
  // The arrays must go before the assignment, which overwrites the only pointers to them. The
  // slot's pointers must therefore be null or come from AllocStatisticArray, never uninitialised.
  FreeStatisticArrays(slot);
  *slot = Statistic{};
  slot->identifier = identifier;
}

// Cuts the text to size - 1 characters and terminates it: "abcdef" into 5 bytes becomes "abcd".
void CopyBounded(char* out, size_t size, const char* text) {
  if (size == 0) return;
  size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memcpy(out, text, n);
  out[n] = '\0';
}

// Converts a fixed field in place; what conversion dropped leaves zeros behind the text.
void ConvertField(char* field, size_t size) {
  size_t n = MacToAnsiBuffer(field, size);
  std::memset(field + n, 0, size - n);
}

// Zero bytes succeed without touching the buffer, which matters because AllocStatisticArray
// returns null for an empty array.
bool ReadExact(FILE* file, void* buffer, size_t bytes) { return bytes == 0 || std::fread(buffer, 1, bytes, file) == bytes; }

}  // namespace

// ---- small helpers ---------------------------------------------------------------------------------

int StatCategoryResource(int category) {
  return category >= 0 && category < kStatCategoryCount ? kCategoryResources[category] : 0;
}

// Compares the bit pattern rather than the number, so only the exact mark counts as no data, and a
// NaN cannot upset the comparison.
bool IsNoData(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == kNoDataBits;
}

// Counts both end years: 1990 to 2000 in steps of 5 gives (10 + 5) / 5 = 3, and 1990 to 1999 gives
// 14 / 5 = 2. A zero step or reversed years give 0 instead of a division by zero or a negative
// count.
int StatYearCount(const Statistic* s) {
  if (!s || s->yearStep == 0 || s->lastYear < s->firstYear) return 0;
  return (s->lastYear - s->firstYear + s->yearStep) / s->yearStep;
}

// Answers the first matching row if an id occurs twice, and -1 when the arrays have been freed,
// whatever countryCount still says.
int FindStatCountryRow(const Statistic* s, int countryId) {
  if (!s || !s->countryIds) return -1;
  for (int i = 0; i < s->countryCount; ++i)
    if (s->countryIds[i] == countryId) return i;
  return -1;
}

// The block stays locked for its whole life, so the pointer remains valid although the memory is
// moveable. Null means either zero bytes or a failure, so callers must look at the size they asked
// for to tell them apart.
void* AllocStatisticArray(size_t bytes) {
  if (bytes == 0) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return nullptr;
  void* p = GlobalLock(block);
  if (!p) GlobalFree(block);
  return p;
}

// Takes only pointers from AllocStatisticArray: the handle is recovered from the address, and the
// lock taken there is released before the block is freed.
void FreeStatisticArray(void* array) {
  if (!array) return;
  HGLOBAL block = GlobalHandle(array);
  if (!block) return;
  GlobalUnlock(block);
  GlobalFree(block);
}

// Clearing the pointers makes a second call harmless. The rest of the header stays, countryCount
// included, so code holding the slot must test the arrays before it loops over the count.
void FreeStatisticArrays(Statistic* slot) {
  if (!slot) return;
  FreeStatisticArray(slot->countryIds);
  FreeStatisticArray(slot->values);
  slot->countryIds = nullptr;
  slot->values = nullptr;
}

// ---- loading ------------------------------------------------------------------------------------------

int LoadStatisticsResources() {
  StatState& s = St();
  // The result is 1 only when this very call loaded the set; 0 means a failure or a set already
  // loaded, which StatisticsResourcesLoaded tells apart.
  if (s.loaded) return 0;
  EmptyHeader(&s.primary, 0);
  EmptyHeader(&s.second, 0);
  EmptyHeader(&s.created, 0xFFFFFFFFu);
  s.createdName[0] = '\0';
  s.createdUnits[0] = '\0';

  HINSTANCE instance = GetAppInstance();
  bool ok = true;
  for (int id : kLoadOrder) {
    Blob& b = s.resources[id - kStatOffsetsResource];
    b = Blob{};
    HRSRC found = FindResource(instance, MAKEINTRESOURCE(id), kStatResourceType);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) {
      ok = false;
      break;
    }
    b.data = static_cast<const uint8_t*>(data);
    b.size = SizeofResource(instance, found);
  }
  if (ok) ok = SetIsConsistent(s);
  if (!ok) {
    // A partial or inconsistent set is dropped whole, so no lookup can work on half of it.
    for (Blob& b : s.resources) b = Blob{};
    s.count = 0;
    ReportError(kErrorResourceNotFound, 0, "Statistic offsets");
    return 0;
  }
  s.loaded = true;
  return 1;
}

// Pointers to the slots stay valid but their arrays are gone. The created statistic's name and
// units survive until the next load clears them.
void UnloadStatisticsResources() {
  StatState& s = St();
  if (!s.loaded) return;
  FreeStatisticArrays(&s.primary);
  FreeStatisticArrays(&s.second);
  FreeStatisticArrays(&s.created);
  for (Blob& b : s.resources) b = Blob{};
  s.count = 0;
  s.unitsCount = 0;
  s.loaded = false;
}

int StatisticsResourcesLoaded() { return St().loaded ? 1 : 0; }
int GetStatisticCount() { return St().loaded ? St().count : 0; }

int IsValidStatisticNumber(int statNo) {
  // The created statistic passes even when nothing is loaded, so code that indexes a table by
  // number must rule out -1 itself.
  if (statNo == -1) return 1;
  return St().loaded && statNo >= 1 && statNo <= St().count ? 1 : 0;
}

// ---- reading a statistic -----------------------------------------------------------------------------

StatReadResult ReadStatisticRecord(FILE* file, long fileSize, int32_t offset, Statistic* slot) {
  // Emptying the slot first means that every failure below leaves it without old arrays or an old
  // header.
  EmptyHeader(slot, 0);
  // The header size is subtracted from the file size instead of added to the offset, so a huge
  // offset cannot overflow. This test also rejects a file size of -1 and the -1 GetStatisticOffset
  // gives for a bad number.
  if (!file || offset < 0 || fileSize < kStatRecordHeaderSize || offset > fileSize - kStatRecordHeaderSize)
    return kStatReadDamaged;
  if (std::fseek(file, offset, SEEK_SET) != 0) return kStatReadDamaged;
  uint8_t h[kStatRecordHeaderSize];
  if (!ReadExact(file, h, sizeof h)) return kStatReadDamaged;

  const uint16_t first = Be16(h + 60), last = Be16(h + 62), count = Be16(h + 66);
  uint16_t step = Be16(h + 64);
  // The step divides below, so a stored 0 is taken as yearly data.
  if (step == 0) step = 1;
  if (first > last || count > kMaxStatCountries) return kStatReadDamaged;
  // For 1990 to 2000 in steps of 5 and 4 countries the span is 15, giving 3 years and 15 * 4 / 5 =
  // 12 values. Multiplying before dividing never yields fewer values than StatYearCount times the
  // countries. The 64-bit type keeps the product from overflowing.
  const int64_t span = int64_t{last} - first + step;
  if (span / step > kMaxStatYears) return kStatReadDamaged;
  const int64_t values = span * count / step;
  const int64_t need = kStatRecordHeaderSize + 2 * int64_t{count} + 4 * values;
  // Checked before allocating, so a damaged header cannot request more memory than the file has
  // data for.
  if (need > int64_t{fileSize} - offset) return kStatReadDamaged;

  int16_t* ids = static_cast<int16_t*>(AllocStatisticArray(size_t{count} * sizeof(int16_t)));
  float* vals = static_cast<float*>(AllocStatisticArray(static_cast<size_t>(values) * sizeof(float)));
  if ((count && !ids) || (values && !vals)) {
    FreeStatisticArray(ids);
    FreeStatisticArray(vals);
    return kStatReadNoMemory;
  }
  bool ok = ReadExact(file, ids, size_t{count} * 2) && ReadExact(file, vals, static_cast<size_t>(values) * 4);
  if (!ok) {
    FreeStatisticArray(ids);
    FreeStatisticArray(vals);
    return kStatReadDamaged;
  }
  // Both arrays are swapped in place; each element's bytes are read completely before it is
  // written back.
  for (int i = 0; i < count; ++i) ids[i] = static_cast<int16_t>(Be16(reinterpret_cast<uint8_t*>(ids + i)));
  for (int64_t i = 0; i < values; ++i) {
    uint32_t bits = Be32(reinterpret_cast<uint8_t*>(vals + i));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    // Infinities and NaNs become no data, so later comparisons and sums do not meet them.
    vals[i] = std::isfinite(v) ? v : kNoData;
  }

  // The slot is filled only after everything has been read, and from here it owns both arrays.
  slot->identifier = Be32(h);
  std::memcpy(slot->name, h + 4, sizeof slot->name);
  std::memcpy(slot->text, h + 44, sizeof slot->text);
  ConvertField(slot->name, sizeof slot->name);
  ConvertField(slot->text, sizeof slot->text);
  slot->firstYear = first;
  slot->lastYear = last;
  slot->yearStep = step;
  slot->countryCount = count;
  slot->countryIds = ids;
  slot->values = vals;
  return kStatReadOk;
}

namespace {

// The created statistic, copied with arrays of the copy's own.
int CopyCreatedStatistic(Statistic* slot) {
  StatState& s = St();
  // Copying the created statistic onto itself would first free the arrays that are to be copied.
  if (slot == &s.created) return 1;
  FreeStatisticArrays(slot);
  *slot = s.created;
  // The struct assignment has copied the created statistic's own pointers. They must be cleared at
  // once, or the EmptyHeader after a failed allocation would free arrays the created statistic
  // still uses.
  slot->countryIds = nullptr;
  slot->values = nullptr;
  if (slot->yearStep == 0) slot->yearStep = 1;
  const size_t count = slot->countryCount;
  const size_t values = static_cast<size_t>(StatYearCount(slot)) * count;
  // A created statistic without data is no error: the slot keeps its header with no countries, and
  // the call succeeds.
  if (!s.created.countryIds || !s.created.values || values == 0) {
    slot->countryCount = 0;
    return 1;
  }
  slot->countryIds = static_cast<int16_t*>(AllocStatisticArray(count * sizeof(int16_t)));
  slot->values = static_cast<float*>(AllocStatisticArray(values * sizeof(float)));
  if (!slot->countryIds || !slot->values) {
    EmptyHeader(slot, 0);
    ReportError(kErrorMemory, 0);
    return 0;
  }
  std::memcpy(slot->countryIds, s.created.countryIds, count * sizeof(int16_t));
  std::memcpy(slot->values, s.created.values, values * sizeof(float));
  return 1;
}

}  // namespace

int ReadStatistic(int statNo, Statistic* slot) {
  if (!slot) return 0;
  if (statNo == -1) return CopyCreatedStatistic(slot);
  // An invalid number empties the slot without a message; file and memory failures report one.
  if (!IsValidStatisticNumber(statNo)) {
    EmptyHeader(slot, 0);
    return 0;
  }
  const int32_t offset = GetStatisticOffset(statNo);
  FreeStatisticArrays(slot);
  char path[kPathSize];
  FileName(kStatDataFileName, path);
  FILE* file = fopen(path, "rb");
  if (!file) {
    EmptyHeader(slot, 0);
    ReportError(kErrorReadFile, 1, path);
    return 0;
  }
  // Stays -1 when the seek fails, which ReadStatisticRecord then rejects as damaged.
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  const StatReadResult result = ReadStatisticRecord(file, size, offset, slot);
  std::fclose(file);
  if (result == kStatReadNoMemory) {
    ReportError(kErrorMemory, 0);
    return 0;
  }
  if (result == kStatReadDamaged) {
    ReportError(kErrorReadFile, 1, path);
    return 0;
  }
  return 1;
}

// There is one slot of each kind: another load replaces the contents behind pointers handed out
// earlier, and a failed load leaves them looking at an emptied statistic.
Statistic* LoadPrimaryStatistic(int statNo) { return ReadStatistic(statNo, &St().primary) ? &St().primary : nullptr; }
Statistic* LoadSecondStatistic(int statNo) { return ReadStatistic(statNo, &St().second) ? &St().second : nullptr; }
void ClearSecondStatistic() { FreeStatisticArrays(&St().second); }
Statistic* GetPrimaryStatistic() { return &St().primary; }
Statistic* GetSecondStatistic() { return &St().second; }
Statistic* GetCreatedStatistic() { return &St().created; }

// ---- names, units and flags -----------------------------------------------------------------------------

int32_t GetStatisticOffset(int statNo) {
  // The test for numbers below 1 is needed because -1 counts as valid. The read itself needs no
  // bounds check, since SetIsConsistent has verified the table's size.
  if (statNo < 1 || !IsValidStatisticNumber(statNo)) return -1;
  return static_cast<int32_t>(Le32(Resource(kStatOffsetsResource).data + static_cast<size_t>(statNo) * 4));
}

const char* FindNthString(const char* list, size_t size, int n) {
  if (!list || n < 1) return nullptr;
  size_t at = 0;
  for (int i = 1;; ++i) {
    if (at >= size) return nullptr;
    const void* nul = std::memchr(list + at, 0, size - at);
    if (!nul) return nullptr;  // a string without its end is not read
    const size_t end = static_cast<size_t>(static_cast<const char*>(nul) - list);
    // Strings count from 1 and empty ones are counted, but an empty one answers null: in "a", "",
    // "b" the third is "b" and the second is null.
    if (i == n) return end == at ? nullptr : list + at;
    at = end + 1;
  }
}

namespace {

const char* NameOf(int id, int statNo) {
  if (statNo < 1 || !IsValidStatisticNumber(statNo)) return nullptr;
  const Blob& b = Resource(id);
  return FindNthString(reinterpret_cast<const char*>(b.data), b.size, statNo);
}

}  // namespace

int GetStatisticName(char* out, int max, int statNo) {
  if (!out || max <= 0) return 0;
  if (statNo == -1) {
    // The created name is copied as it was set, while names from the resources are converted from
    // the Mac character set.
    CopyBounded(out, static_cast<size_t>(max), St().createdName);
    return static_cast<int>(std::strlen(out));
  }
  const char* name = NameOf(kStatLongNamesResource, statNo);
  // The buffer is left untouched in this case, so callers must go by the returned length.
  if (!name) return 0;
  CopyMacToAnsi(name, out, static_cast<size_t>(max));
  return static_cast<int>(std::strlen(out));
}

int GetStatisticUnitsIndex(int statNo) {
  // Both -1 for the created statistic and 0 for an invalid number lie below the first units
  // string, so neither can select one.
  if (statNo == -1) return -1;
  if (!IsValidStatisticNumber(statNo)) return 0;
  return static_cast<int16_t>(Word(Resource(kStatUnitsIndexResource), statNo, false));
}

int GetStatisticUnits(char* out, int max, int statNo) {
  if (!out || max <= 0) return 0;
  if (statNo == -1) {
    CopyBounded(out, static_cast<size_t>(max), St().createdUnits);
    return static_cast<int>(std::strlen(out));
  }
  out[0] = '\0';
  const int index = GetStatisticUnitsIndex(statNo);
  if (index < 1 || index > St().unitsCount) return 0;
  const Blob& b = Resource(kStatUnitsResource);
  const char* units = FindNthString(reinterpret_cast<const char*>(b.data), b.size, index);
  if (!units) return 0;
  CopyMacToAnsi(units, out, static_cast<size_t>(max));
  return static_cast<int>(std::strlen(out));
}

int StatUsesAggregates(int statNo) {
  if (statNo == -1) return 1;
  if (!IsValidStatisticNumber(statNo)) return 0;
  return Word(Resource(kStatAggregateFlagsResource), statNo, true) != 0 ? 1 : 0;
}

void SetCreatedStatisticName(const char* name) { CopyBounded(St().createdName, sizeof St().createdName, name ? name : ""); }
void SetCreatedStatisticUnits(const char* units) {
  CopyBounded(St().createdUnits, sizeof St().createdUnits, units ? units : "");
}

const char* GetStatisticShortName(int statNo) { return NameOf(kStatShortNamesResource, statNo); }
int StatShortNamesAvailable() { return St().loaded && Resource(kStatShortNamesResource).data ? 1 : 0; }

std::vector<int> GetCategoryStatistics(int category) {
  std::vector<int> numbers;
  const int id = StatCategoryResource(category);
  if (!id || !St().loaded) return numbers;
  const Blob& b = Resource(id);
  // Entry 0 is passed over. The loop ends at the mark or, through Word, at the end of the
  // resource; numbers outside 1 to N are skipped, and the list's order is kept.
  for (int i = 1;; ++i) {
    const uint16_t entry = Word(b, i, false);
    if (entry == kListEnd) break;
    const int statNo = static_cast<int16_t>(entry);
    if (statNo >= 1 && statNo <= St().count) numbers.push_back(statNo);
  }
  return numbers;
}

// ---- the fixed region lists ------------------------------------------------------------------------------

int IsAggregateRegion(int countryId) {
  // Only the low 16 bits are compared, so 65920, which is 65536 + 384, matches region 384.
  const int16_t low = static_cast<int16_t>(countryId & 0xFFFF);
  for (int i = 0; i < kAggregateRegionCount; ++i)
    if (kAggregateRegionIds[i] == low) return 1;
  return 0;
}
const int16_t* GetAggregateRegionIds() { return kAggregateRegionIds; }
int GetAggregateRegionCount() { return kAggregateRegionCount; }
const int16_t* GetCountryGroupIds() { return kCountryGroupIds; }
int GetCountryGroupCount() { return kCountryGroupCount; }
