// The line chart: its chosen countries, the value range and axis scale, the points of each line
// and the yearly spread behind them, the legend, painting and printing.
#include "stats/linechart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "stats/chartui.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"

// Turns a loaded statistic into what the drawing code needs: the years with data, the chosen
// countries' values, the value range, the pixel points of the lines and the quartiles of each
// year. loadStatistic runs the steps in a fixed order, since the year count sizes the point and
// spread arrays and valueToY reads the range. A new country or scale repeats just some of the
// steps, then deletes plotBitmap so that the next paint draws the plot again. The chosen countries
// outlive the chart in RememberedLineCountries.
const COLORREF kLineSlotColours[kLineSlots] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};
CountryID RememberedLineCountries[kLineSlots] = {};
int LogSpansZero = 0;

namespace {

constexpr CountryID kTheWorld = 330;
constexpr CountryID kNoCountrySelected = 0xFFFF;
constexpr float kRangeStart = 3e18f;
constexpr float kDefaultSearchStart = 3e19f;
constexpr float kAutoLogRatio = 500000;

template <typename T>
void FreeArray(T*& p) {
  std::free(p);
  p = nullptr;
}

}  // namespace

LineChart::LineChart(OrbelWin* main, POINT origin, int w, int h)
    : mainWindow(main), x0(origin.x + 16), y0(origin.y + 8), width(w - 32), height(h - 24) {
  std::memcpy(countryIds, RememberedLineCountries, sizeof countryIds);
}

LineChart::~LineChart() {
  freeArrays();
  FreeArray(yearIndex);
  for (float*& s : spread) FreeArray(s);
  if (plotBitmap) DeleteObject(plotBitmap);
  std::memcpy(RememberedLineCountries, countryIds, sizeof countryIds);
}

// countryValues point into the statistic's own values, so they are just cleared; the point arrays
// belong to the chart and are freed.
void LineChart::freeArrays() {
  for (int i = 0; i < kLineSlots; ++i) {
    FreeArray(countryPoints[i]);
    countryValues[i] = nullptr;
  }
}

int LineChart::kind() { return kLineChartKind; }
int LineChart::isShowingData() { return statistic && yearCount > 1 ? 1 : 0; }

int LineChart::hasCountry(int countryId) {
  return FindStatCountryRow(statistic, StatCountryId(static_cast<CountryID>(countryId))) >= 0 ? 1 : 0;
}

void LineChart::invalidateChart() {
  if (!MainWindowHandle) return;
  const RECT left{0, 0, x0 + width, 480};
  const RECT above{0, 0, 640, y0};
  InvalidateRect(MainWindowHandle, &left, FALSE);
  InvalidateRect(MainWindowHandle, &above, FALSE);
}

void LineChart::selectStatistic(int n) {
  statNo = static_cast<int16_t>(n);
  BeginBusyCursor();
  loadStatistic(LoadPrimaryStatistic(n));
  EndBusyCursor();
  ShadedStatsRecolourPending = 1;
  if (plotBitmap) DeleteObject(plotBitmap);
  plotBitmap = nullptr;
  invalidateChart();
}

void LineChart::loadStatistic(Statistic* s) {
  if (!s) {
    statistic = nullptr;
    yearCount = 1;
    ReportError(kErrorOwnText, 1, "An unexpected error has occurred loading a statistic.");
    return;
  }
  if (s->yearStep == 0) s->yearStep = 1;
  statistic = s;
  FreeArray(yearIndex);
  ListYearsWithData(s, &yearCount, &yearIndex);
  // The last year falls 4 pixels short of the right edge: 38 years in a width of 300 give 296 / 37
  // = 8 pixels a year.
  yearSpacing = yearCount > 1 && s->countryCount ? float(width - 4) / float(yearCount - 1) : 1;
  freeArrays();

  bool anyCountry = false;
  for (CountryID id : countryIds) anyCountry = anyCountry || id != 0;
  if (!anyCountry || s->countryCount == 1) pickDefaultCountries();

  // Each country again, in slot order: those without data in this statistic drop out.
  CountryID previous[kLineSlots];
  // Clearing the slots first lets addCountry fill them from the front, so a line can change
  // colour: if the second of three countries drops out, the third moves into its slot.
  std::memcpy(previous, countryIds, sizeof previous);
  std::memset(countryIds, 0, sizeof countryIds);
  nextSlot = 0;
  for (CountryID id : previous)
    if (id != 0) addCountry(id);

  computeRange();
  // A range of more than 500000 to 1 switches to the log scale: 2 to 2000000 passes the first
  // test, -1 to 600000 the second. Redraw is 0 because the points and spread are computed below.
  if (min != 0 && (max / min > kAutoLogRatio || max / min < -kAutoLogRatio)) setLogScale(1, 0);
  title[0] = units[0] = '\0';
  GetStatisticName(title, sizeof title, statNo);
  GetStatisticUnits(units, sizeof units, statNo);
  computePoints();
  computeSpread();
  if (plotBitmap) DeleteObject(plotBitmap);
  plotBitmap = nullptr;
  RefillStatisticsPlaces(mainWindow);
}

