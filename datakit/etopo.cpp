#include "datakit/etopo.h"

#include <cstring>
#include <vector>

#include "datakit/kit.h"

namespace datakit {

namespace {

// A bounds-checked big-endian reader over the file's bytes.
struct Reader {
  const std::vector<uint8_t>& b;
  size_t pos = 0;
  bool ok = true;

  uint32_t U32() {
    if (pos + 4 > b.size()) {
      ok = false;
      return 0;
    }
    uint32_t v = (uint32_t(b[pos]) << 24) | (uint32_t(b[pos + 1]) << 16) | (uint32_t(b[pos + 2]) << 8) | b[pos + 3];
    pos += 4;
    return v;
  }
  uint64_t U64() {
    uint64_t hi = U32();
    return (hi << 32) | U32();
  }
  std::string Name() {
    uint32_t n = U32();
    if (!ok || n > b.size() - pos) {
      ok = false;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(&b[pos]), n);
    Skip((n + 3) & ~3u);
    return s;
  }
  void Skip(size_t n) {
    if (n > b.size() - pos) {
      ok = false;
      return;
    }
    pos += n;
  }
};

size_t TypeSize(uint32_t type) {
  switch (type) {
    case 1: case 2: return 1;
    case 3: return 2;
    case 4: case 5: return 4;
    case 6: return 8;
    default: return 0;
  }
}

void SkipAttributes(Reader& r) {
  uint32_t tag = r.U32();
  uint32_t n = r.U32();
  if (tag == 0) return;
  for (uint32_t i = 0; i < n && r.ok; ++i) {
    r.Name();
    uint32_t type = r.U32();
    uint32_t count = r.U32();
    size_t sz = TypeSize(type);
    if (sz == 0) {
      r.ok = false;
      return;
    }
    r.Skip((size_t(count) * sz + 3) & ~size_t(3));
  }
}

}  // namespace

bool LoadEtopo(const std::filesystem::path& path, const std::string& variable, EarthGrid* grid, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, &bytes, error)) return false;
  if (bytes.size() < 8 || std::memcmp(bytes.data(), "CDF", 3) != 0 || (bytes[3] != 1 && bytes[3] != 2)) {
    *error = path.string() + ": not a netCDF classic file";
    return false;
  }
  const bool offsets64 = bytes[3] == 2;
  Reader r{bytes, 4};
  r.U32();  // record count
  std::vector<uint32_t> dims;
  if (r.U32() == 10) {
    uint32_t n = r.U32();
    for (uint32_t i = 0; i < n && r.ok; ++i) {
      r.Name();
      dims.push_back(r.U32());
    }
  } else {
    r.U32();
  }
  SkipAttributes(r);
  uint32_t tag = r.U32();
  uint32_t nvars = r.U32();
  if (tag != 11) r.ok = false;
  for (uint32_t v = 0; v < nvars && r.ok; ++v) {
    std::string name = r.Name();
    uint32_t ndims = r.U32();
    std::vector<uint32_t> ids;
    for (uint32_t d = 0; d < ndims && r.ok; ++d) ids.push_back(r.U32());
    SkipAttributes(r);
    uint32_t type = r.U32();
    r.U32();  // vsize
    uint64_t begin = offsets64 ? r.U64() : r.U32();
    if (!r.ok || name != variable) continue;
    if (type != 5 || ids.size() != 2 || ids[0] >= dims.size() || ids[1] >= dims.size()) break;
    size_t rows = dims[ids[0]], cols = dims[ids[1]];
    if (rows < 2 || cols < 2 || cols % 2 != 0 || begin > bytes.size() || rows * cols * 4 > bytes.size() - begin) break;
    // Rows run south to north and columns from 0 E; the grid wants north first and 180 W first.
    grid->width = static_cast<int>(cols);
    grid->height = static_cast<int>(rows);
    grid->step = 360.0 / double(cols);
    grid->north = 90.0 + grid->step / 2;
    grid->west = -180.0 - grid->step / 2;
    grid->values.assign(rows * cols, 0.0f);
    const uint8_t* base = &bytes[begin];
    for (size_t y = 0; y < rows; ++y) {
      for (size_t x = 0; x < cols; ++x) {
        const uint8_t* p = base + (y * cols + x) * 4;
        uint32_t u = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        float f;
        std::memcpy(&f, &u, 4);
        size_t gx = (x + cols / 2) % cols;
        grid->values[(rows - 1 - y) * cols + gx] = f;
      }
    }
    return true;
  }
  *error = path.string() + ": no float grid named " + variable;
  return false;
}

}  // namespace datakit
