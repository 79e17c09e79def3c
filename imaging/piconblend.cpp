// A picon's image frame blended over the background by its alpha frame, by palette indices or by
// colours, into the back buffer.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/errors.h"
#include "imaging/palette.h"
#include "imaging/picon.h"

namespace {

// 12800, which is both the pixel count and the byte size of an 8-bit picture.
constexpr int kPixels = kPiconWidth * kPiconHeight;

// An 8-bit 160 x 80 picture with rows of exactly 160 bytes: the only frames the blend reads.
bool IsPiconFrame(const BITMAPINFOHEADER* h) {
  // A width of 160 is a multiple of 4, so rows carry no padding. The height must be positive,
  // which means bottom row first; a top-down frame of height -80 is refused.
  return h && h->biBitCount == 8 && h->biWidth == kPiconWidth && h->biHeight == kPiconHeight &&
         h->biCompression == BI_RGB;
}

// The table starts after biSize bytes, not after sizeof the structure, so longer headers work too.
const RGBQUAD* ColourTable(const BITMAPINFOHEADER* h) {
  return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(h) + h->biSize);
}

// Weights image by a and background by 255 - a, then divides by 256. With image 200, back 100 and
// a 128: (25600 + 12700) >> 8 = 149. The result is at most 254 even for full white, so the callers
// copy nearly opaque pixels instead of mixing them.
uint8_t Mix(int image, int back, int a) { return static_cast<uint8_t>((image * a + back * (255 - a)) >> 8); }

// Puts a 160 x 80 bitmap into the back buffer at the picon place.
bool CopyIntoBackBuffer(HDC reference, HBITMAP picture, HBITMAP backBuffer) {
  HDC from = CreateCompatibleDC(reference), to = CreateCompatibleDC(reference);
  bool ok = from && to;
  if (ok) {
    HGDIOBJ oldFrom = SelectObject(from, picture), oldTo = SelectObject(to, backBuffer);
    const RECT place = PiconPlace();
    ok = BitBlt(to, place.left, place.top, kPiconWidth, kPiconHeight, from, 0, 0, SRCCOPY) != 0;
    // Both bitmaps are deselected before the contexts are deleted; the caller deletes the picture
    // and goes on using the back buffer.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  return ok;
}

// The palette display: indices of the system palette, blended colours looked up in the table.
bool BlendByIndices(const BITMAPINFOHEADER* image, const BITMAPINFOHEADER* alpha, HWND window, HPALETTE palette,
                    HBITMAP backBuffer, HBITMAP background) {
  PALETTEENTRY system[256] = {};
  HDC windowDC = GetDC(window);
  if (!windowDC) return false;
  GetSystemPaletteEntries(windowDC, 0, 256, system);

  std::vector<uint8_t> buffer(kPixels);  // top row first
  // An 8-bit background delivers exactly one byte per pixel, and 160 is even, so the word-aligned
  // rows have no padding. Any other byte count is a failure.
  if (GetBitmapBits(background, kPixels, buffer.data()) != kPixels) {
    ReleaseDC(window, windowDC);
    return false;
  }
  const uint8_t* lookup = GetPaltable();
  if (!lookup) {
    ReleaseDC(window, windowDC);
    return false;
  }
  const RGBQUAD* colours = ColourTable(image);
  const int colourCount = DibColourCount(image);
  uint8_t mapped[256] = {};
  // Each table colour is looked up once here instead of once per pixel. For red 255, green 128,
  // blue 0 the index is 0xF800 | 0x0400 | 0 = 0xFC00. Entries past the table stay 0.
  for (int i = 0; i < 256 && i < colourCount; ++i)
    mapped[i] = lookup[PaltableIndex(colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue)];

  const uint8_t* imageBits = DibBits(const_cast<BITMAPINFOHEADER*>(image));
  const uint8_t* alphaBits = DibBits(const_cast<BITMAPINFOHEADER*>(alpha));
  for (int r = 0; r < kPiconHeight; ++r) {  // r: DIB row, the bottom row first
    // DIB rows run upwards and the buffer runs downwards: r = 0 writes buffer row 79.
    uint8_t* out = &buffer[static_cast<size_t>(kPiconHeight - 1 - r) * kPiconWidth];
    for (int x = 0; x < kPiconWidth; ++x) {
      const int a = alphaBits[r * kPiconWidth + x];
      const uint8_t p = imageBits[r * kPiconWidth + x];
      // Nearly transparent pixels keep the background index untouched.
      if (a <= 7) continue;
      // Nearly opaque pixels take the premapped index. An index beyond the colour table has no
      // colour to mix, so below 250 the background stays.
      if (a >= 250 || p >= colourCount) {
        out[x] = a >= 250 ? mapped[p] : out[x];
        continue;
      }
      // out[x] still holds the background's index here, and the system palette turns it into a
      // colour. The mix goes back through the table to become an index again.
      const PALETTEENTRY& b = system[out[x]];
      const RGBQUAD& c = colours[p];
      out[x] = lookup[PaltableIndex(Mix(c.rgbRed, b.peRed, a), Mix(c.rgbGreen, b.peGreen, a),
                                    Mix(c.rgbBlue, b.peBlue, a))];
    }
  }

  HPALETTE oldPalette = palette ? SelectPalette(windowDC, palette, FALSE) : NULL;
  if (palette) RealizePalette(windowDC);
  HBITMAP picture = CreateCompatibleBitmap(windowDC, kPiconWidth, kPiconHeight);
  // SetBitmapBits expects the top row first, which is the order the buffer already has. Each step
  // runs only if the one before it worked.
  bool ok = picture && SetBitmapBits(picture, kPixels, buffer.data()) == kPixels &&
            CopyIntoBackBuffer(windowDC, picture, backBuffer);
  if (picture) DeleteObject(picture);
  if (oldPalette) SelectPalette(windowDC, oldPalette, FALSE);
  ReleaseDC(window, windowDC);
  return ok;
}

// Any other depth: the background as a 24-bit DIB, blended on its blue, green and red bytes.
bool BlendByColours(const BITMAPINFOHEADER* image, const BITMAPINFOHEADER* alpha, HWND window, HPALETTE palette,
                    HBITMAP backBuffer, HBITMAP background) {
  // At 24 bits a row is 160 * 3 = 480 bytes, a multiple of 4, so it has no padding and a flat
  // pixel index can be used.
  HGLOBAL backDib = DibFromBitmapHandle(background, BI_RGB, 24, palette, DIB_RGB_COLORS);
  if (!backDib) return false;
  auto* back = static_cast<BITMAPINFOHEADER*>(GlobalLock(backDib));
  // The positive height makes the rows run bottom-up like those of the frames, so index i means
  // the same pixel in image, alpha and background.
  if (!back || back->biBitCount != 24 || back->biWidth != kPiconWidth || back->biHeight != kPiconHeight) {
    if (back) GlobalUnlock(backDib);
    GlobalFree(backDib);
    return false;
  }
  const RGBQUAD* colours = ColourTable(image);
  const int colourCount = DibColourCount(image);
  const uint8_t* imageBits = DibBits(const_cast<BITMAPINFOHEADER*>(image));
  const uint8_t* alphaBits = DibBits(const_cast<BITMAPINFOHEADER*>(alpha));
  uint8_t* pixels = DibBits(back);
  for (int i = 0; i < kPixels; ++i) {
    const int a = alphaBits[i];
    const uint8_t p = imageBits[i];
    // Pixels that are nearly transparent, or whose index lies beyond the colour table, leave the
    // background as it is.
    if (a <= 7 || p >= colourCount) continue;
    uint8_t* bgr = pixels + static_cast<size_t>(i) * 3;
    const RGBQUAD& c = colours[p];
    // Copied directly, since Mix would turn 255 into 254 at best. DIB bytes are ordered blue,
    // green, red.
    if (a >= 250) {
      bgr[0] = c.rgbBlue, bgr[1] = c.rgbGreen, bgr[2] = c.rgbRed;
      continue;
    }
    bgr[0] = Mix(c.rgbBlue, bgr[0], a);
    bgr[1] = Mix(c.rgbGreen, bgr[1], a);
    bgr[2] = Mix(c.rgbRed, bgr[2], a);
  }
  // The picture is made from the locked DIB, so the unlock and free must come after it.
  HBITMAP picture = BitmapHandleFromDib(back, palette, DIB_RGB_COLORS, 0);
  GlobalUnlock(backDib);
  GlobalFree(backDib);
  if (!picture) return false;
  HDC windowDC = GetDC(window);
  bool ok = windowDC && CopyIntoBackBuffer(windowDC, picture, backBuffer);
  if (windowDC) ReleaseDC(window, windowDC);
  DeleteObject(picture);
  return ok;
}

}  // namespace

