// Windows-1252 against UTF-8 both ways, and the case folding and comparisons of that set.
#include "platform/kernel/cp1252.h"

#include <cstdint>

namespace plat::kernel {
namespace {

// Code points of 0x80..0x9F; 0 marks the five bytes the set leaves undefined.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t CodePointOf(unsigned char c) {
  // A byte the set leaves undefined keeps its own value as code point (0x81 becomes U+0081), so
  // the table's 0 marks never reach the output.
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80] ? kHigh[c - 0x80] : c;
  return c;
}

// Three bytes are enough because the code points come from CodePointOf, whose largest is 0x2122.
// For example, 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Returns -1 when the set has no such character. Code point 0 is answered by the range test, so it
// can't match a 0 mark in kHigh.
int ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

// The base letter of a lower-case Windows-1252 letter (0xE0..0xFF, and the three from 0x9A).
unsigned char BaseLetter(unsigned char c) {
  static const char kBase[33] = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // 0xE0..0xFF
  if (c == 0xF7) return c;  // the division sign is no letter
  if (c >= 0xE0) return static_cast<unsigned char>(kBase[c - 0xE0]);
  if (c == 0xDF) return 's';
  if (c == 0x9A) return 's';
  if (c == 0x9C) return 'o';
  if (c == 0x9E) return 'z';
  return c;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) AppendUtf8(out, CodePointOf(c));
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // A length of 0 means the byte can't start a sequence: a stray continuation byte, or 0xF8 and
    // up.
    int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // A sequence cut off by the end of the text fails here, which also keeps the loop below from
    // reading past it.
    bool ok = len > 0 && i + len <= text.size();
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; ok && k < len; ++k) {
      unsigned char t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if (!ok) {  // not UTF-8: keep the byte as it stands
      out += static_cast<char>(c);
      // Only one byte is passed over, so those after it are examined afresh: in "\xE9t" the first
      // byte claims three, is kept alone, and 't' is then read normally.
      ++i;
      continue;
    }
    int b = ByteOf(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
    i += len;
  }
  return out;
}

unsigned char FoldLower1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // 0xD7 is the multiplication sign, and 0xDF, just past the range, has no capital in this set.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 16;
  // This pair lies at no fixed distance like the others, so both folding functions name it
  // separately.
  if (c == 0x9F) return 0xFF;
  return c;
}

unsigned char FoldUpper1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 16;
  if (c == 0xFF) return 0x9F;
  return c;
}

// Compares folded byte values, not alphabetical order, so accented letters come after 'z'. When
// one text begins the other, the shorter sorts first.
int CompareNoCase1252(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int x = FoldLower1252(static_cast<unsigned char>(a[i]));
    int y = FoldLower1252(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualNoCase1252(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase1252(a, b) == 0;
}

}  // namespace plat::kernel

namespace plat::kernel {

// Each level runs over the whole text before the next is tried, so an accent early on counts less
// than a base letter later. "Equateur" and "\xC9quateur" tie on base letters, then 'e' (0x65)
// against 0xE9 puts the unaccented one first.
int CompareText1252(std::string_view a, std::string_view b, bool ignore_case) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  auto level = [&](auto key) -> int {
    for (size_t i = 0; i < n; ++i) {
      int x = key(static_cast<unsigned char>(a[i]));
      int y = key(static_cast<unsigned char>(b[i]));
      if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
  };
  if (int r = level([](unsigned char c) { return BaseLetter(FoldLower1252(c)); })) return r;
  if (int r = level([](unsigned char c) { return FoldLower1252(c); })) return r;
  // Reaching this point means both texts have equal length and differ at most in case.
  if (ignore_case) return 0;
  // Same letters: the first place where case differs decides, lower case first.
  return level([](unsigned char c) { return FoldLower1252(c) == c ? 0 : 1; });
}

}  // namespace plat::kernel
