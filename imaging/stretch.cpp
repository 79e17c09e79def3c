#include "imaging/stretch.h"

#include <cstring>
#include <vector>

#include "app/errors.h"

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
    HBITMAP placeholder = CreateCompatibleBitmap(src, 1, 1);
    HBITMAP picture = static_cast<HBITMAP>(SelectObject(src, placeholder));
    HBITMAP target = CreateBitmap(width, height, 1, static_cast<UINT>(DisplayDepth), NULL);
    HGLOBAL targetDib = DibFromBitmapHandle(target, 0, depth, palette, DIB_RGB_COLORS);
    HGLOBAL sourceDib = DibFromBitmapHandle(picture, 0, depth, palette, DIB_RGB_COLORS);
    if (!targetDib || !sourceDib) {
      ReportError(6, 1, "ZRW_StretchBlt could not create DIB");
    } else {
      auto* s = static_cast<BITMAPINFOHEADER*>(GlobalLock(sourceDib));
      auto* d = static_cast<BITMAPINFOHEADER*>(GlobalLock(targetDib));
      std::vector<uint8_t*> sourceRows(static_cast<size_t>(s->biHeight)), targetRows(static_cast<size_t>(d->biHeight));
      BuildDibRowTable(s, sourceRows.data());
      BuildDibRowTable(d, targetRows.data());
      // Source positions beyond the picture are not sampled: the caller's rectangle lies on it.
      if (srcX >= 0 && srcY >= 0 && srcX + srcWidth <= s->biWidth && srcY + srcHeight <= s->biHeight)
        StretchDibRows(srcX, srcY, width, height, xStep, yStep, s, sourceRows.data(), d, targetRows.data());
      GlobalUnlock(sourceDib);
      GlobalUnlock(targetDib);

      HDC memory = CreateCompatibleDC(dst);
      HBITMAP stretched = BitmapHandleFromDibHandle(targetDib, palette, DIB_RGB_COLORS, 0);
      HGDIOBJ oldMemory = SelectObject(memory, stretched);
      result = BitBlt(dst, x, y, width, height, memory, 0, 0, rop);
      SelectObject(memory, oldMemory);
      DeleteDC(memory);
      DeleteObject(stretched);
    }
    SelectObject(src, picture);
    DeleteObject(placeholder);
    DeleteObject(target);
    FreeGlobalHandle(sourceDib);
    FreeGlobalHandle(targetDib);
  }
  if (oldDstPalette) SelectPalette(dst, oldDstPalette, FALSE);
  if (oldSrcPalette) SelectPalette(src, oldSrcPalette, FALSE);
  return result;
}
