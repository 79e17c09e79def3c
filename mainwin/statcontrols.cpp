// The statistics mode's controls on the main window (the statistic list, the year bar, the chart
// buttons, the category popup and the scatter chart's second pair), the switch from one chart to
// another, and the answers to the mode's control commands.
#include "app/buttons.h"
#include "app/cursors.h"
#include "app/errors.h"
#include "app/listbox.h"
#include "app/popuplist.h"
#include "app/program.h"
#include "app/timebars.h"
#include "globe/colouring.h"
#include "globe/grid.h"
#include "globe/navigate.h"
#include "globe/placenav.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "stats/createstat.h"
#include "stats/linechart.h"
#include "stats/rankingchart.h"
#include "stats/scatter.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"
#include "stats/statlists.h"

namespace {

// Builds the statistics mode's controls, swaps one chart for another and routes control commands
// to the chart shown. SetupStatisticsControls makes the controls and starts the globe chart;
// SwitchChart later runs EndStatisticsSubmode, which deletes the old chart, before
// SetStatisticsSubmode makes the new one. The chart member and the year bar's listener have to
// change together, which DeleteChart sees to. Commands from the lists and popups go straight to
// chart, while the year bar notifies its listener on its own. RemoveStatisticsControls ends the
// mode and puts the country list back.
int Shift() { return SmallScreen ? CaptionMenuHeight : 0; }

// These ids tie a control to its later use: Child looks windows up by them, and RemoveModeControl
// takes the same number that AddModeControl was given.
constexpr int kStatisticList = 20, kYearBar = 21, kCategoryPopup = 26, kSecondList = 27, kSecondPopup = 28,
              kRankingList = 29;
constexpr int kChartButtonY = 97, kChartButtonSize = 24;
constexpr int kLogScaleItem = 3202, kGlobeChartItem = 3203, kCreateStatisticItem = 3201;

HWND Child(OrbelWin* w, int id) { return GetDlgItem(w->GetHandle(), id); }

void ShowChild(OrbelWin* w, int id, int how) {
  if (HWND h = Child(w, id)) ShowWindow(h, how);
}

bool LogScaleChecked(OrbelWin* w) {
  HMENU menu = GetMenu(w->GetHandle());
  // GetMenuState answers -1 for a missing item. That value has every bit set and would pass the
  // MF_CHECKED test, so it is ruled out first.
  const UINT state = menu ? GetMenuState(menu, kLogScaleItem, MF_BYCOMMAND) : UINT(-1);
  return state != UINT(-1) && (state & MF_CHECKED) != 0;
}

// The item data of the selected row of a list box, -1 for none; the row goes to `row`.
LRESULT SelectedListData(HWND list, LRESULT* row) {
  *row = list ? SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
  return *row == LB_ERR ? -1 : SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(*row), 0);
}

LRESULT SelectedComboData(HWND combo) {
  const LRESULT row = combo ? SendMessage(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
  return row == CB_ERR ? -1 : SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0);
}

// The way from the chart shown to a chart of the year bar drawn over the background (the ranking
// and scatter charts): the chart's background back, no globe frames, the data loaded; with the
// year bar, the bar shown and the old chart gone. False without the bar: nothing more is made.
bool LeaveChartForYearBarChart(OrbelWin* w, YearBar* bar) {
  RestoreChartBackground(w->backgroundBitmap, 32, 77);
  w->CloseGlobeAvi();
  LoadStatisticsResources();
  if (!bar) return false;
  ShowWindow(bar->GetHandle(), SW_SHOW);
  w->DeleteChart();
  return true;
}

}  // namespace

// Null when no control has the id or when the one found is not a YearBar, so callers test the
// result.
YearBar* OrbelWin::StatisticsYearBar() { return dynamic_cast<YearBar*>(findControl(kYearBar)); }

void OrbelWin::DeleteChart() {
  if (YearBar* bar = StatisticsYearBar()) bar->setListener(nullptr);  // never left pointing at a deleted chart
  delete chart;
  chart = nullptr;
}

