// Renders the start-up pictures and movie from the globe camera and draws the star background.
#include "datakit/startup.h"

#include <cstdint>
#include <vector>

#include "datakit/earth.h"
#include "datakit/minicons.h"
#include "datakit/movies.h"
#include "datakit/render.h"

namespace datakit {

namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr int32_t kScale = 476800;  // a globe of about 110 pixels' radius in the 240-pixel frame

View Globe(double lat, double lon) {
  return {DegreesToBinaryAngle(lat), DegreesToBinaryAngle(lon), kScale, 51022000, kWidth, kHeight};
}

// A star field: a small deterministic generator spreads stars of a few brightnesses.
std::vector<uint8_t> Stars(const ColourIndexer& indexer, int w, int h) {
  std::vector<uint8_t> px(size_t(w) * size_t(h), 0);
  uint32_t state = 0x2545F491u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (int i = 0; i < w * h / 90; ++i) {
    int x = int(next() % uint32_t(w)), y = int(next() % uint32_t(h));
    uint8_t v = uint8_t(90 + next() % 166);
    px[size_t(y) * size_t(w) + size_t(x)] = indexer({v, v, uint8_t(std::min(255, v + 20))});
  }
  return px;
}

}  // namespace

bool WriteStartupPictures(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                          std::string* error) {
  struct Picture {
    const char* name;
    double lat, lon;
    Rgb (Earth::*look)(double, double) const;
  } pictures[] = {{"qj.bmp", 20, 10, &Earth::Day}, {"vxqsplsh.bmp", 10, -70, &Earth::Physical},
                  {"zrw.bmp", 30, 100, &Earth::Night}};
  std::vector<uint8_t> px(size_t(kWidth) * kHeight);
  for (const Picture& p : pictures) {
    RenderColour(Globe(p.lat, p.lon), [&](double a, double b) { return (earth.*p.look)(a, b); }, indexer, px.data());
    if (!WriteFile(kit.Folder("dibs") / p.name, EncodeBmp(px, kWidth, kHeight, palette), error)) return false;
  }
  if (!WriteFile(kit.Folder("dibs") / "stars.bmp", EncodeBmp(Stars(indexer, 128, 128), 128, 128, palette), error))
    return false;
  // The Earth turning once eastward, over the equator's north: seen from space the lands move
  // from left to right, so the longitude under the centre falls from frame to frame.
  const int frames = kit.full() ? 36 : 12;
  MovieSpec movie{kit.Folder("avi") / "startup.avi", kWidth, kHeight, frames, plat::vfw::AviCodec::Png,
                  PaletteWords(palette)};
  auto render = [&](int f, uint8_t* out) {
    RenderColour(Globe(15, 180 - f * 360.0 / frames), [&](double a, double b) { return earth.Day(a, b); }, indexer, out);
  };
  if (!WriteMovie(movie, kit.threads, render, error)) return false;
  Progress("start-up pictures qj.bmp, vxqsplsh.bmp, zrw.bmp, stars.bmp and startup.avi");
  return true;
}

}  // namespace datakit
