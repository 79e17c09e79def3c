// Device bitmaps: monochrome or the screen's format, and their bits in the platform's
// word-aligned rows.
#include <algorithm>
#include <cstring>

#include "platform/gdi/colour.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/screen_surface.h"

using namespace plat::gdi;

namespace {

// Creates device bitmaps and moves raw bits in and out of them. The creating calls check the size,
// then get a surface from NewBitmap; CreateBitmap also converts the caller's packed rows to the
// surface's format, pixel by pixel through ReadPacked unless both sides are 8-bit. GetBitmapBits
// and SetBitmapBits work in the surface's own format and move whole rows only. A monochrome
// surface uses one byte per pixel, while the caller's rows hold one bit per pixel, so those two
// calls pack and unpack.
constexpr int64_t kMaxBitmapBytes = int64_t(1) << 28;  // 256 MiB

// Counts four bytes per pixel whatever the format, in 64 bits so the product can't overflow. 8192
// x 8192 comes to exactly 256 MiB and passes; one more column fails.
bool SizeOk(int w, int h) {
  return w > 0 && h > 0 && w <= 65536 && h <= 65536 && int64_t(w) * h * 4 <= kMaxBitmapBytes;
}

// Rounds the row's bits up to 16-bit words: 17 pixels at 1 bit take 2 words, 4 bytes; 3 pixels at
// 24 bits take 72 bits, so 5 words, 10 bytes.
int WordStride(int w, int bpp) { return ((w * bpp + 15) / 16) * 2; }

// Reads one pixel of a row in a packed format (1, 4, 8, 16, 24, 32 bits) as a device pixel.
uint32_t ReadPacked(const uint8_t* row, int x, int bpp, PixFmt to) {
  uint32_t xrgb = 0;
  switch (bpp) {
    case 1: {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts right by 5.
      uint32_t bit = (row[x >> 3] >> (7 - (x & 7))) & 1;
      if (to == PixFmt::Mono) return bit;
      xrgb = bit ? 0xFFFFFF : 0;
      break;
    }
    case 4: {
      // Even x is the high nibble, odd x the low one. Further on, value 7 keeps slot 7 and value 9
      // becomes slot 249.
      uint32_t v = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
      // 4-bit device bits name the 16 standard colours: the first 8 and last 8 static ones.
      int slot = v < 8 ? v : 248 + (v - 8);
      if (to == PixFmt::Index8) return static_cast<uint32_t>(slot);
      xrgb = PixelXrgb(PixFmt::Index8, slot);
      break;
    }
    case 8:
      if (to == PixFmt::Index8) return row[x];
      xrgb = PixelXrgb(PixFmt::Index8, row[x]);
      break;
    case 16: {
      uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
      uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      // Widens 5 bits to 8 by repeating the top bits below, so 0 stays 0, 16 becomes 132 and 31
      // becomes the full 255.
      xrgb = ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
      break;
    }
    // Bytes lie in memory as blue, green, red.
    case 24: xrgb = (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x]; break;
    case 32: xrgb = (uint32_t(row[4 * x + 2]) << 16) | (uint32_t(row[4 * x + 1]) << 8) | row[4 * x]; break;
  }
  switch (to) {
    case PixFmt::Rgb32: return xrgb;
    case PixFmt::Mono: return MonoFromXrgb(xrgb);
    case PixFmt::Index8: return NearestSystemIndex(xrgb, false);
  }
  return 0;
}

}  // namespace

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
  if (width < 0 || height < 0 || planes == 0 || planes * bpp > 32) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Tested before the depth, so an empty bitmap with an odd depth still yields the 1 x 1
  // monochrome one.
  if (width == 0 || height == 0) return NewBitmap(1, 1, PixFmt::Mono);
  UINT depth = planes * bpp;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!SizeOk(width, height)) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Anything deeper than 1 bit takes the device's format, so the depth asked for matters only in
  // reading `bits`.
  PixFmt fmt = depth == 1 ? PixFmt::Mono : DeviceFormat();
  HBITMAP h = NewBitmap(width, height, fmt);
  BitmapObj* bm = PeekBitmap(h);
  if (bits) {
    const uint8_t* src = static_cast<const uint8_t*>(bits);
    int stride = WordStride(width, static_cast<int>(depth));
    Surface& s = *bm->surf;
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = src + static_cast<size_t>(y) * stride;
      if (depth == 8 && fmt == PixFmt::Index8) {
        // Index bytes are copied as they are, the same result ReadPacked gives for this pair of
        // formats.
        std::memcpy(s.Row8(y), row, width);
        continue;
      }
      for (int x = 0; x < width; ++x) s.Put(x, y, ReadPacked(row, x, static_cast<int>(depth), fmt));
    }
  }
  return h;
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // bmWidthBytes is not passed on; CreateBitmap works out the row length from width and depth.
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
  DCObj* d = PeekDC(dc);
  if (!d) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (width < 0 || height < 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width == 0 || height == 0) return NewBitmap(1, 1, PixFmt::Mono);
  if (!SizeOk(width, height)) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // A memory DC makes bitmaps like the one selected in it: monochrome while it holds its
  // first 1 x 1 bitmap.
  return NewBitmap(width, height, d->surf->fmt);
}

