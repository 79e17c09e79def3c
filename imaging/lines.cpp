// Lines drawn into a PAVI's decoded frame, thin and thick, from the caller's current point.
#include "imaging/lines.h"

#include <cstdint>
#include <cstdlib>

namespace {

POINT MakePoint(int64_t x, int64_t y) { return POINT{static_cast<LONG>(x), static_cast<LONG>(y)}; }

}  // namespace

POINT PAVIMoveTo(PAVI* record, POINT current, int x, int y) { return MakePoint(x, y); }

POINT PAVILineTo(PAVI* record, int currentX, int currentY, int x, int y, DWORD colour, int thickness) {
  return PAVIDrawThickLine(record, currentX, currentY, x, y, colour, thickness);
}

POINT PAVIDrawLine(PAVI* record, int x0, int y0, int x1, int y1, DWORD colour) {
  if (x0 == x1 && y0 == y1) return MakePoint(x0, y0);
  PAVIMarkStale(record);
  // Positions are 16.16 fixed point; they are held in 64 bits so that far end points cannot
  // overflow, which leaves every result of the 32-bit steps unchanged.
  const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  int64_t fx = int64_t{x0} * 65536, fy = int64_t{y0} * 65536;
  int64_t stepX, stepY, count;
  if (adx >= ady) {
    stepX = dx < 0 ? -65536 : 65536;
    stepY = dy * 65536 / adx;  // truncates toward zero
    count = adx;
  } else {
    stepY = dy < 0 ? -65536 : 65536;
    stepX = dx * 65536 / ady;
    count = ady;
  }
  POINT last = MakePoint(x0, y0);
  for (int64_t i = 0; i < count; ++i) {
    // An arithmetic shift: fractions round toward minus infinity.
    const int64_t px = fx >> 16, py = fy >> 16;
    if (px >= INT32_MIN && px <= INT32_MAX && py >= INT32_MIN && py <= INT32_MAX)
      PAVIPutPixel(record, static_cast<int>(px), static_cast<int>(py), colour);
    last = MakePoint(px, py);
    fx += stepX;
    fy += stepY;
  }
  return last;
}

POINT PAVIDrawThickLine(PAVI* record, int x0, int y0, int x1, int y1, DWORD colour, int thickness) {
  if ((x0 == x1 && y0 == y1) || thickness < 1) return MakePoint(x0, y0);
  if (thickness > 10) thickness = 10;
  const int half = thickness / 2;
  const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  const bool offsetInX = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
  POINT middle = MakePoint(x0, y0);
  for (int i = 0; i < thickness; ++i) {
    const int offset = half - i;
    POINT drawn = offsetInX ? PAVIDrawLine(record, x0 + offset, y0, x1 + offset, y1, colour)
                            : PAVIDrawLine(record, x0, y0 + offset, x1, y1 + offset, colour);
    if (offset == 0) middle = drawn;
  }
  return middle;
}

int RoundFloat(float value) {
  if (value == 0.0f) return 0;
  int whole = static_cast<int>(value);
  float fraction = value - static_cast<float>(whole);
  if (value > 0 && fraction >= 0.5f) return whole + 1;
  if (value < 0 && fraction <= -0.5f) return whole - 1;
  return whole;
}
