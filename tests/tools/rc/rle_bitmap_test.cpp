// A run-length compressed bitmap file compiled as a BITMAP resource keeps its runs, and the
// layer's LoadBitmap expands them into the picture they describe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/rc_support.h"
#include "tests/tools/rc/rc_test_util.h"

using namespace rctest;

namespace {

constexpr COLORREF kColours[4] = {RGB(0, 0, 0), RGB(200, 30, 40), RGB(20, 180, 60), RGB(30, 60, 220)};

// 5 x 3, bottom row first: a run and an odd literal (padded to a word) ended by end-of-line, a
// whole-row run, then two runs closed by end-of-bitmap instead of end-of-line.
const std::vector<uint8_t> kRuns = {2, 1, 0, 3, 2, 3, 2, 0, 0, 0,  //
                                    5, 3, 0, 0,                    //
                                    4, 2, 1, 1, 0, 1};
const int kTopDown[3][5] = {{2, 2, 2, 2, 1}, {3, 3, 3, 3, 3}, {1, 1, 2, 3, 2}};

std::vector<uint8_t> Rle8BmpFile() {
  std::vector<uint8_t> f = {'B', 'M'};
  const uint32_t offset = 14 + 40 + 4 * 4;
  Put32(f, offset + uint32_t(kRuns.size()));
  Put32(f, 0);
  Put32(f, offset);
  Put32(f, 40);
  Put32(f, 5);
  Put32(f, 3);
  Put16(f, 1);
  Put16(f, 8);
  Put32(f, BI_RLE8);
  Put32(f, uint32_t(kRuns.size()));
  Put32(f, 0);
  Put32(f, 0);
  Put32(f, 4);
  Put32(f, 0);
  for (COLORREF c : kColours) f.insert(f.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
  f.insert(f.end(), kRuns.begin(), kRuns.end());
  return f;
}

TEST(RleBitmapResource, KeepsItsRunsAndLoadsAsThePictureTheyDescribe) {
  ASSERT_TRUE(plat::testing::Start());
  TempDir dir;
  dir.Write("runs.bmp", Rle8BmpFile());

  // The compiler drops only the file header: the resource is the header, colours and runs.
  Compiled c = Compile("AN_ICON BITMAP \"runs.bmp\"", dir.path());
  ASSERT_TRUE(c.result.ok) << c.result.error;
  auto data = c.Get(2, S("AN_ICON"));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->size(), 40 + 16 + kRuns.size());
  EXPECT_TRUE(std::equal(kRuns.begin(), kRuns.end(), data->end() - ptrdiff_t(kRuns.size())));

  orbel::test::ScopedRcScript rc("AN_ICON BITMAP \"runs.bmp\"", dir.path());
  ASSERT_NE(rc.module(), nullptr);
  HBITMAP bitmap = LoadBitmap(rc.module(), "AN_ICON");
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 3);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(GetPixel(memory, x, y), kColours[kTopDown[y][x]]) << x << ", " << y;
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  plat::testing::Stop();
}

}  // namespace
