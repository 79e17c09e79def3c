// Draws the mini icon strip (place symbols, pin icons, category pictures, a flag per country),
// encodes it as a BMP file and writes the id table that names each icon's position.
#include "datakit/minicons.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "datakit/image.h"
#include "globe/placewriter.h"

namespace datakit {

namespace {

// Paints all mini icons into one 8-bit picture, a grid of 16-pixel cells with 25 to a row, and
// saves it together with the list of ids. An icon is found by its place in that list:
// WriteMiniIcons walks the ids from MiniIconIds, gives entry k the cell k and paints there through
// a Canvas. The same list is then written as the table, so picture and table agree only as long as
// both come from one order. Colours are palette indices throughout, and the palette itself is
// added when EncodeBmp makes the file.
constexpr int kCell = 16, kPerRow = 25;

// A view of one cell in the shared strip, with coordinates relative to the cell's top left corner.
// Set drops whatever falls outside the cell, so the shapes may overhang without touching a
// neighbouring icon.
struct Canvas {
  std::vector<uint8_t>& px;
  int width, x0, y0;
  void Set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < kCell && y < kCell) px[size_t(y0 + y) * size_t(width) + size_t(x0 + x)] = c;
  }
  // The right and bottom edges are exclusive: Fill(7, 8, 9, 15) covers columns 7 and 8 and rows 8
  // to 14.
  void Fill(int l, int t, int r, int b, uint8_t c) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) Set(x, y, c);
  }
  // Tests pixel centres, so a disc about (8, 8) lies evenly round the middle of the cell, between
  // pixels 7 and 8.
  void Disc(double cx, double cy, double radius, uint8_t c) {
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x)
        if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= radius * radius) Set(x, y, c);
  }
  // A triangle standing on the row `base`, apex at (cx, top).
  void Peak(int cx, int top, int base, int half, uint8_t c) {
    // The base row is included and the width grows in whole pixels: Peak(8, 2, 13, 6) is one pixel
    // wide in row 2 and reaches columns 2 to 14 in row 13. The max avoids a division by zero when
    // top equals base.
    for (int y = top; y <= base; ++y) {
      int w = (y - top) * half / std::max(1, base - top);
      for (int x = cx - w; x <= cx + w; ++x) Set(x, y, c);
    }
  }
};

}  // namespace

// The order here is the order of the cells, so an id inserted in the middle moves every later
// icon. The list has 431 entries, which fill 18 rows of 25 with 19 cells left over.
std::vector<int16_t> MiniIconIds() {
  std::vector<int16_t> ids = {128, 129, 130, 132, 150, 151, 152, 153};
  for (int id = 196; id <= 220; ++id) ids.push_back(int16_t(id));  // map pins
  for (int id = 300; id <= 306; ++id) ids.push_back(int16_t(id));  // cities and features
  ids.push_back(308);                                              // a list of map pins
  ids.push_back(313);                                              // seas and lakes
  ids.push_back(315);                                              // continents and groups
  for (int id = 1001; id <= 1387; ++id) ids.push_back(int16_t(id));  // a flag per CountryID
  ids.push_back(2304);
  return ids;
}

std::vector<uint8_t> EncodeBmpFile(int width, int height, uint32_t compression, const Palette& palette,
                                   const std::vector<uint8_t>& bits) {
  // File header, info header and 256 palette entries of four bytes, 1078 in all. The palette must
  // therefore have exactly 256 colours, or the pixels would not begin where the header says.
  const uint32_t offset = 14 + 40 + 256 * 4;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  PutLe32(b, offset + uint32_t(bits.size()));
  PutLe32(b, 0);
  PutLe32(b, offset);
  PutLe32(b, 40);
  PutLe32(b, uint32_t(width));
  // A positive height means that the rows run bottom up; the bits are copied as given, so the
  // caller has to supply them in that order and already packed to suit `compression`.
  PutLe32(b, uint32_t(height));
  PutLe16(b, 1);
  PutLe16(b, 8);
  PutLe32(b, compression);
  PutLe32(b, uint32_t(bits.size()));
  PutLe32(b, 2835);
  PutLe32(b, 2835);
  PutLe32(b, 256);
  PutLe32(b, 0);
  for (const Rgb& c : palette) {
    // BMP palette entries are stored blue, green, red and a zero byte, the reverse of Rgb.
    b.push_back(c.b);
    b.push_back(c.g);
    b.push_back(c.r);
    b.push_back(0);
  }
  b.insert(b.end(), bits.begin(), bits.end());
  return b;
}

