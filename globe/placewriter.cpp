// The encoders of the place tables: names, records, order and id lists, the click table, the
// territory boxes, and the resource lines.
#include "globe/placewriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace placewriter {
namespace {

// Serialises in-memory places, countries, click exceptions and territory boxes into little-endian
// byte vectors that can be written out as resources. The feature and country encoders first fill
// PlaceRecord arrays, then hand them to the shared record, name and id-list encoders, which append
// through two small byte helpers. Shifting out the low byte first makes the result independent of
// the host's byte order. No state is kept between calls; writing a file and composing its script
// line are separate last steps.
void Put16(std::vector<uint8_t>& out, int32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes field by field in declaration order: 4+4+4+2+2+2 gives the 18 bytes of
// sizeof(PlaceRecord). A field added to or moved in the struct must be changed here too, or arrays
// read in place no longer line up.
void PutRecord(std::vector<uint8_t>& out, const PlaceRecord& r) {
  Put32(out, static_cast<uint32_t>(r.latitude));
  Put32(out, static_cast<uint32_t>(r.longitude));
  Put32(out, static_cast<uint32_t>(r.value));
  Put16(out, r.code);
  Put16(out, r.nameIndex);
  Put16(out, r.mapPinField);
}

// Place numbers (from 1) sorted by a key, ties in place-number order.
template <typename Key>
std::vector<int16_t> OrderBy(size_t n, Key key) {
  // The order holds place numbers from 1, while key takes an index from 0, hence the a - 1. Values
  // 50, 20, 50 give 2, 1, 3. Numbers are int16, so n must not pass 32767.
  std::vector<int16_t> order(n);
  std::iota(order.begin(), order.end(), int16_t{1});
  std::stable_sort(order.begin(), order.end(), [&](int16_t a, int16_t b) { return key(a - 1) < key(b - 1); });
  return order;
}

}  // namespace

// An empty name still adds its ending NUL, so it keeps its place in the count: "Cairo" followed by
// "" takes 7 bytes.
std::vector<uint8_t> EncodeNames(const std::vector<std::string>& names) {
  std::vector<uint8_t> out;
  for (const std::string& name : names) {
    // A NUL inside a name would end it early and shift every later name index.
    for (char c : name)
      if (c != '\0') out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> EncodeRecords(const std::vector<PlaceRecord>& records) {
  std::vector<uint8_t> out;
  out.reserve(records.size() * sizeof(PlaceRecord));
  for (const PlaceRecord& r : records) PutRecord(out, r);
  return out;
}

std::vector<uint8_t> EncodeIdList(const std::vector<int16_t>& ids, bool zeroEnded) {
  std::vector<uint8_t> out;
  for (int16_t id : ids) Put16(out, id);
  if (zeroEnded) Put16(out, 0);
  return out;
}

KindTables EncodeFeatureKind(const std::vector<Place>& places) {
  KindTables t;
  std::vector<std::string> names;
  std::vector<PlaceRecord> records;
  std::vector<int16_t> listBox;
  for (size_t i = 0; i < places.size(); ++i) {
    const Place& p = places[i];
    names.push_back(p.name);
    PlaceRecord r{};
    r.latitude = p.latitude;
    r.longitude = p.longitude;
    r.value = p.value;
    r.code = p.code;
    // Each place pushes its own name, even a repeated one, so the name index always equals the
    // place number.
    r.nameIndex = static_cast<int16_t>(i + 1);
    r.mapPinField = p.mapPinField;
    records.push_back(r);
    listBox.push_back(static_cast<int16_t>(i + 1));
  }
  t.names = EncodeNames(names);
  t.records = EncodeRecords(records);
  t.listBox = EncodeIdList(listBox, true);
  // The order lists carry no ending 0, unlike the list-box order: three places give 6 bytes here
  // and 8 there.
  t.quant = EncodeIdList(OrderBy(places.size(), [&](size_t i) { return places[i].value; }), false);
  t.byLatitude = EncodeIdList(OrderBy(places.size(), [&](size_t i) { return places[i].latitude; }), false);
  t.byLongitude = EncodeIdList(OrderBy(places.size(), [&](size_t i) { return places[i].longitude; }), false);
  return t;
}

std::vector<uint8_t> EncodeCountryRecords(const std::vector<Country>& countries) {
  // All 387 records are filled first, so ids absent from the input still hold their slot, and
  // CountryID n stays at index n - 1.
  std::vector<PlaceRecord> records(kCountryRecordCount);
  for (int i = 0; i < kCountryRecordCount; ++i) {
    records[i] = PlaceRecord{};
    records[i].code = static_cast<int16_t>(i + 1);
    records[i].mapPinField = static_cast<int16_t>(i + 1);
  }
  for (const Country& c : countries) {
    // Ids outside 1-387 are dropped. When an id is given twice, the later entry overwrites the
    // earlier.
    if (c.id < 1 || c.id > kCountryRecordCount) continue;
    PlaceRecord& r = records[c.id - 1];
    r.latitude = c.latitude;
    r.longitude = c.longitude;
    r.nameIndex = c.nameIndex;
    r.mapPinField = static_cast<int16_t>(c.parent ? c.parent : c.id);
  }
  std::vector<uint8_t> out = EncodeRecords(records);
  Put32(out, kPlaceTableEnd);
  return out;
}

std::vector<uint8_t> EncodeClickTable(const std::vector<std::pair<int, CountryID>>& exceptions) {
  std::vector<int16_t> table(255);
  std::iota(table.begin(), table.end(), int16_t{1});
  // The table has no entry for pixel 0, so pixel 1 is entry 0; the pair 100, 300 puts 300 in entry
  // 99.
  for (const auto& [pixel, id] : exceptions)
    if (pixel >= 1 && pixel <= 255) table[pixel - 1] = static_cast<int16_t>(id);
  return EncodeIdList(table, false);
}

std::vector<uint8_t> EncodeTerritoryBoxes(const std::vector<TerritoryBox>& boxes) {
  std::vector<uint8_t> out;
  for (const TerritoryBox& b : boxes) {
    Put32(out, static_cast<uint32_t>(b.minLatitude));
    Put32(out, static_cast<uint32_t>(b.maxLatitude));
    Put32(out, static_cast<uint32_t>(b.minLongitude));
    Put32(out, static_cast<uint32_t>(b.maxLongitude));
  }
  // The end word stands where the next box's minLatitude would be. It cannot be mistaken for one,
  // since latitudes stay within plus or minus 0x40000000 (90 degrees).
  Put32(out, kPlaceTableEnd);
  return out;
}

bool WriteResourceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // An empty vector skips fwrite, as its data pointer may be null, and still leaves an empty file.
  bool whole = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may only reach the disk on closing, so a failed fclose also counts as an
  // incomplete file.
  if (std::fclose(f) != 0) whole = false;
  return whole;
}

std::string RcDataLine(int id, const std::string& path) {
  std::string escaped;
  for (char c : path) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return std::to_string(id) + " RCDATA \"" + escaped + "\"\n";
}

}  // namespace placewriter
