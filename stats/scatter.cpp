// The scatter chart: the countries and years the X and Y statistics share, their axes and ranges,
// the second statistic list and category popup, the flags plotted, clicks on them and printing.
#include "stats/scatter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "app/transbmp.h"
#include "features/miniicons.h"
#include "imaging/regioncopy.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "stats/chartui.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"
#include "stats/statlists.h"

ClassDescriptor PlottedCountry::classDescriptor("DudoDerad: Plotted Country");

const ClassDescriptor& PlottedCountry::isA() const { return classDescriptor; }

// For a country of 0 or more, the multiply and subtract leave the id in the low 16 bits and its
// complement in the high 16: id 5 gives 0xFFFA0005. The xor then mixes y into the high half and x
// into the low half, so one country hashes differently at different places.
uint32_t PlottedCountry::hash() const {
  const uint32_t id = static_cast<uint32_t>(static_cast<int32_t>(country));
  return (id * static_cast<uint32_t>(-65535) - 65536u) ^ ((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFFu));
}

// Orders by country id alone, ignoring the position. An object of another class makes the cast
// null and the answer 0.
int PlottedCountry::less(const Object& other) const {
  const auto* p = dynamic_cast<const PlottedCountry*>(&other);
  return p && country < p->country ? 1 : 0;
}

namespace {

constexpr float kSearchStart = 3e19f;
// Compared with dx*dx + dy*dy by a strict less-than: an offset of (8, 7) gives 113 and hits, while
// (8, 8) gives exactly 128 and misses.
constexpr int kHitRadiusSquared = 128;
constexpr int kFirstGroupNotPlotted = 328;
constexpr int kNoCommonYear = 1992;
constexpr int kFlashes = 3;
constexpr DWORD kFlashMilliseconds = 166;
constexpr COLORREF kFlagKey = RGB(255, 0, 255);

// The step must not be 0, as it is the divisor here; computeCommonYears tests both steps before it
// calls this.
bool OnGrid(const Statistic* s, int year) {
  return year >= s->firstYear && year <= s->lastYear && (year - s->firstYear) % s->yearStep == 0;
}

// The values lie row by row, one row per country and one column per year step. For a first year of
// 1960, a step of 10 and 5 years, row 3 in 1980 is column 2, so element 3 * 5 + 2 = 17. Anything
// outside the table reads as kNoData. The step must not be 0, which getCountryXY checks first.
float ValueOf(const Statistic* s, int row, int year) {
  const int years = StatYearCount(s);
  const int k = (year - s->firstYear) / s->yearStep;
  if (row < 0 || k < 0 || k >= years || !s->values) return kNoData;
  return s->values[size_t(row) * size_t(years) + size_t(k)];
}

}  // namespace

// The plot area is inset by 8 pixels at the left, top and right, and by 32 at the bottom.
ScatterChart::ScatterChart(OrbelWin* main, POINT origin, int width, int height, YearBar* bar)
    : yearBar(bar), plotX(origin.x + 8), plotY(origin.y + 8), plotWidth(width - 16), plotHeight(height - 40), mainWindow(main) {
  yearOffset = static_cast<int16_t>(yearBar ? yearBar->getPosition() : 0);
}

ScatterChart::~ScatterChart() {
  // The Y statistic came from LoadSecondStatistic, so its slot is cleared with the chart. The X
  // statistic was loaded as the primary one and is left alone here.
  ClearSecondStatistic();
  emptyPlotted();
}

// The chart owns the listed objects, so each is unlinked before it is deleted. Pointers obtained
// from hitTest are dead after this.
void ScatterChart::emptyPlotted() {
  while (!plottedList.isEmpty()) {
    Object* first = plottedList.first();
    plottedList.removeFirst();
    delete first;
  }
}

int ScatterChart::kind() { return kScatterChartKind; }
void ScatterChart::draw() {}

int ScatterChart::isShowingData() {
  return xStatistic && yStatistic && !common.empty() && commonYearCount >= 1 ? 1 : 0;
}

void ScatterChart::invalidate(int left, int top, int right, int bottom) {
  if (!MainWindowHandle) return;
  const RECT r{left, top, right, bottom};
  InvalidateRect(MainWindowHandle, &r, FALSE);
}

