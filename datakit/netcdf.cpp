// A reader of netCDF-3 classic files: the header's dimensions, attributes and variables, the
// coordinate axes, and one time record of a variable as a field sampled by latitude and longitude.
#include "datakit/netcdf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "datakit/bigendian.h"
#include "datakit/kit.h"

namespace datakit {

namespace {

using Reader = BigEndianReader;

// A name: its length, its characters, padding to four bytes.
std::string Name(Reader& r) {
  uint32_t n = r.U32();
  if (!r.Has(n)) return {};
  std::string s(reinterpret_cast<const char*>(&r.b[r.pos]), n);
  r.Skip((size_t(n) + 3) & ~size_t(3));
  return s;
}

size_t TypeSize(uint32_t type) {
  switch (type) {
    case 1: case 2: return 1;
    case 3: return 2;
    case 4: case 5: return 4;
    case 6: return 8;
    default: return 0;
  }
}

double BigFloat(const uint8_t* p) {
  uint32_t u = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

double BigDouble(const uint8_t* p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u = u << 8 | p[i];
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

// Attributes: only a numeric missing value is kept.
void Attributes(Reader& r, double* missing) {
  uint32_t tag = r.U32(), n = r.U32();
  if (tag == 0) return;
  for (uint32_t i = 0; i < n && r.ok; ++i) {
    std::string name = Name(r);
    uint32_t type = r.U32(), count = r.U32();
    size_t size = TypeSize(type);
    if (size == 0 || !r.Has(size_t(count) * size)) {
      r.ok = false;
      return;
    }
    if (missing && (name == "missing_value" || name == "_FillValue") && count >= 1) {
      if (type == 5) *missing = BigFloat(&r.b[r.pos]);
      if (type == 6) *missing = BigDouble(&r.b[r.pos]);
    }
    r.Skip((size_t(count) * size + 3) & ~size_t(3));
  }
}

}  // namespace

double Field::Sample(double latitude, double longitude) const {
  double fx = std::fmod(longitude - west, 360.0);
  if (fx < 0) fx += 360.0;
  fx /= lonStep;
  double fy = std::clamp((latitude - south) / latStep, 0.0, double(lats - 1));
  int x0 = int(std::floor(fx)), y0 = std::min(int(std::floor(fy)), lats - 2);
  double tx = fx - x0, ty = fy - y0;
  double sum = 0, weight = 0;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      int x = (x0 + i) % lons;
      float v = values[size_t(y0 + j) * size_t(lons) + size_t(x)];
      double w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      if (std::isnan(v) || w <= 0) continue;
      sum += v * w;
      weight += w;
    }
  return weight > 0 ? sum / weight : std::nan("");
}

bool NetcdfFile::Open(const std::filesystem::path& path, std::string* error) {
  path_ = path;
  if (!ReadFile(path, &bytes_, error)) {
    *error += " (run scripts/setup)";
    return false;
  }
  auto bad = [&] {
    *error = path.string() + ": not a netCDF classic file the kit can read (truncated?)";
    return false;
  };
  if (bytes_.size() < 8 || std::memcmp(bytes_.data(), "CDF", 3) != 0 || (bytes_[3] != 1 && bytes_[3] != 2)) return bad();
  const bool offsets64 = bytes_[3] == 2;
  Reader r{bytes_, 4};
  records_ = r.U32();
  if (r.U32() == 10) {
    uint32_t n = r.U32();
    for (uint32_t i = 0; i < n && r.ok; ++i) {
      Name(r);
      uint32_t size = r.U32();
      if (size == 0) recordDim_ = i;
      dims_.push_back(size);
    }
  } else {
    r.U32();
  }
  Attributes(r, nullptr);
  const uint32_t tag = r.U32();
  if (tag != 11 && tag != 0) return bad();
  uint32_t nvars = r.U32();
  for (uint32_t v = 0; v < nvars && r.ok; ++v) {
    Variable var;
    var.name = Name(r);
    uint32_t nd = r.U32();
    for (uint32_t d = 0; d < nd && r.ok; ++d) var.dims.push_back(r.U32());
    Attributes(r, &var.missing);
    var.type = r.U32();
    var.vsize = r.U32();
    var.begin = offsets64 ? r.U64() : r.U32();
    for (uint32_t d : var.dims)
      if (d >= dims_.size()) r.ok = false;
    if (!var.dims.empty() && var.dims[0] == recordDim_) recordSize_ += var.vsize;
    vars_.push_back(var);
  }
  if (!r.ok) return bad();
  // Every variable's data must lie inside the file.
  for (const Variable& var : vars_) {
    const bool record = !var.dims.empty() && var.dims[0] == recordDim_;
    uint64_t end = var.begin + var.vsize + (record && records_ ? (records_ - 1) * recordSize_ : 0);
    if (TypeSize(var.type) == 0 || end > bytes_.size()) return bad();
  }
  return true;
}

const NetcdfFile::Variable* NetcdfFile::Find(const std::string& name) const {
  for (const Variable& v : vars_)
    if (v.name == name) return &v;
  return nullptr;
}

bool NetcdfFile::Axis(const std::string& name, std::vector<double>* values, std::string* error) const {
  const Variable* v = Find(name);
  if (!v || v->dims.size() != 1 || (v->type != 5 && v->type != 6)) {
    *error = path_.string() + ": no axis " + name;
    return false;
  }
  const bool record = v->dims[0] == recordDim_;
  size_t n = record ? records_ : dims_[v->dims[0]];
  size_t size = TypeSize(v->type);
  values->clear();
  for (size_t i = 0; i < n; ++i) {
    uint64_t at = record ? v->begin + i * recordSize_ : v->begin + i * size;
    if (at + size > bytes_.size()) {
      *error = path_.string() + ": axis " + name + " runs past the end of the file";
      return false;
    }
    values->push_back(v->type == 5 ? BigFloat(&bytes_[at]) : BigDouble(&bytes_[at]));
  }
  return true;
}

bool NetcdfFile::ReadField(const std::string& name, size_t record, const std::string& latAxis, const std::string& lonAxis,
                           Field* field, std::string* error) const {
  const Variable* v = Find(name);
  std::vector<double> lat, lon;
  if (!Axis(latAxis, &lat, error) || !Axis(lonAxis, &lon, error)) return false;
  const bool timed = v && v->dims.size() == 3 && v->dims[0] == recordDim_;
  if (!v || v->type != 5 || (v->dims.size() != 2 && !timed) || lat.size() < 2 || lon.size() < 2 ||
      dims_[v->dims[v->dims.size() - 2]] != lat.size() || dims_[v->dims.back()] != lon.size()) {
    *error = path_.string() + ": no float field " + name + " on " + latAxis + " x " + lonAxis;
    return false;
  }
  if (timed && record >= records_) {
    *error = path_.string() + ": " + name + " has no record " + std::to_string(record);
    return false;
  }
  field->lats = int(lat.size());
  field->lons = int(lon.size());
  field->south = lat.front();
  field->latStep = (lat.back() - lat.front()) / double(lat.size() - 1);
  field->west = lon.front();
  field->lonStep = (lon.back() - lon.front()) / double(lon.size() - 1);
  if (field->latStep <= 0 || field->lonStep <= 0) {
    *error = path_.string() + ": " + name + " is not on a south-to-north, west-to-east grid";
    return false;
  }
  const uint64_t begin = v->begin + (timed ? record * recordSize_ : 0);
  const size_t n = lat.size() * lon.size();
  field->values.resize(n);
  for (size_t i = 0; i < n; ++i) {
    double x = BigFloat(&bytes_[begin + 4 * i]);
    bool missing = std::fabs(x - v->missing) <= std::fabs(v->missing) * 1e-6 || std::fabs(x) > 1e30;
    field->values[i] = missing ? std::nanf("") : float(x);
  }
  return true;
}

bool NetcdfFile::Grid(const std::string& name, size_t* rows, size_t* cols, std::vector<float>* values) const {
  const Variable* v = Find(name);
  if (!v || v->type != 5 || v->dims.size() != 2 || v->dims[0] == recordDim_) return false;
  *rows = dims_[v->dims[0]];
  *cols = dims_[v->dims[1]];
  const size_t n = *rows * *cols;
  if (v->begin > bytes_.size() || n > (bytes_.size() - v->begin) / 4) return false;
  values->resize(n);
  for (size_t i = 0; i < n; ++i) (*values)[i] = float(BigFloat(&bytes_[v->begin + 4 * i]));
  return true;
}

}  // namespace datakit
