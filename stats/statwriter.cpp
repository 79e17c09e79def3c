// Encodes a statistics set (big-endian records, little-endian resources with their offset table
// and names) and writes the data file, the resource files and the resource script lines.
#include "stats/statwriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace statwriter {

namespace {

constexpr int kFirstResource = 26301;
constexpr int kCategoryResources[8] = {26306, 26307, 26313, 26308, 26309, 26310, 26311, 26312};
constexpr unsigned kCreditStringId = 26300;
constexpr size_t kMaxCountries = 661;

void Be16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
void Be32(std::vector<uint8_t>& b, uint32_t v) {
  Be16(b, uint16_t(v >> 16));
  Be16(b, uint16_t(v));
}
void Le16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Le32(std::vector<uint8_t>& b, uint32_t v) {
  Le16(b, uint16_t(v));
  Le16(b, uint16_t(v >> 16));
}

void Field(std::vector<uint8_t>& b, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) b.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

void Strings(std::vector<uint8_t>& b, const std::vector<const std::string*>& texts) {
  for (const std::string* t : texts) {
    for (char c : *t)
      if (c) b.push_back(uint8_t(c));
    b.push_back(0);
  }
  b.push_back(0);
}

// A resource script string: quotes doubled, as the script reads them.
std::string Quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '"') q += '"';
    if (c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

}  // namespace

size_t RecordValueCount(uint16_t firstYear, uint16_t lastYear, uint16_t yearStep, size_t countries) {
  const uint16_t step = yearStep ? yearStep : 1;
  if (lastYear < firstYear) return 0;
  return static_cast<size_t>((int64_t{lastYear} - firstYear + step) * static_cast<int64_t>(countries) / step);
}

std::vector<uint8_t> EncodeRecord(const Series& s) {
  std::vector<uint8_t> b;
  Be32(b, s.identifier);
  Field(b, s.recordName, 40);
  Field(b, s.recordText, 16);
  Be16(b, s.firstYear);
  Be16(b, s.lastYear);
  Be16(b, s.yearStep);
  Be16(b, uint16_t(s.countryIds.size()));
  for (int16_t id : s.countryIds) Be16(b, uint16_t(id));
  for (float v : s.values) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Be32(b, bits);
  }
  return b;
}

bool EncodeSet(const Set& set, Encoded* out, std::string* error) {
  const size_t n = set.statistics.size();
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (n > 0x7FFF) return fail("too many statistics");
  for (size_t i = 0; i < set.units.size(); ++i)
    if (set.units[i].empty()) return fail("units text " + std::to_string(i + 1) + " is empty");

  Encoded e;
  std::vector<uint8_t> offsets, unitsIndex, flags;
  Le32(offsets, 0);
  Le16(unitsIndex, uint16_t(n));
  Be16(flags, uint16_t(n));
  std::vector<const std::string*> longNames, shortNames, units;
  for (size_t i = 0; i < n; ++i) {
    const Series& s = set.statistics[i];
    const std::string which = "statistic " + std::to_string(i + 1);
    if (s.countryIds.size() > kMaxCountries) return fail(which + " has more than 661 countries");
    if (s.lastYear < s.firstYear) return fail(which + " ends before it begins");
    if (s.values.size() != RecordValueCount(s.firstYear, s.lastYear, s.yearStep, s.countryIds.size()))
      return fail(which + " has " + std::to_string(s.values.size()) + " values where its years and countries need " +
                  std::to_string(RecordValueCount(s.firstYear, s.lastYear, s.yearStep, s.countryIds.size())));
    if (s.unitsIndex < 0 || s.unitsIndex > int(set.units.size())) return fail(which + " names units outside the list");
    if (e.dataFile.size() > 0x7FFFFFFF) return fail("the data file is too large");
    Le32(offsets, uint32_t(e.dataFile.size()));
    std::vector<uint8_t> record = EncodeRecord(s);
    e.dataFile.insert(e.dataFile.end(), record.begin(), record.end());
    Le16(unitsIndex, uint16_t(s.unitsIndex));
    Be16(flags, s.aggregates ? 1 : 0);
    longNames.push_back(&s.longName);
    shortNames.push_back(&s.shortName);
  }
  Le32(offsets, 0x80000000u);
  Le16(unitsIndex, 0x8000);
  Be16(flags, 0x8000);
  for (const std::string& u : set.units) units.push_back(&u);

  e.resources[26301] = offsets;
  e.resources[26302] = unitsIndex;
  Strings(e.resources[26303], longNames);
  Strings(e.resources[26304], shortNames);
  Strings(e.resources[26305], units);
  for (int c = 0; c < 8; ++c) {
    std::vector<uint8_t>& list = e.resources[kCategoryResources[c]];
    Le16(list, 0);
    for (int statNo : set.categories[size_t(c)]) {
      if (statNo < 1 || size_t(statNo) > n)
        return fail("category " + std::to_string(c) + " lists statistic " + std::to_string(statNo));
      Le16(list, uint16_t(statNo));
    }
    Le16(list, 0x8000);
  }
  e.resources[26314] = flags;
  *out = std::move(e);
  return true;
}

bool WriteWhole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::filesystem::path temporary = path;
  temporary += ".new";
  {
    std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (f) f.close();
    if (!f) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      if (error) *error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    if (error) *error = "cannot rename " + temporary.string() + " to " + path.filename().string();
    return false;
  }
  return true;
}

bool WriteSet(const Set& set, const std::filesystem::path& dataFolder, const std::filesystem::path& resourceFolder,
              std::string* rcScript, std::string* error) {
  Encoded e;
  if (!EncodeSet(set, &e, error)) return false;
  if (!WriteWhole(dataFolder / "statdata.sts", e.dataFile, error)) return false;
  std::string rc = "// The statistics set: the index, names, units, category lists and aggregate flags.\r\n";
  for (const auto& [id, bytes] : e.resources) {
    const std::string file = "statdata" + std::to_string(id) + ".bin";
    if (!WriteWhole(resourceFolder / file, bytes, error)) return false;
    rc += std::to_string(id) + " STATDATA " + Quoted(file) + "\r\n";
  }
  if (!set.credit.empty()) rc += "STRINGTABLE\r\nBEGIN\r\n    " + std::to_string(kCreditStringId) + ", " + Quoted(set.credit) + "\r\nEND\r\n";
  if (rcScript) *rcScript += rc;
  static_assert(kFirstResource == 26301);
  return true;
}

}  // namespace statwriter
