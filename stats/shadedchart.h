// The shaded-globe chart of the statistics mode as the globe colouring sees it: one ramp entry per
// CountryID for the current statistic, and the flag by which the chart asks for its countries to
// be coloured again.
#pragma once

#include <cstdint>

constexpr int kShadedStatsTableSize = 661;  // one byte per CountryID

// The current shaded-globe chart's table: the ramp entry (0-255) of each country's statistic.
// Without such a chart this is a fatal error ("Aaargh! lookup table requested but not available
// for shaded stats").
const uint8_t* GetShadedStatsLookupTable();

// Set by the shaded-globe chart when its country colours must be laid over the globe again;
// cleared when the country movie closes.
extern int ShadedStatsRecolourPending;
