// The ranking table: for the shown year every country with a value, largest first, one
// owner-drawn row each (rank, flag, name, value and a bar) in a list box of its own over the globe
// area; the year bar picks the year.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/timebars.h"
#include "stats/chart.h"

class OrbelWin;

constexpr int kRankingListId = 29;

struct RankingRow {
  float value;
  int16_t country;  // the statistics' CountryID
};

class RankingChart : public Chart, public YearChangeListener {
 public:
  RankingChart(OrbelWin* mainWindow, YearBar* yearBar);
  ~RankingChart() override;

  int kind() override;
  void draw() override;
  void paint(const RECT* updateArea) override;
  void selectCountry(CountryID country) override;
  void selectStatistic(int statNo) override;
  int hasCountry(int countryId) override;
  void reloadSelection() override;
  int isShowingData() override;
  // The table on pages of a print job of its own on the printer, ended quietly by the job's
  // Cancel; 1 when a page was drawn.
  int print(HDC printer) override;
  virtual void selectListRow(int row);
  virtual int drawItem(const DRAWITEMSTRUCT* item);
  virtual int measureItem(MEASUREITEMSTRUCT* item);

  void yearChanged(int32_t yearIndex) override;
  void setLogScale(int on, int unused = 0);
  int getLogScale() const { return logScale; }

  void loadYears();
  void drawRow(HDC dc, int index, int x, int y, bool selected);
  // The rows on the pages of the job under way, 37 a page, each page with its title and the
  // credit line; a new page begins each further one (with `everyPageItsOwn`, every page, the
  // first and the last included, begins with StartPage and ends with EndPage). Stops without a
  // word once `cancelled` answers true. Answers the pages drawn.
  int printPages(HDC printer, const std::function<bool()>& cancelled, bool everyPageItsOwn = false);
  // "<title> in <year>" with its rule; the height the rows begin at, 0 without a title.
  int printTitle(HDC printer);
  void printRow(HDC printer, int n, int top, int rowUnit);
  // The message the chart shows in place of fewer than two rows.
  std::string cannotDisplayMessage() const;
  HWND listWindow() const { return listBox; }
  const std::vector<RankingRow>& rankedRows() const { return rows; }
  int selectedCountryId() const { return selectedCountry; }
  int shownYear() const;

 private:
  int barLength(float value, int unit) const;

  YearBar* yearBar;
  OrbelWin* mainWindow;
  std::vector<RankingRow> rows;
  HFONT rowFont;
  HFONT titleFont;
  HWND listBox = nullptr;
  int logScale = 0;
  int yearsWithData = 0;
  int yearIndex = 0;
  unsigned rowCount = 0;
  int barOrigin = 224, barRightEdge = 287;
  Statistic* statistic = nullptr;
  std::vector<int32_t> years;
  uint16_t* yearList = nullptr;
  int16_t statNo = -1;
  int selectedCountry = -1;
};
