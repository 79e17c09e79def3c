// The ranking table (chart id 15) as the main window routes its list's owner drawing to it.
#pragma once

#include "platform/win.h"
#include "stats/chart.h"

class RankingChart : public Chart {
 public:
  int drawItem(DRAWITEMSTRUCT* item);
  int measureItem(MEASUREITEMSTRUCT* item);
};
