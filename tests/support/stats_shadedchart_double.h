// Stands in for the statistics charts in tests of the globe colouring and the places list: a
// shaded-globe lookup table the test fills, and a chart that records what it was told.
// Deliverables link the statistics code instead.
#pragma once

#include <cstdint>
#include <vector>

#include "stats/chart.h"
#include "stats/shadedchart.h"

namespace stats_double {

// The table GetShadedStatsLookupTable answers; empty (the default) means no shaded-globe chart.
void SetShadedTable(const std::vector<uint8_t>& table);
void ClearShadedTable();
int ChartBackgroundDeletions();

class RecordingChart : public Chart {
 public:
  int showing = 1;
  std::vector<CountryID> selected;
  int isShowingData() override { return showing; }
  void selectCountry(CountryID country) override { selected.push_back(country); }
};

}  // namespace stats_double
