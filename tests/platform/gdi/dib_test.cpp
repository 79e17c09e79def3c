/*
 * Feeds device-independent bitmaps to GDI and checks the pixels that arrive, either by reading a
 * DC with GetPixel or by fetching the bits back. Header builds the BITMAPINFO most tests pass, and
 * a negative height there asks for top-down rows. Stride and PixelColour let the round trip
 * compare pictures by colour at six depths. The later tests cover run-length data, core headers,
 * bit fields, banding, clipping, refused headers and palette indices. Mind the two colour orders:
 * DIB table entries hold blue first, while RGB() takes red first.
 */
#include <cstring>
#include <vector>

#include "gdi_fixture.h"

namespace {

// A BITMAPINFO with room for a full colour table or bit-field masks.
struct Info {
  BITMAPINFOHEADER h{};
  // The table must follow the header with no gap, because the struct is passed by cast as a
  // BITMAPINFO.
  RGBQUAD colours[256]{};
};

// Unset fields stay zero, so biClrUsed means a full table for the depth. biSizeImage may stay zero
// for BI_RGB, while the RLE test fills it in.
Info Header(int w, int h, int bpp, DWORD compression = BI_RGB) {
  Info i;
  i.h.biSize = sizeof(BITMAPINFOHEADER);
  i.h.biWidth = w;
  i.h.biHeight = h;
  i.h.biPlanes = 1;
  i.h.biBitCount = static_cast<WORD>(bpp);
  i.h.biCompression = compression;
  return i;
}

// Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which round up to 4
// words, or 16 bytes.
int Stride(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

// One pixel of a DIB row as 0x00RRGGBB (16 bits: 5-5-5).
uint32_t PixelColour(const BYTE* row, int x, int bpp, const RGBQUAD* table) {
  auto entry = [&](int i) { return (uint32_t(table[i].rgbRed) << 16) | (uint32_t(table[i].rgbGreen) << 8) | table[i].rgbBlue; };
  switch (bpp) {
    // The leftmost pixel is the highest bit: x = 3 shifts by 4. At 4 bits an even x is the high
    // half of its byte.
    case 1: return entry((row[x / 8] >> (7 - x % 8)) & 1);
    case 4: return entry((row[x / 2] >> (x % 2 ? 0 : 4)) & 15);
    case 8: return entry(row[x]);
    case 16: return uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
    case 24: return (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
  }
  return (uint32_t(row[4 * x + 2]) << 16) | (uint32_t(row[4 * x + 1]) << 8) | row[4 * x];
}

using Dibs = GdiScreen;

// Every depth, both row orders: DIB -> device bitmap -> DIB gives the same bits back.
TEST_F(Dibs, RoundTripThroughADeviceBitmapAtEveryDepth) {
  const int w = 5, h = 3;
  for (int bpp : {1, 4, 8, 16, 24, 32}) {
    for (bool top_down : {false, true}) {
      Info in = Header(w, top_down ? -h : h, bpp);
      // The table holds the colours GetDIBits will give back at that depth.
      if (bpp <= 8) {
        Info probe = Header(w, h, bpp);
        HBITMAP tmp = CreateCompatibleBitmap(Display(), w, h);
        // With no buffer and no lines but a bit count set, GetDIBits fills in the colour table.
        // Using that table as the source keeps colour matching from changing the colours on the
        // way through.
        GetDIBits(Display(), tmp, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&probe), DIB_RGB_COLORS);
        DeleteObject(tmp);
        std::memcpy(in.colours, probe.colours, sizeof in.colours);
      }
      int stride = Stride(w, bpp);
      std::vector<BYTE> bits(stride * h, 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          BYTE* row = bits.data() + y * stride;
          int v = (x * 7 + y * 3) & 0xFF;
          switch (bpp) {
            case 1: row[x / 8] |= (v & 1) << (7 - x % 8); break;
            case 4: row[x / 2] |= (v & 15) << (x % 2 ? 0 : 4); break;
            case 8: row[x] = static_cast<BYTE>(v); break;
            // The masks keep blue in bits 0 to 4 and red in bits 10 to 14; green and the top bit
            // stay clear.
            case 16: row[2 * x] = static_cast<BYTE>(v & 0x1F); row[2 * x + 1] = static_cast<BYTE>(v & 0x7C); break;
            case 24: row[3 * x] = BYTE(v); row[3 * x + 1] = BYTE(v * 2); row[3 * x + 2] = BYTE(255 - v); break;
            case 32: row[4 * x] = BYTE(v); row[4 * x + 1] = BYTE(v * 2); row[4 * x + 2] = BYTE(255 - v); break;
          }
        }
      auto* bi = reinterpret_cast<BITMAPINFO*>(&in);
      HBITMAP bm = Keep(CreateDIBitmap(Display(), &in.h, CBM_INIT, bits.data(), bi, DIB_RGB_COLORS));
      ASSERT_NE(bm, nullptr) << bpp;
      Info out = Header(w, top_down ? -h : h, bpp);
      std::vector<BYTE> back(stride * h, 0xEE);
      ASSERT_EQ(GetDIBits(Display(), bm, 0, h, back.data(), reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS), h);
      // The same picture comes back: every pixel's colour through each side's table.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(PixelColour(back.data() + y * stride, x, bpp, out.colours), PixelColour(bits.data() + y * stride, x, bpp, in.colours))
              << bpp << " " << top_down << " " << x << "," << y;
    }
  }
}

TEST_F(Dibs, HeaderOnlyQueryThenBits) {
  HDC dc = MemDC(7, 4);
  HBITMAP bm = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  // biBitCount stays zero in q, which asks for the header alone: no bits and no colour table.
  Info q{};
  q.h.biSize = sizeof(BITMAPINFOHEADER);
  HDC screen = Display();
  SelectObject(dc, GetStockObject(BLACK_PEN));
  ASSERT_NE(GetDIBits(screen, bm, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&q), DIB_RGB_COLORS), 0);
  EXPECT_EQ(q.h.biWidth, 7);
  EXPECT_EQ(q.h.biHeight, 4);
  EXPECT_EQ(q.h.biBitCount, 32);
  EXPECT_EQ(q.h.biSizeImage, 7u * 4 * 4);
}

TEST_F(Dibs, Rle8DecodesRunsAbsoluteRunsDeltasAndLineEnds) {
  // 6 x 3, bottom-up: row 0 (bottom) = 1 1 1 2 3 4 ; row 1: delta skips 2 then 5 5 ; row 2 = 9.
  const BYTE rle[] = {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 2, 0, 2, 5, 0, 0, 1, 9, 0, 1};
  // The bytes read: 3,1 is a run; 0,3 is three literal pixels plus a pad byte to keep the data
  // word-aligned; 0,0 ends a row; 0,2,2,0 moves right 2 and up 0; 0,1 ends the picture.
  Info in = Header(6, 3, 8, BI_RLE8);
  in.h.biSizeImage = sizeof rle;
  // The indices drawn are 1 to 9, so their blue is never zero, and no entry has green. A drawn
  // pixel therefore differs from the green background, even after the XOR of SRCINVERT.
  for (int i = 0; i < 10; ++i) in.colours[i] = RGBQUAD{BYTE(i * 20), 0, 0, 0};
  HDC dc = MemDC(6, 3);
  Fill(dc, 0, 0, 6, 3, RGB(0, 99, 0));
  ASSERT_EQ(SetDIBitsToDevice(dc, 0, 0, 6, 3, 0, 0, 0, 3, rle, reinterpret_cast<BITMAPINFO*>(&in), DIB_RGB_COLORS), 3);
  auto blue = [](int i) { return RGB(0, 0, i * 20); };
  const int bottom[6] = {1, 1, 1, 2, 3, 4};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(GetPixel(dc, x, 2), blue(bottom[x])) << x;
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 99, 0));  // skipped by the delta
  EXPECT_EQ(GetPixel(dc, 2, 1), blue(5));
  EXPECT_EQ(GetPixel(dc, 3, 1), blue(5));
  EXPECT_EQ(GetPixel(dc, 0, 0), blue(9));

  // Skipped pixels keep the destination at any scale and under any raster operation.
  struct Case {
    const char* what;
    int w, h;
    DWORD rop;
  } cases[] = {{"twice as large", 12, 6, SRCCOPY}, {"mirrored", -12, 6, SRCCOPY}, {"inverting", 6, 3, SRCINVERT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HDC big = MemDC(12, 6);
    Fill(big, 0, 0, 12, 6, RGB(0, 99, 0));
    // A negative width draws leftwards from x0, so starting at 11 covers columns 11 down to 0.
    const int x0 = c.w < 0 ? 11 : 0;
    StretchDIBits(big, x0, 0, c.w, c.h, 0, 0, 6, 3, rle, reinterpret_cast<BITMAPINFO*>(&in), DIB_RGB_COLORS, c.rop);
    const int sx = std::abs(c.w) / 6, sy = c.h / 3;
    for (int y = 0; y < 3 * sy; ++y)
      for (int x = 0; x < 6 * sx; ++x) {
        int col = x / sx, row = y / sy;
        if (c.w < 0) col = 5 - col;
        // From the top: the last row holds only its first pixel, the middle one only 2 and 3.
        const bool skipped = (row == 0 && col > 0) || (row == 1 && (col < 2 || col > 3));
        if (skipped) {
          EXPECT_EQ(GetPixel(big, x, y), RGB(0, 99, 0)) << x << "," << y;
        } else {
          EXPECT_NE(GetPixel(big, x, y), RGB(0, 99, 0)) << x << "," << y;
        }
      }
  }
}