// The lowest and the highest country of the year before the last year with data; The World for a
// statistic of one country.
void LineChart::pickDefaultCountries() {
  std::memset(countryIds, 0, sizeof countryIds);
  if (statistic->countryCount == 1) {
    countryIds[0] = kTheWorld;
    return;
  }
  if (yearCount == 0 || !statistic->values) return;
  const int years = StatYearCount(statistic);
  int j = yearIndex[yearCount - 1] - 1;
  if (j < 0) j = 0;
  float lowest = kDefaultSearchStart, highest = -kDefaultSearchStart;
  for (int i = 0; i < statistic->countryCount; ++i) {
    const int16_t id = statistic->countryIds[i];
    if (IsAggregateRegion(id)) continue;
    const float v = statistic->values[size_t(j) + size_t(years) * size_t(i)];
    if (IsNoData(v) || v == 0) continue;
    // A country that is both lowest and highest takes both slots here; addCountry later finds it
    // in the first and keeps one line.
    if (v < lowest) {
      lowest = v;
      countryIds[0] = static_cast<CountryID>(id);
    }
    if (v > highest) {
      highest = v;
      countryIds[1] = static_cast<CountryID>(id);
    }
  }
}

// Uses the first slot that is empty or already holds the country; with all six taken, nextSlot
// names the one to replace and moves on, 5 being followed by 0. computePoints must follow, because
// the new array is zeroed and lacks the x of -1 that ends a line.
void LineChart::addCountry(CountryID id) {
  id = StatCountryId(id);
  if (!statistic || yearCount < 2 || statistic->countryCount == 0 || statistic->yearStep == 0) return;
  const int row = FindStatCountryRow(statistic, id);
  if (row < 0) return;
  int slot = -1;
  for (int i = 0; i < kLineSlots && slot < 0; ++i)
    if (countryIds[i] == id || countryIds[i] == 0) slot = i;
  if (slot < 0) {
    slot = nextSlot;
    nextSlot = static_cast<int16_t>((nextSlot + 1) % kLineSlots);
  }
  countryIds[slot] = id;
  countryValues[slot] = statistic->values + size_t(row) * size_t(StatYearCount(statistic));
  FreeArray(countryPoints[slot]);
  countryPoints[slot] = static_cast<POINT*>(std::calloc(size_t(yearCount), sizeof(POINT)));
  if (!countryPoints[slot]) ReportError(kErrorMemory, 0);
}

void LineChart::selectCountry(CountryID country) {
  if (country == kNoCountrySelected) return;
  BeginBusyCursor();
  selectedSlot = -1;
  addCountry(country);
  // The range stays as it is, since it covers the whole statistic and not just the chosen
  // countries.
  computePoints();
  if (plotBitmap) DeleteObject(plotBitmap);
  plotBitmap = nullptr;
  invalidateChart();
  EndBusyCursor();
}

void LineChart::reloadSelection() {
  HWND list = MainWindowChild(kStatisticListId);
  const LRESULT row = list ? SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
  if (row == LB_ERR) {
    selectStatistic(-1);
    return;
  }
  const LRESULT data = SendMessage(list, LB_GETITEMDATA, WPARAM(row), 0);
  if (data != -1) selectStatistic(static_cast<int>(data));
}

void LineChart::deleteSelected() {
  if (selectedSlot < 0) return;
  countryIds[selectedSlot] = 0;
  countryValues[selectedSlot] = nullptr;
  FreeArray(countryPoints[selectedSlot]);
  nextSlot = selectedSlot;
  selectedSlot = -1;
  bool anyCountry = false;
  for (CountryID id : countryIds) anyCountry = anyCountry || id != 0;
  // With no country left, loading the statistic again picks the default ones.
  if (anyCountry)
    draw();
  else
    selectStatistic(statNo);
}

// ---- the scale ---------------------------------------------------------------------------------------------

void LineChart::computeRange() {
  min = kRangeStart;
  max = -kRangeStart;
  float smallestPositive = kRangeStart, largestNegative = -kRangeStart;
  LogSpansZero = 0;
  zeroLine = 0;
  if (!statistic || !statistic->values) return;
  const bool regions = StatUsesAggregates(statNo) != 0;
  const int years = StatYearCount(statistic);
  for (int i = 0; i < statistic->countryCount; ++i) {
    if (!regions && IsAggregateRegion(statistic->countryIds[i])) continue;
    for (int j = 0; j < years; ++j) {
      const float v = statistic->values[size_t(i) * size_t(years) + size_t(j)];
      if (IsNoData(v) || v == 0) continue;
      min = std::min(min, v);
      max = std::max(max, v);
      if (v > 0) smallestPositive = std::min(smallestPositive, v);
      if (v < 0) largestNegative = std::max(largestNegative, v);
    }
  }
  if (!logScale) return;
  logMin = static_cast<float>(Log10Magnitude(min == 0 ? smallestPositive : min));
  logMax = static_cast<float>(Log10Magnitude(max));
  logSmallestPositive = static_cast<float>(Log10Magnitude(smallestPositive));
  logLargestNegative = static_cast<float>(Log10Magnitude(largestNegative));
  // With values on both sides of zero, the height is shared in proportion to the decades on each
  // side. For -100 to -10 and 1 to 1000, n = 1 and p = 3, so a height of 280 puts zeroLine 70
  // pixels above the bottom.
  if (min < 0 && max >= 0) {
    LogSpansZero = 1;
    const double p = std::fabs(double(logMax) - logSmallestPositive);
    const double n = std::fabs(double(logLargestNegative) - logMin);
    zeroLine = static_cast<int16_t>(p + n == 0 ? height : std::trunc(n / (p + n) * height));
  }
}