HBITMAP WINAPI CreateDiscardableBitmap(HDC dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }

LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  BitmapObj* bm = PeekBitmap(bitmap);
  if (!bm || size < 0) {
    SetError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const Surface& s = *bm->surf;
  int bpp = s.fmt == PixFmt::Mono ? 1 : s.fmt == PixFmt::Index8 ? 8 : 32;
  int stride = WordStride(s.w, bpp);
  int64_t total = int64_t(stride) * s.h;
  // A null buffer asks for the size needed; `size` then plays no part.
  if (!bits) return static_cast<LONG>(total);
  uint8_t* out = static_cast<uint8_t*>(bits);
  // Drops a partial last row. A monochrome bitmap 10 pixels wide has 2-byte rows, so a size of 5
  // copies 2 rows and the call returns 4.
  int rows = static_cast<int>(std::min<int64_t>(s.h, size / stride));
  for (int y = 0; y < rows; ++y) {
    uint8_t* row = out + static_cast<size_t>(y) * stride;
    // The monochrome branch only sets bits, so the row must start at zero; this also clears
    // padding that no pixel writes.
    std::memset(row, 0, stride);
    if (bpp == 1) {
      for (int x = 0; x < s.w; ++x)
        if (s.Row8(y)[x]) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    } else {
      std::memcpy(row, s.Row8(y), s.RowBytes());
    }
  }
  return static_cast<LONG>(int64_t(rows) * stride);
}

LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
  BitmapObj* bm = PeekBitmap(bitmap);
  if (!bm || !bits) {
    SetError(ERROR_INVALID_HANDLE);
    return 0;
  }
  Surface& s = *bm->surf;
  int bpp = s.fmt == PixFmt::Mono ? 1 : s.fmt == PixFmt::Index8 ? 8 : 32;
  int stride = WordStride(s.w, bpp);
  const uint8_t* in = static_cast<const uint8_t*>(bits);
  int rows = static_cast<int>(std::min<int64_t>(s.h, size / stride));
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = in + static_cast<size_t>(y) * stride;
    if (bpp == 1) {
      for (int x = 0; x < s.w; ++x) s.Row8(y)[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    } else if (bpp == 8) {
      std::memcpy(s.Row8(y), row, s.RowBytes());
    } else {
      for (int x = 0; x < s.w; ++x) {
        uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        // Drops the unused top byte, so stored pixels hold colour only and compare equal to masked
        // ones.
        s.Row32(y)[x] = v & 0xFFFFFF;
      }
    }
  }
  if (rows > 0) s.Touch(0, 0, s.w, rows);
  return static_cast<LONG>(int64_t(rows) * stride);
}

BOOL WINAPI SetBitmapDimensionEx(HBITMAP bitmap, int width, int height, LPSIZE old) {
  BitmapObj* bm = PeekBitmap(bitmap);
  if (!bm) return FALSE;
  // Hands out the old value before the next line overwrites it. The dimension is a note kept for
  // the program; the pixel size doesn't change.
  if (old) *old = bm->dimension;
  bm->dimension = SIZE{width, height};
  return TRUE;
}

BOOL WINAPI GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE out) {
  BitmapObj* bm = PeekBitmap(bitmap);
  if (!bm || !out) return FALSE;
  *out = bm->dimension;
  return TRUE;
}