std::vector<uint8_t> EncodeBmp(const std::vector<uint8_t>& topDown, int width, int height, const Palette& palette) {
  // BMP rows are padded to a multiple of four bytes: a width of 13 gives a stride of 16, while the
  // icon strip's 400 needs no padding.
  const uint32_t stride = (uint32_t(width) + 3) & ~3u;
  std::vector<uint8_t> bits;
  bits.reserve(stride * uint32_t(height));
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) bits.push_back(topDown[size_t(y) * size_t(width) + size_t(x)]);
    for (uint32_t k = uint32_t(width); k < stride; ++k) bits.push_back(0);
  }
  return EncodeBmpFile(width, height, 0 /* BI_RGB */, palette, bits);
}

bool WriteMiniIcons(const Kit& kit, const std::vector<CountryPlace>& places, const Palette& palette,
                    const ColourIndexer& indexer, std::string* rc, std::string* error) {
  const std::vector<int16_t> ids = MiniIconIds();
  const int rows = int((ids.size() + kPerRow - 1) / kPerRow);
  const int width = kPerRow * kCell, height = rows * kCell;
  // Starting from white gives the icons their background, and cells that nothing is painted into
  // stay white.
  std::vector<uint8_t> px(size_t(width) * size_t(height), kIndexWhite);

  std::map<int, std::string> flagOf;  // CountryID -> flag code
  for (const CountryPlace& p : places)
    if (!p.iso2.empty()) flagOf[p.id] = p.iso2;
  // This and the next assignment come after the loop over the places, so they replace any code a
  // place brought for the same id.
  for (int id = 1; id <= 50; ++id) flagOf[id] = "us";  // the states show the Union's flag
  flagOf[54] = flagOf[103] = "de";
  // Keyed by flag code, so that ids sharing a flag, such as the fifty states, share one decoded
  // picture.
  std::map<std::string, RgbaImage> flags;
  const uint8_t blue = indexer({40, 90, 200}), lightBlue = indexer({110, 170, 230}), brown = indexer({140, 100, 60}),
                grey = indexer({128, 128, 128}), dark = indexer({40, 40, 40});

  for (size_t k = 0; k < ids.size(); ++k) {
    // For k = 27 this is column 2 of row 1, with its corner at (32, 16).
    Canvas c{px, width, int(k % kPerRow) * kCell, int(k / kPerRow) * kCell};
    const int id = ids[k];
    if (id >= 1001 && id <= 1387) {
      auto it = flagOf.find(id - 1000);
      if (it == flagOf.end()) {
        // A group or region without a flag of its own: a small globe.
        c.Disc(8, 8, 6.5, dark);
        c.Disc(8, 8, 5.5, blue);
        c.Fill(5, 5, 9, 8, kIndexGreen);
        c.Fill(8, 9, 12, 12, kIndexGreen);
        continue;
      }
      RgbaImage& flag = flags[it->second];
      if (flag.pixels.empty()) {
        std::string ignored;
        // A flag that cannot be loaded does not fail the build: the message is dropped, and if
        // there are no pixels the cell is left white.
        LoadPng(kit.NpmModule("svg-country-flags") / "png100px" / (it->second + ".png"), &flag, &ignored);
      }
      if (flag.pixels.empty()) continue;
      // The largest scale that fits 16 by 11 pixels and keeps the proportions. A 100 by 67 flag
      // gets 0.16 and becomes 16 by 11, placed at (0, 2).
      const double s = std::min(16.0 / flag.width, 11.0 / flag.height);
      const int w = std::max(1, int(std::lround(flag.width * s))), h = std::max(1, int(std::lround(flag.height * s)));
      const int ox = (kCell - w) / 2, oy = (kCell - h) / 2;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Each target pixel is the mean of nine samples spread over the source area it covers;
          // at a scale of 0.16, pixel 0 reads source columns 1, 3 and 5.
          int acc[4] = {0, 0, 0, 0}, n = 0;
          for (int sy = 0; sy < 3; ++sy)
            for (int sx = 0; sx < 3; ++sx, ++n) {
              int fx = std::clamp(int((x + (sx + 0.5) / 3) / s), 0, flag.width - 1);
              // Rounding the size up can push the last samples past the picture: with 67 rows at
              // 0.16, the lowest sample of row 10 falls on 67 and is held at 66.
              int fy = std::clamp(int((y + (sy + 0.5) / 3) / s), 0, flag.height - 1);
              const uint8_t* p = &flag.pixels[(size_t(fy) * size_t(flag.width) + size_t(fx)) * 4];
              for (int ch = 0; ch < 4; ++ch) acc[ch] += p[ch];
            }
          // Pixels that are less than about half opaque keep the white background, so flags that
          // aren't rectangular keep their outline.
          if (acc[3] / n < 128) continue;
          c.Set(ox + x, oy + y, indexer({uint8_t(acc[0] / n), uint8_t(acc[1] / n), uint8_t(acc[2] / n)}));
        }
      continue;
    }
    if (id >= 196 && id <= 220) {
      // Map pins: a round head in one of 25 colours on a needle.
      const int n = id - 196;
      // The 25 hues are 14.4 degrees apart, so the last, at 345.6, does not repeat the first.
      const double hue = n * 360.0 / 25;
      auto channel = [&](double shift) {
        double h = std::fmod(hue + shift, 360.0);
        // One colour channel round the hue circle: rising to 60 degrees, full to 180, falling to
        // 240, then zero. The shifts below turn it into red, green and blue: hue 0 gives (240, 40,
        // 40), a red.
        double v = h < 60 ? h / 60 : (h < 180 ? 1 : (h < 240 ? (240 - h) / 60 : 0));
        return uint8_t(40 + 200 * v);
      };
      // The needle goes first because the head covers its top. The larger dark disc leaves a rim
      // round the coloured one, and the other icons get their outlines the same way.
      c.Fill(7, 8, 9, 15, dark);
      c.Disc(8, 5.5, 4.5, dark);
      c.Disc(8, 5.5, 3.5, indexer({channel(120), channel(0), channel(240)}));
      continue;
    }
    if (id == 315) {
      // Continents and groups of countries: a small globe, as the groups without a flag show.
      c.Disc(8, 8, 6.5, dark);
      c.Disc(8, 8, 5.5, blue);
      c.Fill(5, 5, 9, 8, kIndexGreen);
      c.Fill(8, 9, 12, 12, kIndexGreen);
      continue;
    }
    switch (id) {
      case 308:  // a list of map pins: a sheet with its lines and a pin's head
        c.Fill(2, 1, 13, 15, dark);
        c.Fill(3, 2, 12, 14, kIndexWhite);
        for (int y = 5; y <= 11; y += 3) c.Fill(4, y, 9, y + 1, grey);
        c.Disc(11.5, 4.5, 2.5, kIndexRed);
        break;
      case 300: c.Disc(8, 8, 3, dark); c.Disc(8, 8, 2, kIndexRed); break;                         // town
      case 301: c.Disc(8, 8, 5, dark); c.Disc(8, 8, 4, kIndexYellow); c.Disc(8, 8, 2, kIndexRed); break;  // capital
      case 302: c.Fill(4, 4, 12, 12, dark); c.Fill(5, 5, 11, 11, kIndexYellow); break;          // state capital
      case 303: c.Peak(8, 2, 13, 6, brown); c.Peak(8, 2, 5, 2, kIndexWhite); break;             // mountain
      case 304: c.Fill(2, 3, 14, 5, lightBlue); c.Peak(8, 13, 6, 0, blue); c.Fill(7, 5, 9, 13, blue); break;  // depth
      case 305:                                                                                  // river
        for (int x = 0; x < kCell; ++x)
          for (int d = 0; d < 2; ++d) c.Set(x, int(8 + 3 * std::sin(x * 0.8)) + d, blue);
        break;
      case 306: c.Peak(8, 3, 13, 6, brown); c.Fill(6, 1, 10, 4, kIndexRed); break;              // volcano
      case 313: c.Disc(8, 8, 6, dark); c.Disc(8, 8, 5, lightBlue); break;                        // sea or lake
      case 2304: c.Peak(8, 2, 8, 6, kIndexRed); c.Fill(4, 8, 12, 14, dark); c.Fill(5, 8, 11, 13, kIndexWhite); break;  // home
      // Reached by the ids from 128 to 153. The multipliers scatter neighbouring ids over channel
      // values from 60 to 219: id 128 gives (156, 188, 124).
      default: {
        // Statistics categories: a small bar chart in the category's own colour.
        const uint8_t colour = indexer({uint8_t(60 + (id * 37) % 160), uint8_t(60 + (id * 71) % 160), uint8_t(60 + (id * 13) % 160)});
        c.Fill(2, 14, 14, 15, dark);
        c.Fill(3, 8, 6, 14, colour);
        c.Fill(7, 4, 10, 14, colour);
        c.Fill(11, 10, 14, 14, grey);
      }
    }
  }
  if (!WriteFile(kit.Folder("dibs") / "minicons.bmp", EncodeBmp(px, width, height, palette), error)) return false;
  std::vector<int16_t> table = ids;
  // The resource line is appended to *rc only after both files are written, so a failure leaves
  // the script without a reference to a table that isn't there.
  if (!WriteFile(kit.Resources() / "miniids.bin", placewriter::EncodeIdList(table, false), error)) return false;
  *rc += placewriter::RcDataLine(27302, "miniids.bin") + "\r\n";
  Progress("minicons.bmp: " + std::to_string(ids.size()) + " mini icons, RCDATA 27302");
  return true;
}

}  // namespace datakit