// ---- years, countries and values -------------------------------------------------------------------------

int ScatterChart::computeCommonYears() {
  int count = 0;
  int first = 0, last = 0, step = 1, previousDifference = 0;
  bool irregular = false;
  if (xStatistic && yStatistic && xStatistic->yearStep && yStatistic->yearStep) {
    const int from = std::max(xStatistic->firstYear, yStatistic->firstYear);
    const int to = std::min(xStatistic->lastYear, yStatistic->lastYear);
    for (int y = from; y <= to; ++y) {
      if (!OnGrid(xStatistic, y) || !OnGrid(yStatistic, y)) continue;
      if (count == 0) {
        first = y;
      } else {
        const int difference = y - last;
        if (count > 1 && difference != previousDifference) irregular = true;
        // A step of 1 is the fallback for uneven gaps; it also stays at its initial 1 when just
        // one year is shared, so the loop and division below never use 0.
        step = irregular ? 1 : difference;
        previousDifference = difference;
      }
      last = y;
      ++count;
    }
  }
  const int shift = ChartShift();
  commonYears.clear();
  if (count == 0) {
    commonYearCount = 0;
    firstCommonYear = lastCommonYear = 0;
    commonStep = 1;
    yearOffset = 0;
    SetChartYear(kNoCommonYear);
    if (yearBar) {
      const int32_t only[] = {kNoCommonYear};
      yearBar->setYears(only, 1);
    }
    invalidate(0, 0, 640, 413 - shift);
    return 0;
  }
  firstCommonYear = static_cast<int16_t>(first);
  lastCommonYear = static_cast<int16_t>(last);
  commonStep = static_cast<int16_t>(step);
  commonYearCount = static_cast<int16_t>(count == 1 ? 1 : (last - first + step) / step);
  // The offset counts years, not positions in the bar. It is pulled into the new span: 30 becomes
  // 20 when the common years run from 1970 to 1990.
  if (yearOffset > last - first) yearOffset = static_cast<int16_t>(last - first);
  if (yearOffset < 0) yearOffset = 0;
  xYearShift = static_cast<int16_t>(first - xStatistic->firstYear);
  yYearShift = static_cast<int16_t>(first - yStatistic->firstYear);
  for (int y = first; y <= last; y += step) commonYears.push_back(y);
  if (yearBar) {
    yearBar->setYears(commonYears.data(), static_cast<int32_t>(commonYears.size()));
    yearBar->setCurrentYear(GetChartYear());
    // The chart year is read back through the position the bar settled on, and becomes 0 if that
    // position is not in the list.
    const int p = yearBar->getPosition();
    SetChartYear(p >= 0 && size_t(p) < commonYears.size() ? commonYears[size_t(p)] : 0);
  }
  return 1;
}

// The result keeps the order of the X statistic's countries. Ids from kFirstGroupNotPlotted
// upwards are left out even when both statistics have them.
void ScatterChart::computeCommonCountries() {
  common.clear();
  if (!xStatistic || !yStatistic || !xStatistic->countryIds) return;
  common.reserve(std::max(xStatistic->countryCount, yStatistic->countryCount));
  for (int i = 0; i < xStatistic->countryCount; ++i) {
    const int16_t id = xStatistic->countryIds[i];
    if (id < kFirstGroupNotPlotted && FindStatCountryRow(yStatistic, id) >= 0) common.push_back(id);
  }
}

// Takes the program's country id and maps it to the statistics' id itself, so callers must not map
// it first. A result of 1 means both rows exist, but either value may still be kNoData and has to
// be tested.
int ScatterChart::getCountryXY(CountryID country, float* x, float* y) {
  const CountryID id = StatCountryId(country);
  const int xRow = FindStatCountryRow(xStatistic, id);
  const int yRow = FindStatCountryRow(yStatistic, id);
  if (xRow < 0 || yRow < 0) {
    *x = xs.minimum;
    *y = ys.minimum;
    return 0;
  }
  // Here the outputs are left as the caller set them, unlike the branch above, which fills in the
  // axis minimums.
  if (!xStatistic->yearStep || !yStatistic->yearStep || commonYearCount == 0) return 0;
  const int year = firstCommonYear + yearOffset;
  *x = ValueOf(xStatistic, xRow, year);
  *y = ValueOf(yStatistic, yRow, year);
  return 1;
}

