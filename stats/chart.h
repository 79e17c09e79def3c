// The statistics charts' common base and what they share: the one chart year of the program, the
// chart-drawn flag that enables "Print Chart", the years for which a statistic has data, the clip
// of the axis-label strip, the cached background strip behind the axis labels and the credit line
// at the foot of every printed chart.
#pragma once

#include <cstdint>

#include "globe/places.h"
#include "platform/gdi.h"

struct Statistic;

// Chart kinds, the answers of Chart::kind.
enum : int { kLineChartKind = 0, kGlobeChartKind = 1, kRankingChartKind = 2, kScatterChartKind = 3 };
// The main window's chart ids (the statistics submodes).
enum : int32_t { kGlobeChartId = 13, kLineChartId = 14, kRankingChartId = 15, kScatterChartId = 16 };

class Chart {
 public:
  // Compacts global memory first: every chart allocates its value arrays right after.
  Chart();
  virtual ~Chart();
  virtual int kind() = 0;
  // A full redraw of the chart into the main window.
  virtual void draw() = 0;
  virtual void paint(const RECT* updateArea) = 0;
  // Prints the chart on a printer made ready by the printing layer; nonzero when a page was drawn.
  virtual int print(HDC printer);
  // The credit line at the foot of the page; 1 done, 0 without its font.
  virtual int printCreditLine(HDC printer);
  // The country chosen in the main places list; each chart kind shows or marks it. The low 16 bits
  // 0xFFFF stand for none.
  virtual void selectCountry(CountryID country) = 0;
  virtual void selectStatistic(int statNo) = 0;
  virtual void selectSecondStatistic(int statNo);
  // Fills the statistic list (control 20) with a category, then reloads the selection.
  virtual void fillStatisticList(int category);
  // Nonzero when the shown statistic has a value for the country.
  virtual int hasCountry(int countryId) = 0;
  virtual void reloadSelection() = 0;
  virtual void deleteSelected();
  virtual int click(const POINT* clientPoint);
  virtual void initControls();
  // Non-zero while a statistic with data is shown.
  virtual int isShowingData() = 0;

 protected:
  // "<title> in <year>" across the top of the printed page in the font (deleted here; null keeps
  // the printer's own) with a rule under it; answers the height the page's content begins at.
  int printTitleLine(HDC printer, HFONT font, int year) const;

  // The shown statistic's name and units, as the charts draw and print them.
  char title[128] = "";
  char units[64] = "";
};

// ---- the chart year -----------------------------------------------------------------------------
// Stores the year and answers the one it replaces (1992 before the first call).
int SetChartYear(int year);
int GetChartYear();

// ---- the chart-drawn flag -------------------------------------------------------------------------
// Set when a draw showed a statistic with data, cleared when it showed a message instead; clear at
// start. Print Chart acts only while it is set.
void SetChartDrawn(int drawn);
int IsChartDrawn();

// ---- years with data ------------------------------------------------------------------------------
// The count of year indices (0 = the statistic's first year) for which some country has a value
// that is neither no data nor 0.0, and, when `list` is given, those indices in ascending order on
// the C heap (the caller frees it; null for none). Either out-pointer may be null. Answers the count.
int ListYearsWithData(const Statistic* statistic, int* count, uint16_t** list);

// ---- the axis-label strip ---------------------------------------------------------------------------
// Clips the DC to the strip x 0-60, y 71-480 of the main window (both y less the caption and menu
// height on a small screen); 1 on success, 0 for a null DC or a failed region.
int SetAxisLabelClip(HDC dc);
int ClearChartClip(HDC dc);

// ---- the background strip ---------------------------------------------------------------------------
// Keeps a device bitmap of the rectangle (left, top)-(right, bottom) of the picture, replacing the
// one kept before.
void SaveChartBackground(BITMAPINFOHEADER* picture, int left, int top, int right, int bottom);
// Copies the kept strip into the bitmap at (x, y); nothing when none is kept.
void RestoreChartBackground(HBITMAP target, int x, int y);
// Deletes the cached background bitmap of the chart area when there is one, and forgets it.
void DeleteChartBackground();
// The kept strip (tests), or null.
HBITMAP GetChartBackground();

// ---- the credit line ----------------------------------------------------------------------------------
// Times New Roman, 7 units high on the 426 x 480 page; null when it cannot be made.
HFONT CreateCreditLineFont();
// "Printed from 3D Orbel." and, when the program has the data credit string, a blank and that.
// `out` holds `size` bytes.
void GetCreditLineText(char* out, int size);
