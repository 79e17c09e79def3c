/*
 * Builds a statistics-mode main window with its controls and menu, then swaps charts in and out of
 * it. Open resets the remembered statistics state, creates the window and its controls and loads
 * the resources; it has to succeed before a chart can be shown, as the Show methods use its window
 * and year bar. A Show method deletes the previous chart, stores the new one in both the host and
 * the window, and hands it the scale and its first data. The Choose methods and MoveYearBar then
 * drive whichever chart is there.
 */
#include "support/stats_chart_host.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/program.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "stats/shadedchart.h"
#include "stats/linechart.h"
#include "stats/rankingchart.h"
#include "stats/scatter.h"
#include "stats/statdata.h"
#include "stats/statlists.h"

namespace stats_test {

namespace {

constexpr int kGlobeX = 60, kGlobeY = 87;

// Item 3202 starts checked, so charts begin with a logarithmic scale until something unchecks it.
// The popups belong to the bar once appended, and the bar to the window it is given to, so nothing
// is destroyed here.
HMENU StatisticsMenu() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 218, "Print &Chart...");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  HMENU edit = CreatePopupMenu();
  AppendMenu(edit, MF_STRING, 114, "&Delete       Del");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
  HMENU stats = CreatePopupMenu();
  AppendMenu(stats, MF_STRING, 3201, "&Create Statistic");
  AppendMenu(stats, MF_STRING | MF_CHECKED, 3202, "L&ogarithmic Scale");
  AppendMenu(stats, MF_SEPARATOR, 0, nullptr);
  AppendMenu(stats, MF_STRING | MF_CHECKED, 3203, "&Globe Chart");
  AppendMenu(stats, MF_STRING, 3204, "&Line Chart");
  AppendMenu(stats, MF_STRING, 3205, "&Ranking Table");
  AppendMenu(stats, MF_STRING, 3206, "&Scatter Chart");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(stats), "S&tatistics");
  return bar;
}

// The kind is checked before the cast; with no chart or another kind the answer is null and the
// callers fall back to OrbelWin's handling.
RankingChart* Ranking(OrbelWin* window) {
  return window->chart && window->chart->kind() == kRankingChartKind ? static_cast<RankingChart*>(window->chart) : nullptr;
}

}  // namespace

LRESULT HostWindow::Process_DRAWITEM(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  if (item && item->CtlID == kRankingListId)
    if (RankingChart* ranking = Ranking(this)) return ranking->drawItem(item);
  return OrbelWin::Process_DRAWITEM(message, wParam, lParam);
}

// An owner-drawn list can ask for its row height while it is still being created, so window->chart
// has to be set by then for the ranking table to answer.
LRESULT HostWindow::Process_MEASUREITEM(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
  if (item && item->CtlID == kRankingListId)
    if (RankingChart* ranking = Ranking(this)) return ranking->measureItem(item);
  return OrbelWin::Process_MEASUREITEM(message, wParam, lParam);
}

// The chart goes first, since it was made with pointers to the window and the year bar. As the
// first member, real would otherwise be destroyed last, after the lists and the year bar
// registered with its window, so it is reset here by hand.
ChartHost::~ChartHost() {
  DeleteChart();
  if (window) {
    window->Destroy();
    MainWindowObject = nullptr;
    MainWindowHandle = nullptr;
    window = nullptr;
    real.reset();
  }
}

HWND ChartHost::handle() const { return window ? window->GetHandle() : nullptr; }

