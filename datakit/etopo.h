// Elevation and sea depth in metres from the ETOPO5 grid (netCDF-3 classic file), turned into
// an EarthGrid whose column 0 is at 180 W and row 0 at the north pole.
#pragma once

#include <filesystem>
#include <string>

#include "datakit/image.h"

namespace datakit {

// Reads float variable `variable` (rows south to north, longitudes from 0 E) of a netCDF-3 file.
bool LoadEtopo(const std::filesystem::path& path, const std::string& variable, EarthGrid* grid, std::string* error);

}  // namespace datakit
