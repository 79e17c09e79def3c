/*
 * Keeps a lookup table supplied by the test and a count of background deletions behind the
 * functions the program calls.
 */
#include "support/stats_shadedchart_double.h"

#include "app/errors.h"

namespace {
std::vector<uint8_t> shaded;
int backgroundDeletions = 0;
}  // namespace

int ShadedStatsRecolourPending = 0;

// A shorter table is padded with zeros, even an empty one, so ClearShadedTable is the way back to
// a null answer.
void stats_double::SetShadedTable(const std::vector<uint8_t>& table) {
  shaded = table;
  shaded.resize(kShadedStatsTableSize);
}
void stats_double::ClearShadedTable() { shaded.clear(); }
int stats_double::ChartBackgroundDeletions() { return backgroundDeletions; }

const uint8_t* GetShadedStatsLookupTable() {
  if (shaded.empty()) {
    ReportError(kErrorOwnText, 0, "Aaargh! lookup table requested but not available for shaded stats");
    return nullptr;
  }
  return shaded.data();
}

void DeleteChartBackground() { ++backgroundDeletions; }