// Stops with false at the first window or control that cannot be made; what exists by then is left
// for the destructor.
bool ChartHost::Open() {
  // The statistics mode as a new run of the program finds it.
  ResetStatListMemory();
  // These values are global and outlive a host, so one test's year or countries would otherwise
  // carry over into the next.
  SetChartYear(1992);
  SetChartDrawn(0);
  SetYearResetState(0);
  ShadedStatsRecolourPending = 0;
  std::memset(RememberedLineCountries, 0, sizeof RememberedLineCountries);
  real = std::make_unique<orbel::test::RealMainWindow>([] { return new HostWindow; }, false);
  window = static_cast<HostWindow*>(&real->get());
  window->CloseGlobeAvi();  // as the end of the mode before the statistics does
  if (window->createWindow("WOBJClass", "3D Orbel", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, StatisticsMenu(),
                           GetAppInstance(), nullptr) != 1)
    return false;
  RECT client{};
  GetClientRect(handle(), &client);
  // Grows the window by what the menu takes from the client area: if 640 x 460 is left, the height
  // becomes 480 + (480 - 460) = 500 and the width stays 640.
  SetWindowPos(handle(), nullptr, 0, 0, 640 + (640 - client.right), 480 + (480 - client.bottom), SWP_NOZORDER | SWP_NOMOVE);
  MainWindowHandle = handle();
  MainWindowObject = window;
  window->mode = kModeStatistics;
  window->submode = kGlobeChartId;
  if (places.CreateW(handle(), Rect(424, 97, 172, 150)) != 1) return false;
  if (statistics.CreateW(handle(), Rect(424, 278, 172, 151)) != 1) return false;
  if (categories.CreateW(handle(), Rect(474, 254, 123, 18)) != 1) return false;
  window->addControl(&places, 2);
  window->addControl(&statistics, 20);
  window->addControl(&categories, 26);
  yearBar = std::make_unique<YearBar>(nullptr, 0, MAKEINTRESOURCE(185));
  if (yearBar->CreateW(handle(), 60, 421, 312, 38) != 1) return false;
  window->addControl(yearBar.get(), 21);
  ShowWindow(yearBar->GetHandle(), SW_SHOW);
  LoadStatisticsResources();
  FillStatisticList(20, GetStatCategory());
  FillStatCategoryCombo(26);
  plat::testing::RunUntilIdle();
  return true;
}

// The year bar lets go of its listener before the chart is deleted, so it cannot notify a freed
// object. Calling this with no chart shown does no harm.
void ChartHost::DeleteChart() {
  if (yearBar) yearBar->setListener(nullptr);
  delete chart;
  chart = nullptr;
  if (window) window->chart = nullptr;
  if (secondStatistics) {
    // Removed by id and not deleted here, because the window's dictionary owns both controls; the
    // host only drops its pointers.
    window->removeControl(27);
    window->removeControl(28);
    secondStatistics = nullptr;
    secondCategories = nullptr;
  }
}

GlobeChart* ChartHost::ShowGlobeChart() {
  window->submode = kGlobeChartId;
  LoadStatisticsResources();
  ShowWindow(yearBar->GetHandle(), SW_SHOW);
  DeleteChart();
  auto* globe = new GlobeChart(window, yearBar.get());
  chart = window->chart = globe;
  globe->initControls();
  // The globe must be the listener before the year is set below, or notifyListener would not reach
  // it.
  yearBar->setListener(globe);
  globe->setLogScale(LogScaleChecked());
  globe->selectYearAndLoad(-1);
  yearBar->setCurrentYear(GetChartYear());
  yearBar->notifyListener();
  InvalidateRect(handle(), nullptr, FALSE);
  plat::testing::RunUntilIdle();
  return globe;
}

LineChart* ChartHost::ShowLineChart() {
  window->submode = kLineChartId;
  // This chart is not given the year bar, so the bar is detached and hidden.
  yearBar->setListener(nullptr);
  ShowWindow(yearBar->GetHandle(), SW_HIDE);
  LoadStatisticsResources();
  DeleteChart();
  auto* line = new LineChart(window, POINT{kGlobeX - 4, kGlobeY - 8}, 324, 320);
  chart = window->chart = line;
  line->initControls();
  line->setLogScale(LogScaleChecked(), 0);
  line->reloadSelection();
  InvalidateRect(handle(), nullptr, FALSE);
  plat::testing::RunUntilIdle();
  return line;
}