// Maps a value to a window y; g is the height above the plot's bottom, subtracted because y grows
// downwards. On a linear scale from 10 to 110 and 300 pixels high, 60 gives g = 150. Equal limits
// give the middle, which also avoids a division by zero.
int LineChart::valueToY(float v) const {
  if (min == max) return y0 + height / 2;
  if (v == max) return y0;
  if (v == min) return y0 + height;
  double g;
  if (!logScale) {
    g = (double(v) - min) / (double(max) - min) * height;
  } else {
    // Zero has no logarithm, so it takes the place of the smallest positive value, or of zeroLine
    // when the scale spans zero. Zeros do arrive here, because computeSpread keeps them.
    const double lv = v == 0 ? logSmallestPositive : Log10Magnitude(v);
    if (!LogSpansZero) {
      // A scale of one decade's point has no height: its values sit in the middle.
      if (logMax == logMin) return y0 + height / 2;
      g = std::fabs(lv - logMin) / std::fabs(double(logMax) - logMin) * height;
    } else if (v > 0) {
      // Positive values fill the part above zeroLine: with zeroLine 70 of 280 and values from 1 to
      // 1000, 10 lies a third of the way up the remaining 210, at 140.
      g = logMax == logSmallestPositive
              ? height
              : zeroLine + (lv - logSmallestPositive) / std::fabs(double(logMax) - logSmallestPositive) * (height - zeroLine);
    } else if (v < 0) {
      g = logLargestNegative == logMin
              ? 0
              : zeroLine + (logLargestNegative - lv) / std::fabs(double(logLargestNegative) - logMin) * zeroLine;
    } else {
      g = zeroLine;
    }
  }
  return y0 + height - static_cast<int>(std::trunc(g));
}

// Without redraw the caller must compute the points itself, as loadStatistic does.
void LineChart::setLogScale(int on, int redraw) {
  on = on ? 1 : 0;
  if (on == logScale) return;
  logScale = on;
  CheckLogScaleItem(on);
  if (!statistic) return;
  computeRange();
  if (!redraw) return;
  BeginBusyCursor();
  computePoints();
  computeSpread();
  invalidateChart();
  if (plotBitmap) DeleteObject(plotBitmap);
  plotBitmap = nullptr;
  EndBusyCursor();
}

// ---- points and spread --------------------------------------------------------------------------------------

void LineChart::computePoints() {
  if (!statistic || yearCount < 2 || statistic->countryCount == 0) return;
  for (int s = 0; s < kLineSlots; ++s) {
    POINT* points = countryPoints[s];
    const float* values = countryValues[s];
    if (!points || !values) continue;
    // The points are packed, and an x of -1 ends a list shorter than the year count. Skipped years
    // keep their room on the axis: at 100 pixels a year, the values 5, none, 7 give points at x0
    // and x0 + 200, then -1.
    points[0].x = -1;
    int n = 0;
    for (int k = 0; k < yearCount; ++k) {
      const float v = values[yearIndex[k]];
      if (IsNoData(v) || v == 0) continue;
      points[n].x = x0 + static_cast<int>(std::trunc(yearSpacing * float(k)));
      points[n].y = valueToY(v);
      ++n;
      if (n < yearCount) points[n].x = -1;
    }
  }
}

void LineChart::computeSpread() {
  if (!statistic || yearCount < 2 || statistic->countryCount == 0 || statistic->yearStep == 0) return;
  for (float*& s : spread) {
    std::free(s);
    s = static_cast<float*>(std::calloc(size_t(yearCount), sizeof(float)));
    if (!s) {
      ReportError(kErrorMemory, 0);
      return;
    }
  }
  const int years = StatYearCount(statistic);
  std::vector<float> values;
  for (int k = 0; k < yearCount; ++k) {
    values.clear();
    for (int i = 0; i < statistic->countryCount; ++i) {
      if (IsAggregateRegion(statistic->countryIds[i])) continue;
      const float v = statistic->values[size_t(i) * size_t(years) + yearIndex[k]];
      if (!IsNoData(v)) values.push_back(v);
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0) continue;
    // The quartiles are plain picks from the sorted values: 10 of them give positions 0, 2, 5, 7
    // and 9, and a single one fills all five rows.
    spread[0][k] = values[0];
    spread[1][k] = values[n / 4];
    spread[2][k] = values[n / 2];
    spread[3][k] = values[3 * n / 4];
    spread[4][k] = values[n - 1];
  }
}
