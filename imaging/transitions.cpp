// The dissolve in square blocks and the cross-fades in four or five dithered steps, from the screen
// to a bitmap.
#include "imaging/transitions.h"

#include <cstring>

namespace {

// Register width w (0-32) -> the taps of a maximal-length shift register, lowest bits first.
constexpr uint8_t kDissolveTaps[33] = {0,  0, 3, 3,  3,  5,   3,  3,  23, 17, 9, 5,  101, 27, 53, 3, 45,
                                       9, 129, 57, 9, 5, 3, 33, 27, 9, 113, 57, 9, 5, 101, 9, 163};

// Builds the unit byte by byte, so any address will do and the first byte, the leftmost 8-bit
// pixel, is the low one on every machine, as the masks expect.
uint32_t Load32(const uint8_t* p) {
  return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void Store32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// The old picture in the new picture's format, so that the two sets of bits line up; the caller
// deletes the result when it is not `old` itself.
HBITMAP InFormatOf(HDC dc, HBITMAP old, const BITMAP& format) {
  BITMAP info = {};
  if (!GetObject(old, sizeof info, &info)) return NULL;
  // Answering `old` itself saves a copy; Fade compares the handles to know whether it has
  // something to delete.
  if (info.bmWidth == format.bmWidth && info.bmHeight == format.bmHeight && info.bmBitsPixel == format.bmBitsPixel &&
      info.bmPlanes == format.bmPlanes)
    return old;
  HBITMAP converted = CreateBitmap(format.bmWidth, format.bmHeight, format.bmPlanes, format.bmBitsPixel, nullptr);
  HDC from = CreateCompatibleDC(dc), to = CreateCompatibleDC(dc);
  // Any of the three may have failed, so each one that exists is released before giving up.
  if (!converted || !from || !to) {
    if (converted) DeleteObject(converted);
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    return NULL;
  }
  HGDIOBJ oldFrom = SelectObject(from, old), oldTo = SelectObject(to, converted);
  // BitBlt converts the colour format but does not scale: the pictures are aligned at their top
  // left corners.
  BitBlt(to, 0, 0, format.bmWidth, format.bmHeight, from, 0, 0, SRCCOPY);
  // A bitmap can be selected into only one DC at a time, so both are taken out before they are
  // handed back.
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  return converted;
}

// Reads the bits of both pictures once, then for each step blends them into a third block, loads
// that into a work bitmap and blits it to the DC. The steps follow each other without a pause.
int Fade(HDC dc, HBITMAP newBitmap, HBITMAP oldBitmap, const uint32_t (*steps)[8], int stepCount) {
  if (!dc || !newBitmap) return 0;
  BITMAP format = {};
  if (!GetObject(newBitmap, sizeof format, &format) || format.bmWidth <= 0 || format.bmHeight <= 0) return 0;
  const int W = format.bmWidth, H = format.bmHeight;
  const int rowBytes = format.bmWidthBytes;
  // The bits of a bitmap with several planes hold one row per plane, so the planes count as
  // additional rows.
  const int rows = H * format.bmPlanes;

  HBITMAP shown = NULL;  // the DC's picture, when no old bitmap was given
  if (!oldBitmap) {
    // Must be taken before the first step is blitted, while the DC still shows the old picture.
    shown = CopyScreenToBitmap(dc, W, H);
    if (!shown) return 0;
    oldBitmap = shown;
  }
  HBITMAP old = InFormatOf(dc, oldBitmap, format);
  const SIZE_T size = static_cast<SIZE_T>(rowBytes) * static_cast<SIZE_T>(rows);
  HGLOBAL blocks[3] = {NULL, NULL, NULL};
  uint8_t* bits[3] = {nullptr, nullptr, nullptr};
  HBITMAP work = NULL;
  HDC memoryDC = NULL;
  int done = 0;
  if (old) {
    bool allocated = true;
    // Stops at the first failure; the remaining entries stay NULL and the cleanup passes over
    // them.
    for (int i = 0; i < 3 && allocated; ++i) {
      blocks[i] = GlobalAlloc(GPTR, size);
      // GPTR asks for fixed memory, whose handle is also its address, so no lock is needed.
      bits[i] = static_cast<uint8_t*>(blocks[i]);
      allocated = bits[i] != nullptr;
    }
    // The work bitmap has the new picture's format, so that the blended bits mean what they say.
    if (allocated) work = CreateBitmap(W, H, format.bmPlanes, format.bmBitsPixel, nullptr);
    if (work) memoryDC = CreateCompatibleDC(dc);
    if (memoryDC) {
      GetBitmapBits(old, static_cast<LONG>(size), bits[0]);
      GetBitmapBits(newBitmap, static_cast<LONG>(size), bits[1]);
      HGDIOBJ first = SelectObject(memoryDC, work);
      for (int s = 0; s < stepCount; ++s) {
        // Each step starts from the untouched old and new bits, so its masks alone decide the
        // picture. Bitmap rows are padded to 16 bits: a row of 10 bytes makes two 32-bit units and
        // one trailing half unit.
        MaskBlendRows(bits[0], bits[1], bits[2], rowBytes / 4, rowBytes % 4 != 0, rows, steps[s]);
        SetBitmapBits(work, static_cast<DWORD>(size), bits[2]);
        BitBlt(dc, 0, 0, W, H, memoryDC, 0, 0, SRCCOPY);
      }
      // The work bitmap must leave the DC before it can be deleted.
      SelectObject(memoryDC, first);
      done = 1;
    }
  }
  if (memoryDC) DeleteDC(memoryDC);
  if (work) DeleteObject(work);
  for (HGLOBAL block : blocks)
    if (block) GlobalFree(block);
  // Deletes only a converted copy; a bitmap passed in stays with the caller, and the screen copy
  // is released on its own.
  if (old && old != oldBitmap) DeleteObject(old);
  if (shown) DeleteObject(shown);
  return done;
}

}  // namespace

// Of the 32 bytes in a 4 x 8 cell, the steps take 0, 9, 18, 24 and 32 from the new picture. Each
// step keeps the bytes of the one before; the first shows the old picture unchanged and the last
// must be all ones to finish on the new one.
const uint32_t FadeFiveStepMasks[5][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0x000000FF, 0x00FFFFFF, 0xFFFF0000, 0x00FF0000, 0x00000000, 0x00000000, 0x00FF0000, 0x00FF0000},
    {0x00FF00FF, 0x00FFFFFF, 0xFFFF0000, 0x00FFFF00, 0xFFFF00FF, 0x000000FF, 0xFFFF0000, 0x00FFFFFF},
    {0x00FFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0xFFFFFF00, 0xFFFF00FF, 0x000000FF, 0xFFFFFFFF, 0x00FFFFFF},
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
};