int ScatterChart::hasCountry(int countryId) {
  if (!xStatistic || !yStatistic) return 0;
  float x = 0, y = 0;
  return getCountryXY(static_cast<CountryID>(countryId), &x, &y) && !IsNoData(x) && !IsNoData(y) ? 1 : 0;
}

// The range spans every year of the statistic, not just the shown one, so the axes keep their
// scale as the year changes.
void ScatterChart::computeRange(const Statistic* s, ScatterAxis* a, int pixels) {
  *a = ScatterAxis{};
  if (!s || !s->values) return;
  // Aggregate regions stretch the axis only when both chosen statistics use them. Both statistic
  // numbers must therefore be set before the ranges are computed.
  const bool regions = StatUsesAggregates(xStatNo) && StatUsesAggregates(yStatNo);
  const int years = StatYearCount(s);
  float smallestPositive = kSearchStart, largestNegative = -kSearchStart;
  for (int i = 0; i < s->countryCount; ++i) {
    if (!regions && IsAggregateRegion(s->countryIds[i])) continue;
    for (int j = 0; j < years; ++j) {
      const float v = s->values[size_t(i) * size_t(years) + size_t(j)];
      // Zero has no logarithm, so on a log scale it stays out of the range. A log axis thus never
      // has 0 as its minimum or maximum.
      if (IsNoData(v) || (logScale && v == 0)) continue;
      a->minimum = std::min(a->minimum, v);
      a->maximum = std::max(a->maximum, v);
      if (v > 0) smallestPositive = std::min(smallestPositive, v);
      if (v < 0) largestNegative = std::max(largestNegative, v);
    }
  }
  if (!logScale) return;
  a->logMinimum = static_cast<float>(Log10Magnitude(a->minimum));
  a->logMaximum = static_cast<float>(Log10Magnitude(a->maximum));
  a->logSmallestPositive = static_cast<float>(Log10Magnitude(smallestPositive));
  a->logLargestNegative = static_cast<float>(Log10Magnitude(largestNegative));
  // With both signs present the axis is split, each side getting pixels in proportion to its log
  // span. If the negative logs span 0 to 2 and the positive ones 1 to 4, the spans are 2 and 3,
  // and 400 pixels give a negative band of 2 / 5 * 400 = 160.
  if (a->minimum < 0 && a->maximum >= 0) {
    a->bothSigns = 1;
    const double negative = std::fabs(double(a->logLargestNegative) - a->logMinimum);
    const double sum = std::fabs(double(a->logMaximum) - a->logSmallestPositive) + negative;
    a->negativeBand = sum == 0 ? 0 : static_cast<int>(std::trunc(negative / sum * pixels));
  }
}

void ScatterChart::computeXRange() { computeRange(xStatistic, &xs, plotWidth); }
void ScatterChart::computeYRange() { computeRange(yStatistic, &ys, plotHeight); }

// Missing data is treated as 0, then clamped into the range. On a linear axis from 0 to 200 that
// is 400 pixels wide, 50 lands 100 pixels right of plotX. Equal ends return early, since the range
// is the divisor.
int16_t ScatterChart::valueToX(float v) const {
  if (IsNoData(v)) v = 0;
  const ScatterAxis& a = xs;
  if (a.minimum == a.maximum) return 0;
  v = std::clamp(v, a.minimum, a.maximum);
  if (!logScale) return static_cast<int16_t>(plotX + std::trunc((double(v) - a.minimum) * plotWidth / (double(a.maximum) - a.minimum)));
  // After the clamp, 0 survives only on an axis with both signs, because log ranges contain no
  // zeros; it is then placed at the edge of the negative band.
  const double l = v == 0 ? a.logSmallestPositive : Log10Magnitude(v);
  const int band = a.negativeBand;
  double x;
  // With plotX 8, width 400, band 160 and positive logs 1 to 4, a log of 2.5 gives 8 + 160 +
  // trunc(241 * 1.5 / 3) = 288. With negative logs 0 to 2, a log of 1 gives 8 + 160 + 1 - 80 = 89:
  // larger magnitudes move left.
  if (a.bothSigns) {
    if (v > 0)
      x = a.logSmallestPositive == a.logMaximum
              ? plotX + plotWidth
              : plotX + band +
                    std::trunc((plotWidth - band + 1) * (l - a.logSmallestPositive) / std::fabs(double(a.logMaximum) - a.logSmallestPositive));
    else if (v == 0)
      x = plotX + band;
    else
      x = a.logMinimum == a.logLargestNegative
              ? plotX
              : plotX + band + 1 + std::trunc(band * (a.logLargestNegative - l) / std::fabs(double(a.logLargestNegative) - a.logMinimum));
  } else {
    if (a.logMinimum == a.logMaximum) return 0;
    // The absolute differences make this work for all-negative axes too. There the minimum has the
    // larger log: with ends 2 and 0, a log of 1 lands halfway.
    x = plotX + std::trunc(std::fabs(l - a.logMinimum) / std::fabs(double(a.logMaximum) - a.logMinimum) * plotWidth);
  }
  return static_cast<int16_t>(x);
}

