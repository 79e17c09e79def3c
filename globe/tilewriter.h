// Writes tiling tables in the TILE resource format (32-bit big-endian words), for the data kit
// and for tests that need a table of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "globe/tiling.h"

std::vector<uint8_t> EncodeTileTable(const TileHeader& header, const std::vector<ViewRectangle>& rectangles);

// A grid of rows x cols cell centres from (top, left) down and east in steps of the given
// degrees, at `level`, starting at `firstFrame`, without links (so its columns wrap).
ViewRectangle MakeGridRectangle(int rows, int cols, double topDegrees, double leftDegrees, double stepDegrees,
                                int level, int firstFrame);
