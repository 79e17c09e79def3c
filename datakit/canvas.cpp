// The full-colour canvas of the movie frames: rectangles, blended lines, discs and rings, pasting,
// glyph sets rendered once per size and weight, and the reduction to palette indices.
#include "datakit/canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace datakit {

namespace {

constexpr double kDegrees = 180.0 / M_PI;

struct Glyph {
  int width = 0, rows = 0, left = 0, top = 0, advance = 0;
  std::vector<uint8_t> coverage;
};

struct GlyphSet {
  int ascent = 0;
  std::map<uint32_t, Glyph> glyphs;
  const Glyph& Get(uint32_t code) const {
    auto it = glyphs.find(code);
    if (it == glyphs.end()) it = glyphs.find('?');
    return it->second;
  }
};

// Every character a caption of the kit may hold: Latin-1 and the typographic marks.
std::vector<uint32_t> Repertoire() {
  std::vector<uint32_t> codes;
  for (uint32_t c = 32; c < 127; ++c) codes.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) codes.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2026u, 0x2032u, 0x2033u, 0x2212u,
                     0x2022u, 0x2192u, 0x00B2u, 0x2070u, 0x2082u, 0x0101u, 0x014Du})
    codes.push_back(c);
  return codes;
}

const GlyphSet& Glyphs(int size, Weight weight) {
  static std::mutex lock;
  static std::map<std::pair<int, int>, std::unique_ptr<GlyphSet>> sets;
  std::lock_guard<std::mutex> hold(lock);
  auto key = std::make_pair(size, int(weight));
  auto found = sets.find(key);
  if (found != sets.end()) return *found->second;
  auto set = std::make_unique<GlyphSet>();
  const char* file = weight == Weight::Bold ? "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
                                            : "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, file, 0, &face) == 0) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    set->ascent = int(face->size->metrics.ascender >> 6);
    for (uint32_t code : Repertoire()) {
      FT_UInt index = FT_Get_Char_Index(face, code);
      if (index == 0 && code != '?') continue;
      if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        continue;
      const FT_Bitmap& b = face->glyph->bitmap;
      Glyph g;
      g.width = int(b.width);
      g.rows = int(b.rows);
      g.left = face->glyph->bitmap_left;
      g.top = face->glyph->bitmap_top;
      g.advance = int((face->glyph->advance.x + 32) >> 6);
      g.coverage.resize(size_t(g.width) * size_t(g.rows));
      for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x) g.coverage[size_t(y) * size_t(g.width) + size_t(x)] = b.buffer[y * b.pitch + x];
      set->glyphs[code] = std::move(g);
    }
  }
  if (face) FT_Done_Face(face);
  if (lib) FT_Done_FreeType(lib);
  if (set->glyphs.find('?') == set->glyphs.end()) set->glyphs['?'] = Glyph{};
  return *(sets[key] = std::move(set));
}

std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    uint8_t c = uint8_t(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t code = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
    for (int k = 1; k <= extra && i + size_t(k) < s.size(); ++k) code = code << 6 | (uint8_t(s[i + size_t(k)]) & 0x3F);
    out.push_back(code);
    i += size_t(extra) + 1;
  }
  return out;
}

}  // namespace

Rgb Scaled(Rgb c, double f) {
  auto q = [f](uint8_t v) { return uint8_t(std::clamp(std::lround(v * f), 0L, 255L)); };
  return {q(c.r), q(c.g), q(c.b)};
}

Rgb Lerp(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (double(y) - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

void Canvas::FillRect(int x, int y, int w, int h, Rgb c) {
  for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(width, x + w); ++i) At(i, j) = c;
}

void Canvas::Blend(int x, int y, Rgb c, double a) {
  if (!Inside(x, y) || a <= 0) return;
  Rgb& p = At(x, y);
  p = a >= 1 ? c : Lerp(p, c, a);
}

void Canvas::BlendRect(int x, int y, int w, int h, Rgb c, double a) {
  for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(width, x + w); ++i) Blend(i, j, c, a);
}

void Canvas::Line(double x0, double y0, double x1, double y1, Rgb c, double w, double opacity) {
  const double half = w / 2;
  int xa = int(std::floor(std::min(x0, x1) - half - 1)), xb = int(std::ceil(std::max(x0, x1) + half + 1));
  int ya = int(std::floor(std::min(y0, y1) - half - 1)), yb = int(std::ceil(std::max(y0, y1) + half + 1));
  xa = std::max(xa, 0);
  ya = std::max(ya, 0);
  xb = std::min(xb, width - 1);
  yb = std::min(yb, height - 1);
  const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0) : 0.0;
      double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
      double d = std::sqrt(ex * ex + ey * ey);
      double cover = std::clamp(half + 0.5 - d, 0.0, 1.0);
      if (cover > 0) Blend(x, y, c, cover * opacity);
    }
}

void Canvas::Disc(double cx, double cy, double r, Rgb c, double opacity) {
  for (int y = std::max(0, int(cy - r - 1)); y <= std::min(height - 1, int(cy + r + 1)); ++y)
    for (int x = std::max(0, int(cx - r - 1)); x <= std::min(width - 1, int(cx + r + 1)); ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      double cover = std::clamp(r + 0.5 - d, 0.0, 1.0);
      if (cover > 0) Blend(x, y, c, cover * opacity);
    }
}

