// A window's picture copied onto it through a region, DIBs onto bitmaps and DCs with the program
// palette, and backgrounds restored.
#include "imaging/regioncopy.h"

#include "app/errors.h"

namespace {

// The copies ask for room first, as the platform's memory manager wanted.
constexpr DWORD kRoomForCopies = 0x500000;

// A negative biHeight marks a DIB stored top row first; the bitmap needs the plain row count, so
// -480 gives 480.
LONG DibHeight(const BITMAPINFOHEADER* dib) { return dib->biHeight < 0 ? -dib->biHeight : dib->biHeight; }

// Hands back the previous palette through old, or null when no palette was given; callers test it
// to know whether there is one to put back.
void SelectAndRealise(HDC dc, HPALETTE palette, HPALETTE* old) {
  *old = NULL;
  if (!palette) return;
  *old = SelectPalette(dc, palette, FALSE);
  InitDisplayCaps();
  // Only an 8-bit display has a system palette whose entries must be mapped; deeper displays show
  // colours directly.
  if (DisplayDepth == 8) RealizePalette(dc);
}

}  // namespace

// Window and bitmap share coordinates: the copy spans the full 640 x 480 and the clip region
// limits what changes. SelectClipRgn works on a copy, so the region stays the caller's.
void CopyBmpRegionOntoWindow(HRGN region, HWND window, HBITMAP bitmap) {
  GlobalCompact(kRoomForCopies);
  if (!region) {
    ReportError(6, 0, "CopyBmpRegionOntoWindow - passed NULL region.");
    return;
  }
  if (!window) {
    ReportError(6, 0, "CopyBmpRegionOntoWindow - passed NULL hwnd.");
    return;
  }
  if (!bitmap) {
    ReportError(6, 0, "CopyBmpRegionOntoWindow - passed NULL bmp.");
    return;
  }
  HDC windowDC = GetDC(window);
  if (!windowDC) {
    ReportError(6, 0, "CopyBmpRegionOntoWindow retrieved NULL destDC.");
    return;
  }
  HDC memoryDC = CreateCompatibleDC(windowDC);
  if (!memoryDC) {
    ReleaseDC(window, windowDC);
    ReportError(6, 0, "CopyBmpRegionOntoWindow created NULL mem DC.");
    return;
  }
  HGDIOBJ old = SelectObject(memoryDC, bitmap);
  SelectClipRgn(memoryDC, region);
  SelectClipRgn(windowDC, region);
  BitBlt(windowDC, 0, 0, 640, 480, memoryDC, 0, 0, SRCCOPY);
  SelectClipRgn(memoryDC, NULL);
  SelectClipRgn(windowDC, NULL);
  // Taking the bitmap out of the memory DC leaves it free for the caller to select elsewhere or
  // delete.
  SelectObject(memoryDC, old);
  DeleteDC(memoryDC);
  ReleaseDC(window, windowDC);
}

// Here a null region means nothing to show and is skipped quietly, whereas CopyBmpRegionOntoWindow
// reports it as an error.
void CopyBmpRegionOntoWindowIfAny(HRGN region, HWND window, HBITMAP bitmap) {
  if (region) CopyBmpRegionOntoWindow(region, window, bitmap);
}

void CopyBmpRegionOntoBmp(HRGN region, HWND window, HBITMAP source, HBITMAP destination) {
  GlobalCompact(kRoomForCopies);
  if (!region) {
    ReportError(6, 0, "CopyBmpRegionOntoBmp - passed NULL region.");
    return;
  }
  if (!window) {
    ReportError(6, 0, "CopyBmpRegionOntoBmp - passed NULL hwnd.");
    return;
  }
  if (!source) {
    ReportError(6, 0, "CopyBmpRegionOntoBmp - passed NULL sauceBmp.");
    return;
  }
  if (!destination) {
    ReportError(6, 0, "CopyBmpRegionOntoBmp - passed NULL destBmp.");
    return;
  }
  HDC windowDC = GetDC(window);
  if (!windowDC) {
    ReportError(6, 0, "CopyBmpRegionOntoBmp retrieved NULL hdc.");
    return;
  }
  HDC sourceDC = CreateCompatibleDC(windowDC);
  if (!sourceDC) {
    ReleaseDC(window, windowDC);
    ReportError(6, 0, "CopyBmpRegionOntoBmp created NULL sauceDC DC.");
    return;
  }
  HDC destinationDC = CreateCompatibleDC(windowDC);
  if (!destinationDC) {
    DeleteDC(sourceDC);
    ReleaseDC(window, windowDC);
    ReportError(6, 0, "CopyBmpRegionOntoBmp created NULL destDC DC.");
    return;
  }
  // Memory DCs live on independently of the DC they were made from, so the window's can go back at
  // once.
  ReleaseDC(window, windowDC);

  RECT box = {0, 0, 0, 0};
  GetRgnBox(region, &box);
  // An empty region has an all-zero box, so there is nothing to copy and both DCs are dropped.
  if (box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0) {
    DeleteDC(sourceDC);
    DeleteDC(destinationDC);
    return;
  }
  HGDIOBJ oldSource = SelectObject(sourceDC, source);
  HGDIOBJ oldDestination = SelectObject(destinationDC, destination);
  SelectClipRgn(destinationDC, region);
  // For a box from (100, 50) to (140, 80), 40 x 30 pixels are read from the source's (0, 0) and
  // land at (100, 50); the clip region keeps pixels outside an irregular shape unchanged.
  BitBlt(destinationDC, box.left, box.top, box.right - box.left, box.bottom - box.top, sourceDC, 0, 0, SRCCOPY);
  SelectClipRgn(destinationDC, NULL);
  SelectObject(sourceDC, oldSource);
  SelectObject(destinationDC, oldDestination);
  DeleteDC(sourceDC);
  DeleteDC(destinationDC);
}

