// Pictures of what the GDI drew, for tests: any DC's surface or any bitmap as 0x00RRGGBB
// pixels or as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace plat::testing {

struct Capture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// What a DC draws on (a memory DC's bitmap, or the whole screen for window and display DCs).
bool CaptureDC(HDC dc, Capture* out);
bool CaptureBitmap(HBITMAP bitmap, Capture* out);
// Writes a capture as an 8-bit RGB PNG; answers false when the file cannot be written.
bool WritePng(const Capture& c, const std::string& path);
bool SaveDCAsPng(HDC dc, const std::string& path);
bool SaveBitmapAsPng(HBITMAP bitmap, const std::string& path);

}  // namespace plat::testing