// Builds the controls in an order that counts: the statistics resources are loaded before the list
// and the category popup are filled, and the year bar exists before SetStatisticsSubmode, which
// makes a globe chart only when it finds the bar.
void OrbelWin::SetupStatisticsControls() {
  addStatisticsMenu(this);
  LoadStripBitmap();
  // SetStatisticsSubmode reads this item's check mark back through LogScaleChecked and hands it to
  // each new chart, so it is set before the first chart is made.
  checkMenuItemById(kLogScaleItem, this);
  checkMenuItemById(kGlobeChartItem, this);
  const int shift = Shift();
  HWND handle = GetHandle();

  auto* list = new GreyListBox(kStatisticList);
  list->setBackgroundBitmap(stripBitmap);
  list->setPalette(GetPalette());
  AddModeControl(list, kStatisticList);
  list->CreateW(handle, Rect(424, 278 - shift, 172, 151));
  auto* categories = new PopupList(kCategoryPopup);
  categories->setBackground(stripBitmap, GetPalette());
  AddModeControl(categories, kCategoryPopup);
  categories->CreateW(handle, Rect(474, 254 - shift, 123, 18));

  LoadStatisticsResources();
  if (HWND l = list->GetHandle()) {
    // Hidden while it is filled and then marked valid, so the rows do not paint one by one;
    // showing it draws the finished list.
    ShowWindow(l, SW_HIDE);
    FillStatisticList(kStatisticList, GetStatCategory());
    ValidateRect(l, nullptr);
    ShowWindow(l, SW_SHOW);
  }
  FillStatCategoryCombo(kCategoryPopup);

  auto* bar = new YearBar(nullptr, 0, MAKEINTRESOURCE(185));
  AddModeControl(bar, kYearBar);
  bar->CreateW(handle, 60, 421 - shift, 312, 38);
  if (bar->GetHandle()) ShowWindow(bar->GetHandle(), SW_SHOW);

  // The chart buttons, each putting the other three out when pressed.
  static const struct {
    int id;
    const char* state1;
    const char* state0;
    int x;
  } kButtons[4] = {{kGlobeChartButton, "stat1_b.bmp", "stat1_a.bmp", 419},
                   {kLineChartButton, "stat2_b.bmp", "stat2_a.bmp", 472},
                   {kScatterChartButton, "stat3_b.bmp", "stat3_a.bmp", 578},
                   {kRankingChartButton, "stat4_b.bmp", "stat4_a.bmp", 525}};
  // Same order as kButtons: globe, line, scatter, ranking. On screen the order differs, with
  // ranking at 525 to the left of scatter at 578.
  TwoStateButton* made[4] = {};
  for (int i = 0; i < 4; ++i) {
    const auto& b = kButtons[i];
    HBITMAP state1 = LoadButtonBitmapFile(b.state1);
    HBITMAP state0 = LoadButtonBitmapFile(b.state0);
    made[i] = new TwoStateButton(b.id, state1, state0, b.id == kGlobeChartButton ? 1 : 0);
    AddModeControl(made[i], b.id);
    const Rect rect(b.x, kChartButtonY - shift, kChartButtonSize, kChartButtonSize);
    made[i]->CreateW(handle, WS_CHILD | BS_OWNERDRAW, &rect);
    if (made[i]->GetHandle()) ShowWindow(made[i]->GetHandle(), SW_HIDE);
  }
  // Linked in a second pass, as each button needs pointers to the other three.
  made[0]->setLinkedButtons(made[1], made[2], made[3]);
  made[1]->setLinkedButtons(made[0], made[2], made[3]);
  made[2]->setLinkedButtons(made[0], made[1], made[3]);
  made[3]->setLinkedButtons(made[0], made[1], made[2]);

  if (HWND popup = popupList.GetHandle()) ShowWindow(popup, SW_HIDE);
  SetStatisticsSubmode(kGlobeChartId);
  SelectCurrentPlaceInList();
  for (HWND h : {placeList.GetHandle(), placeList.GetSearchEdit().GetHandle()})
    if (h) ShowWindow(h, SW_SHOW);
}

