// A main globe view for tests: the shipped 9 x 16 grids of the main tiling table (levels 0-3,
// each zooming into the next), with the real camera scales, on the 312 x 312 globe area.
#pragma once

#include <vector>

#include "globe/tiling.h"

namespace globe_view_fixture {

// One 9 x 16 grid whose cell (7, 4) is centred on (0, 0); zoom links to level +- 1 (none past
// 0 and `levels - 1`).
ViewRectangle ShippedGrid(int level, int levels);
TileHeader GlobeHeader(int levels);

struct View {
  explicit View(int levels = 4, int left = 60, int top = 87, int size = 312);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  GlobeRecord record{};
  // Turns the view to the nearest cell of a level.
  void Show(double latitude, double longitude, int level = 0);
};

}  // namespace globe_view_fixture
