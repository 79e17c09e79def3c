// DIB sections: what GDI draws and what the program writes through the pointer reach each other
// at GdiFlush, at every depth and in both row orders; bad headers are refused.
#include <cstring>
#include <vector>

#include "gdi_fixture.h"
#include "platform/kernel.h"

namespace {

struct Info {
  BITMAPINFOHEADER h;
  RGBQUAD c[256];
};

Info Header(int w, int h, int bpp) {
  Info info{};
  info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, static_cast<WORD>(bpp), BI_RGB, 0, 0, 0, 0, 0};
  // A table whose colours are far apart: index i is (i*37 % 256, i*91 % 256, i*53 % 256), 1 white.
  for (int i = 0; i < 256; ++i) info.c[i] = RGBQUAD{BYTE(i * 53 % 256), BYTE(i * 91 % 256), BYTE(i * 37 % 256), 0};
  // Entry 0 works out as black and entry 1 is white, so even a 1-bit section has two distinct
  // colours, and index 1 means white at 1, 4 and 8 bits.
  info.c[1] = RGBQUAD{255, 255, 255, 0};
  return info;
}

// Pixel (x, y) of a section's bits, top row y = 0: its index (<= 8 bits) or 0x00RRGGBB.
uint32_t Read(const uint8_t* bits, int w, int h, int bpp, bool top_down, int x, int y) {
  // Rows fill whole 32-bit words: 13 pixels at 24 bits take 39 bytes and are padded to 40.
  size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  // A bottom-up section keeps its last picture row first: with h = 7, y = 5 is memory row 1.
  const uint8_t* row = bits + stride * static_cast<size_t>(top_down ? y : h - 1 - y);
  switch (bpp) {
    case 1: return row[x / 8] >> (7 - x % 8) & 1;
    case 4: return x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4;
    case 8: return row[x];
    case 24: return uint32_t{row[x * 3 + 2]} << 16 | uint32_t{row[x * 3 + 1]} << 8 | row[x * 3];
    default: return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
}
// Read's counterpart, with the same row and bit layout. At 1 and 4 bits pixels share a byte, so
// the neighbours' bits are masked and kept; at 4 bits x = 10 sets the high half of byte 5 and
// keeps pixel 11.
void Write(uint8_t* bits, int w, int h, int bpp, bool top_down, int x, int y, uint32_t v) {
  size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  uint8_t* row = bits + stride * static_cast<size_t>(top_down ? y : h - 1 - y);
  switch (bpp) {
    case 1: row[x / 8] = static_cast<uint8_t>((row[x / 8] & ~(1 << (7 - x % 8))) | (v & 1) << (7 - x % 8)); break;
    case 4: row[x / 2] = static_cast<uint8_t>(x % 2 ? (row[x / 2] & 0xF0) | (v & 15) : (row[x / 2] & 15) | (v & 15) << 4); break;
    case 8: row[x] = static_cast<uint8_t>(v); break;
    case 24: row[x * 3] = uint8_t(v), row[x * 3 + 1] = uint8_t(v >> 8), row[x * 3 + 2] = uint8_t(v >> 16); break;
    default: reinterpret_cast<uint32_t*>(row)[x] = v; break;
  }
}

}  // namespace

class DibSectionTest : public GdiScreen {};

TEST_F(DibSectionTest, DrawingAndPointerWritesMeetAtGdiFlushAtEveryDepth) {
  for (int bpp : {1, 4, 8, 24, 32}) {
    for (bool top_down : {false, true}) {
      SCOPED_TRACE(testing::Message() << bpp << (top_down ? " top-down" : " bottom-up"));
      const int w = 13, h = 7;
      Info info = Header(w, top_down ? -h : h, bpp);
      void* p = nullptr;
      HBITMAP bm = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &p, nullptr, 0);
      ASSERT_NE(bm, nullptr);
      ASSERT_NE(p, nullptr);
      auto* bits = static_cast<uint8_t*>(p);
      HDC dc = CreateCompatibleDC(nullptr);
      SelectObject(dc, bm);
      BITMAP b{};
      GetObject(bm, sizeof b, &b);
      EXPECT_EQ(b.bmBitsPixel, bpp);
      // GDI draws: a white rectangle appears in the bits after GdiFlush.
      COLORREF white = RGB(255, 255, 255);
      HBRUSH br = CreateSolidBrush(white);
      // Right and bottom are exclusive: columns 2 to 5 and rows 1 to 3 turn white, so (3, 2) is
      // inside and (8, 5) outside.
      RECT r{2, 1, 6, 4};
      FillRect(dc, &r, br);
      DeleteObject(br);
      // GDI may batch drawing, so the bits are not to be read through the pointer before this
      // call.
      GdiFlush();
      uint32_t white_bits = bpp <= 8 ? 1u : 0xFFFFFFu;
      EXPECT_EQ(Read(bits, w, h, bpp, top_down, 3, 2), white_bits);
      EXPECT_NE(Read(bits, w, h, bpp, top_down, 8, 5), white_bits);
      // The program writes: GDI sees it after GdiFlush.
      uint32_t v = bpp <= 8 ? 1u : 0x123456u;
      Write(bits, w, h, bpp, top_down, 10, 5, v);
      GdiFlush();
      EXPECT_EQ(GetPixel(dc, 10, 5), bpp <= 8 ? white : RGB(0x12, 0x34, 0x56));
      // The earlier rectangle must survive the second flush: taking in the program's write may not
      // undo what GDI drew.
      EXPECT_EQ(GetPixel(dc, 3, 2), white);
      // And the section copies like any bitmap.
      HDC other = MemDC(w, h);
      BitBlt(other, 0, 0, w, h, dc, 0, 0, SRCCOPY);
      EXPECT_EQ(GetPixel(other, 10, 5), GetPixel(dc, 10, 5));
      // The DC goes first, since a bitmap that is still selected cannot be deleted. Deleting the
      // section also ends the life of bits.
      DeleteDC(dc);
      EXPECT_TRUE(DeleteObject(bm));
    }
  }
}

TEST_F(DibSectionTest, BadHeadersAndFileMappingsAreRefused) {
  struct Case {
    int w, h, bpp;
    DWORD clr_used;
  } cases[] = {{0, 4, 8, 0}, {4, 0, 8, 0}, {100000, 4, 8, 0}, {4, 100000, 24, 0}, {4, 4, 7, 0}, {4, 4, 8, 300}, {4, 4, 1, 3}};
  for (const Case& c : cases) {
    Info info = Header(c.w, c.h, c.bpp);
    info.h.biClrUsed = c.clr_used;
    // A non-null start value shows that failure itself clears the pointer; the zeroed last error
    // likewise shows that this call set it.
    void* p = reinterpret_cast<void*>(1);
    SetLastError(0);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &p, nullptr, 0), nullptr)
        << c.w << "x" << c.h << "x" << c.bpp;
    EXPECT_EQ(p, nullptr);
    EXPECT_NE(GetLastError(), 0u);
  }
  Info ok = Header(4, 4, 8);
  void* p = nullptr;
  // The header is valid here, so the file-mapping handle is what gets refused, and after it the
  // unknown colour usage 7.
  EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&ok), DIB_RGB_COLORS, &p, reinterpret_cast<HANDLE>(8), 0),
            nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&ok), 7, &p, nullptr, 0), nullptr);
}
