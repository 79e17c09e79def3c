#include "imaging/stretch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An 8-bit picture in rows, pixel (x, y) = y * width + x (low byte).
struct Rows {
  int width, height;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t*> rows;
  Rows(int w, int h, bool fill) : width(w), height(h), pixels(size_t(w * h)) {
    for (int i = 0; fill && i < w * h; ++i) pixels[size_t(i)] = uint8_t(i);
    for (int r = 0; r < h; ++r) rows.push_back(&pixels[size_t(r * w)]);
  }
  uint8_t at(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

TEST(OwnStretch, NearestNeighbourFromTheSourceOrigin) {
  struct Case {
    int srcW, dstW;
    LONG step;
    std::vector<int> columns;  // source column of each of the first destination columns
  } cases[] = {
      {100, 50, 131072, {0, 2, 4, 6}},  // every second pixel
      {50, 100, 32768, {0, 0, 1, 1}},   // every pixel twice
      {3, 2, 98304, {0, 1}},
  };
  for (const Case& c : cases) {
    LONG step = static_cast<LONG>(static_cast<double>(c.srcW) / c.dstW * 65536.0);
    EXPECT_EQ(step, c.step);
    Rows src(c.srcW, 2, true), dst(c.dstW, 2, false);
    StretchRows8(0, 0, c.dstW, 2, step, 65536, src.rows.data(), dst.rows.data());
    for (size_t j = 0; j < c.columns.size(); ++j) EXPECT_EQ(dst.at(int(j), 1), src.at(c.columns[j], 1)) << c.srcW;
  }
}

TEST(OwnStretch, OtherDepthsMoveWholePixels) {
  std::vector<uint8_t> src = {1, 2, 3, 4, 5, 6}, dst(12);
  uint8_t* s[1] = {src.data()};
  uint8_t* d[1] = {dst.data()};
  StretchRows24(0, 0, 4, 1, 32768, 65536, s, d);
  EXPECT_EQ(dst, (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6}));
  StretchRows16(1, 0, 2, 1, 65536, 65536, s, d);
  EXPECT_EQ(dst[0], 3);
  EXPECT_EQ(dst[3], 6);
}

}  // namespace
