// The three-dimensional city of mode 2505 ("csanfran.avi", table 16104): the relief of the San
// Francisco Bay Area round city record 2551 seen from five heights (the table's rows) and sixteen
// directions (its columns) at each of five distances (its levels).
#pragma once

#include <string>
#include <vector>

#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"
#include "datakit/terrain.h"

namespace datakit {

constexpr int kSanFranciscoCity = 2551;

// The camera of frame `frame` round a city: level = frame / 80, then row and column of the
// level's 5 x 16 grid.
TerrainCamera CityCamera(double latitude, double longitude, int frame);

bool WriteSanFrancisco(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                       const std::vector<uint32_t>& palette, std::string* error);

}  // namespace datakit