// Turns the DIB into a temporary device bitmap, then lets CopyBmpRegionOntoBmp place it through a
// rectangular region. The DIB stays the caller's, and a null one is ignored without a report.
void CopyDIBOntoBmp(int x, int y, HWND window, HBITMAP destination, HPALETTE palette, BITMAPINFOHEADER* dib) {
  GlobalCompact(kRoomForCopies);
  if (!dib) return;
  const int width = dib->biWidth, height = DibHeight(dib);
  HDC screenDC = GetDC(NULL);
  if (!screenDC) {
    ReportError(6, 0, "CopyDIBOntoBmp - returned NULL DC from screen.");
    return;
  }
  HDC memoryDC = CreateCompatibleDC(screenDC);
  if (!memoryDC) {
    ReleaseDC(NULL, screenDC);
    ReportError(6, 0, "CopyDIBOntoBmp - returned NULL compat DC.");
    return;
  }
  HBITMAP compatible = CreateCompatibleBitmap(screenDC, width, height);
  if (!compatible) {
    DeleteDC(memoryDC);
    ReleaseDC(NULL, screenDC);
    ReportError(6, 0, "CopyDIBOntoBmp - returned NULL bmp from compBmp. (w = %d, h = %d)", width, height);
    return;
  }
  ReleaseDC(NULL, screenDC);

  // A new memory DC holds a 1 x 1 monochrome bitmap, and CreateDIBitmap follows the DC's format;
  // without this screen-compatible bitmap the picture would lose its colours.
  HGDIOBJ oldBitmap = SelectObject(memoryDC, compatible);
  HPALETTE oldPalette;
  SelectAndRealise(memoryDC, palette, &oldPalette);
  // CBM_INIT fills the new bitmap from the DIB's pixels, with colours matched through the palette
  // selected above, so the palette must go in first.
  HBITMAP picture = CreateDIBitmap(memoryDC, dib, CBM_INIT, DibBits(dib), reinterpret_cast<BITMAPINFO*>(dib),
                                   DIB_RGB_COLORS);
  if (oldPalette) SelectPalette(memoryDC, oldPalette, FALSE);
  // A bitmap still selected into a DC cannot be deleted, so the old one returns before compatible
  // is deleted. The picture was never selected and is ready for the next copy.
  SelectObject(memoryDC, oldBitmap);
  DeleteObject(compatible);
  DeleteDC(memoryDC);
  if (!picture) {
    ReportError(6, 0, "CopyDIBOntoBmp - produced NULL for theNewBitmap.");
    return;
  }
  // The region's box decides where the picture lands: x 20, y 30 and a 100 x 50 DIB give the box
  // (20, 30) to (120, 80).
  HRGN region = CreateRectRgn(x, y, x + width, y + height);
  CopyBmpRegionOntoBmp(region, window, picture, destination);
  DeleteObject(region);
  DeleteObject(picture);
}

// Converts the DIB as CopyDIBOntoBmp does but blits straight to the given DC, so that DC's own
// clipping applies. The palette is selected only into the temporary memory DC.
void CopyDIBOntoDC(int x, int y, HDC dc, HPALETTE palette, BITMAPINFOHEADER* dib) {
  GlobalCompact(kRoomForCopies);
  if (!dib) return;
  const int width = dib->biWidth, height = DibHeight(dib), bits = dib->biBitCount;
  HDC memoryDC = CreateCompatibleDC(dc);
  if (!memoryDC) {
    ReportError(6, 0, "CopyDIBOntoDC - NULL compat DC. (%dx%dx%d)", width, height, bits);
    return;
  }
  HBITMAP compatible = CreateCompatibleBitmap(dc, width, height);
  if (!compatible) {
    DeleteDC(memoryDC);
    ReportError(6, 0, "CopyDIBOntoDC - NULL bitmap (%dx%dx%d).", width, height, bits);
    return;
  }
  HGDIOBJ firstBitmap = SelectObject(memoryDC, compatible);
  HPALETTE oldPalette;
  SelectAndRealise(memoryDC, palette, &oldPalette);
  HBITMAP picture = CreateDIBitmap(memoryDC, dib, CBM_INIT, DibBits(dib), reinterpret_cast<BITMAPINFO*>(dib),
                                   DIB_RGB_COLORS);
  if (!picture) {
    if (oldPalette) SelectPalette(memoryDC, oldPalette, FALSE);
    SelectObject(memoryDC, firstBitmap);
    DeleteObject(compatible);
    DeleteDC(memoryDC);
    ReportError(6, 0, "CopyDIBOntoDC - NULL theNewBitmap (%dx%dx%d).", width, height, bits);
    return;
  }
  // The picture takes the place of compatible, which has done its work of setting the colour
  // format. firstBitmap still holds the DC's original bitmap for the cleanup.
  SelectObject(memoryDC, picture);
  BitBlt(dc, x, y, width, height, memoryDC, 0, 0, SRCCOPY);
  if (oldPalette) SelectPalette(memoryDC, oldPalette, FALSE);
  SelectObject(memoryDC, firstBitmap);
  DeleteObject(compatible);
  DeleteDC(memoryDC);
  DeleteObject(picture);
}

