// Text helpers: Macintosh Roman to Windows ANSI, accent-folded comparison, line ends tidied,
// wrapping at a width in characters and cutting with "..." at a width in pixels.
#include "app/textconv.h"

#include <cctype>
#include <cstring>

#include "platform/win.h"

namespace {

// Mac Roman → ANSI; 0 keeps the byte. The program's texts are written for exactly these values,
// including where they depart from the published mapping.
constexpr unsigned char kMacToAnsi[256] = {
    /* 00 */ 0, 0, 0, 0, 0, 0, 0, 0xE1, 0, 0, 0, 0, 0, 0, 0xE9, 0,
    /* 10 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* 20 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* 30 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* 40 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* 50 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* 60 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* 70 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* 80 */ 0x80, 0xC2, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,
    /* 90 */ 0xEA, 0xEB, 0xED, 0xEC, 0xCE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,
    /* A0 */ 0xA0, 0xBA, 0xA2, 0xA3, 0xA7, 0x95, 0xB6, 0xDF, 0xAE, 0xA9, 0x99, 0xAB, 0xAC, 0xAD, 0xC6, 0xD8,
    /* B0 */ 0xB0, 0xB1, 0xB2, 0xB3, 0xA5, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xE6, 0xF8,
    /* C0 */ 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xC0, 0xC3, 0xD5, 0x8C, 0x9C,
    /* D0 */ 0xD0, 0x2D, 0x22, 0x22, 0x60, 0x27, 0xD6, 0xD7, 0xFF, 0x9F, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    /* E0 */ 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xEA, 0xE1, 0xEB, 0xE8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,
    /* F0 */ 0xF0, 0xF2, 0xFA, 0xFB, 0xF9, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

// ANSI → the same letter without its accent; 0 keeps the byte.
constexpr auto kFold = [] {
  // The array sits in a struct because a function cannot return a plain array. The table is filled
  // at compile time, and bytes outside the ranges stay 0.
  struct Table {
    unsigned char to[256] = {};
  } t;
  auto range = [&](int from, int last, char letter) {
    for (int c = from; c <= last; ++c) t.to[c] = static_cast<unsigned char>(letter);
  };
  range(0xC0, 0xC6, 'A');
  range(0xC7, 0xC7, 'C');
  range(0xC8, 0xCB, 'E');
  range(0xCC, 0xCF, 'I');
  range(0xD0, 0xD0, 'D');
  range(0xD1, 0xD1, 'N');
  range(0xD2, 0xD6, 'O');
  // 0xD7, the multiplication sign, is left out between the two O ranges, as is 0xF7, the division
  // sign, in the lower-case ones. Case is kept throughout.
  range(0xD8, 0xD8, 'O');
  range(0xD9, 0xDC, 'U');
  range(0xDF, 0xDF, 'B');
  range(0xE0, 0xE6, 'a');
  range(0xE7, 0xE7, 'c');
  range(0xE8, 0xEB, 'e');
  range(0xEC, 0xEF, 'i');
  range(0xF1, 0xF1, 'n');
  range(0xF2, 0xF6, 'o');
  range(0xF8, 0xF8, 'o');
  range(0xF9, 0xFC, 'u');
  return t;
}();

// Zero folds to zero, which lets CompareFolded recognise the end of a text after folding.
unsigned char FoldChar(unsigned char c) { return kFold.to[c] ? kFold.to[c] : c; }

constexpr char CR = 0x0D;
constexpr char LF = 0x0A;

}  // namespace

unsigned char MacToAnsiChar(unsigned char c) { return kMacToAnsi[c] ? kMacToAnsi[c] : c; }

size_t MacToAnsiBuffer(char* buffer, size_t length) {
  size_t out = 0;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = MacToAnsiChar(static_cast<unsigned char>(buffer[i]));
    // Since a 0 in the table keeps the byte, only a zero byte converts to zero; such bytes are
    // dropped. The bytes 'a', 0, 'b' become 'a', 'b' and the answer is 2. Writing never overtakes
    // reading, so one buffer is enough. No terminator is added.
    if (c != 0) buffer[out++] = static_cast<char>(c);
  }
  return out;
}

void MacToAnsiString(char* text) {
  if (!text) return;
  // One byte replaces one byte and none becomes zero, so the length stays the same.
  for (; *text; ++text) *text = static_cast<char>(MacToAnsiChar(static_cast<unsigned char>(*text)));
}

void CopyMacToAnsi(const char* source, char* destination, size_t destinationSize) {
  if (!destination || destinationSize == 0) return;
  size_t i = 0;
  if (source)
    for (; i + 1 < destinationSize && source[i]; ++i) destination[i] = source[i];
  // The terminator is written even for a null source, which gives an empty text. Conversion
  // follows on the copy, so the source is left alone.
  destination[i] = '\0';
  MacToAnsiString(destination);
}

int IsMacText(const char* text) {
  // Also keeps the loop, which starts at the second byte, from reading past the end of an empty
  // text.
  if (!text || !*text) return 1;
  // One CR LF or LF CR pair anywhere marks the text as not Macintosh. A text with no line ends at
  // all counts as Macintosh.
  for (const char* p = text + 1; *p; ++p)
    if ((p[-1] == CR && *p == LF) || (p[-1] == LF && *p == CR)) return 0;
  return 1;
}

size_t ConvertIfMacText(char* text) {
  if (!text) return 0;
  // Call this once per text: conversion leaves no mark, so a second call would map the converted
  // bytes again.
  if (IsMacText(text)) MacToAnsiString(text);
  return std::strlen(text);
}

