// The writer of a statistics set: the records of "statdata.sts" and the STATDATA resources that
// index and name them, in the formats the statistics reader takes, with the lines of a resource
// script that name the resource files. It needs nothing of the program beyond the standard
// library, so the data kit links it; the tests write their fixtures with it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace statwriter {

// One statistic. Texts are Macintosh Roman.
struct Series {
  uint32_t identifier = 0;
  std::string recordName;  // the record's own 40-byte name (carried, not shown)
  std::string recordText;  // the record's 16-byte second text
  uint16_t firstYear = 0, lastYear = 0, yearStep = 1;
  std::vector<int16_t> countryIds;
  // Country-major: the value of country i in year index j at i x Y + j; exactly
  // (last - first + step) x N / step values (the record's V), -99.99 for no data.
  std::vector<float> values;
  std::string longName;   // "Gross National Product (Mil $US)"
  std::string shortName;  // "Gross National Product"
  int unitsIndex = 0;     // 1-based into Set::units; 0 for none
  bool aggregates = false;
};

struct Set {
  std::vector<Series> statistics;                  // statistic n is statistics[n - 1]
  std::vector<std::string> units;                  // none may be empty
  std::array<std::vector<int>, 8> categories;      // statistic numbers, by category index
  std::string credit;                              // the data credit of the printed charts
};

// The value count a record of these years and countries holds.
size_t RecordValueCount(uint16_t firstYear, uint16_t lastYear, uint16_t yearStep, size_t countries);

// The bytes of one record of "statdata.sts".
std::vector<uint8_t> EncodeRecord(const Series& series);
// The whole file and the 14 STATDATA resources (26301-26314) by id. False (with the reason) for a
// set the reader would refuse: a value count that does not fit the years, a units index outside
// the list, an empty units text, a category entry outside 1..N, more than 661 countries.
struct Encoded {
  std::vector<uint8_t> dataFile;
  std::map<int, std::vector<uint8_t>> resources;
};
bool EncodeSet(const Set& set, Encoded* out, std::string* error);

// Writes "statdata.sts" into dataFolder and the resource files "statdata<id>.bin" into
// resourceFolder, each whole under a temporary name and then renamed into place, and appends to
// *rcScript the lines that name them and the credit string. False (with the reason) on any failure.
bool WriteSet(const Set& set, const std::filesystem::path& dataFolder, const std::filesystem::path& resourceFolder,
              std::string* rcScript, std::string* error);
// Writes one file whole under a temporary name in its folder, then renames it into place.
bool WriteWhole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace statwriter