// The counterpart of valueToX, measured up from the bottom edge because window y grows downwards.
// With plotY 8 and height 400 the bottom is 408, so 50 on a linear axis from 0 to 200 gives 308.
int16_t ScatterChart::valueToY(float v) const {
  if (IsNoData(v)) v = 0;
  const ScatterAxis& a = ys;
  const int bottom = plotY + plotHeight;
  if (a.minimum == a.maximum) return 0;
  v = std::clamp(v, a.minimum, a.maximum);
  if (!logScale) return static_cast<int16_t>(bottom - std::trunc((double(v) - a.minimum) * plotHeight / (double(a.maximum) - a.minimum)));
  const double l = v == 0 ? a.logSmallestPositive : Log10Magnitude(v);
  const int band = a.negativeBand;
  double y;
  // With bottom 408, band 160 and positive logs 1 to 4, a log of 2.5 gives 408 - 160 - 120 + 1 =
  // 129. Zero gives 248, and a negative log of 1 within 0 to 2 gives 408 + 80 - 160 = 328.
  if (a.bothSigns) {
    if (v > 0)
      y = a.logSmallestPositive == a.logMaximum
              ? plotY
              : bottom - band -
                    std::trunc((plotHeight - band + 1) * (l - a.logSmallestPositive) / std::fabs(double(a.logMaximum) - a.logSmallestPositive)) + 1;
    else if (v == 0)
      y = bottom - band;
    else
      y = a.logLargestNegative == a.logMinimum
              ? bottom
              : bottom - std::trunc(band * (a.logLargestNegative - l) / std::fabs(double(a.logLargestNegative) - a.logMinimum)) - band;
  } else {
    if (a.logMinimum == a.logMaximum) return static_cast<int16_t>(bottom);
    y = bottom - std::trunc(std::fabs(l - a.logMinimum) / std::fabs(double(a.logMaximum) - a.logMinimum) * plotHeight);
  }
  return static_cast<int16_t>(y);
}

// ---- choosing statistics and years ------------------------------------------------------------------------

void ScatterChart::setXStatistic(Statistic* s) {
  if (!s) {
    ReportError(kErrorOwnText, 1, "Error loading statistic");
    return;
  }
  xStatistic = s;
  if (xStatistic && yStatistic) {
    computeXRange();
    computeYRange();
  }
}

void ScatterChart::setYStatistic(Statistic* s) {
  if (!s) {
    ReportError(kErrorOwnText, 1, "Error loading statistic");
    return;
  }
  yStatistic = s;
  if (xStatistic && yStatistic) {
    computeXRange();
    computeYRange();
  }
}