// The region's box serves twice: as the part to read from the file and as the place in the
// destination. CopyDIBOntoBmp works on rectangles, so an irregular region has its surrounding box
// restored too.
void ClearRegionOfBackgroundFromDIBFile(HRGN region, HWND window, HBITMAP destination, HPALETTE palette,
                                        LPCSTR fileName) {
  GlobalCompact(kRoomForCopies);
  if (!region) return;
  RECT box = {0, 0, 0, 0};
  GetRgnBox(region, &box);
  // An empty region gives a box without width or height, and the file is not read for it.
  if (box.left >= box.right || box.top >= box.bottom) return;
  BITMAPINFOHEADER* cut = DIBRectLineStartsFromDibFile(fileName, box.left, box.top, box.right, box.bottom);
  if (!cut) {
    ReportError(6, 0, "ClearRegionOfBackgroundFromDIBFile - returned NULL lpbi by DIBRectBitsFromDibFile.");
    return;
  }
  CopyDIBOntoBmp(box.left, box.top, window, destination, palette, cut);
  // The cut DIB belongs to this function and has been copied into the destination by now.
  FreeGlobalHandle(reinterpret_cast<HGLOBAL>(cut));
}

// The bitmap is restored before the window is drawn from it; the other order would show the old
// picture. If the file cannot be read, the destination is shown as it stands.
void ClearRegionOfBackgroundAndShow(HRGN region, HWND window, HBITMAP destination, HPALETTE palette,
                                    LPCSTR fileName) {
  ClearRegionOfBackgroundFromDIBFile(region, window, destination, palette, fileName);
  CopyBmpRegionOntoWindowIfAny(region, window, destination);
}

// Scans inward from each of the four sides until a pixel differs from the background.
int GetBitmapContentBounds(HBITMAP bitmap, int* left, int* top, int* width, int* height, COLORREF background) {
  BITMAP info = {};
  GetObject(bitmap, sizeof info, &info);
  const int W = info.bmWidth, H = info.bmHeight;
  *left = *top = 0;
  *width = W;
  *height = H;
  HDC dc = CreateCompatibleDC(NULL);
  // The outputs already describe the whole bitmap, so a caller that gets 0 still has a full box.
  if (!dc) return 0;
  HGDIOBJ old = SelectObject(dc, bitmap);
  const int bits = info.bmBitsPixel * info.bmPlanes;
  // A 16-bit picture holds five bits of each channel: the background is compared as it would
  // have been stored. Pictures of 8, 24 and 32 bits keep every bit of it.
  if (bits == 15 || bits == 16) background &= 0xF8F8F8;
  auto differs = [&](int x, int y) { return GetPixel(dc, x, y) != background; };

  // Each start value lies outside the bitmap and means "not found yet". It also keeps the outer
  // loops running, since a break leaves just the inner one. If columns 3 to 7 differ, l is 3, r is
  // 7 and the width is 7 - 3 + 1 = 5; with no difference at all in a 10-pixel width, l stays 10, r
  // stays -1 and the width is -10.
  int l = W, r = -1, t = H, b = -1;
  for (int x = 0; x < W && l == W; ++x)
    for (int y = 0; y < H; ++y)
      if (differs(x, y)) {
        l = x;
        break;
      }
  for (int x = W - 1; x >= 0 && r == -1; --x)
    for (int y = 0; y < H; ++y)
      if (differs(x, y)) {
        r = x;
        break;
      }
  for (int y = 0; y < H && t == H; ++y)
    for (int x = 0; x < W; ++x)
      if (differs(x, y)) {
        t = y;
        break;
      }
  for (int y = H - 1; y >= 0 && b == -1; --y)
    for (int x = 0; x < W; ++x)
      if (differs(x, y)) {
        b = y;
        break;
      }
  *left = l;
  *top = t;
  *width = r - l + 1;
  *height = b - t + 1;
  SelectObject(dc, old);
  DeleteDC(dc);
  return 1;
}
