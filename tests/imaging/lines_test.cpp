/*
 * Draws lines into a blank 12 x 12 frame and compares the set of non-zero pixels with the expected
 * points. The Frame fixture builds a PAVI record by hand over its own DIB, with a row table
 * through which pixels are reached. Cases that share a test clear the frame between them.
 * RoundFloat is checked apart, without a frame.
 */
#include "imaging/lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "support/imaging_fixtures.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// A PAVI over a blank 12 x 12 8-bit frame of our own.
struct Frame : ::testing::Test {
  imaging_fixtures::OwnedDib dib{NewDib(8, 12, 12)};
  PAVI record{};
  void SetUp() override {
    std::memset(DibBits(dib.header), 0, DibStride(dib.header) * 12);
    record.currentFrame = dib.header;
    // No frame is -1 wide or high, so the record does not claim a table before one is built.
    record.tableWidth = record.tableHeight = -1;
    BuildPAVIRowTable(&record);
    record.stale = 0;
  }
  // The record owns just the row table here; the frame belongs to `dib`.
  void TearDown() override { std::free(record.rowTable); }
  Points Drawn() {
    Points p;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        if (PAVIGetPixel(&record, x, y)) p.insert({x, y});
    return p;
  }
  void Clear() { std::memset(DibBits(dib.header), 0, DibStride(dib.header) * 12); }
};

TEST_F(Frame, LinesStepAlongTheLongerAxisWithoutTheirEndPoint) {
  struct Case {
    int x0, y0, x1, y1;
    Points drawn;
    POINT last;
  } cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, {3, 1}},
      {5, 5, 5, 1, {{5, 5}, {5, 4}, {5, 3}, {5, 2}}, {5, 2}},
      {0, 0, -3, -1, {{0, 0}}, {-2, -1}},  // y rounds toward minus infinity; off-frame pixels skipped
      {11, 3, 14, 3, {{11, 3}}, {13, 3}},
  };
  // In the first case x runs from 0 to 3 and y is x * 2 / 4 rounded down: 0, 0, 1, 1. The returned
  // point is the last one stepped on, even when it lies off the frame, as (13, 3) does.
  for (const Case& c : cases) {
    Clear();
    POINT last = PAVIDrawLine(&record, c.x0, c.y0, c.x1, c.y1, 7);
    EXPECT_EQ(Drawn(), c.drawn) << c.x1 << "," << c.y1;
    EXPECT_EQ(last.x, c.last.x);
    EXPECT_EQ(last.y, c.last.y);
  }
  EXPECT_TRUE(record.stale);
  record.stale = 0;
  POINT same = PAVIDrawLine(&record, 4, 4, 4, 4, 7);
  EXPECT_FALSE(record.stale);  // an empty line leaves the record as it was
  EXPECT_EQ(same.x, 4);
  EXPECT_TRUE(PAVIGetPixel(&record, 4, 4) == 0);
}

TEST_F(Frame, ThickLinesAreParallelCopiesAroundTheMiddle) {
  struct Case {
    int thickness;
    std::vector<int> rows;  // rows drawn by a horizontal line along y = 5
  } cases[] = {{1, {5}}, {3, {4, 5, 6}}, {4, {4, 5, 6, 7}}, {25, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {0, {}}};
  // Copies before the middle number (thickness - 1) / 2, so an even thickness has its extra row
  // after it: 4 gives rows 4 to 7. A thickness of 25 draws ten rows.
  for (const Case& c : cases) {
    Clear();
    POINT last = PAVILineTo(&record, 0, 5, 3, 5, 9, c.thickness);
    Points want;
    for (int y : c.rows)
      for (int x = 0; x < 3; ++x) want.insert({x, y});
    EXPECT_EQ(Drawn(), want) << c.thickness;
    // Thickness 0 draws nothing and hands back the starting point.
    EXPECT_EQ(last.x, c.thickness ? 2 : 0);
    EXPECT_EQ(last.y, 5);
  }
  Clear();
  PAVIDrawThickLine(&record, 5, 0, 5, 2, 9, 2);  // steep: copies side by side in x
  EXPECT_EQ(Drawn(), (Points{{5, 0}, {5, 1}, {6, 0}, {6, 1}}));
  POINT moved = PAVIMoveTo(&record, POINT{1, 1}, 8, 9);
  EXPECT_EQ(moved.x, 8);
  EXPECT_EQ(moved.y, 9);
}

TEST(RoundFloat, HalvesGoAwayFromZero) {
  std::pair<float, int> cases[] = {{0.0f, 0}, {0.5f, 1}, {0.49f, 0}, {-0.5f, -1}, {-1.49f, -1}, {2.5f, 3}, {-2.7f, -3}};
  for (auto [in, out] : cases) EXPECT_EQ(RoundFloat(in), out) << in;
}

}  // namespace
