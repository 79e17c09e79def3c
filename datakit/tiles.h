// The tiling tables of the globe movies (TILE 16100-16106): the grids of camera positions and
// the frame of each, with the main table's deeper levels laid over the land.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "globe/tiling.h"

namespace datakit {

struct TileTableSpec {
  int id;
  TileHeader header;
  std::vector<ViewRectangle> rects;
  int frames;  // frames of the movie the table describes, one per view
};

// Land fraction 0..1 of a square of `size` degrees centred on a point.
using LandFraction = std::function<double(double latitude, double longitude, double size)>;

// Rectangle and frame counts the main table must have at its deeper levels (4 to 8).
constexpr int kDeepLevelRects[5] = {74, 74, 111, 63, 63};
constexpr int kMainTableFrames = 3362;

// Grid step in degrees of level `level` of the main table.
double LevelStep(int level);

TileTableSpec MainTable(const LandFraction& land);  // 16100
TileTableSpec TopicTable();                          // 16101
TileTableSpec SmallGlobeTable();                     // 16102
TileTableSpec PoleBandTable(int id);                 // 16103 and 16106
TileTableSpec CityViewTable();                       // 16104
TileTableSpec TimeGridTable();                       // 16105

std::vector<uint8_t> EncodeTable(const TileTableSpec& table);

// The cell centres of a rectangle in frame order (first frame, then row by row).
struct ViewCell {
  BinaryAngle latitude, longitude;
  int level;
  int frame;
};
std::vector<ViewCell> TableCells(const TileTableSpec& table);

}  // namespace datakit
