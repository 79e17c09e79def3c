// Any bytes as a city's zoom data (a TILE "ZmCy" resource): the loader refuses them with its
// message or the city view is built on them over a small movie of tiles, drawn, zoomed in and
// out, panned every way and asked where its pixels lie.
#include <cstdint>
#include <string>
#include <vector>

#include "app/program.h"
#include "globe/cityview.h"
#include "platform/aviwriter.h"
#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

// Sixteen 8-bit tiles of 64 x 64 pixels, each of its own grey.
std::string TileMovie() {
  std::string path = (fuzz::ScratchFolder("cityzoom") / "tiles.avi").string();
  plat::vfw::AviWriter w;
  plat::vfw::AviVideoOptions v;
  v.width = v.height = 64;
  for (int i = 0; i < 256; ++i) v.palette.push_back(uint32_t(i) * 0x010101u);
  if (!w.Create(path, v)) std::abort();
  std::vector<uint8_t> tile(64 * 64);
  for (int f = 0; f < 16; ++f) {
    std::fill(tile.begin(), tile.end(), uint8_t(f * 16));
    if (!w.AddFrame(tile.data(), 64)) std::abort();
  }
  if (!w.Close()) std::abort();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  static std::string movie = TileMovie();
  fuzz::Module module({{0, 28104, {}, std::vector<uint8_t>(data, data + size), "TILE"}});
  AppInstance = module.handle();
  try {
    CityZoomView view(28104, movie.c_str());
    if (view.data) {
      HDC screen = GetDC(nullptr);
      view.Paint(screen, nullptr);
      for (int i = 0; i < 3; ++i) view.ZoomIn();
      view.PanLeft();
      view.PanUp();
      view.Paint(screen, nullptr);
      for (int i = 0; i < 4; ++i) view.ZoomOut();
      view.PanRight();
      view.PanDown();
      view.Paint(screen, nullptr);
      double fx, fy;
      view.ComposedPixelToFraction(0, 0, &fx, &fy);
      view.ComposedPixelToFraction(311, 311, &fx, &fy);
      ReleaseDC(nullptr, screen);
    }
  } catch (const fuzz::ProgramEnded&) {
  }
  AppInstance = nullptr;
  return 0;
}
