// Windows-1252 <-> UTF-16, as resource texts need it: the compiler turns script text into the
// UTF-16 of templates and string tables, and LoadString turns it back for the program.
// Header-only so that the compiler, which does not link the layer, shares the one table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::kernel::cp1252 {

// The code points of bytes 0x80-0x9F. The five bytes the code page leaves unassigned map to the
// C1 control of the same value, as the platform's conversion does.
inline constexpr uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline uint16_t ToUnit(unsigned char c) { return (c >= 0x80 && c <= 0x9F) ? kHigh[c - 0x80] : c; }

inline std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(char16_t(ToUnit(static_cast<unsigned char>(c))));
  return out;
}

// A unit with no byte in the code page becomes '?', the platform's default character.
inline char FromUnit(uint16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace plat::kernel::cp1252
