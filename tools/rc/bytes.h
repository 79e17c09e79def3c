// Little-endian byte building for resource templates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct Bytes {
  std::vector<uint8_t> b;

  void U8(uint32_t v) { b.push_back(uint8_t(v)); }
  void U16(uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  // UTF-16 text ended by a NUL unit.
  void WStr(const std::u16string& s) {
    for (char16_t u : s) U16(u);
    U16(0);
  }
  void Align4() {
    while (b.size() % 4) b.push_back(0);
  }
  void Append(const std::vector<uint8_t>& more) { b.insert(b.end(), more.begin(), more.end()); }
  size_t size() const { return b.size(); }
  void PutU16At(size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
  }
};

}  // namespace rc
