// The shaded globe chart: one statistic for one year, each country of the globe coloured by the
// ramp colour of its value, the value scale of that ramp in the strip left of the globe, and the
// messages shown when a statistic cannot be shown. The globe colouring reads the chart's table of
// colour indexes through GetShadedStatsLookupTable; the helpers every chart shares live here too.
#pragma once

#include <cstdint>
#include <string>

#include "app/timebars.h"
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

class OrbelWin;

// Draws the text once offset one unit left and up in white (dark colours) or black (light ones),
// then in the colour itself.
void DrawShadowedText(HDC dc, const char* text, int length, RECT* rect, UINT format, COLORREF colour);

class GlobeChart : public Chart, public YearChangeListener {
 public:
  GlobeChart(OrbelWin* mainWindow, YearBar* yearBar);
  ~GlobeChart() override;

  int kind() override;
  void draw() override;
  void paint(const RECT* updateArea) override;
  void selectCountry(CountryID country) override;
  void selectStatistic(int statNo) override;
  int hasCountry(int countryId) override;
  void reloadSelection() override;
  int isShowingData() override;
  // The chart on one page of a print job of its own on the printer; 1 when the page was drawn.
  int print(HDC printer) override;
  // The place the main window takes for a click on the globe: the country, or the first of its
  // parents with data.
  virtual CountryID findCountryWithData(CountryID country);

  void yearChanged(int32_t yearIndex) override;

  // -1 for the year bar's last year; loads the statistic selected in list 20.
  void selectYearAndLoad(int yearIndex);
  void reloadYear(int n);
  // The shown statistic's value of the country in the shown year; 0 (and no data) when it has none.
  int getCountryValue(CountryID country, float* value);
  void setLogScale(int on);
  int getLogScale() const { return logScale; }

  // The steps, public for the printing and for tests.
  int valueToColourIndex(float value) const;
  void computeRange();
  void buildLookupTable();
  void loadStatistic(int statNo);
  void redrawGlobe();
  void paintLegendStrip(const RECT* area);
  // The chart on a printer's page of the job under way: the title with the year, the flat world
  // picture coloured as the globe, the legend and the credit line. 0 (after its message) when the
  // picture cannot be loaded.
  int printPage(HDC printer);
  // The title line with its rule; the y the picture starts at, 0 without a title.
  int printTitle(HDC printer);
  int printLegend(HDC printer, int top);
  // The message the strip shows while the chart cannot show its statistic.
  std::string cannotDisplayMessage() const;
  const uint8_t* colourIndexTable() const { return colourIndex; }
  const Statistic* shownStatistic() const { return statistic; }
  int shownYear() const;
  float minimumValue() const { return minimum; }
  float maximumValue() const { return maximum; }
  int negativeBand() const { return negBand; }

 private:
  struct LabelRun;
  void rebuildYearBar();
  void drawScaleLabels(HDC dc, int top, bool printing, int printUnit);
  int yearIndexOfOffset() const;
  float valueAt(int row) const;

  YearBar* yearBar;
  OrbelWin* mainWindow;
  float minimum = 3e19f, maximum = -3e19f;
  float smallestPositive = 3e19f;
  float largestNegative = -3e19f;
  int16_t negBand = 0;
  float logSmallestPositive = 0, logLargestNegative = 0, logMinimum = 0, logMaximum = 0;
  int logScale = 0;
  Statistic* statistic = nullptr;
  int16_t statNo = -1;
  int yearOffset = 0;
  int yearsWithData = 0;
  uint16_t* yearList = nullptr;
  uint8_t colourIndex[kShadedStatsTableSize];
  int loaded = 0;
};

// The program-wide both-signs flag of the shaded globe's logarithmic scale, the year reset state
// the charts share, and the printing flag of the shaded globe's page.
int ShadedScaleSpansZero();
int GetYearResetState();
void SetYearResetState(int state);
int ShadedGlobePrinting();
void SetShadedGlobePrinting(int printing);

// Fonts for printing: the LOGFONT's height is changed, round by round, until the sample spans its
// share of the page's width (within 2 per cent of it); the description keeps the height found.
// Null when an argument is null.
HFONT FitFontToWidth(HDC dc, const char* sample, LOGFONT* description, int percent);
// The width of the text in the font (the DC keeps its own font); 0 when an argument is null.
int TextWidthInFont(HDC dc, const char* text, HFONT font);
// Arial bold fitted so that "Gross" spans 10 % of the page, and so that "100,000" spans 7 %.
HFONT CreatePrintTitleFont(HDC dc);
HFONT CreatePrintLegendFont(HDC dc);
