// Renders the grid's two hidden photographs through the globe camera, encodes the night one in
// RLE8, and makes the picture cache's relief tile; all written as binary resources.
#include "datakit/hiddenpics.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "datakit/drawing.h"
#include "datakit/dibfile.h"
#include "datakit/earth.h"
#include "datakit/minicons.h"
#include "datakit/render.h"
#include "platform/aviwriter.h"

namespace datakit {

namespace {

// A globe of about 230 pixels' radius: the Earth fills the picture, its curve still showing at
// the corners of a view near the poles.
constexpr int32_t kPhotoScale = 1000000;
constexpr int32_t kCameraDistance = 51022000;

View Photo(double lat, double lon, int width, int height) {
  return {DegreesToBinaryAngle(lat), DegreesToBinaryAngle(lon), kPhotoScale, kCameraDistance, width, height};
}

std::vector<uint8_t> BottomUp(const std::vector<uint8_t>& topDown, int width, int height) {
  std::vector<uint8_t> rows(topDown.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(topDown.begin() + ptrdiff_t(y) * width, width, rows.begin() + ptrdiff_t(height - 1 - y) * width);
  return rows;
}

// An 8-bit BMP file whose bits are BI_RLE8 runs.
std::vector<uint8_t> EncodeRle8Bmp(const std::vector<uint8_t>& topDown, int width, int height, const Palette& palette) {
  const std::vector<uint8_t> rows = BottomUp(topDown, width, height);
  const std::vector<uint8_t> bits = plat::vfw::EncodeRle8(rows.data(), width, height, width);
  return EncodeBmpFile(width, height, 1 /* BI_RLE8 */, palette, bits);
}

// The relief tile: plate carrée at the height grid's own five minutes of arc a pixel, over the
// Himalaya and the south of the Tibetan plateau.
std::vector<uint8_t> ReliefTile(const Earth& earth, const ColourIndexer& indexer, int size) {
  constexpr double kNorth = 34.0, kWest = 80.0, kStep = 1.0 / 12;
  std::vector<uint8_t> px(size_t(size) * size_t(size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      px[size_t(y) * size_t(size) + size_t(x)] =
          indexer(earth.Physical(kNorth - (y + 0.5) * kStep, kWest + (x + 0.5) * kStep));
  return px;
}

}  // namespace

bool WriteHiddenPictures(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                         std::string* rc, std::string* error) {
  const auto day = [&](double a, double b) { return earth.Day(a, b); };
  const auto night = [&](double a, double b) { return earth.Night(a, b); };

  // 152: the Atlantic by day, from the Caribbean to the bulge of Africa.
  std::vector<uint8_t> atlantic(240 * 179);
  RenderColour(Photo(20, -40, 240, 179), day, indexer, atlantic.data());
  if (!WriteFile(kit.Resources() / "hidden152.bmp", EncodeBmp(atlantic, 240, 179, palette), error)) return false;

  // AN_ICON: Europe's city lights, stored run-length compressed as the program's resource is.
  std::vector<uint8_t> europe(240 * 180);
  RenderColour(Photo(50, 12, 240, 180), night, indexer, europe.data());
  if (!WriteFile(kit.Resources() / "anicon.bmp", EncodeRle8Bmp(europe, 240, 180, palette), error)) return false;

  // DIB_PTEXTURE: a packed DIB, the bitmap file without its 14-byte file header.
  constexpr int kTile = 128;
  std::vector<uint8_t> tile = EncodeBmp(ReliefTile(earth, indexer, kTile), kTile, kTile, palette);
  tile.erase(tile.begin(), tile.begin() + 14);
  if (!WriteFile(kit.Resources() / "ptexture.dib", tile, error)) return false;

  // DIB_BMP_STUP: the small globe's stand-in when the home is named like the first high-score
  // player: the Earth over the default home, London, marked, in full colour.
  Drawing stup(62, 62);
  stup.Globe(31, 31, 30, 51.5, -0.17, [&](double a, double b) { return earth.Day(a, b); });
  stup.Ring(31, 31, 30.5, 1.2, {150, 190, 255});
  stup.Disc(31, 31, 3, {255, 40, 40});
  stup.Ring(31, 31, 5.5, 1.2, {255, 255, 255});
  std::vector<uint8_t> packed;
  if (!PackedDib24(stup, &packed, error) || !WriteFile(kit.Resources() / "bmpstup.dib", packed, error)) return false;

  *rc += "152 BITMAP \"hidden152.bmp\"\r\n";
  *rc += "AN_ICON BITMAP \"anicon.bmp\"\r\n";
  *rc += "DIB_PTEXTURE DIB \"ptexture.dib\"\r\n";
  *rc += "DIB_BMP_STUP DIB \"bmpstup.dib\"\r\n";
  Progress("hidden pictures BITMAP 152 and AN_ICON, texture DIB_PTEXTURE, DIB_BMP_STUP");
  return true;
}

}  // namespace datakit
