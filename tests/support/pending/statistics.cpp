// The statistics charts still to come.
#include "stats/rankingchart.h"
#include "stats/shadedchart.h"
#include "support/pending_call.h"

// The float is never written: the process ends before the caller could read it or a result.
int GlobeChart::getCountryValue(CountryID, float*) { PendingCall("GlobeChart::getCountryValue"); }
int RankingChart::drawItem(DRAWITEMSTRUCT*) { PendingCall("RankingChart::drawItem"); }
int RankingChart::measureItem(MEASUREITEMSTRUCT*) { PendingCall("RankingChart::measureItem"); }
