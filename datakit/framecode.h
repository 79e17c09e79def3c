// The test installation's movies carry their frame number in their top row, so that a test that
// sees a frame on the screen can tell which one it is: a white start cell, sixteen bit cells
// (lowest bit first; white for 1, black for 0) and a red end cell, each 8 pixels wide.
#pragma once

#include <cstdint>

namespace datakit {

constexpr int kFrameCodeCell = 8;
constexpr int kFrameCodeBits = 16;
constexpr int kFrameCodeWidth = (kFrameCodeBits + 2) * kFrameCodeCell;
constexpr uint8_t kFrameCodeOne = 255, kFrameCodeZero = 0, kFrameCodeEnd = 249;  // palette entries

// Writes the code into a row of at least kFrameCodeWidth pixels.
inline void WriteFrameCode(uint8_t* row, int frame) {
  for (int cell = 0; cell < kFrameCodeBits + 2; ++cell) {
    uint8_t v = cell == 0 ? kFrameCodeOne
                : cell == kFrameCodeBits + 1 ? kFrameCodeEnd
                : ((frame >> (cell - 1)) & 1) ? kFrameCodeOne
                                              : kFrameCodeZero;
    for (int x = 0; x < kFrameCodeCell; ++x) row[cell * kFrameCodeCell + x] = v;
  }
}

// Reads the code back through a pixel getter (palette index at column x of the top row);
// -1 when the row holds no code.
template <typename PixelAt>
int ReadFrameCode(PixelAt at) {
  auto cell = [&](int c) { return at(c * kFrameCodeCell + kFrameCodeCell / 2); };
  if (cell(0) != kFrameCodeOne || cell(kFrameCodeBits + 1) != kFrameCodeEnd) return -1;
  int n = 0;
  for (int b = 0; b < kFrameCodeBits; ++b) {
    int v = cell(b + 1);
    if (v == kFrameCodeOne)
      n |= 1 << b;
    else if (v != kFrameCodeZero)
      return -1;
  }
  return n;
}

}  // namespace datakit
