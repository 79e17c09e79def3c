// The kit's 24-bit drawing surface: rectangles, bevels, discs, lines and polygons with smooth
// edges, and text typeset with FreeType from the installation's font.
#include "datakit/drawing.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>

namespace datakit {

namespace {

// Draws into an array of RGB pixels, top row first, and clips at its edges, so callers may place
// shapes partly outside. Smooth shapes walk the pixels of their bounding box, estimate how much of
// each pixel they cover by sampling, and hand that share to Cover, which mixes the colour into
// what is already there. Text takes the same path with the coverage FreeType renders. Fill, Set
// and Draw overwrite pixels without mixing. Later calls paint over earlier ones, so the order of
// drawing matters.
constexpr const char* kRegular = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";

// One FreeType library and the two faces for the whole run; FreeType faces are not shared
// between threads, so every use holds the lock.
struct Fonts {
  std::mutex lock;
  FT_Library library = nullptr;
  FT_Face faces[2] = {nullptr, nullptr};
  // A failure leaves null faces instead of raising an error; text then has no ink and a width of
  // 0. If only the bold face is missing, the regular one stands in for it.
  Fonts() {
    if (FT_Init_FreeType(&library) != 0) return;
    if (FT_New_Face(library, kRegular, 0, &faces[0]) != 0) faces[0] = nullptr;
    if (FT_New_Face(library, kBold, 0, &faces[1]) != 0) faces[1] = faces[0];
  }
};

Fonts& TheFonts() {
  // Built at the first use, and by one thread even when several arrive together.
  static Fonts fonts;
  return fonts;
}

// Turns UTF-8 into code points. The lead byte tells how many bytes follow, and each of those adds
// six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9, an é. A sequence cut off by the end of the string
// yields what was gathered so far.
std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    uint8_t c = uint8_t(s[i]);
    uint32_t u = c;
    int more = 0;
    if (c >= 0xF0) u = c & 7, more = 3;
    else if (c >= 0xE0) u = c & 15, more = 2;
    else if (c >= 0xC0) u = c & 31, more = 1;
    ++i;
    for (int k = 0; k < more && i < s.size(); ++k, ++i) u = u << 6 | (uint8_t(s[i]) & 63);
    out.push_back(u);
  }
  return out;
}

// Calls ink(x, y, coverage) for every inked pixel of the text with its pen starting at (x, y),
// and answers the advance.
template <typename Ink>
int Typeset(const std::string& text, int x, int y, int size, bool bold, Ink ink) {
  Fonts& f = TheFonts();
  // Held while ink runs as well. The mutex is not recursive, so an ink function must not measure
  // or draw text itself.
  std::lock_guard<std::mutex> hold(f.lock);
  FT_Face face = f.faces[bold ? 1 : 0];
  if (!face) return 0;
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
  int pen = 0;
  FT_UInt previous = 0;
  for (uint32_t u : Decode(text)) {
    FT_UInt glyph = FT_Get_Char_Index(face, u);
    // Glyph 0 stands for a character the face lacks, and no kerning is applied next to it.
    if (previous && glyph && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &k);
      // FreeType measures in 1/64 pixel, so shifting by 6 gives whole pixels: a kerning of -64
      // moves the pen back by 1.
      pen += int(k.x >> 6);
    }
    previous = glyph;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    for (unsigned r = 0; r < g->bitmap.rows; ++r)
      for (unsigned c = 0; c < g->bitmap.width; ++c) {
        // Rows of the bitmap are pitch bytes apart, which can be more than its width.
        uint8_t v = g->bitmap.buffer[int(r) * g->bitmap.pitch + int(c)];
        // y is the baseline and bitmap_top the height of the glyph's top row above it, hence the
        // subtraction.
        if (v) ink(x + pen + g->bitmap_left + int(c), y - g->bitmap_top + int(r), v / 255.0);
      }
    pen += int(g->advance.x >> 6);
  }
  return pen;
}

// Coverage of a pixel by a shape, from 4 x 4 samples.
template <typename Inside>
double Coverage(int x, int y, Inside inside) {
  // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way. Pixel x thus spans x to x + 1,
  // and a shape centred on pixel 10 has its centre at 10.5. Eight hits give 0.5.
  int n = 0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      if (inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4)) ++n;
  return n / 16.0;
}

}  // namespace

namespace {

// std::clamp(std::lround(v), 0, 255) without the library call: below zero lround gives at most 0,
// and a double below 255 keeps its fraction exactly, a half rounding up as lround rounds it.
uint8_t ClampRound(double v) {
  // Written as a negation so that NaN, for which every comparison is false, also gives 0 and never
  // reaches the conversion to int.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  const int whole = static_cast<int>(v);
  return uint8_t(v - whole >= 0.5 ? whole + 1 : whole);
}

}  // namespace

