/*
 * Exercises logical palettes on an 8-bit screen, where realising one copies its colours into the
 * 256 system slots, and checks one true-colour screen where there are no such slots. A test makes
 * a palette, selects it into a window DC, realises it, and then compares the system entries or
 * pixels with what was asked for. The realise call's return value is the number of slots changed,
 * so the tests follow slot use through it. Selection has to come before realisation, and a shared
 * counter records each palette-change notice.
 */
#include <vector>

#include "gdi_fixture.h"

namespace {

// Kept at file scope because CountChange gets only a window handle and has nowhere else to count;
// SetUp zeroes it for each test.
int g_changes = 0;
void CountChange(HWND) { ++g_changes; }

class Palettes : public GdiScreen8 {
 protected:
  void SetUp() override {
    GdiScreen8::SetUp();
    g_changes = 0;
    plat::gdi::SetPaletteChangedHook(CountChange);
  }
  void TearDown() override {
    plat::gdi::SetPaletteChangedHook(nullptr);
    GdiScreen8::TearDown();
  }
  // A palette of n colours unlike any static one.
  HPALETTE Make(int n, BYTE flags, bool black_white_ends = false) {
    // LOGPALETTE already contains one entry, so this leaves room for one more than n.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(n);
    // Entry i is (i, 255 - i, 77), so entry 3 is (3, 252, 77); the tests rely on this formula for
    // their expected colours.
    for (int i = 0; i < n; ++i) lp->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), 77, flags};
    if (black_white_ends) {
      // The two ends get no flags, whatever the caller passed, so they can share the system's own
      // black and white.
      lp->palPalEntry[0] = PALETTEENTRY{0, 0, 0, 0};
      lp->palPalEntry[n - 1] = PALETTEENTRY{255, 255, 255, 0};
    }
    return Keep(CreatePalette(lp));
  }
  HDC WindowDC() {
    HDC dc = plat::gdi::CreateWindowDC(reinterpret_cast<HWND>(0x42), 0, 0, nullptr);
    window_dcs_.push_back(dc);
    return dc;
  }
  std::vector<PALETTEENTRY> System() {
    std::vector<PALETTEENTRY> e(256);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_EQ(GetSystemPaletteEntries(Display(), 0, 256, e.data()), 256u);
    return e;
  }
  ~Palettes() override {
    for (HDC dc : window_dcs_) plat::gdi::DeleteWindowDC(dc);
  }
  // Held apart from dcs_ because window DCs are released through DeleteWindowDC, not DeleteDC.
  std::vector<HDC> window_dcs_;
};

// Leaves peFlags out, since the flags steer realisation and are not part of the colour.
bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

TEST_F(Palettes, ForegroundRealisationKeepsTheTwentyStaticColours) {
  std::vector<PALETTEENTRY> before = System();
  EXPECT_TRUE(Same(before[0], PALETTEENTRY{0, 0, 0, 0}));
  EXPECT_TRUE(Same(before[7], PALETTEENTRY{192, 192, 192, 0}));
  EXPECT_TRUE(Same(before[255], PALETTEENTRY{255, 255, 255, 0}));
  HDC dc = WindowDC();
  HPALETTE pal = Make(256, 0);
  SelectPalette(dc, pal, FALSE);
  // 256 slots less the 20 static ones, ten at each end: 0 to 9 and 246 to 255.
  EXPECT_EQ(RealizePalette(dc), 236u);  // only the free slots
  EXPECT_EQ(g_changes, 1);
  std::vector<PALETTEENTRY> after = System();
  for (int i : {0, 1, 9, 246, 250, 255}) EXPECT_TRUE(Same(before[i], after[i])) << i;
  // Logical entry 0 takes slot 10, the first one past the lower static block.
  EXPECT_TRUE(Same(after[10], PALETTEENTRY{0, 255, 77, 0}));
  // A palette index draws in the slot realised for it.
  SetPixel(dc, 0, 0, PALETTEINDEX(3));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(3, 252, 77));
  // Realising the same palette again changes nothing, counts nothing and tells no one.
  EXPECT_EQ(RealizePalette(dc), 0u);
  EXPECT_EQ(g_changes, 1);
}

