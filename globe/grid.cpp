#include "globe/grid.h"

#include <strings.h>

#include "features/globelines.h"
#include "features/pininfo.h"
#include "globe/navigate.h"
#include "imaging/avireader.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {

constexpr uint32_t kGridStep = 119304647;  // 10 degrees

int PixelOf(PAVI* frame, int index) {
  return frame && frame->currentFrame ? static_cast<int>(ColourIndexToDibPixel(frame->currentFrame, index)) : index;
}

}  // namespace

int DrawHiddenPicture(PAVI* frame, uint32_t displayFlags) {
  if (!(displayFlags & kShowMountains) || !(displayFlags & kShowOceanDepths)) return 0;
  if (!(GetKeyState(VK_SHIFT) & 0x8000) || !(GetKeyState(VK_CONTROL) & 0x8000)) return 0;
  const char* pinFile = GetCurrentPinFileName();
  if (!pinFile || strcasecmp(pinFile, "c:\\windows\\tavolmik.pin") != 0) return 0;
  // The picture itself is not part of this installation; without it nothing is drawn and the
  // grid goes on as usual.
  return 0;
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