// Makes the chart for a submode, hooks it to the year bar where it uses one, and refills the
// places list. It does not undo the old submode's extra controls; SwitchChart calls
// EndStatisticsSubmode for that beforehand. In the globe, ranking and scatter cases a missing year
// bar ends the case without a new chart, but the repaint and the refill still run.
int OrbelWin::SetStatisticsSubmode(int32_t newSubmode) {
  const int32_t old = modeParameters.submode;
  modeParameters.submode = newSubmode;
  HWND handle = GetHandle();
  YearBar* bar = StatisticsYearBar();
  const int log = LogScaleChecked(this) ? 1 : 0;
  switch (newSubmode) {
    case kGlobeChartId: {
      if (old != kGlobeChartId) ReloadStatisticsBackground();
      InvalidateRect(handle, nullptr, FALSE);
      LoadStatisticsResources();
      OpenCountryMovie();
      if (!bar) break;
      ShowWindow(bar->GetHandle(), SW_SHOW);
      // The old chart goes before the new one is made, so the member is not overwritten while it
      // still owns a chart, and the bar has no listener in between.
      DeleteChart();
      auto* globe = new GlobeChart(this, bar);
      chart = globe;
      globe->initControls();
      bar->setListener(globe);
      char path[260];
      FileName("gshaded.avi", path);
      CloseGlobeAvi();
      OpenGlobeAvi(path, 0, -1);
      globe->setLogScale(log);
      globe->selectYearAndLoad(-1);
      // The listener is already attached, so notifyListener brings the year just set to the new
      // chart.
      bar->setCurrentYear(GetChartYear());
      bar->notifyListener();
      break;
    }
    case kLineChartId: {
      RestoreChartBackground(backgroundBitmap, 32, 77);
      CloseGlobeAvi();
      if (bar) {
        // The line chart does not use the bar, so it is detached and hidden; the other cases show
        // it again.
        bar->setListener(nullptr);
        ShowWindow(bar->GetHandle(), SW_HIDE);
      }
      LoadStatisticsResources();
      DeleteChart();
      auto* line = new LineChart(this, POINT{globeX - 4, globeY - 8}, 324, 320);
      chart = line;
      line->initControls();
      line->setLogScale(log, 0);
      line->reloadSelection();
      break;
    }
    case kRankingChartId: {
      if (!LeaveChartForYearBarChart(this, bar)) break;
      auto* ranking = new RankingChart(this, bar);
      chart = ranking;
      ranking->initControls();
      bar->setListener(ranking);
      ranking->setLogScale(log, 1);
      bar->setCurrentYear(GetChartYear());
      bar->notifyListener();
      break;
    }
    case kScatterChartId: {
      if (!LeaveChartForYearBarChart(this, bar)) break;
      auto* scatter = new ScatterChart(this, POINT{kGlobeAreaX, kGlobeAreaY}, 312, 312, bar);
      chart = scatter;
      bar->setListener(scatter);
      const int shift = Shift();
      auto* second = new GreyListBox(kSecondList);
      second->setBackgroundBitmap(stripBitmap);
      second->setPalette(GetPalette());
      AddModeControl(second, kSecondList);
      if (second->CreateW(handle, Rect(424, 366 - shift, 172, 64)) != 1) {
        MessageBox(handle, "oh dear", "oh dear", MB_OK);
      } else {
        ShowWindow(second->GetHandle(), SW_HIDE);
        ValidateRect(second->GetHandle(), nullptr);
      }
      auto* secondCategories = new PopupList(kSecondPopup);
      secondCategories->setBackground(stripBitmap, GetPalette());
      AddModeControl(secondCategories, kSecondPopup);
      if (secondCategories->CreateW(handle, Rect(474, 341 - shift, 123, 18)) == 1) {
        ShowWindow(secondCategories->GetHandle(), SW_HIDE);
        ValidateRect(secondCategories->GetHandle(), nullptr);
      }
      scatter->initControls();
      scatter->setLogScale(log, 0);
      scatter->reloadSelection();
      if (HWND list = Child(this, kStatisticList)) {
        ShowWindow(list, SW_HIDE);
        // The list shrinks from 151 to 64 high to make room for the second pair. It now ends at
        // 342, the second popup starts at 341, and the second list runs from 366 to 430, close to
        // the old end at 429.
        MoveWindow(list, 424, 278 - shift, 172, 64, FALSE);
      }
      bar->setCurrentYear(GetChartYear());
      bar->notifyListener();
      break;
    }
    default:
      break;
  }
  InvalidateRect(handle, nullptr, FALSE);
  if (HWND places = placeList.GetHandle()) {
    // Has to follow the making of the chart, because ListPlacesOfType asks chart->hasCountry about
    // each id.
    SendMessage(places, LB_RESETCONTENT, 0, 0);
    ListPlacesOfType(places, 0, newSubmode);
  }
  FocusMainSearchEdit(handle);
  return 1;
}