// Here the steps take 4, 16, 28 and 32 of the 32 bytes, so the first step already shows some of
// the new picture.
const uint32_t FadeFourStepMasks[4][8] = {
    {0x00000000, 0x0000FF00, 0x00000000, 0x0000FF00, 0x00000000, 0x0000FF00, 0x00000000, 0x0000FF00},
    {0xFF00FF00, 0x00FF00FF, 0xFF00FF00, 0x00FF00FF, 0xFF00FF00, 0x00FF00FF, 0xFF00FF00, 0x00FF00FF},
    {0x00FFFFFF, 0xFFFFFFFF, 0xFFFF00FF, 0xFFFFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0xFFFF00FF, 0xFFFFFFFF},
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
};

int BitLength(uint32_t value) {
  int bits = 0;
  for (; value; value >>= 1) ++bits;
  return bits;
}

uint32_t DissolveTapMask(int w) {
  if (w < 0 || w > 32) return 0;
  uint32_t taps = kDissolveTaps[w];
  if (taps == 0) return 0;
  // Moves the highest tap to bit w - 1. For w = 5 the taps are 5, three bits long, and 5 << 2
  // gives 20, binary 10100.
  return taps << (w - BitLength(taps));
}

int DissolveBitmap(HDC dc, HBITMAP bitmap, int n) {
  if (!dc || !bitmap) return 0;
  HDC memoryDC = CreateCompatibleDC(dc);
  if (!memoryDC) return 0;
  HGDIOBJ old = SelectObject(memoryDC, bitmap);
  BITMAP info = {};
  GetObject(bitmap, sizeof info, &info);
  n &= 31;
  const int64_t W = info.bmWidth, H = info.bmHeight, side = int64_t{1} << n;
  // The extra column and row cover the part left over when the side does not divide the picture:
  // 640 x 480 with n = 4 gives 41 columns and 31 rows.
  const uint32_t columns = static_cast<uint32_t>((W >> n) + 1), rows = static_cast<uint32_t>((H >> n) + 1);
  // The register must be wide enough to number every block: 41 and 31 need 6 + 5 = 11 bits, so it
  // runs through 2047 values for 1271 blocks. More than 32 bits have no mask, and the dissolve
  // does not start.
  const uint32_t mask = DissolveTapMask(BitLength(rows) + BitLength(columns));
  if (mask == 0) {
    SelectObject(memoryDC, old);
    DeleteDC(memoryDC);
    return 0;
  }
  // A side larger than the picture is cut to its longer dimension, which still covers it and fits
  // an int, as 2^31 would not.
  const int blockSide = static_cast<int>(side > W && side > H ? (W > H ? W : H) : side);
  uint32_t state = 1;
  do {
    // Shifts right and applies the taps when a 1 falls out. The values repeat only after all
    // non-zero ones have come up, so the return to 1 ends the loop with block 1 painted last.
    state = (state & 1) ? (state >> 1) ^ mask : state >> 1;
    const int64_t x = static_cast<int64_t>(state % columns) << n, y = static_cast<int64_t>(state / columns) << n;
    if (x < W && y < H)  // blocks outside the picture would change nothing
      BitBlt(dc, static_cast<int>(x), static_cast<int>(y), blockSide, blockSide, memoryDC, static_cast<int>(x),
             static_cast<int>(y), SRCCOPY);
  } while (state != 1);
  BitBlt(dc, 0, 0, blockSide, blockSide, memoryDC, 0, 0, SRCCOPY);  // value 0 never comes up
  SelectObject(memoryDC, old);
  DeleteDC(memoryDC);
  return 1;
}

