/*
 * Checks the pixel kernels on tiny pictures written as text, so that input and expected output can
 * be compared by eye. Picture supplies the row pointers the kernels work through, and its Row()
 * turns the bytes back into text. The outline tests also pass a scratch list and a bounding box
 * that has to be preset before the trace. Row copying, row flipping and byte swapping follow with
 * fixed examples.
 */
#include "imaging/kernels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small 8-bit index picture drawn as text, one character per pixel ('.' is 0).
struct Picture {
  int width = 0, height = 0, bpp = 1;
  // `rows` points into this buffer, so it must not be resized once the constructor has run.
  std::vector<uint8_t> pixels;
  std::vector<uint8_t*> rows;

  // The first line sets the width, and the other lines must be at least as long. A digit becomes
  // its value, repeated in each byte of the pixel: '3' with three bytes per pixel gives 3, 3, 3.
  Picture(std::initializer_list<const char*> lines, int bytesPerPixel = 1) : bpp(bytesPerPixel) {
    height = static_cast<int>(lines.size());
    width = static_cast<int>(std::string(*lines.begin()).size());
    pixels.assign(static_cast<size_t>(width * height * bpp), 0);
    int y = 0;
    for (const char* line : lines) {
      for (int x = 0; x < width; ++x)
        for (int b = 0; b < bpp; ++b)
          pixels[(y * width + x) * bpp + b] = line[x] == '.' ? 0 : static_cast<uint8_t>(line[x] - '0');
      ++y;
    }
    for (int r = 0; r < height; ++r) rows.push_back(&pixels[static_cast<size_t>(r * width * bpp)]);
  }
  Picture(int w, int h, int bytesPerPixel) : width(w), height(h), bpp(bytesPerPixel) {
    pixels.assign(static_cast<size_t>(w * h * bpp), 0);
    for (int r = 0; r < height; ++r) rows.push_back(&pixels[static_cast<size_t>(r * width * bpp)]);
  }
  std::string Row(int y) const {
    std::string s;
    for (int x = 0; x < width; ++x) {
      // Just the first byte of a pixel is read; a test that cares about the others must look in
      // `pixels`.
      uint8_t v = pixels[(y * width + x) * bpp];
      s += v == 0 ? '.' : static_cast<char>('0' + v);
    }
    return s;
  }
};

struct Box {
  POINT min, max;
};

// An empty box: min lies past the last column and row, max before the first. A pixel compared with
// it therefore replaces both corners.
Box Preset(const Picture& p) { return {{p.width, p.height}, {-1, -1}}; }

TEST(Outline, CentrePixelAloneIsItsOwnOutline) {
  Picture src({"...", ".1.", "..."});
  Picture dst(3, 3, 1);
  // Two entries per column and two more: 8 for a width of 3.
  std::vector<uint16_t> list(3 * 2 + 2);
  Box box = Preset(src);
  EXPECT_EQ(TraceColourOutline8(1, 3, 3, list.data(), src.rows.data(), dst.rows.data(), 9, &box.min, &box.max), 1);
  EXPECT_EQ(dst.Row(0), "...");
  EXPECT_EQ(dst.Row(1), ".9.");
  EXPECT_EQ(dst.Row(2), "...");
  EXPECT_EQ(box.min.x, 1);
  EXPECT_EQ(box.min.y, 1);
  EXPECT_EQ(box.max.x, 1);
  EXPECT_EQ(box.max.y, 1);
}

TEST(Outline, WholePictureHasNoOutlineButTheCornerRuleGivesItsBox) {
  Picture src({"1111", "1111", "1111"});
  Picture dst(4, 3, 1);
  std::vector<uint16_t> list(4 * 2 + 2);
  Box box = Preset(src);
  TraceColourOutline8(1, 4, 3, list.data(), src.rows.data(), dst.rows.data(), 9, &box.min, &box.max);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(dst.Row(y), "....");
  EXPECT_EQ(box.min.x, 0);
  EXPECT_EQ(box.min.y, 0);
  EXPECT_EQ(box.max.x, 3);
  EXPECT_EQ(box.max.y, 2);
}

