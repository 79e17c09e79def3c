// Pictures drawn in full colour before they are put into the program palette: the movie frames
// that carry a globe, a map, a chart or a caption. Lettering is Liberation Sans at a pixel size,
// its glyphs rendered once per size so that frames on many threads can draw text at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/image.h"
#include "datakit/palette.h"
#include "datakit/render.h"

namespace datakit {

struct Canvas {
  int width = 0, height = 0;
  std::vector<Rgb> px;

  Canvas() = default;
  Canvas(int w, int h, Rgb fill = {0, 0, 0}) : width(w), height(h), px(size_t(w) * size_t(h), fill) {}
  Rgb& At(int x, int y) { return px[size_t(y) * size_t(width) + size_t(x)]; }
  const Rgb& At(int x, int y) const { return px[size_t(y) * size_t(width) + size_t(x)]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  void Fill(Rgb c) { px.assign(px.size(), c); }
  void FillRect(int x, int y, int w, int h, Rgb c);
  // Mixes colour c over a pixel with opacity a (0..1); pixels off the canvas are ignored.
  void Blend(int x, int y, Rgb c, double a);
  void BlendRect(int x, int y, int w, int h, Rgb c, double a);
  // A line of the given width, its edge smoothed over a pixel.
  void Line(double x0, double y0, double x1, double y1, Rgb c, double width = 1.0, double opacity = 1.0);
  void Disc(double cx, double cy, double r, Rgb c, double opacity = 1.0);
  void Ring(double cx, double cy, double r, Rgb c, double width = 1.0);
  void Frame(int x, int y, int w, int h, Rgb c);  // a one-pixel rectangle outline
  // Copies another canvas with its top-left corner at (x, y), clipped.
  void Paste(const Canvas& other, int x, int y);

  // The picture in the program palette, an ordered dither spreading smooth shading over the
  // palette's neighbouring entries instead of leaving flat bands.
  std::vector<uint8_t> Indexed(const ColourIndexer& indexer, bool dither = true) const;
};

enum class Weight { Regular, Bold };

// Width in pixels and drawing of a UTF-8 text at a pixel size (the em height).
int TextWidth(const std::string& utf8, int size, Weight weight = Weight::Regular);
int TextAscent(int size, Weight weight = Weight::Regular);
// Draws with its baseline at y; returns the pen position after the text.
int DrawText(Canvas& canvas, int x, int y, const std::string& utf8, int size, Rgb colour,
             Weight weight = Weight::Regular);
// Text with a one-pixel dark halo, readable over imagery.
void DrawCaption(Canvas& canvas, int x, int y, const std::string& utf8, int size, Rgb colour = {255, 255, 255},
                 Weight weight = Weight::Regular);
// Breaks a text into lines no wider than `width`; returns the lines.
std::vector<std::string> WrapText(const std::string& utf8, int size, int width, Weight weight = Weight::Regular);

// The globe of a view drawn over the canvas (2 x 2 samples a pixel, the Earth's edge blended into
// what the canvas holds), the view's size being the canvas's.
void DrawGlobe(Canvas& canvas, const View& view, const ColourLook& look);

// Where a point of the Earth falls in a view: false when it is behind the globe.
bool ProjectToView(const GlobeCamera& camera, double latitude, double longitude, double* x, double* y);

Rgb Scaled(Rgb c, double f);
Rgb Lerp(Rgb a, Rgb b, double t);  // a at 0, b at 1

}  // namespace datakit