TEST_F(Dibs, CoreHeaderAndBitFieldsAreRead) {
  struct {
    // A 12-byte core header is told apart by its size field and is followed by 3-byte entries,
    // blue first, so {0, 0, 255} is red.
    BITMAPCOREHEADER h;
    RGBTRIPLE t[2];
  } core{{12, 2, 1, 1, 1}, {{0, 0, 255}, {255, 0, 0}}};
  const BYTE one[4] = {0x40, 0, 0, 0};  // pixel 0 = entry 0 (red), pixel 1 = entry 1 (blue)
  HDC dc = MemDC(2, 1);
  StretchDIBits(dc, 0, 0, 2, 1, 0, 0, 2, 1, one, reinterpret_cast<BITMAPINFO*>(&core), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));

  Info bf = Header(1, 1, 16, BI_BITFIELDS);
  DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
  // With BI_BITFIELDS the red, green and blue masks sit where the colour table would start.
  std::memcpy(bf.colours, masks, sizeof masks);
  const WORD px565[2] = {0x07E0, 0};  // pure green
  StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, px565, reinterpret_cast<BITMAPINFO*>(&bf), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0));
}

TEST_F(Dibs, StretchAndBandedDrawingCountSourceRowsFromTheBottom) {
  // 2 x 2 bottom-up 24-bit: bottom row red, top row blue.
  Info in = Header(2, 2, 24);
  // Each row is 6 bytes of pixels and 2 of padding, so the blue row starts at byte 8.
  BYTE bits[16] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0};
  HDC dc = MemDC(4, 4);
  // The result counts the source rows, 2, and not the 4 drawn.
  ASSERT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, reinterpret_cast<BITMAPINFO*>(&in), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
  // Source y 0 is the bottom row: a one-row copy from it draws red.
  HDC one = MemDC(2, 1);
  SetDIBitsToDevice(one, 0, 0, 2, 1, 0, 0, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&in), DIB_RGB_COLORS);
  EXPECT_EQ(GetPixel(one, 0, 0), RGB(255, 0, 0));
}

