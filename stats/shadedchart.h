// The shaded-globe chart of the statistics mode as the globe colouring sees it: one colour index
// per CountryID for the current statistic and year, and the flag by which the charts ask for the
// countries to be coloured again; with them the helpers every chart shares.
#pragma once

#include <cstdint>

#include "globe/places.h"
#include "stats/chart.h"

constexpr int kShadedStatsTableSize = 661;  // one byte per CountryID 0..660

// The live shaded-globe chart's table: 1 no data, 2-255 the ramp from the lowest to the highest
// value, 0 only for an empty value range. Without such a chart (a repaint between two charts) the
// answer is a table of no data.
const uint8_t* GetShadedStatsLookupTable();
// The table GetShadedStatsLookupTable answers while a shaded-globe chart lives; null when none.
void SetShadedStatsTable(const uint8_t* table);

// Set by the line, ranking and scatter charts when the user selects a statistic in them, so that
// the next shaded globe recolours at once; cleared when the shaded globe has coloured the year and
// when the country movie closes.
extern int ShadedStatsRecolourPending;

// The id under which the statistics store a place: group 329 is stored as country 80.
CountryID StatCountryId(CountryID id);
// And back: 80 is the place list's 329.
CountryID StatCountryIdToCountryId(CountryID id);
// log10 of the magnitude; 0 for 0.
double Log10Magnitude(float x);

// The shaded-globe chart (chart id 13) as the main window's label pass asks it.
class GlobeChart : public Chart {
 public:
  // Nonzero with the shown statistic's value of the country in the shown year.
  int getCountryValue(CountryID country, float* value);
};
