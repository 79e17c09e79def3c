// Draws the Contents menu's bands, a small picture and the item's name each, in the normal and the
// selected strip.
#include "datakit/contents.h"

#include <algorithm>
#include <cmath>

#include "datakit/drawing.h"
#include "datakit/dibfile.h"

namespace datakit {

// Paints the menu as one tall bitmap per state and saves both as 8-bit BMPs. WriteContentsStrips
// calls Strip twice; Strip walks the band list and, for each band, lays down a gradient, has
// Picture draw the icon and fits the name beside it. The bands' position in the list is the item
// number that Picture switches on, so the order of the list and the cases must change together.
// The bands adjoin without gaps, and the last ends at 244 + 28 = 272, the strip's height.
const std::vector<ContentsBand>& ContentsBands() {
  static const std::vector<ContentsBand> bands = {
      {0, 29, "Environmental Globe"}, {29, 29, "Physical Globe"}, {58, 29, "Political Globe"},
      {87, 19, "Earth Sciences"},     {106, 17, "Fly-overs"},     {123, 17, "Biomes"},
      {140, 17, "Cities"},            {157, 17, "Stories"},       {174, 17, "Time-lapse"},
      {191, 24, "Picon Browser"},     {215, 29, "Statistics"},    {244, 28, "Quiz Game"}};
  return bands;
}

namespace {

constexpr int kWidth = 164, kHeight = 272, kPictureLeft = 18;

// The item's small picture in a square of side s at (x, y).
void Picture(Drawing& c, const Earth& earth, int item, double x, double y, double s, Rgb ink) {
  const double cx = x + s / 2, cy = y + s / 2, r = s / 2;
  switch (item) {
    case 0: return c.Globe(cx, cy, r, 20, 15, [&](double a, double b) { return earth.Day(a, b); });
    case 1: return c.Globe(cx, cy, r, 20, -75, [&](double a, double b) { return earth.Physical(a, b); });
    case 2: return c.Globe(cx, cy, r, 40, 10, [&](double a, double b) { return earth.Political(a, b); });
    case 3:  // the Earth in its air
      c.Ring(cx, cy, r, 1.5, {150, 200, 255});
      // Two pixels less radius than the ring, so the globe does not cover it.
      return c.Globe(cx, cy, r - 2, 0, -30, [&](double a, double b) { return earth.Day(a, b); });
    case 4:  // a peak under snow
      c.Polygon({{x, y + s}, {x + s * 0.45, y + s * 0.1}, {x + s, y + s}}, {150, 130, 110});
      return c.Polygon({{x + s * 0.3, y + s * 0.4}, {x + s * 0.45, y + s * 0.1}, {x + s * 0.6, y + s * 0.4}},
                       {250, 250, 250});
    case 5:  // a tree
      c.Fill({int(cx) - 1, int(y + s * 0.6), 3, int(s * 0.4)}, {120, 80, 40});
      return c.Disc(cx, y + s * 0.38, s * 0.36, {60, 160, 70});
    case 6:  // a skyline
      c.Fill({int(x), int(y + s * 0.45), int(s * 0.3), int(s * 0.55)}, ink);
      c.Fill({int(x + s * 0.35), int(y + s * 0.1), int(s * 0.3), int(s * 0.9)}, ink);
      return c.Fill({int(x + s * 0.7), int(y + s * 0.3), int(s * 0.3), int(s * 0.7)}, ink);
    case 7:  // an open book
      c.Polygon({{x, y + s * 0.2}, {cx - 0.5, y + s * 0.3}, {cx - 0.5, y + s}, {x, y + s * 0.9}}, ink);
      return c.Polygon({{x + s, y + s * 0.2}, {cx + 0.5, y + s * 0.3}, {cx + 0.5, y + s}, {x + s, y + s * 0.9}}, ink);
    case 8:  // a clock face
      c.Ring(cx, cy, r, 1.5, ink);
      c.Line({cx, cy}, {cx, cy - r * 0.7}, 1.4, ink);
      return c.Line({cx, cy}, {cx + r * 0.5, cy}, 1.4, ink);
    case 9:  // four little pictures
      // k % 3 is zero for 0 and 3, which gives the two pictures on one diagonal the same colour.
      for (int k = 0; k < 4; ++k)
        c.Fill({int(x + (k % 2) * s * 0.55), int(y + (k / 2) * s * 0.55), int(s * 0.45), int(s * 0.45)},
               k % 3 ? Rgb{90, 150, 220} : Rgb{220, 180, 90});
      return;
    case 10:  // a bar chart
      for (int k = 0; k < 4; ++k) {
        // The factor (k * 7) % 4 runs 0, 3, 2, 1, so the bars are 0.35, 0.95, 0.75 and 0.55 of the
        // side high.
        const double h = s * (0.35 + 0.2 * ((k * 7) % 4));
        c.Fill({int(x + k * s / 4 + 1), int(y + s - h), int(s / 4 - 2), int(h)}, k % 2 ? Rgb{230, 170, 70} : Rgb{90, 170, 230});
      }
      return;
    default:  // a question on a disc
      c.Disc(cx, cy, r, {200, 60, 50});
      c.Text("?", int(cx), int(cy + r * 0.55), int(s * 0.8), true, {255, 255, 255}, Align::Centre);
  }
}

// The selected state changes just the three colours; positions and sizes are the same in both
// strips, so swapping one for the other does not shift a picture or a name.
Drawing Strip(const Earth& earth, bool selected) {
  const Rgb top = selected ? Rgb{64, 104, 176} : Rgb{30, 38, 62}, bottom = selected ? Rgb{36, 70, 136} : Rgb{18, 24, 42};
  const Rgb ink = selected ? Rgb{255, 255, 255} : Rgb{222, 228, 238};
  Drawing c(kWidth, kHeight);
  for (const ContentsBand& b : ContentsBands()) {
    for (int y = 0; y < b.height; ++y) c.Fill({0, b.y + y, kWidth, 1}, MixRgb(top, bottom, y / double(b.height)));
    // Drawn after the gradient, since it replaces the band's last row with a darker dividing line.
    c.Fill({0, b.y + b.height - 1, kWidth, 1}, ScaleRgb(bottom, 0.6));
    // The address difference gives the index because ContentsBands returns a reference to one
    // static vector; a copy would break it.
    const int item = int(&b - ContentsBands().data());
    const int side = std::min(b.height - 4, 25);
    Picture(c, earth, item, kPictureLeft, b.y + (b.height - side) / 2.0, side, ink);
    // The text starts after the widest picture, 25 pixels, whatever this band's side is, so the
    // names line up at 18 + 25 + 6 = 49 and have 112 pixels of room.
    const int left = kPictureLeft + 25 + 6, room = kWidth - left - 3;
    int size = b.height >= 24 ? 13 : 12;
    while (size > 8 && Drawing::TextWidth(b.name, size, true) > room) --size;
    c.Text(b.name, left, b.y + (b.height + size * 7 / 10) / 2, size, true, ink);
  }
  return c;
}

}  // namespace

bool WriteContentsStrips(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                         std::string* error) {
  const auto dibs = kit.Folder("dibs");
  // A failed first save ends the expression, so the selected strip is then not written and the
  // error is the first one's.
  return SaveBmp8(dibs / "contents.bmp", Strip(earth, false).Indexed(indexer), kWidth, kHeight, palette, error) &&
         SaveBmp8(dibs / "cont_hil.bmp", Strip(earth, true).Indexed(indexer), kWidth, kHeight, palette, error);
}

}  // namespace datakit