// t = 0 gives a and t = 1 gives b; between 100 and 200, t = 0.25 gives 125. The difference is
// taken as an int, so it may be negative.
Rgb MixRgb(Rgb a, Rgb b, double t) {
  auto m = [t](uint8_t p, uint8_t q) { return ClampRound(p + (q - p) * t); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Rgb ScaleRgb(Rgb a, double f) {
  auto s = [f](uint8_t p) { return ClampRound(p * f); };
  return {s(a.r), s(a.g), s(a.b)};
}

Drawing::Drawing(int width, int height, Rgb fill) : width_(width), height_(height), px_(size_t(width) * size_t(height), fill) {}

void Drawing::Set(int x, int y, Rgb c) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) px_[size_t(y) * size_t(width_) + size_t(x)] = c;
}

// Mixes with the pixel's present colour, so covering a pixel twice at 0.5 leaves a quarter of the
// old colour. Coverage above 1 counts as 1.
void Drawing::Cover(int x, int y, double coverage, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  Rgb& p = px_[size_t(y) * size_t(width_) + size_t(x)];
  p = MixRgb(p, c, std::min(1.0, coverage));
}

// The area's right and bottom edges are exclusive. One that lies outside the picture, or has a
// negative size, gives empty loops.
void Drawing::Fill(const Area& b, Rgb c) {
  for (int y = std::max(0, b.y); y < std::min(height_, b.bottom()); ++y)
    for (int x = std::max(0, b.x); x < std::min(width_, b.right()); ++x) px_[size_t(y) * size_t(width_) + size_t(x)] = c;
}

void Drawing::Blend(const Area& b, Rgb c, double alpha) {
  for (int y = std::max(0, b.y); y < std::min(height_, b.bottom()); ++y)
    for (int x = std::max(0, b.x); x < std::min(width_, b.right()); ++x) Cover(x, y, alpha, c);
}

void Drawing::Frame(const Area& b, Rgb c) {
  Fill({b.x, b.y, b.width, 1}, c);
  Fill({b.x, b.bottom() - 1, b.width, 1}, c);
  Fill({b.x, b.y, 1, b.height}, c);
  Fill({b.right() - 1, b.y, 1, b.height}, c);
}

void Drawing::Bevel(const Area& b, int depth, bool raised, Rgb light, Rgb dark) {
  const Rgb top = raised ? light : dark, bottom = raised ? dark : light;
  for (int i = 0; i < depth; ++i) {
    Fill({b.x + i, b.y + i, b.width - 2 * i, 1}, top);
    Fill({b.x + i, b.y + i, 1, b.height - 2 * i}, top);
    Fill({b.x + i, b.bottom() - 1 - i, b.width - 2 * i, 1}, bottom);
    // Starts one pixel lower, so the top right corner keeps the top edge's colour, while the
    // bottom edge has already taken the lower left corner.
    Fill({b.right() - 1 - i, b.y + i + 1, 1, b.height - 2 * i - 1}, bottom);
  }
}

void Drawing::Disc(double cx, double cy, double radius, Rgb c, double alpha) {
  for (int y = int(std::floor(cy - radius)) - 1; y <= int(std::ceil(cy + radius)); ++y)
    for (int x = int(std::floor(cx - radius)) - 1; x <= int(std::ceil(cx + radius)); ++x)
      Cover(x, y, alpha * Coverage(x, y, [&](double px, double py) {
              return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
            }),
            c);
}

void Drawing::Ring(double cx, double cy, double radius, double thickness, Rgb c, double alpha) {
  // A thickness of at least the radius gives a full disc.
  const double inner = std::max(0.0, radius - thickness);
  for (int y = int(std::floor(cy - radius)) - 1; y <= int(std::ceil(cy + radius)); ++y)
    for (int x = int(std::floor(cx - radius)) - 1; x <= int(std::ceil(cx + radius)); ++x)
      Cover(x, y, alpha * Coverage(x, y, [&](double px, double py) {
              double d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
              return d <= radius * radius && d >= inner * inner;
            }),
            c);
}

void Drawing::Line(Point2 a, Point2 b, double thickness, Rgb c, double alpha) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy, half = thickness / 2;
  const int x0 = int(std::floor(std::min(a.x, b.x) - half)) - 1, x1 = int(std::ceil(std::max(a.x, b.x) + half));
  const int y0 = int(std::floor(std::min(a.y, b.y) - half)) - 1, y1 = int(std::ceil(std::max(a.y, b.y) + half));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      Cover(x, y, alpha * Coverage(x, y, [&](double px, double py) {
              // t is the nearest point of the segment as a fraction of its length. Clamping it
              // rounds the ends: on a line from (0,0) to (10,0), a sample at (12,0) has t = 1.2,
              // is measured from (10,0), and is inked if half is at least 2. When both ends
              // coincide, t is 0 and a dot is drawn.
              double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0;
              double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
              return ex * ex + ey * ey <= half * half;
            }),
            c);
}

