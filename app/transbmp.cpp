// A bitmap drawn with one colour transparent, a bitmap of one colour, and the text on a bar's
// thumb.
#include "app/transbmp.h"

#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "platform/win.h"

namespace {

// The program palette's entry for the scale strips.
constexpr uint8_t kStripIndex = 61;

}  // namespace

void DrawBitmapTransparent(HDC dc, HBITMAP bitmap, int x, int y, COLORREF keyColour) {
  // Larger values wrap: 40000 becomes -25536.
  x = static_cast<int16_t>(x);
  y = static_cast<int16_t>(y);
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ sourceOld = SelectObject(source, bitmap);
  BITMAP info = {};
  GetObject(bitmap, sizeof info, &info);
  POINT size = {info.bmWidth, info.bmHeight};
  DPtoLP(source, &size, 1);
  const int w = size.x, h = size.y;

  HDC back = CreateCompatibleDC(dc), object = CreateCompatibleDC(dc), work = CreateCompatibleDC(dc),
      save = CreateCompatibleDC(dc);
  // The two masks are monochrome: `object` marks the key-coloured pixels and `back` is its
  // inverse. The picture is put together in `work`, and `save` holds the bitmap's original pixels.
  HBITMAP backBitmap = CreateBitmap(w, h, 1, 1, nullptr);
  HBITMAP objectBitmap = CreateBitmap(w, h, 1, 1, nullptr);
  HBITMAP workBitmap = CreateCompatibleBitmap(dc, w, h);
  HBITMAP saveBitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ backOld = SelectObject(back, backBitmap);
  HGDIOBJ objectOld = SelectObject(object, objectBitmap);
  HGDIOBJ workOld = SelectObject(work, workBitmap);
  HGDIOBJ saveOld = SelectObject(save, saveBitmap);

  SetMapMode(source, GetMapMode(dc));
  BitBlt(save, 0, 0, w, h, source, 0, 0, SRCCOPY);
  // The monochrome copy is 1 where the bitmap has the key colour.
  COLORREF oldBack = SetBkColor(source, keyColour);
  BitBlt(object, 0, 0, w, h, source, 0, 0, SRCCOPY);
  // Needed before `source` becomes a target below: a monochrome 1 is drawn in the target's
  // background colour, so with the key still set the AND would not leave the other pixels
  // unchanged.
  SetBkColor(source, oldBack);
  BitBlt(back, 0, 0, w, h, object, 0, 0, NOTSRCCOPY);
  BitBlt(work, 0, 0, w, h, dc, x, y, SRCCOPY);
  BitBlt(work, 0, 0, w, h, object, 0, 0, SRCAND);    // the background survives where the key is
  BitBlt(source, 0, 0, w, h, back, 0, 0, SRCAND);    // key-coloured pixels of the bitmap go black
  // One of the two sides is black at each pixel, so OR joins them. Where the bitmap has the key,
  // `work` holds the background and `source` 0, giving the background; at a red pixel `work` is 0
  // and `source` red, giving red.
  BitBlt(work, 0, 0, w, h, source, 0, 0, SRCPAINT);
  // The target is written once, with the finished picture, so no half-drawn state shows.
  BitBlt(dc, x, y, w, h, work, 0, 0, SRCCOPY);
  BitBlt(source, 0, 0, w, h, save, 0, 0, SRCCOPY);   // the bitmap as it was

  // A bitmap cannot be deleted while it is selected into a DC, so the old objects go back first.
  SelectObject(back, backOld);
  SelectObject(object, objectOld);
  SelectObject(work, workOld);
  SelectObject(save, saveOld);
  for (HBITMAP made : {backBitmap, objectBitmap, workBitmap, saveBitmap})
    if (made) DeleteObject(made);
  for (HDC made : {back, object, work, save})
    if (made) DeleteDC(made);
  SelectObject(source, sourceOld);
  DeleteDC(source);
}

HBITMAP MakeSolidColourBitmap(COLORREF colour, int width, int height) {
  if (width <= 0 || height <= 0) return NULL;
  // A width of 5 becomes 8, and 8 stays 8. In the 8-bit case rows then need no padding, and width
  // times height is the exact buffer size.
  width = (width + 3) / 4 * 4;
  if (GetDisplayBitsPerPixel() == 8) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* pixels = static_cast<uint8_t*>(std::malloc(bytes));
    if (!pixels) {
      ReportError(2, 0);
      return NULL;
    }
    std::memset(pixels, kStripIndex, bytes);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 8, pixels);
    // CreateBitmap has copied the pixels, so the buffer can go.
    std::free(pixels);
    return bitmap;
  }
  HGLOBAL dib = NewDib(24, width, height);
  if (!dib) return NULL;
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  if (!header) {
    GlobalFree(dib);
    return NULL;
  }
  const uint32_t stride = DibStride(header);
  uint8_t* rows = DibBits(header);
  for (int r = 0; r < height; ++r) {
    // Each row starts at a multiple of the stride, which includes any padding at the row's end.
    uint8_t* p = rows + static_cast<size_t>(stride) * static_cast<size_t>(r);
    for (int x = 0; x < width; ++x, p += 3) {
      // A 24-bit DIB stores its pixels as blue, green, red.
      p[0] = GetBValue(colour);
      p[1] = GetGValue(colour);
      p[2] = GetRValue(colour);
    }
  }
  HBITMAP bitmap = BitmapHandleFromDibHandle(dib, TheProgramPalette.handle, DIB_RGB_COLORS, 0);
  // The header and pixel pointers hold only while the block is locked, so it is unlocked after the
  // conversion. The device bitmap is separate from the DIB and stays with the caller.
  GlobalUnlock(dib);
  GlobalFree(dib);
  return bitmap;
}

void DrawThumbText(HDC dc, HFONT font, const char* text, int x, int y, int width, int height) {
  if (!font || !text) return;
  const int saved = SaveDC(dc);
  SelectObject(dc, font);
  SetTextColor(dc, 0);
  SetBkMode(dc, TRANSPARENT);
  SIZE extent{0, 0};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
  // The text is drawn whole or not at all: one of 30 x 8 fits a thumb of 40 x 12, one of 41 x 8
  // does not.
  if (extent.cx <= width && extent.cy <= height) {
    RECT box{x, y, x + width, y + 10};
    DrawText(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  // This also selects the previous font again, so `font` is no longer in use by the DC when the
  // call returns.
  RestoreDC(dc, saved);
}
