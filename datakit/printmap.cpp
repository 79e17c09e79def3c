// Writes the country print map from the country raster that the index frames use.
#include "datakit/printmap.h"

#include "datakit/dibfile.h"

namespace datakit {

bool WriteCountryPrintMap(const Kit& kit, const Earth& earth, const Palette& palette, std::string* error) {
  std::vector<uint8_t> px(size_t(kPrintMapWidth) * kPrintMapHeight);
  for (int y = 0; y < kPrintMapHeight; ++y)
    for (int x = 0; x < kPrintMapWidth; ++x) {
      const double lat = 90 - (y + 0.5) * 180.0 / kPrintMapHeight, lon = -180 + (x + 0.5) * 360.0 / kPrintMapWidth;
      const uint8_t p = earth.CountryPixel(lat, lon);
      px[size_t(y) * kPrintMapWidth + size_t(x)] = p == 0 ? uint8_t(kNoCountry) : p;
    }
  return SaveBmp8(kit.Folder("dibs") / "cntryprn.bmp", px, kPrintMapWidth, kPrintMapHeight, palette, error);
}

}  // namespace datakit
