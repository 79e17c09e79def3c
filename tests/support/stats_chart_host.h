// The statistics mode's charts on a main window for tests: the window with the controls the mode
// makes (the places list 2, the statistic list 20, the year bar 21, the category popup 26) and the
// Statistics menu, and each chart made and handed its first statistic in the order the chart
// switch makes it.
#pragma once

#include <memory>

#include "app/listbox.h"
#include "app/popuplist.h"
#include "app/timebars.h"
#include "mainwin/orbelwin.h"
#include "support/mainwin_fixture.h"

class Chart;
class GlobeChart;
class LineChart;
class RankingChart;
class ScatterChart;

namespace stats_test {

// The main window of the tests: it hands the ranking list's owner drawing to the ranking table,
// as the statistics mode's main window does.
class HostWindow : public OrbelWin {
 public:
  LRESULT Process_DRAWITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MEASUREITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class ChartHost {
 public:
  ChartHost() = default;
  ~ChartHost();
  ChartHost(const ChartHost&) = delete;
  ChartHost& operator=(const ChartHost&) = delete;

  // The window at (0, 0) with its client area 640 x 480, in the statistics mode as a new run of
  // the program enters it (category, rows, chart year and line countries at their start values),
  // with the set's resources loaded and list 20 filled with the current category.
  bool Open();
  // Deletes the chart shown and makes one of that kind.
  GlobeChart* ShowGlobeChart();
  LineChart* ShowLineChart();
  RankingChart* ShowRankingChart();
  ScatterChart* ShowScatterChart();
  void DeleteChart();

  // Chooses the row of list 20 with that statistic and tells the chart, as a click on it does.
  void ChooseStatistic(int statNo);
  // Chooses a category in the popup, as the main window does for its selection change.
  void ChooseCategory(int category);
  // The year bar dragged to a position: the bar moves and tells its listener.
  void MoveYearBar(int position);
  int LogScaleChecked() const;
  HWND handle() const;

  // The real main window object, made on the road's installation (RealMainWindow puts back the
  // test's folder, instance and globe after making it and takes its own back before deleting it).
  std::unique_ptr<orbel::test::RealMainWindow> real;
  HostWindow* window = nullptr;
  GreyListBox places{2};
  GreyListBox statistics{20};
  PopupList categories{26};
  std::unique_ptr<YearBar> yearBar;
  GreyListBox* secondStatistics = nullptr;  // the scatter chart's, owned by the window's dictionary
  PopupList* secondCategories = nullptr;
  Chart* chart = nullptr;
};

}  // namespace stats_test
