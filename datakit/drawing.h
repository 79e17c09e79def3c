// A 24-bit drawing surface for the kit's own pictures (backgrounds, strips, buttons, cards):
// filled and blended rectangles, smooth discs, lines and polygons, and text set with FreeType
// from the installation's sans-serif font. Pictures are drawn in full colour and brought to the
// program palette once, at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datakit/image.h"
#include "datakit/palette.h"

namespace datakit {

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool Meets(const Area& o) const {
    return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
};

struct Point2 {
  double x, y;
};

enum class Align { Left, Centre, Right };

class Drawing {
 public:
  Drawing(int width, int height, Rgb fill = {0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb At(int x, int y) const { return px_[size_t(y) * size_t(width_) + size_t(x)]; }
  void Set(int x, int y, Rgb c);
  const std::vector<Rgb>& pixels() const { return px_; }

  void Fill(const Area& b, Rgb c);
  // c laid over the box with opacity alpha (0..1).
  void Blend(const Area& b, Rgb c, double alpha);
  // A one-pixel outline inside the box.
  void Frame(const Area& b, Rgb c);
  // A raised (or sunken) edge of `depth` pixels inside the box: light top and left, dark bottom and right.
  void Bevel(const Area& b, int depth, bool raised, Rgb light, Rgb dark);
  void Disc(double cx, double cy, double radius, Rgb c, double alpha = 1);
  void Ring(double cx, double cy, double radius, double thickness, Rgb c, double alpha = 1);
  void Line(Point2 a, Point2 b, double thickness, Rgb c, double alpha = 1);
  void Polygon(const std::vector<Point2>& points, Rgb c, double alpha = 1);
  // The Earth seen from far above (latitude, longitude) as a disc of `radius`, smoothed at its
  // edge, shaded towards the limb; look gives the colour of a place in degrees.
  void Globe(double cx, double cy, double radius, double latitude, double longitude,
             const std::function<Rgb(double, double)>& look);
  // Another canvas copied with its top-left corner at (x, y), clipped.
  void Draw(const Drawing& other, int x, int y);

  // Text (UTF-8) with its baseline at y; x is the left, centre or right end by `align`. Returns
  // the box the ink may cover. size in pixels (the em height).
  Area Text(const std::string& text, int x, int y, int size, bool bold, Rgb c, Align align = Align::Left);
  static int TextWidth(const std::string& text, int size, bool bold);
  // The lines of `text` broken at blanks to fit `width`.
  static std::vector<std::string> Wrap(const std::string& text, int size, bool bold, int width);

  // The picture in the program palette, top row first.
  std::vector<uint8_t> Indexed(const ColourIndexer& indexer) const;

 private:
  void Cover(int x, int y, double coverage, Rgb c);
  int width_, height_;
  std::vector<Rgb> px_;
};

Rgb MixRgb(Rgb a, Rgb b, double t);  // a at 0, b at 1
Rgb ScaleRgb(Rgb a, double f);

}  // namespace datakit