TEST_F(Dibs, MalformedHeadersAreRefused) {
  BYTE bits[64] = {};
  struct Case {
    const char* what;
    Info info;
  } cases[] = {
      {"zero width", Header(0, 1, 8)},        {"bad depth", Header(1, 1, 7)},
      {"two planes", Header(1, 1, 8)},        {"huge", Header(60000, 60000, 32)},
      {"RLE8 at 24 bits", Header(1, 1, 24, BI_RLE8)}, {"top-down RLE", Header(1, -1, 8, BI_RLE8)},
      {"too many colours", Header(1, 1, 8)},  {"unknown compression", Header(1, 1, 8, 9)},
      {"bit fields at 8 bits", Header(1, 1, 8, BI_BITFIELDS)},
  };
  // Header sets one plane and no colour count, so these two entries are spoiled here by position;
  // keep the indices in step when adding or moving cases.
  cases[2].info.h.biPlanes = 2;
  cases[6].info.h.biClrUsed = 100000;
  HDC dc = MemDC(2, 2);
  for (Case& c : cases) {
    auto* bi = reinterpret_cast<BITMAPINFO*>(&c.info);
    EXPECT_EQ(CreateDIBitmap(Display(), &c.info.h, CBM_INIT, bits, bi, DIB_RGB_COLORS), nullptr) << c.what;
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, bits, bi, DIB_RGB_COLORS, SRCCOPY), 0) << c.what;
  }
}

