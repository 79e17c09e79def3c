// The scatter chart: every country two statistics have in common, as its mini flag at (value of
// the X statistic, value of the Y statistic) for one year both statistics cover. The Y statistic is
// chosen in the statistic list (control 20), the X statistic in a second list (27) with a category
// popup of its own (28).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/timebars.h"
#include "classlib/object.h"
#include "classlib/sequential.h"
#include "stats/chart.h"

class OrbelWin;

constexpr int kSecondStatisticListId = 27;
constexpr int kSecondCategoryPopupId = 28;

// One flag drawn at the last paint, for hit testing.
class PlottedCountry : public Object {
 public:
  PlottedCountry(int16_t country, int x, int y) : country(country), x(x), y(y) {}
  static ClassDescriptor classDescriptor;  // "DudoDerad: Plotted Country"
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;

  int16_t country;  // the statistics' CountryID
  int x, y;         // the flag's centre on the main window
};

// One axis of the chart: its statistic and the range that scales it.
struct ScatterAxis {
  float minimum = 3e19f, maximum = -3e19f;
  float logMinimum = 0, logMaximum = 0, logSmallestPositive = 0, logLargestNegative = 0;
  int negativeBand = 0;
  int bothSigns = 0;
};

class ScatterChart : public Chart, public YearChangeListener {
 public:
  ScatterChart(OrbelWin* mainWindow, POINT origin, int width, int height, YearBar* yearBar);
  ~ScatterChart() override;

  int kind() override;
  void draw() override;
  void paint(const RECT* updateArea) override;
  void selectCountry(CountryID country) override;
  void selectStatistic(int statNo) override;
  void selectSecondStatistic(int statNo) override;
  int hasCountry(int countryId) override;
  void reloadSelection() override;
  int click(const POINT* clientPoint) override;
  void initControls() override;
  int isShowingData() override;

  void yearChanged(int32_t yearIndex) override;
  void selectSecondCategory(int category);
  void setLogScale(int on, int repaint);
  int getLogScale() const { return logScale; }

  // The steps, public for tests.
  int computeCommonYears();
  void computeCommonCountries();
  int getCountryXY(CountryID country, float* x, float* y);
  void computeXRange();
  void computeYRange();
  int16_t valueToX(float value) const;
  int16_t valueToY(float value) const;
  void setXStatistic(Statistic* statistic);
  void setYStatistic(Statistic* statistic);
  void drawPlotFlag(HDC dc, CountryID country, POINT point);
  void drawYAxisLabels(HDC dc);
  void drawXAxisLabels(HDC dc);
  // The message the chart shows while the two statistics cannot be plotted.
  std::string cannotDisplayMessage() const;
  // The flag under a point, or null.
  PlottedCountry* hitTest(POINT point) const;

  const std::vector<int16_t>& commonCountries() const { return common; }
  const std::vector<int32_t>& commonYearList() const { return commonYears; }
  int firstCommon() const { return firstCommonYear; }
  int commonYearStep() const { return commonStep; }
  int shownYear() const { return firstCommonYear + yearOffset; }
  const List& plotted() const { return plottedList; }
  RECT plotArea() const { return RECT{plotX, plotY, plotX + plotWidth, plotY + plotHeight}; }
  const ScatterAxis& xAxis() const { return xs; }
  const ScatterAxis& yAxis() const { return ys; }

 private:
  void emptyPlotted();
  void computeRange(const Statistic* statistic, ScatterAxis* axis, int pixels);
  void invalidate(int left, int top, int right, int bottom);
  void selectStatisticOf(bool second, int statNo);
  void flashFlag(CountryID country, POINT point);

  YearBar* yearBar;
  List plottedList{1};
  char xTitle[128] = "", yTitle[128] = "";
  char xUnits[64] = "", yUnits[64] = "";
  std::vector<int16_t> common;
  std::vector<int32_t> commonYears;
  int plotX, plotY, plotWidth, plotHeight;
  int logScale = 0;
  ScatterAxis xs, ys;
  Statistic* xStatistic = nullptr;
  Statistic* yStatistic = nullptr;
  int16_t xStatNo = -1, yStatNo = -1;
  int16_t xYearShift = 0, yYearShift = 0;
  int16_t firstCommonYear = 0, lastCommonYear = 0, commonStep = 1, commonYearCount = 0;
  int16_t yearOffset = 0;
  OrbelWin* mainWindow;
};
