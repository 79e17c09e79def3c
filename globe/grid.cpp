// The grid over the globe frame (parallels, meridians and the special circles), and the hidden
// picture that a certain pin file and held keys draw into the frame.
#include "globe/grid.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "features/globelines.h"
#include "features/pininfo.h"
#include "globe/navigate.h"
#include "app/program.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/jpeg.h"
#include "imaging/kernels.h"
#include "imaging/translate.h"
#include "media/filename.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {

constexpr uint32_t kGridStep = 119304647;  // 10 degrees

// The last three characters of a file name replaced in place.
void SetExtensionOf(char* path, const char* extension) {
  size_t n = std::strlen(path);
  if (n >= 3) std::memcpy(path + n - 3, extension, 3);
}
void SetExtensionJpgOf(char* path) { SetExtensionOf(path, "jpg"); }
void SetExtensionBmpOf(char* path) { SetExtensionOf(path, "bmp"); }

int PixelOf(PAVI* frame, int index) {
  return frame && frame->currentFrame ? static_cast<int>(ColourIndexToDibPixel(frame->currentFrame, index)) : index;
}

}  // namespace

namespace {

// The picture: with Alt the second photograph; otherwise the data files' picture (JPEG first,
// then the bitmap), and failing both the first photograph. A packed 8-bit DIB handle or null.
HGLOBAL LoadHiddenPicture() {
  HINSTANCE instance = GetAppInstance();
  const char* resource = MAKEINTRESOURCE(152);
  if (GetKeyState(VK_MENU) & 0x8000) {
    resource = "AN_ICON";
  } else {
    char path[260];
    FileName("bgvomtl.bmp", path);
    SetExtensionJpgOf(path);
    if (HGLOBAL jpeg = LoadJpegFile(path)) return jpeg;
    SetExtensionBmpOf(path);
    if (HGLOBAL bitmap = LoadDibFile(path)) return bitmap;
  }
  HBITMAP bitmap = LoadBitmap(instance, resource);
  if (!bitmap) return nullptr;
  HGLOBAL dib = DibFromBitmapHandle(bitmap, BI_RGB, 8, TheProgramPalette.handle, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  return dib;
}

}  // namespace

int DrawHiddenPicture(PAVI* frame, uint32_t displayFlags) {
  if (!(displayFlags & kShowMountains) || !(displayFlags & kShowOceanDepths)) return 0;
  if (!(GetKeyState(VK_SHIFT) & 0x8000) || !(GetKeyState(VK_CONTROL) & 0x8000)) return 0;
  const char* pinFile = GetCurrentPinFileName();
  if (!pinFile || strcasecmp(pinFile, kHiddenPictureTrigger) != 0) return 0;
  if (!frame || !frame->currentFrame) return 0;
  BITMAPINFOHEADER* target = frame->currentFrame;
  const int targetBits = target->biBitCount;
  if (targetBits != 8 && targetBits != 24) return 0;

  HGLOBAL handle = LoadHiddenPicture();
  if (!handle) return 0;
  auto* picture = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
  if (!picture || picture->biBitCount != 8 || picture->biWidth <= 0 || picture->biHeight == 0) {
    if (picture) GlobalUnlock(handle);
    FreeGlobalHandle(handle);
    return 0;
  }
  const int width = picture->biWidth, height = std::abs(picture->biHeight);
  // In an 8-bit frame the picture's indices must name the frame's own colours.
  if (targetBits == 8) {
    PALETTEENTRY* entries = BuildPaletteEntryOfDIBColorTable(target);
    uint8_t* table = entries ? BuildDIBColorTranslationTable(picture, entries) : nullptr;
    if (table) TranslateDIBPixels(picture, table);
    std::free(table);
    std::free(entries);
  }
  auto* rows = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(height)));
  if (!rows) {
    GlobalUnlock(handle);
    FreeGlobalHandle(handle);
    return 0;
  }
  BuildDibRowTable(picture, rows);
  ReverseRowTable(height, rows);  // bottom row first, as the frame's rows run
  if (!frame->rowTable) BuildPAVIRowTable(frame);
  const int frameWidth = static_cast<int>(frame->tableWidth), frameHeight = static_cast<int>(frame->tableHeight);
  const int offsetX = frameWidth / 2 - width / 2, offsetY = frameHeight / 2 - height / 2;
  // A picture larger than the frame is cut to the frame, never written past it.
  const int firstX = std::max(0, -offsetX), firstRow = std::max(0, -offsetY);
  const int lastX = std::min(width, frameWidth - offsetX), lastRow = std::min(height, frameHeight - offsetY);
  if (frame->rowTable && firstX < lastX && firstRow < lastRow) {
    if (targetBits == 8) {
      CopyRowRect(frame->rowTable, rows, firstX, firstRow, lastX - firstX, lastRow - firstRow, offsetX + firstX,
                  offsetY + firstRow);
    } else {
      const RGBQUAD* colours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(picture) +
                                                                picture->biSize);
      const int colourCount = DibColourCount(picture);
      for (int r = firstRow; r < lastRow; ++r) {
        uint8_t* out = frame->rowTable[offsetY + r] + (offsetX + firstX) * 3;
        for (int x = firstX; x < lastX; ++x, out += 3) {
          const int index = rows[r][x];
          const RGBQUAD c = index < colourCount ? colours[index] : RGBQUAD{0, 0, 0, 0};
          out[0] = c.rgbBlue;
          out[1] = c.rgbGreen;
          out[2] = c.rgbRed;
        }
      }
    }
    PAVIMarkStale(frame);
  }
  std::free(rows);
  GlobalUnlock(handle);
  FreeGlobalHandle(handle);
  return 1;
}

int GlobeGridOverlay(PAVI* frame, uint32_t displayFlags, int gridSwitch) {
  if (!(displayFlags & kShowGrid) || gridSwitch == 0) return 0;
  if (DrawHiddenPicture(frame, displayFlags)) return 1;
  if (!theMainGlobe) return 0;
  VisibleBounds b;
  GetGlobeVisibleBounds(theMainGlobe, b);
  int black = PixelOf(frame, 0);
  for (uint32_t k = 0; k < 36; ++k) {
    uint32_t longitude = k * kGridStep;
    if (longitude - static_cast<uint32_t>(b[2]) < static_cast<uint32_t>(b[3]) - static_cast<uint32_t>(b[2]))
      DrawGlobeMeridian(frame, BinaryAngleToDegrees(static_cast<BinaryAngle>(longitude)), black, 1);
  }
  for (int32_t k = 0; k < 17; ++k) {
    BinaryAngle latitude = static_cast<BinaryAngle>(kGridStep) - 0x40000000 + k * static_cast<BinaryAngle>(kGridStep);
    if (b[0] < latitude && latitude < b[1]) DrawGlobeParallel(frame, BinaryAngleToDegrees(latitude), black, 1);
  }
  // The circles are drawn where they lie on the Earth.
  DrawGlobeParallel(frame, 0.0, PixelOf(frame, 249), 1);
  DrawGlobeParallel(frame, kTropicLatitude, PixelOf(frame, 251), 1);
  DrawGlobeParallel(frame, -kTropicLatitude, PixelOf(frame, 251), 1);
  DrawGlobeParallel(frame, kPolarCircleLatitude, PixelOf(frame, 255), 1);
  DrawGlobeParallel(frame, -kPolarCircleLatitude, PixelOf(frame, 255), 1);
  DrawGlobeMeridian(frame, 0.0, PixelOf(frame, 255), 1);
  return 1;
}