TEST(Outline, InnerRimOfARegionTouchingTheLeftEdge) {
  Picture src({".....", "111..", "111..", "111..", "....."});
  std::vector<uint16_t> list(5 * 2 + 2);
  Box box = Preset(src);
  // Traced in place: the outline is written only after the rows that read it were scanned.
  TraceColourOutline8(1, 5, 5, list.data(), src.rows.data(), src.rows.data(), 7, &box.min, &box.max);
  EXPECT_EQ(src.Row(1), "777..");
  EXPECT_EQ(src.Row(2), "117..");  // column 0 of the middle row sees only members: not an outline pixel
  EXPECT_EQ(src.Row(3), "777..");
  EXPECT_EQ(box.min.x, 0);
  EXPECT_EQ(box.min.y, 1);
  EXPECT_EQ(box.max.x, 2);
  EXPECT_EQ(box.max.y, 3);
}

TEST(Outline, SetTracingRingsTheMembersAndWritesThreeBytePixels) {
  Picture src({".....", ".....", "..3..", ".....", "....."});
  Picture dst(5, 5, 3);
  std::vector<uint16_t> list(5 * 2 + 2);
  Box box = Preset(src);
  // 0 ends the set and is no member itself: the 0 pixels around the 3 take the outline. 5 does not
  // occur in the picture.
  const uint8_t members[] = {3, 5, 0};
  // The source has one byte per pixel and the target three, so this trace cannot run in place. The
  // ring lies outside the member, which makes the box 1 to 3 each way for a single pixel at (2,
  // 2).
  TraceColourSetOutline24(members, 5, 5, list.data(), src.rows.data(), dst.rows.data(), 4, &box.min, &box.max);
  EXPECT_EQ(dst.Row(0), ".....");
  EXPECT_EQ(dst.Row(1), ".444.");
  EXPECT_EQ(dst.Row(2), ".4.4.");
  EXPECT_EQ(dst.Row(3), ".444.");
  EXPECT_EQ(dst.pixels[(1 * 5 + 1) * 3 + 2], 4);  // all three bytes of a pixel
  EXPECT_EQ(box.min.x, 1);
  EXPECT_EQ(box.max.y, 3);
}

TEST(Outline, PointOutsideThePictureChangesNothing) {
  Picture src({"111", "111", "111"});
  Picture dst(3, 3, 1);
  std::vector<uint16_t> list(3 * 2 + 2);
  Box box = Preset(src);
  // Column 3 is the first one past a width of 3, and -1 the last one before it.
  EXPECT_EQ(TraceOutlineAtPoint8(3, 0, 3, 3, list.data(), src.rows.data(), dst.rows.data(), 9, &box.min, &box.max), -1);
  EXPECT_EQ(TraceOutlineAtPoint8(-1, 0, 3, 3, list.data(), src.rows.data(), dst.rows.data(), 9, &box.min, &box.max), -1);
  EXPECT_EQ(box.max.x, -1);
  EXPECT_EQ(TraceOutlineAtPoint8(1, 1, 3, 3, list.data(), src.rows.data(), dst.rows.data(), 9, &box.min, &box.max), 1);
}

TEST(Rows, CopyRectMovesOddWidthsExactly) {
  Picture src({"1234567", "7654321"});
  Picture dst(9, 3, 1);
  // Seven bytes per row leave a remainder after copying by twos or fours, and 2 + 7 fills the
  // target row to its last column.
  CopyRowRect(dst.rows.data(), src.rows.data(), 0, 0, 7, 2, 2, 1);
  EXPECT_EQ(dst.Row(0), ".........");
  EXPECT_EQ(dst.Row(1), "..1234567");
  EXPECT_EQ(dst.Row(2), "..7654321");
  CopyRowRect(dst.rows.data(), src.rows.data(), 0, 0, 7, 0, 0, 0);  // no rows: nothing
  EXPECT_EQ(dst.Row(0), ".........");
}

TEST(Rows, FlipLeavesTheMiddleRowOfFive) {
  Picture p({"1111", "2222", "3333", "4444", "5555"});
  // Row() reads the bytes and not the row pointers, so the flip has to move the pixels themselves.
  // Rows 0 and 4 change places, as do 1 and 3.
  FlipRows(4, 5, p.rows.data());
  EXPECT_EQ(p.Row(0), "5555");
  EXPECT_EQ(p.Row(2), "3333");
  EXPECT_EQ(p.Row(4), "1111");
}

TEST(Bytes, SwapReversesOrder) {
  EXPECT_EQ(SwapBytes32(0x11223344u), 0x44332211u);
  EXPECT_EQ(SwapBytes16(0xA1B2), 0xB2A1);
}

}  // namespace
