// The Earth as the kit's sources describe it: day and night imagery, heights and depths, relief
// shading, the countries, and the looks of the globe movies made from them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "datakit/countries.h"
#include "datakit/image.h"
#include "datakit/kit.h"

namespace datakit {

struct Earth {
  EarthImage day, night;
  EarthGrid elevation;  // metres
  EarthGrid shade;      // relief shading, 0..1 with 0.75 on level ground
  CountryTable countries;
  CountryRaster raster;
  // The political colour (0 .. kPoliticalColours - 1) of each pixel value, neighbours differing.
  std::array<uint8_t, 256> political{};

  Rgb Day(double lat, double lon) const;
  Rgb Physical(double lat, double lon) const;
  Rgb Night(double lat, double lon) const;
  Rgb Political(double lat, double lon) const;
  uint8_t Shaded(double lat, double lon) const;  // grey 0-255
  uint8_t CountryPixel(double lat, double lon) const { return raster.At(lat, lon); }
  bool IsLand(double lat, double lon) const { return elevation.Sample(lat, lon) > 0 || raster.At(lat, lon) != 0; }
};

bool LoadEarth(const Kit& kit, Earth* earth, std::string* error);

// Colours spread over the Earth, for choosing the palette.
std::vector<Rgb> PaletteSamples(const Earth& earth);

}  // namespace datakit
