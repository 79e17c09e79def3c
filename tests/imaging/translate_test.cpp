#include "imaging/translate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/error_trap.h"

namespace {

TEST(Nearest, WeightsAndTies) {
  std::vector<PALETTEENTRY> p(256, PALETTEENTRY{200, 200, 200, 0});
  p[5] = {100, 100, 110, 0};  // 10 away in blue only: 300
  p[6] = {110, 100, 100, 0};  // 10 away in red only: 200
  p[7] = {100, 110, 100, 0};  // 10 away in green only: 400
  RGBQUAD c = {100, 100, 100, 0};  // blue, green, red
  EXPECT_EQ(NearestPaletteIndex(&c, p.data()), 6);
  p[6] = p[7];
  EXPECT_EQ(NearestPaletteIndex(&c, p.data()), 5);
  p[3] = p[9] = {100, 100, 100, 0};  // present twice: the lower index
  EXPECT_EQ(NearestPaletteIndex(&c, p.data()), 3);
  std::vector<PALETTEENTRY> two(256, PALETTEENTRY{0, 0, 0, 0});
  two[1] = {100, 100, 90, 0};
  two[2] = {100, 100, 110, 0};  // equidistant: the lower wins
  EXPECT_EQ(NearestPaletteIndex(&c, two.data()), 1);
}

// An 8-bit packed DIB in a plain heap buffer: header, 256 colours, width x height pixels.
struct Dib8 {
  std::vector<uint8_t> bytes;
  Dib8(int w, int h, int colours = 256) : bytes(40 + 4 * colours + size_t((w + 3) & ~3) * h) {
    *header() = {40, w, h, 1, 8, 0, DWORD(((w + 3) & ~3) * h), 0, 0, DWORD(colours), 0};
  }
  BITMAPINFOHEADER* header() { return reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }
  RGBQUAD* colours() { return reinterpret_cast<RGBQUAD*>(bytes.data() + 40); }
  uint8_t* bits() { return DibBits(header()); }
};

TEST(Tables, ConvertReexpressesTheTargetInTheMastersColours) {
  Dib8 master(4, 1), target(4, 1);
  for (int i = 0; i < 256; ++i) {
    master.colours()[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    target.colours()[i] = {BYTE(255 - i), BYTE(255 - i), BYTE(255 - i), 0};
  }
  target.bits()[0] = 0;  // white in the target's table
  target.bits()[1] = 255;
  ConvertDIBColors(master.header(), target.header());
  EXPECT_EQ(target.bits()[0], 255);
  EXPECT_EQ(target.bits()[1], 0);
  EXPECT_EQ(EqualColourTables(master.header(), target.header()), 1);
  target.bits()[0] = 7;
  ConvertDIBColors(master.header(), target.header());  // equal tables: pixels untouched
  EXPECT_EQ(target.bits()[0], 7);

  Dib8 sixteen(4, 1, 16);
  EXPECT_EQ(EqualColourTables(sixteen.header(), master.header()), 0);
  ErrorTrap trap;
  EXPECT_THROW(CopyDIBColorTable(sixteen.header(), master.header()), ProgramEnded);
  EXPECT_NE(trap.firstText().find("CopyDIBColorTable - passed two DIBS with unequal color table sizes."),
            std::string::npos);
}

TEST(Dithered, RowsAlternateWhichPixelComesFromTheSource) {
  const int w = 4, h = 3;
  std::vector<uint8_t> src(w * h, 1), dst(w * h, 2);
  std::vector<uint8_t*> srows, drows;
  for (int r = 0; r < h; ++r) {
    srows.push_back(&src[r * w]);
    drows.push_back(&dst[r * w]);
  }
  std::vector<uint8_t> tables(512);
  for (int i = 0; i < 256; ++i) {
    tables[i] = uint8_t(100 + i);  // A
    tables[256 + i] = uint8_t(200 + i);  // B
  }
  TranslatePixelsDithered(srows.data(), drows.data(), tables.data(), w, h);
  // The counter runs from 3 (odd) down: the first row starts with B, the second with A.
  EXPECT_EQ(dst[0], 202);
  EXPECT_EQ(dst[1], 101);
  EXPECT_EQ(dst[4], 101);
  EXPECT_EQ(dst[5], 202);
}

TEST(KeyCopy, SourceKeyPixelsStayOut) {
  Dib8 dst(2, 1), src(2, 1);
  for (int i = 0; i < 256; ++i) dst.colours()[i] = src.colours()[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
  src.colours()[9] = {1, 2, 3, 0};  // the key, only in the source's table
  dst.colours()[9] = {9, 9, 9, 0};
  src.bits()[0] = 9;
  src.bits()[1] = 9;
  dst.bits()[0] = 4;
  dst.bits()[1] = 5;
  // Tables differ, so copied pixels would go through the lookup table; none is copied here.
  TransparentCopyDib(dst.header(), src.header(), 0x030201, 1);
  EXPECT_EQ(dst.bits()[0], 4);
  EXPECT_EQ(dst.bits()[1], 5);
  EXPECT_EQ(SameRgb(0xFF030201, 0x00030201), 1);

  // Key in the destination: its key pixels take the source's (equal tables: indices as they are).
  Dib8 a(2, 1), b(2, 1);
  for (int i = 0; i < 256; ++i) a.colours()[i] = b.colours()[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
  a.bits()[0] = 7;  // grey 7 is the key
  a.bits()[1] = 8;
  b.bits()[0] = 50;
  b.bits()[1] = 60;
  TransparentCopyDib(a.header(), b.header(), 0x070707, 0);
  EXPECT_EQ(a.bits()[0], 50);
  EXPECT_EQ(a.bits()[1], 8);
}

}  // namespace