void Canvas::Ring(double cx, double cy, double r, Rgb c, double w) {
  for (int y = std::max(0, int(cy - r - w - 1)); y <= std::min(height - 1, int(cy + r + w + 1)); ++y)
    for (int x = std::max(0, int(cx - r - w - 1)); x <= std::min(width - 1, int(cx + r + w + 1)); ++x) {
      double d = std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r);
      double cover = std::clamp(w / 2 + 0.5 - d, 0.0, 1.0);
      if (cover > 0) Blend(x, y, c, cover);
    }
}

void Canvas::Frame(int x, int y, int w, int h, Rgb c) {
  FillRect(x, y, w, 1, c);
  FillRect(x, y + h - 1, w, 1, c);
  FillRect(x, y, 1, h, c);
  FillRect(x + w - 1, y, 1, h, c);
}

void Canvas::Paste(const Canvas& other, int x, int y) {
  for (int j = 0; j < other.height; ++j)
    for (int i = 0; i < other.width; ++i)
      if (Inside(x + i, y + j)) At(x + i, y + j) = other.At(i, j);
}

std::vector<uint8_t> Canvas::Indexed(const ColourIndexer& indexer, bool dither) const {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  std::vector<uint8_t> out(px.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb& c = At(x, y);
      if (!dither) {
        out[size_t(y) * size_t(width) + size_t(x)] = indexer(c);
        continue;
      }
      const int d = (kBayer[y & 3][x & 3] - 7) * 12 / 16;  // -5 .. +6
      auto q = [d](uint8_t v) { return uint8_t(std::clamp(int(v) + d, 0, 255)); };
      // Pure black and white stay exact: space, outlines and lettering.
      const bool flat = (c.r == 0 && c.g == 0 && c.b == 0) || (c.r == 255 && c.g == 255 && c.b == 255);
      out[size_t(y) * size_t(width) + size_t(x)] = indexer(flat ? c : Rgb{q(c.r), q(c.g), q(c.b)});
    }
  return out;
}

int TextWidth(const std::string& utf8, int size, Weight weight) {
  const GlyphSet& set = Glyphs(size, weight);
  int w = 0;
  for (uint32_t c : Decode(utf8)) w += set.Get(c).advance;
  return w;
}

int TextAscent(int size, Weight weight) { return Glyphs(size, weight).ascent; }

int DrawText(Canvas& canvas, int x, int y, const std::string& utf8, int size, Rgb colour, Weight weight) {
  const GlyphSet& set = Glyphs(size, weight);
  for (uint32_t c : Decode(utf8)) {
    const Glyph& g = set.Get(c);
    for (int j = 0; j < g.rows; ++j)
      for (int i = 0; i < g.width; ++i) {
        uint8_t a = g.coverage[size_t(j) * size_t(g.width) + size_t(i)];
        if (a) canvas.Blend(x + g.left + i, y - g.top + j, colour, a / 255.0);
      }
    x += g.advance;
  }
  return x;
}

void DrawCaption(Canvas& canvas, int x, int y, const std::string& utf8, int size, Rgb colour, Weight weight) {
  const Rgb halo = colour.r + colour.g + colour.b > 384 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) DrawText(canvas, x + dx, y + dy, utf8, size, halo, weight);
  DrawText(canvas, x, y, utf8, size, colour, weight);
}

std::vector<std::string> WrapText(const std::string& utf8, int size, int width, Weight weight) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flush_word = [&] {
    if (word.empty()) return;
    std::string trial = line.empty() ? word : line + " " + word;
    if (!line.empty() && TextWidth(trial, size, weight) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = trial;
    }
    word.clear();
  };
  for (char c : utf8) {
    if (c == ' ' || c == '\n') {
      flush_word();
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      }
    } else {
      word += c;
    }
  }
  flush_word();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void DrawGlobe(Canvas& canvas, const View& view, const ColourLook& look) {
  GlobeCamera camera = MakeCamera(view);
  static constexpr double kOffsets[2] = {0.25, 0.75};
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      int acc[3] = {0, 0, 0}, hits = 0;
      for (double oy : kOffsets)
        for (double ox : kOffsets) {
          Spherical s;
          if (CameraRayHitEarth(&camera, &s, x + ox, y + oy) != 0) continue;
          Rgb c = look(s.latitude * kDegrees, s.longitude * kDegrees);
          acc[0] += c.r;
          acc[1] += c.g;
          acc[2] += c.b;
          ++hits;
        }
      if (hits == 0) continue;
      Rgb& p = canvas.At(x, y);
      acc[0] += p.r * (4 - hits);
      acc[1] += p.g * (4 - hits);
      acc[2] += p.b * (4 - hits);
      p = {uint8_t((acc[0] + 2) / 4), uint8_t((acc[1] + 2) / 4), uint8_t((acc[2] + 2) / 4)};
    }
}

bool ProjectToView(const GlobeCamera& camera, double latitude, double longitude, double* x, double* y) {
  Spherical s = {kEarthRadius, longitude / kDegrees, latitude / kDegrees};
  CameraPoint p;
  if (CameraProjectSpherical(&camera, &p, &s) != 0) return false;
  *x = p.x;
  *y = p.y;
  return true;
}

}  // namespace datakit
