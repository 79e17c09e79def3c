// The statistics charts as the globe and place-list code see them: the chart the statistics mode
// shows, asked whether it shows data and told which country the user chose in the places list,
// and the chart area's cached background, deleted at program exit.
#pragma once

#include <cstdint>

#include "globe/places.h"

class Chart {
 public:
  virtual ~Chart() = default;
  // Non-zero while a statistic with data is shown.
  virtual int isShowingData() = 0;
  // The country chosen in the main places list; each chart kind shows or marks it.
  virtual void selectCountry(CountryID country) = 0;
};

// Deletes the cached background bitmap of the chart area when there is one, and forgets it.
void DeleteChartBackground();