// The one path behind both lists: `x` is true for the second list, whose statistic goes through
// the primary loader, while the Y statistic uses the second loader. The number is stored before
// loading because the range computation reads it.
void ScatterChart::selectStatisticOf(bool x, int n) {
  BeginBusyCursor();
  if (!x) ShadedStatsRecolourPending = 1;
  (x ? xStatNo : yStatNo) = static_cast<int16_t>(n);
  // After a reload of the shaded globe the next two selections keep the year; from then on each
  // new statistic starts at the first common year.
  const int reset = GetYearResetState();
  if (reset == 3) yearOffset = 0;
  // Starting from 0 the state goes to 2, then 3, and stays at 3, so the offset is first cleared on
  // the third selection.
  SetYearResetState(reset == 3 ? 3 : reset == 2 ? 3 : 2);
  if (!x) {
    setYStatistic(LoadSecondStatistic(n));
    yTitle[0] = yUnits[0] = '\0';
    GetStatisticName(yTitle, sizeof yTitle, n);
    GetStatisticUnits(yUnits, sizeof yUnits, n);
    invalidate(0, 0, plotX + plotWidth, 480);
    invalidate(0, 0, 640, plotY);
  } else {
    setXStatistic(LoadPrimaryStatistic(n));
  }
  if (computeCommonYears()) {
    if (x) {
      xTitle[0] = xUnits[0] = '\0';
      GetStatisticName(xTitle, sizeof xTitle, n);
      GetStatisticUnits(xUnits, sizeof xUnits, n);
      invalidate(0, 0, plotX + plotWidth, 480);
      invalidate(0, 0, 640, 480);
    }
    computeCommonCountries();
    RefillStatisticsPlaces(mainWindow);
    // Converts the offset in years to a bar position: 20 years at a step of 10 is position 2.
    if (yearBar) yearBar->setPosition(yearOffset / std::max<int16_t>(commonStep, 1));
  } else if (!x) {
    common.clear();
  }
  EndBusyCursor();
}

void ScatterChart::selectStatistic(int n) { selectStatisticOf(false, n); }
void ScatterChart::selectSecondStatistic(int n) { selectStatisticOf(true, n); }

namespace {

// The item data of a list's selected row: `none` without a selection, 0 for a row of -1.
int SelectedData(int listId, int none) {
  HWND list = MainWindowChild(listId);
  const LRESULT row = list ? SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
  if (row == LB_ERR) return none;
  const LRESULT data = SendMessage(list, LB_GETITEMDATA, WPARAM(row), 0);
  // LB_ERR is also -1, so a failed query gives 0 as well.
  return data == -1 ? 0 : static_cast<int>(data);
}

}  // namespace

// Y goes first because selecting it sets yStatNo, the fallback for X: with no selection in the
// second list, the Y statistic is plotted against itself. An item data of 0 leaves that axis
// unchanged.
void ScatterChart::reloadSelection() {
  const int y = SelectedData(kStatisticListId, -1);
  if (y == 0) return;
  selectStatistic(y);
  const int x = SelectedData(kSecondStatisticListId, yStatNo);
  if (x != 0) selectSecondStatistic(x);
}

void ScatterChart::initControls() {
  FillStatisticList(kSecondStatisticListId, 1);
  FillStatCategoryCombo(kSecondCategoryPopupId);
}

// The list must be refilled first, since reloadSelection reads the selection back from it.
void ScatterChart::selectSecondCategory(int category) {
  FillStatisticList(kSecondStatisticListId, category);
  reloadSelection();
}

// Turns the bar's index into an offset in years: index 2 at a step of 10 is 20. The chart year is
// set even when the offset is unchanged; the return after it skips only the recomputation and
// repaint.
void ScatterChart::yearChanged(int32_t index) {
  const int offset = index * commonStep;
  if (xStatistic && yStatistic && offset >= 0) SetChartYear(firstCommonYear + offset);
  if (offset == yearOffset) return;
  BeginBusyCursor();
  yearOffset = static_cast<int16_t>(offset);
  setXStatistic(xStatistic);
  setYStatistic(yStatistic);
  invalidate(0, 0, 640, 413 - ChartShift());
  RefillStatisticsPlaces(mainWindow);
  EndBusyCursor();
}

// The log fields and the exclusion of zeros depend on the mode, so both ranges are rebuilt on a
// change. Without both statistics only the flag and the menu item change; the ranges follow once
// the second statistic is set.
void ScatterChart::setLogScale(int on, int repaint) {
  on = on ? 1 : 0;
  if (on == logScale) return;
  logScale = on;
  CheckLogScaleItem(on);
  if (!xStatistic || !yStatistic) return;
  computeXRange();
  computeYRange();
  if (repaint) invalidate(0, 0, 640, 480 - ChartShift());
}

// ---- the user's countries -------------------------------------------------------------------------------------