// Takes down what the old chart added and deletes the chart, giving back the id of the place
// selected in the list, or -1 for none. The id is read first so that SwitchChart can hand it to
// the next chart after the list has been refilled.
int32_t OrbelWin::EndStatisticsSubmode(int32_t oldSubmode) {
  HWND places = placeList.GetHandle();
  const bool selected = places && SendMessage(places, LB_GETCURSEL, 0, 0) != LB_ERR;
  const int32_t place = selected ? GetSelectedPlaceID(GetAppInstance(), 0, 0) : -1;
  ShowChild(this, kStatisticList, SW_HIDE);
  switch (oldSubmode) {
    case kGlobeChartId:
      CloseCountryMovie();
      break;
    case kLineChartId:
      InvalidateRect(GetHandle(), nullptr, FALSE);
      break;
    case kScatterChartId:
      RemoveModeControl(kSecondList);
      RemoveModeControl(kSecondPopup);
      if (HWND list = Child(this, kStatisticList)) MoveWindow(list, 424, 278 - Shift(), 172, 151, FALSE);
      InvalidateRect(GetHandle(), nullptr, FALSE);
      break;
    default:
      break;
  }
  DeleteChart();
  return place;
}

void OrbelWin::RemoveStatisticsControls(int32_t oldSubmode) {
  // Runs while the year bar still exists, since DeleteChart finds the bar by its id to detach the
  // listener before the bar is removed below.
  EndStatisticsSubmode(oldSubmode);
  deleteLastTopLevelMenu(this);
  for (int id : {kStatisticList, kYearBar, kCategoryPopup, int(kGlobeChartButton), int(kLineChartButton),
                 int(kRankingChartButton), int(kScatterChartButton)})
    RemoveModeControl(id);
  if (HWND popup = popupList.GetHandle()) MoveWindow(popup, 454, 92 - Shift(), 148, 18, FALSE);
  UnloadStatisticsResources();
  modeParameters.submode = COUNTRIES;
  HWND handle = GetHandle();
  ClearMainSearchEdit(handle);
  if (HWND places = placeList.GetHandle()) {
    SendMessage(places, LB_RESETCONTENT, 0, 0);
    // The chart is null by now, so the countries go in unfiltered.
    ListPlacesOfType(places, 0, COUNTRIES);
  }
}

