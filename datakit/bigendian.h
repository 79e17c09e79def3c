// A bounds-checked reader over big-endian file bytes (netCDF classic files, the polygon files):
// a read past the end answers 0 and clears `ok`, which then stays false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace datakit {

struct BigEndianReader {
  const std::vector<uint8_t>& b;
  size_t pos = 0;
  bool ok = true;

  bool Has(size_t n) {
    if (n > b.size() - pos) ok = false;
    return ok;
  }
  void Skip(size_t n) {
    if (Has(n)) pos += n;
  }
  uint8_t U8() { return Has(1) ? b[pos++] : 0; }
  int16_t I16() {
    if (!Has(2)) return 0;
    int16_t v = int16_t(uint16_t(b[pos] << 8 | b[pos + 1]));
    pos += 2;
    return v;
  }
  uint32_t U32() {
    if (!Has(4)) return 0;
    uint32_t v = uint32_t(b[pos]) << 24 | uint32_t(b[pos + 1]) << 16 | uint32_t(b[pos + 2]) << 8 | b[pos + 3];
    pos += 4;
    return v;
  }
  uint64_t U64() {
    uint64_t hi = U32();
    return hi << 32 | U32();
  }
};

}  // namespace datakit
