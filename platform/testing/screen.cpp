// Reading, saving and comparing the layer's screen image.
#include <algorithm>

#include "platform/png.h"
#include "platform/gdi/screen.h"
#include "platform/testing/testing.h"

namespace plat::testing {

// ---- the screen ----------------------------------------------------------------------------

int ScreenWidth() { return plat::gdi::ScreenWidth(); }
int ScreenHeight() { return plat::gdi::ScreenHeight(); }

// The flush comes before the copy so that drawing still waiting to be presented is in the pixels.
// A screen without a size gives an empty vector, which ComparePixels reports as an empty picture.
std::vector<uint32_t> ReadScreen() {
  plat::gdi::FlushScreen();
  int w = ScreenWidth(), h = ScreenHeight();
  if (w <= 0 || h <= 0) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  plat::gdi::ReadScreen(pixels.data());
  return pixels;
}

std::vector<uint32_t> ReadRegion(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return {};
  std::vector<uint32_t> screen = ReadScreen();
  const int sw = ScreenWidth(), sh = ScreenHeight();
  // Every pixel starts as the outside marker and only those on the screen are overwritten. On a
  // screen 800 wide, a row of 4 from x = 798 gives two screen pixels and then two of 0xFFFFFFFF.
  std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
  for (int j = 0; j < h; ++j) {
    int sy = y + j;
    if (sy < 0 || sy >= sh) continue;
    for (int i = 0; i < w; ++i) {
      int sx = x + i;
      if (sx >= 0 && sx < sw) out[static_cast<size_t>(j) * w + i] = screen[static_cast<size_t>(sy) * sw + sx];
    }
  }
  return out;
}

uint32_t Pixel(int x, int y) { return ReadRegion(x, y, 1, 1).at(0); }

int CountPixels(int x, int y, int w, int h, uint32_t colour) {
  std::vector<uint32_t> r = ReadRegion(x, y, w, h);
  // The mask clears the top byte, so asking for white counts 0x00FFFFFF pixels and not the
  // 0xFFFFFFFF markers outside the screen.
  return static_cast<int>(std::count(r.begin(), r.end(), colour & 0x00FFFFFFu));
}

bool SaveScreen(const std::string& png_path) { return plat::gdi::SaveScreenPng(png_path); }

bool SaveRegion(const std::string& png_path, int x, int y, int w, int h) {
  std::vector<uint32_t> r = ReadRegion(x, y, w, h);
  if (r.empty()) return false;
  // Clearing the top byte turns the outside markers into plain white in the saved file.
  for (uint32_t& p : r) p &= 0x00FFFFFFu;
  return plat::backend::WritePng(png_path, r.data(), w, w, h);
}

Comparison CompareScreen(const std::string& png_path, int tolerance) {
  return ComparePixels(ReadScreen(), ScreenWidth(), ScreenHeight(), png_path, tolerance);
}

// Pixels outside the screen compare as white here, because the tolerance test ignores the top byte
// that marks them.
Comparison CompareRegion(const std::string& png_path, int x, int y, int w, int h, int tolerance) {
  std::vector<uint32_t> r = ReadRegion(x, y, w, h);
  return ComparePixels(r, w, h, png_path, tolerance);
}

}  // namespace plat::testing