// A chart button pressed: the chart of its submode takes the place of the one shown.
void OrbelWin::SwitchChart(int32_t newSubmode) {
  const int32_t old = modeParameters.submode;
  if (newSubmode == old) return;
  resetMenusForChartKind(this, old, newSubmode);
  const int32_t place = EndStatisticsSubmode(old);
  switch (newSubmode) {
    case kGlobeChartId:
      // The globe turns only for a place other than the current one; -1 means nothing was
      // selected, and the globe then keeps its position.
      if (place != selectedCountry && place != -1) {
        HWND handle = GetHandle();
        HDC dc = GetDC(handle);
        selectedCountry = static_cast<CountryID>(place);
        BinaryAngle latitude = 0, longitude = 0;
        GetRecordLocation(GetAppInstance(), place, &latitude, &longitude, COUNTRIES);
        if (theMainGlobe) {
          theMainGlobe->country = static_cast<int16_t>(place);
          BeginBusyCursor();
          TurnGlobeTo(theMainGlobe, latitude, longitude);
          EndBusyCursor();
          globeFrame = theMainGlobe->frame;
          updateGlobeFeatureList(this, dc, theMainGlobe, 7);
        }
        GlobeGridOverlay(globePAVI, DisplayFlags, modeParameters.overlayFlag);
        RefreshDistanceMeasure(1);
        ReleaseDC(handle, dc);
        SelectPlaceInList(place, COUNTRIES);
        SetStatisticsSubmode(kGlobeChartId);
        if (chart) chart->selectCountry(static_cast<CountryID>(place));
      } else {
        SetStatisticsSubmode(kGlobeChartId);
      }
      break;
    case kLineChartId:
    case kRankingChartId:
      SetStatisticsSubmode(newSubmode);
      // Follows SetStatisticsSubmode because that call empties and refills the list, which loses
      // the selection.
      SelectCurrentPlaceInList();
      if (chart) chart->selectCountry(static_cast<CountryID>(place));
      break;
    case kScatterChartId:
      SetStatisticsSubmode(kScatterChartId);
      SelectCurrentPlaceInList();
      break;
    default:
      break;
  }
}

// Answers 1 for an id it knows, even when the notification code needs no action, and 0 for the
// rest.
int OrbelWin::StatisticsControlCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  HWND handle = GetHandle();
  switch (id) {
    case kGlobeChartButton:
    case kLineChartButton:
    case kRankingChartButton:
    case kScatterChartButton:
      // Works by offset, so the button ids and the chart submodes must run in the same order
      // without gaps: the button one above kGlobeChartButton gives the submode one above
      // kGlobeChartId.
      SwitchChart(kGlobeChartId + (id - kGlobeChartButton));
      return 1;
    case kStatisticList:
      if (code == LBN_SELCHANGE && chart) {
        LRESULT row;
        const LRESULT data = SelectedListData(Child(this, kStatisticList), &row);
        // Two kinds of -1 are kept apart: with no row selected the chart is told -1, while a
        // selected row whose data is -1 is ignored.
        if (row == LB_ERR) {
          chart->selectStatistic(-1);
        } else if (data != -1) {
          SetStatListPosition(static_cast<int>(row));
          chart->selectStatistic(static_cast<int>(data));
        }
        FocusMainSearchEdit(handle);
      }
      return 1;
    case kCategoryPopup:
      if (code == CBN_SELCHANGE && chart) {
        chart->fillStatisticList(static_cast<int>(SelectedComboData(Child(this, kCategoryPopup))));
        FocusMainSearchEdit(handle);
      }
      return 1;
    case kSecondList:
      if (code == LBN_SELCHANGE && chart && modeParameters.submode == kScatterChartId) {
        LRESULT row;
        const LRESULT data = SelectedListData(Child(this, kSecondList), &row);
        SetStatListPosition(static_cast<int>(row));
        chart->selectSecondStatistic(static_cast<int>(data));
        FocusMainSearchEdit(handle);
      }
      return 1;
    case kSecondPopup:
      if (code == CBN_SELCHANGE && chart && modeParameters.submode == kScatterChartId) {
        // The cast rests on the submode test above: SetStatisticsSubmode puts a ScatterChart in
        // chart for this submode.
        static_cast<ScatterChart*>(chart)->selectSecondCategory(
            static_cast<int>(SelectedComboData(Child(this, kSecondPopup))));
        FocusMainSearchEdit(handle);
      }
      return 1;
    case kRankingList:
      if (code == LBN_SELCHANGE && chart && modeParameters.submode == kRankingChartId) {
        HWND list = Child(this, kRankingList);
        const LRESULT row = list ? SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
        // Here the row number itself goes to the chart, not the item data as for the other lists;
        // LB_ERR goes through when nothing is selected.
        static_cast<RankingChart*>(chart)->selectListRow(static_cast<int>(row));
        FocusMainSearchEdit(handle);
      }
      return 1;
    case kYearBar:
      return 1;  // the bar tells the chart itself
    case kCreateStatisticItem: {
      CreateStatisticDialog dialog(this);
      dialog.DoModal();
      return 1;
    }
    default:
      return 0;
  }
}
