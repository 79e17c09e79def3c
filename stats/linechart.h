// The line chart: one statistic over its years, a coloured line for each of up to six chosen
// countries and behind them each year's spread over all countries (whiskers from the minimum to
// the lower quartile and from the upper quartile to the maximum, a cross at the median), with a
// linear, logarithmic or signed logarithmic value axis and a two-row legend with flags.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stats/chart.h"

class OrbelWin;

constexpr int kLineSlots = 6;
// The slots' colours on screen and on paper: red, green, blue, yellow, cyan, magenta.
extern const COLORREF kLineSlotColours[kLineSlots];

// The countries of the last line chart, kept while no line chart exists.
extern CountryID RememberedLineCountries[kLineSlots];
// Set while the line chart's log scale spans zero.
extern int LogSpansZero;

// The year axis's label of a year: two digits, "00" for 2000.
void FormatLineChartYear(int year, char* out, size_t size);

class LineChart : public Chart {
 public:
  LineChart(OrbelWin* mainWindow, POINT origin, int width, int height);
  ~LineChart() override;

  int kind() override;
  void draw() override;
  void paint(const RECT* updateArea) override;
  void selectCountry(CountryID country) override;
  void selectStatistic(int statNo) override;
  int hasCountry(int countryId) override;
  void reloadSelection() override;
  void deleteSelected() override;
  int click(const POINT* clientPoint) override;
  int isShowingData() override;
  // The chart on one page of a print job of its own on the printer; 1 when the page was drawn.
  int print(HDC printer) override;

  void setLogScale(int on, int redraw);
  int getLogScale() const { return logScale; }
  int valueToY(float value) const;

  // The steps, public for tests.
  void loadStatistic(Statistic* statistic);
  void addCountry(CountryID country);
  void computeRange();
  void computePoints();
  void computeSpread();
  void drawAxes(HDC dc);
  void drawYearSpread(HDC dc);
  void drawCountryLine(HDC dc, int slot);
  void drawLegend(HDC dc);
  // The chart on a printer's page of the job under way: axes, legend, spread and each country as a
  // band two units high, with the credit line; 1 when drawn, 0 before the chart has drawn.
  int printPage(HDC printer);
  void printCountryLine(HDC dc, int slot);
  // The message the chart shows while it cannot show its statistic.
  const char* cannotDisplayMessage() const;

  CountryID slotCountry(int slot) const { return countryIds[slot]; }
  int selected() const { return selectedSlot; }
  int yearsShown() const { return yearCount; }
  float rangeMinimum() const { return min; }
  float rangeMaximum() const { return max; }
  // Spread row r (0 minimum .. 4 maximum) of the k-th year with data.
  float spreadValue(int row, int k) const { return spread[row] ? spread[row][k] : 0; }
  const POINT* slotPoints(int slot) const { return countryPoints[slot]; }
  RECT plotArea() const { return RECT{x0, y0, x0 + width, y0 + height}; }
  RECT legendBox() const;

 private:
  void pickDefaultCountries();
  void freeArrays();
  void invalidateChart();
  void drawLegendSlot(HDC dc, int slot, int left, int top, int w, bool printing);
  void printLegendFlag(HDC dc, HBITMAP flag, int x, int y);

  HBITMAP plotBitmap = nullptr;
  Statistic* statistic = nullptr;
  int16_t statNo = 0;
  CountryID countryIds[kLineSlots] = {};
  int16_t nextSlot = 0;
  int16_t selectedSlot = -1;
  OrbelWin* mainWindow;
  int x0, y0, width, height;
  int logScale = 0;
  float min = 0, max = 0;
  float logMin = 0, logMax = 0, logSmallestPositive = 0, logLargestNegative = 0;
  int16_t zeroLine = 0;
  int yearCount = 0;
  uint16_t* yearIndex = nullptr;
  float yearSpacing = 1;
  float* spread[5] = {};
  const float* countryValues[kLineSlots] = {};
  POINT* countryPoints[kLineSlots] = {};
  int slotCount = kLineSlots;
  int printing = 0;
};
