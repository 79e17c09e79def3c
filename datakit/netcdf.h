// Fields of netCDF-3 classic files (the ferret-datasets climatologies): a variable's values on
// its latitude-longitude grid, one time record at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit {

// A field on a regular grid: `lons` columns from `west` eastward, `lats` rows from `south`
// northward, `step` degrees apart; missing values are NaN.
struct Field {
  int lons = 0, lats = 0;
  double west = 0, south = -90, lonStep = 1, latStep = 1;
  std::vector<float> values;  // row (south first) by column
  // Bilinear, wrapping round the longitudes, NaN neighbours left out; NaN when all are missing.
  double Sample(double latitude, double longitude) const;
};

class NetcdfFile {
 public:
  bool Open(const std::filesystem::path& path, std::string* error);
  size_t records() const { return records_; }
  // A coordinate variable (one dimension, float or double).
  bool Axis(const std::string& name, std::vector<double>* values, std::string* error) const;
  // One record of a float variable of (time,) latitude, longitude, on the axes named.
  bool ReadField(const std::string& name, size_t record, const std::string& latAxis, const std::string& lonAxis,
                 Field* field, std::string* error) const;
  // A float variable of two dimensions, neither the record's, as stored (row by column, values
  // as they are); false when there is none of that name and shape.
  bool Grid(const std::string& name, size_t* rows, size_t* cols, std::vector<float>* values) const;

 private:
  struct Variable {
    std::string name;
    std::vector<uint32_t> dims;
    uint32_t type = 0;
    uint64_t vsize = 0, begin = 0;
    double missing = 1e300;
  };
  const Variable* Find(const std::string& name) const;
  std::filesystem::path path_;
  std::vector<uint8_t> bytes_;
  std::vector<uint32_t> dims_;
  uint32_t recordDim_ = UINT32_MAX;
  size_t records_ = 0;
  uint64_t recordSize_ = 0;
  std::vector<Variable> vars_;
};

}  // namespace datakit
