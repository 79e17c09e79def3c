// The table of colour indexes the globe colouring reads (the shaded chart's, else all "no data"),
// the statistics' stored id of the country that the place groups know under another id, and the
// logarithmic magnitude the scales use.
#include <cmath>
#include <cstring>

#include "stats/shadedchart.h"

namespace {

constexpr CountryID kStoredAsCountry = 80;
constexpr CountryID kGroupStoredAsCountry = 329;
constexpr uint8_t kNoDataIndex = 1;

struct ShadedState {
  const uint8_t* live = nullptr;
  uint8_t noData[kShadedStatsTableSize];
  ShadedState() { std::memset(noData, kNoDataIndex, sizeof noData); }
};

ShadedState& Shaded() {
  static ShadedState state;
  return state;
}

}  // namespace

int ShadedStatsRecolourPending = 0;

const uint8_t* GetShadedStatsLookupTable() { return Shaded().live ? Shaded().live : Shaded().noData; }
void SetShadedStatsTable(const uint8_t* table) { Shaded().live = table; }

CountryID StatCountryId(CountryID id) { return id == kGroupStoredAsCountry ? kStoredAsCountry : id; }
CountryID StatCountryIdToCountryId(CountryID id) { return id == kStoredAsCountry ? kGroupStoredAsCountry : id; }

double Log10Magnitude(float x) {
  if (x == 0) return 0;
  return std::log10(std::fabs(static_cast<double>(x)));
}
