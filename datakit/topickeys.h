// The colour classes of the Geosphere globe (heights of the land) and of the Hydrosphere globe
// (depths of the sea), shared by the globes and by the colour keys of their scale pictures so
// that key and globe agree by construction.
#pragma once

#include <vector>

#include "datakit/image.h"

namespace datakit {

struct KeyClass {
  double from, to;  // metres (heights up, depths down, both positive); `to` < 0: no upper bound
  Rgb colour;
};

// Land heights of "ggeo.avi", lowest first; the sea there is kGeoSea.
const std::vector<KeyClass>& GeoClasses();
constexpr Rgb kGeoSea = {44, 86, 170};

// Sea depths of "ghydros.avi", shallowest first; the land there is kHydroLand, rivers and lakes
// kHydroFreshWater, glaciers and ice shelves kHydroIce.
const std::vector<KeyClass>& HydroClasses();
constexpr Rgb kHydroLand = {186, 176, 152}, kHydroFreshWater = {40, 110, 230}, kHydroIce = {246, 250, 255};

// The class a height (ggeo) or depth (ghydros) in metres falls in.
int ClassOf(const std::vector<KeyClass>& classes, double metres);

}  // namespace datakit