void ScatterChart::drawPlotFlag(HDC dc, CountryID country, POINT point) {
  HBITMAP flag = GetCountryMiniIcon(country);
  if (!flag) return;
  DrawBitmapTransparent(dc, flag, point.x - 8, point.y - 8, kFlagKey);
  DeleteObject(flag);
}

// Draws straight to the window, outside painting. Only the part of the icon that is not
// key-coloured is blacked out. Three rounds of two 166 ms waits make 996 ms, and each round ends
// with the flag drawn, so it remains visible afterwards.
void ScatterChart::flashFlag(CountryID country, POINT point) {
  HBITMAP flag = GetCountryMiniIcon(country);
  if (!flag || !MainWindowHandle) {
    if (flag) DeleteObject(flag);
    return;
  }
  int left = 0, top = 0, w = 0, h = 0;
  GetBitmapContentBounds(flag, &left, &top, &w, &h, kFlagKey);
  DeleteObject(flag);
  HDC dc = GetDC(MainWindowHandle);
  const RECT box{point.x - 8 + left, point.y - 8 + top, point.x - 8 + left + w, point.y - 8 + top + h};
  for (int i = 0; i < kFlashes; ++i) {
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    BusyWait(kFlashMilliseconds);
    drawPlotFlag(dc, country, point);
    BusyWait(kFlashMilliseconds);
  }
  ReleaseDC(MainWindowHandle, dc);
}

void ScatterChart::selectCountry(CountryID country) {
  if (IsAggregateRegion(country) || !xStatistic || !yStatistic) return;
  float x = 0, y = 0;
  if (!getCountryXY(country, &x, &y)) {
    ReportError(kErrorOwnText, 1, "Cannot find country");
    return;
  }
  if (IsNoData(x) || IsNoData(y)) return;
  flashFlag(StatCountryId(country), POINT{valueToX(x), valueToY(y)});
}

// Where flags overlap, the first match in list order wins. The list still owns the returned
// object.
PlottedCountry* ScatterChart::hitTest(POINT point) const {
  for (uint32_t i = 0; i < plottedList.size(); ++i) {
    auto* p = static_cast<PlottedCountry*>(plottedList.elementAt(i));
    const int dx = point.x - p->x, dy = point.y - p->y;
    if (dx * dx + dy * dy < kHitRadiusSquared) return p;
  }
  return nullptr;
}

// Returns 1 only when a flag was hit. That flag is redrawn on top of its neighbours, and its
// country is then selected in the places list.
int ScatterChart::click(const POINT* point) {
  if (!point) return 0;
  const RECT plot = plotArea();
  if (!PtInRect(&plot, *point)) return 0;
  PlottedCountry* hit = hitTest(*point);
  if (!hit) return 0;
  // The plotted id belongs to the statistics, while the places list is searched by the program's
  // own id, so it is mapped back.
  const CountryID id = StatCountryIdToCountryId(static_cast<CountryID>(hit->country));
  if (MainWindowHandle) {
    HDC dc = GetDC(MainWindowHandle);
    drawPlotFlag(dc, static_cast<CountryID>(hit->country), POINT{hit->x, hit->y});
    ReleaseDC(MainWindowHandle, dc);
  }
  if (HWND places = MainWindowChild(kPlacesListId)) {
    const LRESULT rows = SendMessage(places, LB_GETCOUNT, 0, 0);
    for (LRESULT r = 0; r < rows; ++r) {
      if (SendMessage(places, LB_GETITEMDATA, WPARAM(r), 0) != LPARAM(id)) continue;
      SendMessage(places, LB_SETCURSEL, WPARAM(r), 0);
      char text[256] = "";
      // The text is fetched only if it fits the buffer with its terminator, so at most 255
      // characters; a longer one leaves the edit empty.
      if (SendMessage(places, LB_GETTEXTLEN, WPARAM(r), 0) < LRESULT(sizeof text))
        SendMessage(places, LB_GETTEXT, WPARAM(r), reinterpret_cast<LPARAM>(text));
      // LB_SETCURSEL sends the parent no selection notice, so the search edit is updated here.
      if (HWND edit = GetMainSearchEdit(MainWindowHandle)) SetWindowText(edit, text);
      break;
    }
  }
  return 1;
}