TEST_F(GdiScreen8, EightBitDibKeepsItsIndicesUnderAnIdentityPalette) {
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  Info in = Header(4, 1, 8);
  for (int i = 0; i < 256; ++i) {
    // PC_NOCOLLAPSE stops an entry from being merged with a system colour that matches it, so it
    // gets a slot of its own.
    lp->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(i ^ 0x55), BYTE(255 - i), BYTE(i == 0 || i == 255 ? 0 : PC_NOCOLLAPSE)};
    in.colours[i] = RGBQUAD{BYTE(255 - i), BYTE(i ^ 0x55), BYTE(i), 0};
  }
  lp->palPalEntry[0] = PALETTEENTRY{0, 0, 0, 0};
  lp->palPalEntry[255] = PALETTEENTRY{255, 255, 255, 0};
  in.colours[0] = RGBQUAD{0, 0, 0, 0};
  in.colours[255] = RGBQUAD{255, 255, 255, 0};
  HPALETTE pal = Keep(CreatePalette(lp));
  HDC win = plat::gdi::CreateWindowDC(nullptr, 0, 0, nullptr);
  // This must come before realizing: it leaves just black and white reserved, at 0 and 255, so the
  // other 254 entries can sit at their own index.
  SetSystemPaletteUse(win, SYSPAL_NOSTATIC);
  SelectPalette(win, pal, FALSE);
  RealizePalette(win);
  const BYTE bits[4] = {0, 61, 125, 255};
  HBITMAP bm = Keep(CreateDIBitmap(win, &in.h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&in), DIB_RGB_COLORS));
  BYTE dev[4] = {};
  GetBitmapBits(bm, 4, dev);
  EXPECT_EQ(std::memcmp(dev, bits, 4), 0);
  Info out = Header(4, 1, 8);
  BYTE back[4] = {};
  GetDIBits(win, bm, 0, 1, back, reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS);
  EXPECT_EQ(std::memcmp(back, bits, 4), 0);
  EXPECT_EQ(out.colours[61].rgbRed, 61);
  // DIB_PAL_COLORS: the table holds palette indices.
  struct {
    BITMAPINFOHEADER h;
    WORD idx[256];
  } pi{};
  pi.h = in.h;
  // Table entry 61 names palette index 194, so the pixel holding 61 must be stored as 194.
  for (int i = 0; i < 256; ++i) pi.idx[i] = static_cast<WORD>(255 - i);
  HBITMAP flipped = Keep(CreateDIBitmap(win, &pi.h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&pi), DIB_PAL_COLORS));
  GetBitmapBits(flipped, 4, dev);
  EXPECT_EQ(dev[1], 255 - 61);
  plat::gdi::DeleteWindowDC(win);
}