TEST_F(Palettes, NoStaticUseLeavesBlackAndWhiteAndGivesTheOther254) {
  HDC dc = WindowDC();
  // The call returns the previous mode, which is why setting NOSTATIC yields STATIC here and the
  // reverse below.
  ASSERT_EQ(SetSystemPaletteUse(dc, SYSPAL_NOSTATIC), static_cast<UINT>(SYSPAL_STATIC));
  HPALETTE pal = Make(256, PC_NOCOLLAPSE, true);
  std::vector<PALETTEENTRY> logical(256);
  GetPaletteEntries(pal, 0, 256, logical.data());
  logical[0].peFlags = logical[255].peFlags = 0;
  SetPaletteEntries(pal, 0, 256, logical.data());
  SelectPalette(dc, pal, FALSE);
  EXPECT_EQ(RealizePalette(dc), 254u);
  std::vector<PALETTEENTRY> sys = System();
  EXPECT_TRUE(Same(sys[0], PALETTEENTRY{0, 0, 0, 0}));
  EXPECT_TRUE(Same(sys[255], PALETTEENTRY{255, 255, 255, 0}));
  for (int i = 1; i < 255; ++i) ASSERT_TRUE(Same(sys[i], logical[i])) << i;  // an identity palette
  // Back to static use: the static colours return.
  EXPECT_EQ(SetSystemPaletteUse(dc, SYSPAL_STATIC), static_cast<UINT>(SYSPAL_NOSTATIC));
  EXPECT_TRUE(Same(System()[7], PALETTEENTRY{192, 192, 192, 0}));
}

TEST_F(Palettes, BackgroundRealisationOnlyTakesFreeSlots) {
  HDC fg = WindowDC(), bg = WindowDC();
  SelectPalette(fg, Make(200, 0), FALSE);
  RealizePalette(fg);
  // Built by hand because Make would repeat the foreground's colours, which could be matched to
  // existing slots instead of taking new ones.
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + 100 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 100;
  for (int i = 0; i < 100; ++i) lp->palPalEntry[i] = PALETTEENTRY{BYTE(i), 0, 200, 0};
  HPALETTE other = Keep(CreatePalette(lp));
  SelectPalette(bg, other, TRUE);
  EXPECT_EQ(RealizePalette(bg), 36u);  // 236 free slots less the 200 taken
  std::vector<PALETTEENTRY> sys = System();
  EXPECT_TRUE(Same(sys[10], PALETTEENTRY{0, 255, 77, 0}));  // the foreground palette stays
}

TEST_F(Palettes, EntriesNearestIndexAndAnimation) {
  HPALETTE pal = Make(16, PC_RESERVED);
  PALETTEENTRY e[4] = {};
  // Four entries are asked for from 14, but a 16-entry palette has just 14 and 15 left.
  EXPECT_EQ(GetPaletteEntries(pal, 14, 4, e), 2u);
  EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 16u);
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(5, 250, 77)), 5u);
  WORD count = 0;
  // For a palette GetObject delivers a WORD with the entry count, hence two bytes.
  EXPECT_EQ(GetObject(pal, sizeof count, &count), 2);
  EXPECT_EQ(count, 16);
  HDC dc = WindowDC();
  SelectPalette(dc, pal, FALSE);
  RealizePalette(dc);
  SetPixel(dc, 1, 1, PALETTEINDEX(2));
  PALETTEENTRY red{255, 0, 0, PC_RESERVED};
  ASSERT_TRUE(AnimatePalette(pal, 2, 1, &red));
  std::vector<uint32_t> px(64 * 48);
  plat::gdi::ReadScreen(px.data());
  // ReadScreen gives rows of 64 pixels as 0xRRGGBB, so (1, 1) is element 65 and red is in the high
  // byte, unlike a COLORREF.
  EXPECT_EQ(px[1 * 64 + 1], 0xFF0000u);  // the pixel changed colour without being drawn
  // The version must be 0x300 for a palette to be created.
  LOGPALETTE bad{0x200, 1, {{0, 0, 0, 0}}};
  EXPECT_EQ(CreatePalette(&bad), nullptr);
}

TEST_F(GdiScreen, TrueColourScreenMapsPaletteIndicesToTheirColours) {
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + 4 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 4;
  for (int i = 0; i < 4; ++i) lp->palPalEntry[i] = PALETTEENTRY{BYTE(10 * i), 20, 30, 0};
  HPALETTE pal = Keep(CreatePalette(lp));
  HDC dc = MemDC(2, 2);
  SelectPalette(dc, pal, FALSE);
  EXPECT_EQ(RealizePalette(dc), 0u);
  SetPixel(dc, 0, 0, PALETTEINDEX(3));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(30, 20, 30));
  SetPixel(dc, 1, 0, PALETTERGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(1, 2, 3));
  PALETTEENTRY sys[4];
  // A 32-bit screen has no system palette, so there is nothing to read and no static use to
  // change.
  EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 4, sys), 0u);
  EXPECT_EQ(SetSystemPaletteUse(dc, SYSPAL_NOSTATIC), static_cast<UINT>(SYSPAL_ERROR));
}

}  // namespace