void Drawing::Polygon(const std::vector<Point2>& points, Rgb c, double alpha) {
  if (points.size() < 3) return;
  double minx = points[0].x, maxx = minx, miny = points[0].y, maxy = miny;
  for (const Point2& p : points) {
    minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
  }
  auto inside = [&](double px, double py) {
    bool in = false;
    // j trails i and starts at the last point, so the outline closes itself and the first point
    // need not be repeated.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Point2 &p = points[i], &q = points[j];
      // An edge counts only if its ends lie on different sides of the sample's height. That leaves
      // out horizontal edges, for which the division would be by zero, and counts a corner shared
      // by two edges once when the outline passes through it.
      if ((p.y > py) != (q.y > py) && px < (q.x - p.x) * (py - p.y) / (q.y - p.y) + p.x) in = !in;
    }
    return in;
  };
  for (int y = int(std::floor(miny)); y <= int(std::ceil(maxy)); ++y)
    for (int x = int(std::floor(minx)); x <= int(std::ceil(maxx)); ++x) Cover(x, y, alpha * Coverage(x, y, inside), c);
}

// Paints a sphere as seen from far away, with the given latitude and longitude in degrees at its
// centre. Each sample on the disc is traced back to its place on the sphere, and look supplies the
// colour there.
void Drawing::Globe(double cx, double cy, double radius, double latitude, double longitude,
                   const std::function<Rgb(double, double)>& look) {
  const double la0 = latitude * M_PI / 180, lo0 = longitude * M_PI / 180;
  const double cosLa0 = std::cos(la0), sinLa0 = std::sin(la0);
  for (int y = int(std::floor(cy - radius)); y <= int(std::ceil(cy + radius)); ++y)
    for (int x = int(std::floor(cx - radius)); x <= int(std::ceil(cx + radius)); ++x) {
      double acc[3] = {0, 0, 0};
      int hits = 0;
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          const double dx = (x + (i + 0.5) / 3 - cx) / radius, dy = (y + (j + 0.5) / 3 - cy) / radius;
          const double d2 = dx * dx + dy * dy;
          if (d2 > 1) continue;
          const double z = std::sqrt(1 - d2);
          // y grows downwards in the picture, hence -dy. At the centre dx and dy are 0 and z is 1,
          // which gives back the latitude passed in. The clamp keeps rounding from pushing the
          // argument past 1, where asin has no value.
          const double lat = std::asin(std::clamp(-dy * cosLa0 + z * sinLa0, -1.0, 1.0));
          const double lon = lo0 + std::atan2(dx, z * cosLa0 + dy * sinLa0);
          // Brought back into -180 to 180 for look: 190 becomes -170.
          double deg = lon * 180 / M_PI;
          while (deg > 180) deg -= 360;
          while (deg < -180) deg += 360;
          // z is 1 at the centre and 0 at the rim, so the colour fades from full brightness to
          // 0.55.
          const Rgb c = ScaleRgb(look(lat * 180 / M_PI, deg), 0.55 + 0.45 * z);
          acc[0] += c.r, acc[1] += c.g, acc[2] += c.b;
          ++hits;
        }
      if (!hits) continue;
      // The mean is over the samples that hit the sphere, and the missing ones lower the coverage
      // instead, so the rim blends into the background without an extra dark edge.
      const Rgb mean = {ClampRound(acc[0] / hits), ClampRound(acc[1] / hits), ClampRound(acc[2] / hits)};
      Cover(x, y, hits / 9.0, mean);
    }
}

void Drawing::Draw(const Drawing& other, int x, int y) {
  for (int j = 0; j < other.height(); ++j)
    for (int i = 0; i < other.width(); ++i) Set(x + i, y + j, other.At(i, j));
}

Area Drawing::Text(const std::string& text, int x, int y, int size, bool bold, Rgb c, Align align) {
  // Measured before the alignment moves x. x is the left end, the middle or the right end of the
  // text, as align says, and y the baseline.
  const int width = TextWidth(text, size, bold);
  if (align == Align::Centre) x -= width / 2;
  if (align == Align::Right) x -= width;
  Typeset(text, x, y, size, bold, [&](int px, int py, double v) { Cover(px, py, v, c); });
  // The ink lies within the em box above the baseline and a quarter of it below.
  return {x - 1, y - size, width + 2, size + size / 4 + 2};
}

int Drawing::TextWidth(const std::string& text, int size, bool bold) {
  // Runs the same typesetting with an ink that does nothing, so the measured width equals the
  // advance when drawing.
  return Typeset(text, 0, 0, size, bold, [](int, int, double) {});
}

std::vector<std::string> Drawing::Wrap(const std::string& text, int size, bool bold, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flush = [&] {
    if (word.empty()) return;
    std::string candidate = line.empty() ? word : line + " " + word;
    // A word wider than the limit is not broken: it gets a line of its own that runs over.
    if (!line.empty() && TextWidth(candidate, size, bold) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    word.clear();
  };
  for (char ch : text) {
    if (ch == ' ') flush();
    else if (ch == '\n') flush(), lines.push_back(line), line.clear();
    else word += ch;
  }
  flush();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Keeps the top row first, the order SaveBmp8 and PackedDib8 expect of their indices.
std::vector<uint8_t> Drawing::Indexed(const ColourIndexer& indexer) const {
  std::vector<uint8_t> out(px_.size());
  for (size_t i = 0; i < px_.size(); ++i) out[i] = indexer(px_[i]);
  return out;
}

}  // namespace datakit
