// The city zoom pictures: for each of the five city modes a movie of square tiles, level by level,
// and the "ZmCy" table that describes the levels (TILE 28100-28104).
#pragma once

#include <string>

#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

struct Earth;

bool WriteCityZoom(const Kit& kit, const Earth& earth, const ColourIndexer& indexer, const std::vector<uint32_t>& palette,
                   std::string* rc, std::string* error);

}  // namespace datakit
