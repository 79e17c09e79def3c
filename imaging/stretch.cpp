// ZRW_StretchBlt: the platform's StretchBlt, or the program's nearest-neighbour stretch of 8-, 16-
// and 24-bit DIBs.
#include "imaging/stretch.h"

#include <cstring>
#include <vector>

#include "app/errors.h"
#include "app/program.h"

int OwnStretchBltSwitch = 0;

namespace {

template <int kBytes>
void StretchRows(int srcX, int srcY, int width, int height, LONG xStep, LONG yStep, DibRowTable source,
                 DibRowTable destination) {
  int32_t fy = srcY << 16;
  for (int i = 0; i < height; ++i, fy += yStep) {
    const uint8_t* from = source[fy >> 16];
    uint8_t* to = destination[i];
    int32_t fx = srcX << 16;
    for (int j = 0; j < width; ++j, fx += xStep) std::memcpy(to + j * kBytes, from + (fx >> 16) * kBytes, kBytes);
  }
}

}  // namespace

void StretchRows8(int srcX, int srcY, int width, int height, LONG xStep, LONG yStep, DibRowTable source,
                  DibRowTable destination) {
  StretchRows<1>(srcX, srcY, width, height, xStep, yStep, source, destination);
}

void StretchRows16(int srcX, int srcY, int width, int height, LONG xStep, LONG yStep, DibRowTable source,
                   DibRowTable destination) {
  StretchRows<2>(srcX, srcY, width, height, xStep, yStep, source, destination);
}

void StretchRows24(int srcX, int srcY, int width, int height, LONG xStep, LONG yStep, DibRowTable source,
                   DibRowTable destination) {
  StretchRows<3>(srcX, srcY, width, height, xStep, yStep, source, destination);
}

void StretchDibRows(int srcX, int srcY, int width, int height, LONG xStep, LONG yStep, BITMAPINFOHEADER* source,
                    DibRowTable sourceRows, BITMAPINFOHEADER* destination, DibRowTable destinationRows) {
  int depth = destination->biBitCount;
  if (depth == source->biBitCount) {
    switch (depth) {
      case 8:
        StretchRows8(srcX, srcY, width, height, xStep, yStep, sourceRows, destinationRows);
        return;
      case 15:
      case 16:
        StretchRows16(srcX, srcY, width, height, xStep, yStep, sourceRows, destinationRows);
        return;
      case 24:
        StretchRows24(srcX, srcY, width, height, xStep, yStep, sourceRows, destinationRows);
        return;
      default:
        break;
    }
  }
  int32_t fy = srcY << 16;
  for (int i = 0; i < height; ++i, fy += yStep) {
    int32_t fx = srcX << 16;
    for (int j = 0; j < width; ++j, fx += xStep)
      PutDibPixel(destination, destinationRows, j, i, GetDibPixel(source, sourceRows, fx >> 16, fy >> 16));
  }
}

namespace {

// What the software path keeps from one call to the next, so that a call allocates nothing once
// its sizes have been seen: the two packed DIBs (header, colour table and rows, as the imaging
// operations address them), their row tables and the 1 x 1 bitmap that draws the source picture
// out of its DC.
struct StretchScratch {
  std::vector<uint32_t> source, target;  // whole words: the headers sit at their start
  std::vector<uint8_t*> sourceRows, targetRows;
  HBITMAP placeholder = nullptr;
};
StretchScratch scratch;

// A DIB of the given size and depth laid out in `block`; its pixels are what the block held.
BITMAPINFOHEADER* ScratchDib(std::vector<uint32_t>& block, int width, int height, WORD depth) {
  const int colours = depth <= 8 ? 1 << depth : 0;
  const size_t stride = ((static_cast<size_t>(width) * depth + 31) / 32) * 4;
  const size_t bytes = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD) + stride * static_cast<size_t>(height);
  if (block.size() * 4 < bytes) block.resize((bytes + 3) / 4);
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
  *h = {};
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = depth;
  h->biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
  h->biClrUsed = static_cast<DWORD>(colours);
  return h;
}

}  // namespace

