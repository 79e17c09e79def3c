// Natural Earth lines and areas as marble-qt-data packs them (".pn2": lakes, historic lakes,
// rivers, glaciated areas, ice shelves), and the whole-Earth masks the globes sample them from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "datakit/canvas.h"
#include "datakit/countries.h"

namespace datakit {

struct Outline {
  enum Kind { kLine = 0, kRing = 1, kOuter = 2, kInner = 3 } kind;
  Ring points;  // degrees
};

// Reads a .pn2 file; false and a message naming the file when it is missing or malformed.
bool LoadOutlines(const std::filesystem::path& path, std::vector<Outline>* outlines, std::string* error);

// A plate carrée coverage grid (row 0 at the north edge): 0 outside, 255 inside.
struct Mask {
  int width = 0, height = 0;
  double north = 90, west = -180, step = 1;  // degrees; cell (0, 0) spans north..north-step, west..west+step
  std::vector<uint8_t> cells;
  uint8_t At(double latitude, double longitude) const;
  double Cover(double latitude, double longitude) const;  // bilinear, 0..1
};

// The areas of the outlines (every closed kind), filled by the even-odd rule: over the whole
// Earth at `width` cells round the equator, or over a window of width x height cells.
Mask FillOutlines(const std::vector<Outline>& outlines, int width);
Mask FillOutlinesWindow(const std::vector<Outline>& outlines, double north, double west, double step, int width,
                        int height);

// The lines of the outlines drawn over a view of the globe (segments on the far side left out).
void DrawOutlineLines(Canvas& canvas, const GlobeCamera& camera, const std::vector<Outline>& outlines, Rgb colour,
                      double width = 0.9, double opacity = 1.0);

// Outlines whose bounding box meets a window of latitudes and longitudes (degrees).
std::vector<const Outline*> OutlinesIn(const std::vector<Outline>& outlines, double south, double north, double west,
                                       double east);

}  // namespace datakit