int FadeBitmapFiveSteps(HDC dc, HBITMAP newBitmap, HBITMAP oldBitmap) {
  return Fade(dc, newBitmap, oldBitmap, FadeFiveStepMasks, 5);
}

int FadeBitmapFourSteps(HDC dc, HBITMAP newBitmap, HBITMAP oldBitmap) {
  return Fade(dc, newBitmap, oldBitmap, FadeFourStepMasks, 4);
}

void MaskBlendRows(const uint8_t* oldBits, const uint8_t* newBits, uint8_t* output, int unitsPerRow,
                   int trailingHalfUnit, int rowCount, const uint32_t* rowMasks) {
  // Runs on across the rows, so the units and the half unit together must make up the full row,
  // padding included.
  size_t at = 0;
  for (int r = 0; r < rowCount; ++r) {
    const uint32_t m = rowMasks[r % 8];
    for (int u = 0; u < unitsPerRow; ++u, at += 4) {
      const uint32_t o = Load32(oldBits + at), n = Load32(newBits + at);
      // With old 0x11223344, new 0xAABBCCDD and mask 0x000000FF the result is 0x112233DD.
      Store32(output + at, o ^ (m & (o ^ n)));
    }
    if (trailingHalfUnit) {
      // Reads two bytes only; a full unit here would run past the end of the last row.
      const uint32_t o = oldBits[at] | oldBits[at + 1] << 8, n = newBits[at] | newBits[at + 1] << 8;
      const uint32_t v = o ^ (m & 0xFFFF & (o ^ n));
      output[at] = static_cast<uint8_t>(v);
      output[at + 1] = static_cast<uint8_t>(v >> 8);
      at += 2;
    }
  }
}

HBITMAP CopyScreenToBitmap(HDC dc, int width, int height) {
  if (!dc || width == 0 || height == 0) return NULL;
  HDC memoryDC = CreateCompatibleDC(dc);
  if (!memoryDC) return NULL;
  // Made compatible with dc, not memoryDC: a fresh memory DC holds a monochrome bitmap and would
  // yield a monochrome copy.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  if (!bitmap) {
    DeleteDC(memoryDC);
    return NULL;
  }
  HGDIOBJ old = SelectObject(memoryDC, bitmap);
  if (!old || !BitBlt(memoryDC, 0, 0, width, height, dc, 0, 0, SRCCOPY)) {
    if (old) SelectObject(memoryDC, old);
    DeleteDC(memoryDC);
    DeleteObject(bitmap);
    return NULL;
  }
  // Taken out of the DC so that the caller, who must delete it, can select it elsewhere.
  SelectObject(memoryDC, old);
  DeleteDC(memoryDC);
  return bitmap;
}