// Checks the inputs, then chooses the method by screen depth. The two frames stay the caller's
// property; they are only locked during the blend.
int Blend(HGLOBAL image, HGLOBAL alpha, HWND window, HPALETTE palette, HBITMAP backBuffer, HBITMAP background) {
  if (!image || !alpha || !backBuffer || !background) return 0;
  BITMAP place = {};
  // The background must be exactly one picon in size, as both methods walk it with fixed
  // dimensions.
  if (!GetObject(background, sizeof place, &place) || place.bmWidth != kPiconWidth || place.bmHeight != kPiconHeight)
    return 0;
  auto* imageHeader = static_cast<BITMAPINFOHEADER*>(GlobalLock(image));
  auto* alphaHeader = static_cast<BITMAPINFOHEADER*>(GlobalLock(alpha));
  int done = 0;
  // Frames of any other size or depth are refused rather than read past their rows.
  if (IsPiconFrame(imageHeader) && IsPiconFrame(alphaHeader)) {
    HDC screen = GetDC(NULL);
    // Bits per pixel times planes: 8 means a palette display. If no screen context can be had, the
    // depth is 0 and the blend goes by colours.
    const int depth = screen ? GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) : 0;
    if (screen) ReleaseDC(NULL, screen);
    done = (depth == 8 ? BlendByIndices(imageHeader, alphaHeader, window, palette, backBuffer, background)
                       : BlendByColours(imageHeader, alphaHeader, window, palette, backBuffer, background))
               ? 1
               : 0;
  }
  // Each lock is tested on its own, because one may have succeeded where the other failed.
  if (imageHeader) GlobalUnlock(image);
  if (alphaHeader) GlobalUnlock(alpha);
  return done;
}