// Plain rows drawn at their own size go straight onto the surface: the source rectangle counts
// from the bottom-left of a bottom-up DIB, a band of rows draws only its rows, the clip holds,
// and top-down and 32-bit rows land where they belong.
TEST_F(Dibs, PlainRowsHonourTheSourceTheBandAndTheClip) {
  Info in = Header(4, 4, 8);
  for (int i = 0; i < 16; ++i) in.colours[i] = RGBQUAD{0, 0, BYTE(i * 10), 0};
  BYTE bits[16];
  // Memory row 0 is the picture's bottom row, so it holds 12 to 15.
  for (int m = 0; m < 4; ++m)
    for (int x = 0; x < 4; ++x) bits[m * 4 + x] = BYTE((3 - m) * 4 + x);  // picture row y holds y * 4 + x
  auto red = [](int index) { return RGB(index * 10, 0, 0); };
  const COLORREF green = RGB(0, 99, 0);
  auto* bi = reinterpret_cast<BITMAPINFO*>(&in);
  {
    HDC dc = MemDC(4, 4);
    Fill(dc, 0, 0, 4, 4, green);
    // Source rows 1 and 2 from the bottom are picture rows 2 and 1. The top one drawn is row 1, so
    // its column 1 holds 1 * 4 + 1 = 5. The result is the 4 rows passed in, not the 2 drawn.
    ASSERT_EQ(SetDIBitsToDevice(dc, 1, 1, 2, 2, 1, 1, 0, 4, bits, bi, DIB_RGB_COLORS), 4);
    EXPECT_EQ(GetPixel(dc, 1, 1), red(5));  // source (1, 1) from the bottom-left: picture row 1
    EXPECT_EQ(GetPixel(dc, 2, 2), red(10));
    EXPECT_EQ(GetPixel(dc, 0, 0), green);
    EXPECT_EQ(GetPixel(dc, 3, 3), green);
  }
  {
    // The band of memory rows 2 and 3 is the picture's rows 1 and 0.
    HDC dc = MemDC(4, 4);
    Fill(dc, 0, 0, 4, 4, green);
    // Start row 2 tells GDI that the buffer begins at that row, so bits + 8 skips two 4-byte rows.
    // Destination rows 2 and 3 need rows outside the band and stay green.
    ASSERT_EQ(SetDIBitsToDevice(dc, 0, 0, 4, 4, 0, 0, 2, 2, bits + 8, bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(dc, 3, 0), red(3));
    EXPECT_EQ(GetPixel(dc, 0, 1), red(4));
    EXPECT_EQ(GetPixel(dc, 0, 2), green);
    EXPECT_EQ(GetPixel(dc, 3, 3), green);
  }
  {
    HDC dc = MemDC(4, 4);
    Fill(dc, 0, 0, 4, 4, green);
    IntersectClipRect(dc, 0, 0, 2, 4);
    SetDIBitsToDevice(dc, 0, 0, 4, 4, 0, 0, 0, 4, bits, bi, DIB_RGB_COLORS);
    SelectClipRgn(dc, nullptr);  // GetPixel itself answers only inside the clip
    EXPECT_EQ(GetPixel(dc, 1, 3), red(13));
    EXPECT_EQ(GetPixel(dc, 2, 3), green);
  }
  {
    Info top = Header(2, -2, 32);
    // The high byte takes no part in the colour, so 0xFF and 0x00 there draw alike.
    const DWORD px[4] = {0xFF112233, 0x00445566, 0x00778899, 0x00AABBCC};  // the first row is the top one
    HDC dc = MemDC(2, 2);
    SetDIBitsToDevice(dc, 0, 0, 2, 2, 0, 0, 0, 2, px, reinterpret_cast<BITMAPINFO*>(&top), DIB_RGB_COLORS);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0xAA, 0xBB, 0xCC));
  }
}

}  // namespace