RankingChart* ChartHost::ShowRankingChart() {
  window->submode = kRankingChartId;
  LoadStatisticsResources();
  ShowWindow(yearBar->GetHandle(), SW_SHOW);
  DeleteChart();
  auto* ranking = new RankingChart(window, yearBar.get());
  // Set before initControls, because the window's draw and measure handlers find the ranking table
  // through window->chart.
  chart = window->chart = ranking;
  ranking->initControls();
  yearBar->setListener(ranking);
  ranking->setLogScale(LogScaleChecked(), 1);
  yearBar->setCurrentYear(GetChartYear());
  yearBar->notifyListener();
  InvalidateRect(handle(), nullptr, FALSE);
  plat::testing::RunUntilIdle();
  return ranking;
}

ScatterChart* ChartHost::ShowScatterChart() {
  window->submode = kScatterChartId;
  LoadStatisticsResources();
  ShowWindow(yearBar->GetHandle(), SW_SHOW);
  DeleteChart();
  auto* scatter = new ScatterChart(window, POINT{kGlobeX, kGlobeY}, 312, 312, yearBar.get());
  chart = window->chart = scatter;
  yearBar->setListener(scatter);
  // DeleteChart has already removed any earlier 27 and 28, so showing this chart twice does not
  // register the ids twice.
  secondStatistics = new GreyListBox(27);
  secondCategories = new PopupList(28);
  if (secondStatistics->CreateW(handle(), Rect(424, 366, 172, 64)) != 1) ADD_FAILURE() << "no list 27";
  if (secondCategories->CreateW(handle(), Rect(474, 341, 123, 18)) != 1) ADD_FAILURE() << "no popup 28";
  window->addControl(secondStatistics, 27);
  window->addControl(secondCategories, 28);
  ShowWindow(secondStatistics->GetHandle(), SW_HIDE);
  ShowWindow(secondCategories->GetHandle(), SW_HIDE);
  scatter->initControls();
  scatter->setLogScale(LogScaleChecked(), 0);
  scatter->reloadSelection();
  ShowWindow(statistics.GetHandle(), SW_HIDE);
  // At its full height list 20 would reach down to 278 + 151 = 429, across list 27, which starts
  // at 366; with 64 it ends at 342.
  MoveWindow(statistics.GetHandle(), 424, 278, 172, 64, FALSE);
  yearBar->setCurrentYear(GetChartYear());
  yearBar->notifyListener();
  InvalidateRect(handle(), nullptr, FALSE);
  plat::testing::RunUntilIdle();
  return scatter;
}

// Finds the row by its item data, as row numbers are not statistic numbers. LB_SETCURSEL sends the
// parent no selection notice, so the row is remembered and the chart told by hand. An unlisted
// statistic is a test failure and leaves the chart alone.
void ChartHost::ChooseStatistic(int statNo) {
  HWND list = statistics.GetHandle();
  const LRESULT rows = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT r = 0; r < rows; ++r)
    if (SendMessage(list, LB_GETITEMDATA, WPARAM(r), 0) == statNo) {
      SendMessage(list, LB_SETCURSEL, WPARAM(r), 0);
      SetStatListPosition(static_cast<int>(r));
      if (chart) chart->selectStatistic(statNo);
      plat::testing::RunUntilIdle();
      return;
    }
  ADD_FAILURE() << "statistic " << statNo << " is not listed";
}

// The category number is also the popup's row. The list is refilled through the chart, so a chart
// should be showing first.
void ChartHost::ChooseCategory(int category) {
  categories.setCurSel(category);
  if (chart) chart->fillStatisticList(category);
  plat::testing::RunUntilIdle();
}

void ChartHost::MoveYearBar(int position) {
  yearBar->setPosition(position);
  yearBar->notifyListener();
  plat::testing::RunUntilIdle();
}

// Gives 1 or 0 and not the raw flag bit, as the condition covers the whole expression before the
// ?: picks; a window without a menu counts as unchecked.
int ChartHost::LogScaleChecked() const {
  HMENU menu = GetMenu(handle());
  return menu && (GetMenuState(menu, 3202, MF_BYCOMMAND) & MF_CHECKED) ? 1 : 0;
}

}  // namespace stats_test
