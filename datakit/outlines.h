// Natural Earth lines and areas as marble-qt-data packs them (".pn2": lakes, historic lakes,
// rivers, glaciated areas, ice shelves), and the whole-Earth masks the globes sample them from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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
  std::vector<uint8_t> cells;
  uint8_t At(double latitude, double longitude) const;
  double Cover(double latitude, double longitude) const;  // bilinear, 0..1
};

// The areas of the outlines (every closed kind), filled by the even-odd rule.
Mask FillOutlines(const std::vector<Outline>& outlines, int width);

// Outlines whose bounding box meets a window of latitudes and longitudes (degrees).
std::vector<const Outline*> OutlinesIn(const std::vector<Outline>& outlines, double south, double north, double west,
                                       double east);

}  // namespace datakit