void FoldAccents(const char* source, char* destination, size_t destinationSize) {
  if (!destination || destinationSize == 0) return;
  size_t i = 0;
  if (source)
    for (; i + 1 < destinationSize && source[i]; ++i)
      destination[i] = static_cast<char>(FoldChar(static_cast<unsigned char>(source[i])));
  destination[i] = '\0';
}

// Null compares as an empty text. Accents are ignored but case is not: 0xE9 equals 'e', while 'E'
// sorts before 'e'.
int CompareFolded(const char* a, const char* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
  for (;; ++p, ++q) {
    const int x = FoldChar(*p), y = FoldChar(*q);
    // The terminator takes part, so a text sorts before its own extension: "ab" against "abc"
    // compares 0 with 'c' and gives -1.
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

size_t CollapseRepeatedLineEnds(char* destination, size_t destinationSize, const char* source) {
  if (!destination || destinationSize == 0) return 0;
  size_t out = 0;
  if (source) {
    for (const char* p = source; *p && out + 1 < destinationSize;) {
      const char c = *p++;
      destination[out++] = c;
      // Skips repeats of the same byte only: CR CR CR becomes one CR, while CR LF CR LF passes
      // unchanged.
      if (c == CR || c == LF)
        while (*p == c) ++p;
    }
  }
  destination[out] = '\0';
  return out;
}

int LineEndsToCR(char* text) {
  if (!text) return 0;
  size_t out = 0;
  char before = '\0';  // the previous byte of the source, which the rewrite may have replaced
  for (size_t i = 0; text[i]; ++i) {
    const char c = text[i];
    const bool pair = (c == CR && before == LF) || (c == LF && before == CR);
    before = c;
    if (pair) {
      // A pair needs an earlier byte, so out is at least 1 here. CR LF and LF CR each become one
      // CR, and so does an unbroken CR LF CR LF, because `before` follows the source; CR CR stays
      // two.
      text[out - 1] = CR;
      continue;
    }
    text[out++] = c == LF ? CR : c;
  }
  text[out] = '\0';
  return 0;
}

namespace {
// Bytes from 0x80 up are excluded, so the locale has no say over them and the non-breaking space
// 0xA0 does not break a line.
bool IsBreak(unsigned char c) { return c < 0x80 && c != '\'' && std::isspace(c); }
}  // namespace

int WrapTextAtWidth(char* text, int width) {
  if (!text) return 0;
  // A negative width counts as 0.
  const size_t w = width < 0 ? 0 : static_cast<size_t>(width);
  int lines = 1;
  for (;;) {
    const size_t len = std::strlen(text);
    if (len <= w) return lines;
    size_t p = 0;
    // Looks backwards for the last break that fits. As len > w, index w + 1 is at most the
    // terminator. With width 5, "hello world" breaks at index 5 and the remaining "world" fits,
    // giving 2 lines. Index 0 is not tried, because p == 0 means nothing found.
    for (size_t i = w + 1; i >= 1 && p == 0; --i)
      if (IsBreak(static_cast<unsigned char>(text[i]))) p = i;
    // The first word is too long, so take the next break after it: with width 3, "abcdefgh ij"
    // breaks at index 8.
    for (size_t i = w + 2; i < len && p == 0; ++i)
      if (IsBreak(static_cast<unsigned char>(text[i]))) p = i;
    if (p == 0) return lines;
    // Replaces the white space in place, so the text does not grow.
    text[p] = CR;
    text += p + 1;
    ++lines;
  }
}

void TruncateWithEllipsisMeasured(char* text, int width, size_t bufferSize,
                                  const std::function<long(const char*, int)>& measure) {
  // Four bytes are the least that hold the dots and their terminator.
  if (!text || bufferSize < 4) return;
  // A negative width turns into a huge limit, so the text is not shortened to fit.
  const unsigned long limit = static_cast<unsigned long>(static_cast<unsigned int>(width));
  size_t len = strnlen(text, bufferSize);
  if (len == bufferSize) {  // an unterminated buffer: cut it so that it is a text again
    len = bufferSize - 1;
    text[len] = '\0';
  }
  if (static_cast<unsigned long>(measure(text, static_cast<int>(len))) <= limit) return;
  // Each pass keeps one leading byte less before the dots; the first keeps all but the last.
  size_t keep = len == 0 ? 0 : len - 1;
  // The dots can make a short text longer, so they must fit the buffer: with 8 bytes and 7
  // characters, keep drops from 6 to 4, and 4 + 3 + 1 fills it.
  if (keep + 4 > bufferSize) keep = bufferSize - 4;
  for (;; --keep) {
    std::memcpy(text + keep, "...", 4);
    // Testing keep == 0 here stops the loop before the unsigned counter wraps; "..." is then left
    // even if it is too wide.
    if (static_cast<unsigned long>(measure(text, static_cast<int>(keep + 3))) <= limit || keep == 0) return;
  }
}

void TruncateWithEllipsis(HDC dc, char* text, int width, size_t bufferSize) {
  TruncateWithEllipsisMeasured(text, width, bufferSize, [dc](const char* t, int n) -> long {
    SIZE size{0, 0};
    // Measures with the font selected in the DC, so the caller must select it first. A failed
    // measurement counts as width 0, which fits, and ends the cutting.
    if (!GetTextExtentPoint32A(dc, t, n, &size)) return 0;
    return size.cx;
  });
}
