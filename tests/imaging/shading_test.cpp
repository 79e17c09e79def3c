#include "imaging/shading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/palette.h"
#include "support/error_trap.h"
#include "support/imaging_fixtures.h"

namespace {

using imaging_fixtures::OwnedDib;

// The grey installation, its palette loaded; pictures with a grey colour table.
struct Shading : ::testing::Test {
  imaging_fixtures::GreyInstall install;
  void SetUp() override {
    ResetShadeTables();
    LoadProgramPalette();
  }
  void TearDown() override { ResetShadeTables(); }
  static void Fill(const OwnedDib& d, uint8_t value) {
    std::memset(DibBits(d.header), value, DibStride(d.header) * size_t(d.header->biHeight));
    auto* table = reinterpret_cast<RGBQUAD*>(d.header + 1);
    for (int i = 0; i < 256; ++i) table[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
  }
};

TEST_F(Shading, TablesShadeThroughTheLookupTable) {
  ShadeTables();
  // 200 at factor 70 is 54; the table holds the grey of (48, 52, 48).
  EXPECT_EQ(DarkenedIndex(9, 200), 49);
  EXPECT_EQ(DarkenedIndex(0, 200), imaging_fixtures::GreyOf565(PaltableIndex(198, 198, 198)));
  EXPECT_EQ(LightenedIndex(9, 0), imaging_fixtures::GreyOf565(PaltableIndex(186, 186, 186)));
}

TEST_F(Shading, ASunkenBorderShadowsAboveAndLeftAndLightsBelowAndRight) {
  OwnedDib dib(NewDib(8, 140, 140));
  Fill(dib, 200);
  SunkenBorderOnDib(dib.header, 9, 20, 100, 100);  // no room for the border: nothing changes
  EXPECT_EQ(dib.At(9, 20), 200);
  EXPECT_EQ(dib.At(0, 10), 200);

  SunkenBorderOnDib(dib.header, 20, 20, 100, 100);
  ShadeTables();
  const uint8_t once = DarkenedIndex(9, 200);
  EXPECT_EQ(dib.At(20, 20), DarkenedIndex(9, once));  // top row and left column of the inner ring
  EXPECT_EQ(dib.At(21, 20), once);
  EXPECT_EQ(dib.At(11, 50), DarkenedIndex(0, 200));  // the outermost ring
  EXPECT_EQ(dib.At(50, 120), LightenedIndex(9, 200));
  EXPECT_EQ(dib.At(120, 120), LightenedIndex(9, 200));  // the bottom-right corner, changed once
  EXPECT_EQ(dib.At(50, 50), 200);
  EXPECT_EQ(dib.At(10, 10), 200);

  OwnedDib raised(NewDib(8, 140, 140));
  Fill(raised, 100);
  RaisedBorderOnDib(raised.header, 20, 20, 100, 100);
  EXPECT_EQ(raised.At(20, 20), LightenedIndex(9, LightenedIndex(9, 100)));
  EXPECT_EQ(raised.At(120, 120), DarkenedIndex(9, 100));
}

TEST_F(Shading, WithoutThePaletteBordersChangeNothing) {
  ResetProgramPalette();
  OwnedDib dib(NewDib(8, 40, 40));
  Fill(dib, 90);
  SunkenBorderOnDib(dib.header, 10, 10, 20, 20);
  EXPECT_EQ(dib.At(10, 10), 90);
}

TEST_F(Shading, StippleSetsEveryOtherPixelFromTheBottomRow) {
  OwnedDib dib(NewDib(8, 4, 2));
  Fill(dib, 7);
  StippleDib(dib.header, 0);
  EXPECT_EQ(dib.At(0, 1), 7);
  StippleDib(dib.header, 1);
  EXPECT_EQ(std::vector<uint8_t>(dib.Row(1), dib.Row(1) + 4), (std::vector<uint8_t>{255, 7, 255, 7}));
  EXPECT_EQ(std::vector<uint8_t>(dib.Row(0), dib.Row(0) + 4), (std::vector<uint8_t>{7, 255, 7, 255}));
  StippleDib(dib.header, -1);
  EXPECT_EQ(dib.At(0, 1), 0);
}

TEST(EdgeShadeLevel, BrightOnTheEdgeDimInside) {
  RECT edge = {10, 10, 100, 100};
  EXPECT_EQ(EdgeShadeLevel(&edge, 10, 50), 254);
  EXPECT_EQ(EdgeShadeLevel(&edge, 13, 50), 210);
  EXPECT_EQ(EdgeShadeLevel(&edge, 30, 50), 85);
  EXPECT_EQ(EdgeShadeLevel(&edge, 50, 99), 245);
}

TEST_F(Shading, GreyShadingDimsTowardTheMiddle) {
  OwnedDib dib(NewDib(8, 10, 10));
  Fill(dib, 200);
  dib.Row(5)[5] = 200;
  RECT area = {0, 0, 9, 9};
  ShadeRectGrey(dib.header, &area);
  EXPECT_EQ(dib.At(0, 0), 193);  // 254/256 of 200 is 198: the grey of (192, 196, 192)
  EXPECT_EQ(dib.At(5, 5), 121);  // four pixels in: 160/256 of 200
  EXPECT_GT(dib.At(1, 5), dib.At(2, 5));
}

TEST_F(Shading, FaultyColourCountsAreReportedAndKeptInsideTheTables) {
  OwnedDib dib(NewDib(8, 4, 4));
  Fill(dib, 1);
  dib.header->biClrUsed = 300;
  uint8_t greys[256];
  PALETTEENTRY palette[256];
  {
    ErrorTrap trap;
    EXPECT_EQ(FillGreysAndPaletteFromDib(dib.header, greys, palette), 300);
    EXPECT_EQ(trap.firstText().rfind("FillGreysAndPaletteFromDib -found faulty no. of colors in 16/24 bit.", 0), 0u);
  }
  EXPECT_EQ(palette[255].peRed, 255);
  dib.header->biClrUsed = 12;
  {
    ErrorTrap trap;
    EXPECT_EQ(FillGreysAndPaletteFromDib(dib.header, greys, palette), 12);
    EXPECT_TRUE(trap.boxes().empty());
  }
  EXPECT_EQ(palette[11].peGreen, 11);
  EXPECT_EQ(palette[12].peGreen, 0);
  EXPECT_EQ(greys[128], imaging_fixtures::GreyOf565(PaltableIndex(128, 128, 128)));
  ErrorTrap trap;
  EXPECT_THROW(FillGreysAndPaletteFromDib(nullptr, greys, palette), ProgramEnded);
  EXPECT_EQ(trap.firstText().rfind("FillGreysAndPaletteFromDib passed NULL lpbi.", 0), 0u);
}

}  // namespace
