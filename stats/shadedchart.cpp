// The shaded globe chart: the value range and the ramp colour of each country's value, the lookup
// table the globe colours by, the year bar, the scale strip with its labels, and painting.
#include "stats/shadedchart.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "globe/colouring.h"
#include "globe/grid.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "stats/chartui.h"
#include "stats/statdata.h"
#include "stats/statformat.h"

namespace {

// Table entry for a country without a value. Index 0 is the black of the sea, so the ramp starts
// at 2.
constexpr uint8_t kNoDataIndex = 1;
constexpr int kRampSteps = 253;         // indexes 2..254 from the linear and one-sign log scales
constexpr int kSignedRampSteps = 252;   // shared by the two signs of a signed log scale
// The range search starts its minima here and its maxima at the negative of this, so the first
// value found replaces both. A side of zero without values keeps its start value.
constexpr float kSearchStart = 3e19f;
constexpr int kLastPlainCountry = 319;  // countries and territories; above them the groups
constexpr int kLastGroup = 387;
// One entry more than the table has, so that a list of members can end in a zero.
constexpr int kGroupScratch = kShadedStatsTableSize + 1;
constexpr CountryID kEthiopiaGroup = 344, kEthiopia = 144;
// Limits the climb through parent places, which would not end by itself on a loop that misses the
// starting country.
constexpr int kParentSteps = 30;
constexpr double kLabelPitch = 312.0 / 256;  // the ramp's 312 pixels over the 256 indexes
constexpr int kLabelMinDistance = 10;
// Ratio of maximum to minimum, of either sign, above which selectStatistic turns the log scale on.
constexpr float kAutoLogRatio = 500000;
constexpr RGBQUAD kNoDataGrey = {148, 148, 148, 0};

// One state for the whole program, not one per chart. The sign flag belongs to the computeRange
// that ran last, and valueToColourIndex and drawScaleLabels read it together with the chart's own
// range, so that range must be the one computed last.
struct GlobeState {
  int bothSigns = 0;
  int yearReset = 0;
  int printing = 0;
};

GlobeState& Globe() {
  static GlobeState state;
  return state;
}

// With more than 8 bits per pixel the colours are also kept per country in theCountryColouring;
// otherwise only the index table is filled.
bool TrueColour() { return GetDisplayBitsPerPixel() > 8; }

RECT Rect4(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

}  // namespace

int ShadedScaleSpansZero() { return Globe().bothSigns; }
int GetYearResetState() { return Globe().yearReset; }
void SetYearResetState(int state) { Globe().yearReset = state; }
int ShadedGlobePrinting() { return Globe().printing; }
void SetShadedGlobePrinting(int printing) { Globe().printing = printing ? 1 : 0; }

// The shadow goes one pixel up and left and is drawn first, so the text lies over it. Dark text
// gets a white shadow and light text a black one: white sums to 765, above 384, and so takes
// black. The caller's text colour is put back at the end.
void DrawShadowedText(HDC dc, const char* text, int length, RECT* rect, UINT format, COLORREF colour) {
  const int sum = GetRValue(colour) + GetGValue(colour) + GetBValue(colour);
  RECT shadow = *rect;
  OffsetRect(&shadow, -1, -1);
  const COLORREF old = SetTextColor(dc, sum <= 384 ? RGB(255, 255, 255) : RGB(0, 0, 0));
  DrawText(dc, text, length, &shadow, format);
  SetTextColor(dc, colour);
  DrawText(dc, text, length, rect, format);
  SetTextColor(dc, old);
}

// ---- construction ----------------------------------------------------------------------------------

GlobeChart::GlobeChart(OrbelWin* main, YearBar* bar) : yearBar(bar), mainWindow(main) {
  std::memset(colourIndex, kNoDataIndex, sizeof colourIndex);
  // Hands out a pointer to this object's own array, so the chart must stay at its address until
  // the destructor withdraws the pointer.
  SetShadedStatsTable(colourIndex);
  if (!TrueColour()) return;
  // The per-country colours start from the ramp, with black for the sea, grey for no data and, at
  // 125, the colour of the area outside the countries.
  CountryColouring& c = theCountryColouring;
  BuildStatisticsRamp();
  std::memset(c.countryColours, 0, sizeof c.countryColours);
  std::memcpy(c.countryColours, c.rampColours, sizeof c.countryColours);
  c.countryColours[0] = {0, 0, 0, 0};
  c.countryColours[1] = kNoDataGrey;
  if (TheProgramPalette.logical) {
    const PALETTEENTRY& e = TheProgramPalette.logical->palPalEntry[kNoPositionCountry];
    // Palette entries hold red first and RGBQUAD holds blue first, so the channels are copied by
    // name.
    c.countryColours[kNoPositionCountry] = {e.peBlue, e.peGreen, e.peRed, 0};
  }
  // The ramp takes over the three special entries too. buildLookupTable later reads the no-data
  // grey from the ramp, not from the constant.
  std::memcpy(c.rampColours, c.countryColours, sizeof c.rampColours);
}

GlobeChart::~GlobeChart() {
  // The table lives inside this object, so its pointer is withdrawn before the memory goes.
  SetShadedStatsTable(nullptr);
  // The chart owns the year list and releases it with free, so whatever fills it must allocate
  // with malloc.
  std::free(yearList);
}

int GlobeChart::kind() { return kGlobeChartKind; }
void GlobeChart::selectCountry(CountryID) {}

int GlobeChart::isShowingData() {
  // One row gives nothing to compare, so at least two are needed, and at least one year with data.
  return statistic && statistic->countryCount >= 2 && yearsWithData >= 1 ? 1 : 0;
}

// ---- values --------------------------------------------------------------------------------------------

int GlobeChart::yearIndexOfOffset() const {
  if (!statistic || statistic->yearStep == 0) return -1;
  // The offset counts years from the first year and the result counts columns: offset 15 with a
  // step of 5 is column 3. A zero step gives -1, which valueAt turns into no data.
  return yearOffset / statistic->yearStep;
}

int GlobeChart::shownYear() const { return statistic ? statistic->firstYear + yearOffset : 0; }

// Any row or column outside the table reads as no data, so callers can pass on the result of a row
// search without testing it.
float GlobeChart::valueAt(int row) const {
  const int k = yearIndexOfOffset();
  if (!statistic || !statistic->values || k < 0 || k >= StatYearCount(statistic) || row < 0 ||
      row >= statistic->countryCount)
    return kNoData;
  return StatValue(statistic, row, k);
}

// Zero is a value here and returns 1, unlike in hasCountry, where a zero counts as nothing to
// show.
int GlobeChart::getCountryValue(CountryID country, float* value) {
  float v = kNoData;
  if (statistic && statistic->yearStep != 0) v = valueAt(FindStatCountryRow(statistic, StatCountryId(country)));
  if (value) *value = v;
  return IsNoData(v) ? 0 : 1;
}

int GlobeChart::hasCountry(int countryId) {
  if (!statistic || statistic->yearStep == 0) return 0;
  const float v = valueAt(FindStatCountryRow(statistic, StatCountryId(static_cast<CountryID>(countryId))));
  return !IsNoData(v) && v != 0.0f ? 1 : 0;
}

// Climbs from a place to its parent until one has a nonzero value in the shown year. When the
// climb fails it returns the place it started from, which for 344 is 144 and not the argument.
CountryID GlobeChart::findCountryWithData(CountryID country) {
  const CountryID start = country == kEthiopiaGroup ? kEthiopia : country;
  CountryID at = start;
  for (int step = 0; step < kParentSteps; ++step) {
    if (hasCountry(at)) return at;
    const PlaceRecord* record = getPlaceRecordFromPlaceID(GetAppInstance(), at, COUNTRIES);
    if (!record) return start;
    const CountryID parent = static_cast<CountryID>(record->mapPinField);
    if (parent == start) return start;
    at = parent;
  }
  return start;
}

// Maps a value to the ramp after limiting it to the range, so computeRange must have run for the
// current scale. On a linear scale from 0 to 100, 50 gives trunc(126.5) + 2 = 128, and the maximum
// itself gives 255.
int GlobeChart::valueToColourIndex(float v) const {
  if (v < minimum) v = minimum;
  if (v > maximum) v = maximum;
  double index;
  if (!logScale) {
    // Equal bounds would divide by zero below, so 0 is returned before the limits at the end
    // apply.
    if (maximum == minimum) return 0;
    index = std::trunc(double(v - minimum) / double(maximum - minimum) * kRampSteps) + 2;
  } else {
    // Zero has no logarithm and takes the place of the smallest positive value.
    const double l = v == 0 ? logSmallestPositive : Log10Magnitude(v);
    if (!Globe().bothSigns) {
      if (logMinimum == logMaximum) return 0;
      // The absolute values let one formula serve both signs. From 1 to 1000, the value 10 gives
      // trunc(84.33) + 2 = 86. From -1000 to -1 the logs fall from 3 to 0, yet the minimum still
      // gets 2 and the maximum 255.
      index = std::trunc(std::fabs(l - logMinimum) / std::fabs(double(logMaximum) - logMinimum) * kRampSteps) + 2;
    } else if (v > 0) {
      // Positive values lie above the negative band. With negBand 100 and positive logs 0..3, 1
      // gives 103, 10 gives 51 + 103 = 154, and 1000 gives 256, which the limit at the end brings
      // back to 255.
      if (logSmallestPositive == logMaximum)
        index = 255;
      else
        index = std::trunc((kSignedRampSteps - negBand + 1) * (l - logSmallestPositive) /
                           std::fabs(double(logMaximum) - logSmallestPositive)) +
                negBand + 3;
    } else if (v == 0) {
      index = negBand + 3;
    } else {
      // Here the fraction is zero or negative, so larger magnitudes move down the ramp. With
      // negBand 100 and negative logs 0..2, -1 gives 102, -10 gives 52 and -100 gives 2.
      if (logLargestNegative == logMinimum)
        index = 2;
      else
        index = std::trunc(negBand * (logLargestNegative - l) / std::fabs(double(logLargestNegative) - logMinimum)) +
                negBand + 2;
    }
  }
  int16_t i = static_cast<int16_t>(static_cast<int>(index));
  if (i < 2) i = 2;
  if (i > 255) i = 255;
  return i;
}

// Finds the years with data, moves the shown year onto one of them, then takes the range over all
// those years. Because the range does not depend on the shown year, a colour keeps its meaning
// when the year changes.
void GlobeChart::computeRange() {
  std::free(yearList);
  yearList = nullptr;
  yearsWithData = 0;
  if (statistic && statistic->yearStep != 0) ListYearsWithData(statistic, &yearsWithData, &yearList);
  // The shown year stays on a year with data: the last one, or the first year when there is none.
  const int k = yearIndexOfOffset();
  bool onData = false;
  for (int i = 0; i < yearsWithData && !onData; ++i) onData = yearList[i] == k;
  if (statistic && statistic->yearStep != 0 && !onData)
    yearOffset = yearsWithData > 0 ? yearList[yearsWithData - 1] * statistic->yearStep : 0;

  minimum = kSearchStart;
  maximum = -kSearchStart;
  smallestPositive = kSearchStart;
  largestNegative = -kSearchStart;
  negBand = 0;
  Globe().bothSigns = 0;
  if (!statistic || !statistic->values) return;
  // Rows for regions are left out of the range unless the statistic is one that uses them. This
  // reads statNo, so the number must be set before the range is computed.
  const bool regions = StatUsesAggregates(statNo) != 0;
  const int years = StatYearCount(statistic);
  for (int i = 0; i < statistic->countryCount; ++i) {
    if (!regions && IsAggregateRegion(statistic->countryIds[i])) continue;
    for (int y = 0; y < yearsWithData; ++y) {
      // Values are stored country by country with one column per year: row 2 of a 10-year table,
      // column 3, is element 23.
      const float v = statistic->values[size_t(i) * size_t(years) + yearList[y]];
      if (IsNoData(v)) continue;
      if (v < minimum) minimum = v;
      if (v > maximum) maximum = v;
      // The values nearest zero on each side matter only to the logarithmic scale.
      if (!logScale) continue;
      if (v > 0 && v < smallestPositive) smallestPositive = v;
      if (v < 0 && v > largestNegative) largestNegative = v;
    }
  }
  if (!logScale) return;
  // A minimum of zero is replaced by the smallest positive value before the logarithm is taken.
  logMinimum = static_cast<float>(Log10Magnitude(minimum == 0 ? smallestPositive : minimum));
  logMaximum = static_cast<float>(Log10Magnitude(maximum));
  logSmallestPositive = static_cast<float>(Log10Magnitude(smallestPositive));
  logLargestNegative = static_cast<float>(Log10Magnitude(largestNegative));
  if (minimum < 0 && maximum >= 0) {
    Globe().bothSigns = 1;
    const double spread = std::fabs(double(logMaximum) - logSmallestPositive) + std::fabs(double(logMinimum) - logLargestNegative);
    // The negative side gets indexes in proportion to its share of the decades. With negative logs
    // 0..2 and positive logs 0..3 the share is 2 of 5, and 0.4 * 252 = 100.8 is cut to 100.
    negBand = spread == 0 ? 0 : static_cast<int16_t>(std::trunc(std::fabs(double(logMinimum) - logLargestNegative) / spread * kSignedRampSteps));
  }
}

// Fills the table for the shown year only, using the range that computeRange left, so it has to
// run after any change of statistic, year or scale.
void GlobeChart::buildLookupTable() {
  std::memset(colourIndex, kNoDataIndex, sizeof colourIndex);
  CountryColouring& c = theCountryColouring;
  const bool trueColour = TrueColour();
  // Colours from the year shown before would otherwise stay on countries that have no value now.
  if (trueColour)
    for (int i = 2; i <= 255; ++i)
      if (i != kNoPositionCountry) c.countryColours[i] = c.rampColours[kNoDataIndex];
  if (!statistic || !statistic->countryIds) return;
  // The true-colour table keeps 125 for the area outside the countries: index 125 borrows 124.
  auto rampColour = [&](int index) { return c.rampColours[index == kNoPositionCountry ? kNoPositionCountry - 1 : index]; };
  std::vector<CountryID> members(kGroupScratch);
  for (int i = 0; i < statistic->countryCount; ++i) {
    const int id = statistic->countryIds[i];
    if (IsAggregateRegion(id) || id < 0 || id >= kShadedStatsTableSize) continue;
    const float v = valueAt(i);
    if (IsNoData(v)) continue;
    const int index = valueToColourIndex(v);
    if (id <= kLastPlainCountry) {
      // A country's own value is written without a test, so it wins over a group's colour
      // whichever row comes first.
      colourIndex[id] = static_cast<uint8_t>(index);
      if (trueColour && id < 256) c.countryColours[id] = rampColour(index);
      continue;
    }
    if (id > kLastGroup) continue;
    // A group colours those of its members that no earlier entry coloured.
    members.assign(kGroupScratch, 0);
    // The buffer was zeroed just before, so leftovers from a larger group cannot follow this
    // group's members; the loop below stops at the first zero.
    ExpandFeatureID(GetAppInstance(), static_cast<CountryID>(id), members.data());
    for (CountryID m : members) {
      if (m == 0) break;
      if (m >= kShadedStatsTableSize || colourIndex[m] != kNoDataIndex) continue;
      colourIndex[m] = static_cast<uint8_t>(index);
      if (trueColour && m < 256) c.countryColours[m] = rampColour(index);
    }
  }
}

// ---- loading and the year ---------------------------------------------------------------------------------

void GlobeChart::rebuildYearBar() {
  std::free(yearList);
  yearList = nullptr;
  yearsWithData = 0;
  if (statistic && statistic->yearStep != 0) ListYearsWithData(statistic, &yearsWithData, &yearList);
  if (!yearBar || !statistic) return;
  std::vector<int32_t> years(static_cast<size_t>(yearsWithData));
  // The list holds column numbers, the bar wants calendar years: first year 1960, step 5 and
  // column 3 give 1975.
  for (int i = 0; i < yearsWithData; ++i) years[size_t(i)] = statistic->firstYear + yearList[i] * statistic->yearStep;
  yearBar->setYears(years.data(), yearsWithData);
  yearBar->setCurrentYear(GetChartYear());
  const int p = yearBar->getPosition();
  // The bar is asked back where it came to stand, and the charts' year follows that position. A
  // position outside the list sets 0.
  SetChartYear(p >= 0 && p < yearsWithData ? years[size_t(p)] : 0);
}

// The order matters: the number comes first because the range depends on it, the range comes
// before the table that is scaled by it, and the year bar comes last.
void GlobeChart::loadStatistic(int n) {
  statNo = static_cast<int16_t>(n);
  statistic = LoadPrimaryStatistic(n);
  // Cleared first, so a statistic that fails to load leaves no old title or units on the chart.
  title[0] = units[0] = '\0';
  if (statistic) {
    GetStatisticName(title, sizeof title, n);
    GetStatisticUnits(units, sizeof units, n);
  }
  computeRange();
  buildLookupTable();
  rebuildYearBar();
}

void GlobeChart::selectStatistic(int n) {
  if (n == -1) {
    // With -1 a chart that already has a statistic loads it again; one without takes the current
    // primary statistic.
    if (statistic)
      loadStatistic(-1);
    else
      statistic = GetPrimaryStatistic();
    statNo = -1;
  } else {
    BeginBusyCursor();
    loadStatistic(n);
    EndBusyCursor();
  }
  BeginBusyCursor();
  // The branch that only takes over the primary statistic has not listed its years yet, and the
  // offset test below needs them.
  rebuildYearBar();
  EndBusyCursor();
  if (statistic && statistic->yearStep != 0) {
    const int last = yearsWithData > 0 ? yearList[yearsWithData - 1] * statistic->yearStep : 0;
    if (yearsWithData == 0 || yearOffset > last) yearOffset = last;
  }
  if (isShowingData()) {
    redrawGlobe();
    RefillStatisticsPlaces(mainWindow);
  }
  // A minimum of zero stays linear, since the ratio would divide by it. From 1 to 1000000 the
  // ratio is above 500000 and turns the log scale on. The call also recomputes the range and table
  // and redraws the globe, even when the scale stays the same.
  setLogScale(minimum != 0 && (maximum / minimum > kAutoLogRatio || maximum / minimum < -kAutoLogRatio) ? 1 : 0);
  if (MainWindowHandle) {
    const int top = ChartTop(), shift = ChartShift();
    const UINT flags = RDW_UPDATENOW | RDW_INVALIDATE | RDW_ALLCHILDREN;
    const RECT areas[] = {Rect4(0, 0, 640, 480 - shift), Rect4(0, 0, 60, top + 312), Rect4(0, 0, 640, top),
                          Rect4(60, top + 312, 372, 480 - shift)};
    for (const RECT& r : areas) RedrawWindow(MainWindowHandle, &r, nullptr, flags);
  }
  if (statistic) SetChartYear(statistic->firstYear + yearOffset);
}

// The count lies one past the last position when the years have no gaps, so computeRange then
// moves the offset back to the last year with data.
void GlobeChart::reloadSelection() { reloadYear(yearBar ? yearBar->getCount() : 0); }

namespace {

// The statistic of list 20's selection: -1 for none, 0 for a row that names none.
int SelectedStatistic() {
  HWND list = MainWindowChild(kStatisticListId);
  if (!list) return -1;
  const LRESULT row = SendMessage(list, LB_GETCURSEL, 0, 0);
  // No selection gives -1, which makes the callers reload the current statistic, while 0 makes
  // them load nothing.
  if (row == LB_ERR) return -1;
  const LRESULT data = SendMessage(list, LB_GETITEMDATA, WPARAM(row), 0);
  return data == -1 ? 0 : static_cast<int>(data);
}

}  // namespace

// Zero means the year at the bar's position; any other number is a column counted from the first
// year. The offset is set before the statistic is selected, because loading checks it against the
// years with data.
void GlobeChart::reloadYear(int n) {
  Globe().yearReset = 1;
  const bool stepped = statistic && statistic->yearStep != 0;
  if (n == 0 && stepped) {
    const int p = yearBar ? yearBar->getPosition() : 0;
    const int year = p >= 0 && p < yearsWithData ? statistic->firstYear + yearList[p] * statistic->yearStep : 0;
    yearOffset = year - statistic->firstYear;
  } else {
    yearOffset = stepped ? n * statistic->yearStep : n;
  }
  const int selected = SelectedStatistic();
  if (selected != 0) selectStatistic(selected);
}

void GlobeChart::selectYearAndLoad(int index) {
  Globe().yearReset = 1;
  if (statistic && statistic->yearStep != 0) {
    // An index of -1 asks for the last of the years on the bar.
    if (index == -1) index = (yearBar ? yearBar->getCount() : 0) - 1;
    yearOffset = index * statistic->yearStep;
  } else {
    yearOffset = index;
  }
  const int selected = SelectedStatistic();
  // Loads without redrawing the globe or the window, unlike reloadYear, which goes through
  // selectStatistic.
  if (selected != 0) loadStatistic(selected);
}

void GlobeChart::yearChanged(int32_t index) {
  if (index > yearsWithData - 1) index = yearsWithData - 1;
  // The lower limit comes second, so an empty list, whose upper limit is -1, still ends at 0.
  if (index < 0) index = 0;
  const int step = statistic ? statistic->yearStep : 0;
  const int before = yearOffset;
  // A position on the bar is not a column when years are missing: with columns 0, 2 and 5 and a
  // step of 5, position 1 gives offset 10.
  yearOffset = yearList && index < yearsWithData ? yearList[index] * step : index * step;
  if (statistic) SetChartYear(statistic->firstYear + yearOffset);
  // The first call after construction recolours only when it moves the year: the chart loaded
  // its statistic's last year, and the bar may stand on the charts' year, which can be another.
  if (statistic && (loaded || ShadedStatsRecolourPending || yearOffset != before)) {
    BeginBusyCursor();
    // The range covers every year with data, so only the table has to be rebuilt.
    buildLookupTable();
    redrawGlobe();
    RefillStatisticsPlaces(mainWindow);
    EndBusyCursor();
  }
  loaded = 1;
  ShadedStatsRecolourPending = 0;
}

void GlobeChart::setLogScale(int on) {
  on = on ? 1 : 0;
  if (on != logScale || LogScaleItemChecked() != on) CheckLogScaleItem(on);
  // Set before computeRange, which gathers the logarithmic bounds only when the log scale is on.
  logScale = on;
  if (!statistic) return;
  computeRange();
  buildLookupTable();
  if (MainWindowHandle) {
    const RECT strip = Rect4(0, 0, 60, ChartTop() + 328);
    // Marks the label strip for a later paint, while the globe is redrawn at once below.
    InvalidateRect(MainWindowHandle, &strip, FALSE);
  }
  redrawGlobe();
}

void GlobeChart::redrawGlobe() {
  if (!statistic || statistic->countryCount < 2 || !mainWindow || !MainWindowHandle) return;
  getModeSpecificAVIFrame(mainWindow->globePAVI, mainWindow->globeFrame);
  HDC dc = GetDC(MainWindowHandle);
  updateGlobeFeatureList(mainWindow, dc, theMainGlobe, 7);
  GlobeGridOverlay(mainWindow->globePAVI, mainWindow->DisplayFlags, 1);
  mainWindow->RefreshDistanceMeasure(1);
  // Drawing comes last, so the window receives the frame after the colours, the grid and the
  // distance measure have been brought up to date.
  mainWindow->DrawGlobe(dc);
  ReleaseDC(MainWindowHandle, dc);
}

// ---- the scale strip --------------------------------------------------------------------------------------

void GlobeChart::draw() {
  RECT all{0, 0, 640, 480};
  if (MainWindowHandle) GetClientRect(MainWindowHandle, &all);
  paintLegendStrip(&all);
}

void GlobeChart::paint(const RECT* area) {
  if (HWND list = MainWindowChild(kStatisticListId)) ShowWindow(list, SW_SHOW);
  // Without an area the whole client area is painted.
  if (area)
    paintLegendStrip(area);
  else
    draw();
}

struct GlobeChart::LabelRun {
  // The last label drawn and the reference of the distance test.
  int lastTop = 0, lastBottom = 0;
  bool drawnAny = false;
  int reference = 1000;
  // Each run starts with fresh values, so its first label is not held back by labels of an earlier
  // run.
  bool Accept(int top, int bottom) {
    if (std::abs(bottom - reference) < kLabelMinDistance) return false;
    reference = bottom;
    if (drawnAny && ((top > lastTop && top < lastBottom) || (bottom > lastTop && bottom < lastBottom))) return false;
    lastTop = top;
    lastBottom = bottom;
    drawnAny = true;
    return true;
  }
};

// The labels of the scale: on screen each a "-" tick against x 39 with its value to the left, on
// paper each value with its right edge over its colour.
void GlobeChart::drawScaleLabels(HDC dc, int top, bool printing, int u) {
  SIZE tick{0, 0};
  GetTextExtentPoint32(dc, "-", 1, &tick);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int h = metrics.tmHeight;
  const COLORREF colour = printing ? RGB(0, 0, 0) : RGB(255, 255, 255);
  // Places a value through the same index that colours the countries, so a label stands beside the
  // colour it names.
  auto label = [&](LabelRun* run, double value, int digits, bool lowered) {
    char text[kStatValueTextSize];
    double shown = 0;
    const int n = FormatStatValue(value, digits, text, &shown);
    const int index = valueToColourIndex(static_cast<float>(value));
    if (printing) {
      // On paper the scale runs sideways over 22 units from 3 units in: with u = 10, index 128
      // gives 110 + 30 = 140. These labels skip the distance and overlap tests.
      const int right = static_cast<int>(std::trunc(index * double(23 * u - u) / 256 + 3 * u));
      SIZE size{0, 0};
      GetTextExtentPoint32(dc, text, n, &size);
      RECT r{right - size.cx, top + 80, right, top + 80 + size.cy};
      DrawShadowedText(dc, text, n, &r, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX, colour);
      return;
    }
    // High indexes lie near the top. Index 128 gives 128 * 1.21875 = 156 pixels below the top, or
    // 164 when lowered; the positive labels of a log scale are the ones not lowered.
    const int bottom = top + static_cast<int>(std::trunc((256 - index) * kLabelPitch)) + (lowered ? 8 : 0);
    if (!run->Accept(bottom - h, bottom)) return;
    RECT tickRect{39 - tick.cx, bottom - h, 39, bottom};
    DrawShadowedText(dc, "-", 1, &tickRect, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX, colour);
    RECT textRect{0, bottom - h, 39 - tick.cx, bottom};
    DrawShadowedText(dc, text, n, &textRect, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX, colour);
  };

  if (!logScale) {
    // Four parts give five labels on paper, ten give up to eleven on screen.
    const int parts = printing ? 4 : 10;
    double step = (double(maximum) - minimum) / parts;
    if (step == 0) step = 1;
    LabelRun run;
    for (int i = 0; i <= 1000; ++i) {
      const double v = minimum + i * step;
      if (v > maximum + std::fabs(step) * 1e-6) break;
      // On screen the slightly enlarged value sets both text and position; valueToColourIndex
      // limits it, so the last label does not leave the scale.
      label(&run, printing ? v : v * 1.000001, 2, true);
    }
    return;
  }
  const double positive = std::fabs(double(logMaximum) - logSmallestPositive);
  const double negative = std::fabs(double(logLargestNegative) - logMinimum);
  // When both signs occur they share one step, so labels on either side are the same part of a
  // decade apart.
  double step = (Globe().bothSigns ? positive + negative : minimum >= 0 ? positive : negative) / 10;
  if (step == 0) step = 1;
  if (minimum < 0) {
    LabelRun run;
    for (int i = 0; i <= 1000; ++i) {
      const double e = logMinimum - i * step;
      if (e < logLargestNegative - step * 1e-6) break;
      label(&run, -std::pow(10.0, e), 1, true);
    }
  }
  if (maximum > 0) {
    LabelRun run;
    for (int i = 0; i <= 1000; ++i) {
      const double e = logSmallestPositive + i * step;
      if (e > logMaximum + step * 1e-6) break;
      label(&run, std::pow(10.0, e), 1, false);
    }
  }
}

std::string GlobeChart::cannotDisplayMessage() const {
  // The tests run from the widest cause to the narrowest, and the null test must come before the
  // country count is read.
  if (yearsWithData == 0) return "There are no valid years defined for this statistic. You cannot view this statistic at all.";
  if (!statistic)
    return "Unfortunately there seems to have been an internal error in the Orbel. We recommend that you close the orbel "
           "down and try again.";
  if (statistic->countryCount == 1)
    return "There is only one time-series for this statistic. You cannot usefully display this with a Globe Chart. Try "
           "using a Line Chart.";
  std::string text = "There are no valid countries defined for this statistic.";
  if (yearsWithData > 1) text += " Try using a Line Chart.";
  return text;
}

// The area limits drawing only when the message is shown; with data the title, captions and labels
// are all drawn again whatever the area is.
void GlobeChart::paintLegendStrip(const RECT* area) {
  if (!MainWindowHandle) return;
  HDC dc = GetDC(MainWindowHandle);
  const int saved = SaveDC(dc);
  const int top = ChartTop(), shift = ChartShift();
  if (!isShowingData()) {
    if (area) IntersectClipRect(dc, area->left, area->top, area->right, area->bottom);
    std::string text = cannotDisplayMessage();
    DrawChartMessage(dc, RECT{60, top, 372, top + 312}, text.c_str());
    ShowChartDrawn(mainWindow, 0, 1);
    RestoreDC(dc, saved);
    ReleaseDC(MainWindowHandle, dc);
    return;
  }
  ShowChartDrawn(mainWindow, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  if (title[0]) {
    SelectObject(dc, GetOrbelB11Font());
    SetTextColor(dc, RGB(255, 255, 255));
    RECT r{60, 0, 640, top - 8};
    DrawText(dc, title, -1, &r, DT_SINGLELINE | DT_BOTTOM | DT_LEFT | DT_NOPREFIX);
  }
  SelectObject(dc, GetOrbelXB11Font());
  SetTextColor(dc, RGB(0, 0, 0));
  DrawTextRightAt(dc, "Y Axis", 458, 255 - shift, false);
  SelectObject(dc, GetOrbel10Font());
  SetTextColor(dc, RGB(255, 255, 255));
  TextOut(dc, 14, 414 - shift, "No", 2);
  TextOut(dc, 14, 428 - shift, "Data", 4);
  SetAxisLabelClip(dc);
  // The unit size is used only on paper, so the screen passes 0.
  drawScaleLabels(dc, top, false, 0);
  ClearChartClip(dc);
  if (logScale) {
    RECT r{4, 0, 200, 424 - 8 - shift};
    DrawText(dc, "log scale", -1, &r, DT_SINGLELINE | DT_BOTTOM | DT_LEFT | DT_NOPREFIX);
  }
  if (units[0]) DrawTextRightAt(dc, units, 52, top - 8, true);
  RestoreDC(dc, saved);
  ReleaseDC(MainWindowHandle, dc);
}