BOOL ZRW_StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, DWORD rop, HPALETTE palette) {
  InitDisplayCaps();
  HPALETTE oldDstPalette = NULL, oldSrcPalette = NULL;
  if (DisplayDepth == 8 && palette) {
    oldDstPalette = SelectPalette(dst, palette, FALSE);
    oldSrcPalette = SelectPalette(src, palette, FALSE);
  }
  BOOL result = FALSE;
  if (!OwnStretchBltSwitch) {
    result = StretchBlt(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
  } else if (width > 0 && height > 0) {
    WORD depth = DisplayDepth == 8 ? 8 : 24;
    LONG xStep = static_cast<LONG>(static_cast<double>(srcWidth) / width * 65536.0);
    LONG yStep = static_cast<LONG>(static_cast<double>(srcHeight) / height * 65536.0);

    // The source DC's picture comes out when a 1 x 1 bitmap goes in.
    if (!scratch.placeholder) scratch.placeholder = CreateBitmap(1, 1, 1, 1, NULL);
    HBITMAP picture = static_cast<HBITMAP>(SelectObject(src, scratch.placeholder));
    BITMAP bm{};
    // The source is read once, straight into the kept block, with its colours in the palette.
    HDC memory = CreateCompatibleDC(NULL);
    HPALETTE oldMemoryPalette = NULL;
    if (GetDisplayBitsPerPixel() == 8) {
      oldMemoryPalette = SelectPalette(memory, palette ? palette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
      RealizePalette(memory);
    }
    BITMAPINFOHEADER* s = nullptr;
    if (picture && GetObject(picture, sizeof bm, &bm)) {
      s = ScratchDib(scratch.source, bm.bmWidth, bm.bmHeight, depth);
      if (GetDIBits(memory, picture, 0, static_cast<UINT>(bm.bmHeight), DibBits(s), reinterpret_cast<BITMAPINFO*>(s),
                    DIB_RGB_COLORS) != bm.bmHeight)
        s = nullptr;
    }
    if (oldMemoryPalette) SelectPalette(memory, oldMemoryPalette, FALSE);
    DeleteDC(memory);
    SelectObject(src, picture);
    if (!s) {
      ReportError(6, 1, "ZRW_StretchBlt could not create DIB");
    } else {
      // Every pixel of the target is written by the stretch: its block needs no reading.
      BITMAPINFOHEADER* d = ScratchDib(scratch.target, width, height, depth);
      if (depth == 8) std::memcpy(d + 1, s + 1, 256 * sizeof(RGBQUAD));
      scratch.sourceRows.resize(static_cast<size_t>(s->biHeight));
      scratch.targetRows.resize(static_cast<size_t>(d->biHeight));
      BuildDibRowTable(s, scratch.sourceRows.data());
      BuildDibRowTable(d, scratch.targetRows.data());
      // Source positions beyond the picture are not sampled: the caller's rectangle lies on it.
      if (srcX >= 0 && srcY >= 0 && srcX + srcWidth <= s->biWidth && srcY + srcHeight <= s->biHeight)
        StretchDibRows(srcX, srcY, width, height, xStep, yStep, s, scratch.sourceRows.data(), d,
                       scratch.targetRows.data());
      // The stretched rows go onto the destination with the raster operation, as a device
      // bitmap made from them and blitted there would put them.
      result = StretchDIBits(dst, x, y, width, height, 0, 0, width, height, DibBits(d), reinterpret_cast<BITMAPINFO*>(d),
                             DIB_RGB_COLORS, rop) > 0;
    }
  }
  if (oldDstPalette) SelectPalette(dst, oldDstPalette, FALSE);
  if (oldSrcPalette) SelectPalette(src, oldSrcPalette, FALSE);
  return result;
}
