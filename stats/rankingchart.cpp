// The ranking table: the shown year's countries sorted by value into an owner-drawn list box, each
// row with its rank, flag, name, value and bar; the year bar, the selection and painting.
#include "stats/rankingchart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/textconv.h"
#include "app/transbmp.h"
#include "features/miniicons.h"
#include "globe/places.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "stats/chartui.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"
#include "stats/statformat.h"

namespace {

// Ranks the countries of one year by value and draws them as rows of an owner-drawn list box.
// selectStatistic does the main work: it makes the list box on first use, loads the statistic,
// lets loadYears match the years to the shared chart year, then filters and sorts the rows. The
// list entries stand for positions in rows, so the two must be refilled together. yearChanged sets
// the chart year and comes back to selectStatistic through reloadSelection. paint adds the
// heading, or a message when there are fewer than two rows.
constexpr int kRowWidth = 288, kRowHeight = 16;
// The longest bar in pixels: from barOrigin, 224, it reaches barRightEdge, 287.
constexpr int kBarUnit = 63;
constexpr COLORREF kFlagKey = RGB(255, 0, 255);

}  // namespace

RankingChart::RankingChart(OrbelWin* main, YearBar* bar)
    : yearBar(bar), mainWindow(main), rowFont(GetOrbel10Font()), titleFont(GetOrbelB11Font()) {
  yearIndex = yearBar ? yearBar->getPosition() : 0;
  if (MainWindowHandle) InvalidateRect(MainWindowHandle, nullptr, FALSE);
}

RankingChart::~RankingChart() {
  if (listBox) DestroyWindow(listBox);
  std::free(yearList);
}

int RankingChart::kind() { return kRankingChartKind; }
void RankingChart::draw() {}

int RankingChart::isShowingData() {
  return statistic && statistic->countryCount >= 2 && yearsWithData >= 1 ? 1 : 0;
}

int RankingChart::hasCountry(int countryId) {
  return FindStatCountryRow(statistic, StatCountryId(static_cast<CountryID>(countryId))) >= 0 ? 1 : 0;
}

int RankingChart::shownYear() const {
  return yearIndex >= 0 && size_t(yearIndex) < years.size() ? years[size_t(yearIndex)] : 0;
}

// Searches the rows shown and not the whole statistic, so a country without a value this year
// clears the list's highlight, while selectedCountry keeps its former value.
void RankingChart::selectCountry(CountryID country) {
  const int16_t id = static_cast<int16_t>(StatCountryId(country));
  for (unsigned i = 0; i < rowCount; ++i)
    if (rows[i].country == id) {
      if (listBox) SendMessage(listBox, LB_SETCURSEL, WPARAM(i), 0);
      selectedCountry = id;
      return;
    }
  if (listBox) SendMessage(listBox, LB_SETCURSEL, WPARAM(-1), 0);
}

void RankingChart::reloadSelection() {
  HWND list = MainWindowChild(kStatisticListId);
  const LRESULT row = list ? SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
  if (row == LB_ERR) {
    selectStatistic(statNo);
    return;
  }
  const LRESULT data = SendMessage(list, LB_GETITEMDATA, WPARAM(row), 0);
  if (data != -1) selectStatistic(static_cast<int>(data));
}

// index counts the years with data. The chart year must be set before the reload, because
// loadYears finds its position from it; an index out of range just reloads.
void RankingChart::yearChanged(int32_t index) {
  if (yearList && statistic && index >= 0 && index < yearsWithData)
    SetChartYear(statistic->firstYear + yearList[index] * statistic->yearStep);
  reloadSelection();
}

void RankingChart::setLogScale(int on, int) {
  // Sorting does not depend on the scale, and barLength reads logScale while drawing, so a repaint
  // is enough.
  logScale = on ? 1 : 0;
  CheckLogScaleItem(logScale);
  if (statistic && MainWindowHandle) InvalidateRect(MainWindowHandle, nullptr, FALSE);
}

void RankingChart::loadYears() {
  if (!statistic) return;
  std::free(yearList);
  yearList = nullptr;
  ListYearsWithData(statistic, &yearsWithData, &yearList);
  years.assign(size_t(yearsWithData), 0);
  for (int i = 0; i < yearsWithData; ++i) years[size_t(i)] = statistic->firstYear + yearList[i] * statistic->yearStep;
  // Takes the last year not after the chart year, or the first one if all are later, and makes it
  // the chart year. With 1970, 1980 and 1990, a chart year of 1985 becomes 1980, and 1960 becomes
  // 1970.
  yearIndex = 0;
  for (int i = 0; i < yearsWithData; ++i)
    if (years[size_t(i)] <= GetChartYear()) yearIndex = i;
  if (yearBar) {
    yearBar->setYears(years.data(), yearsWithData);
    yearBar->setCurrentYear(GetChartYear());
  }
  if (yearsWithData > 0) SetChartYear(years[size_t(yearIndex)]);
}

void RankingChart::selectStatistic(int n) {
  BeginBusyCursor();
  const int top = ChartTop();
  if (!listBox && MainWindowHandle) {
    // Without LBS_SORT the rows stay in the order they are added. The list box is hidden below
    // until paint finds more than one row.
    listBox = CreateWindow("LISTBOX", "",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_DISABLENOSCROLL | LBS_NOINTEGRALHEIGHT |
                               LBS_OWNERDRAWFIXED | LBS_NOTIFY,
                           64, top + 4, 304, 304, MainWindowHandle, reinterpret_cast<HMENU>(intptr_t{kRankingListId}),
                           GetAppInstance(), nullptr);
    if (!listBox) {
      EndBusyCursor();
      ReportError(kErrorWindowsResource, 0);
      return;
    }
    ShowWindow(listBox, SW_HIDE);
  }
  statistic = LoadPrimaryStatistic(n);
  statNo = static_cast<int16_t>(n);
  SetYearResetState(0);
  ShadedStatsRecolourPending = 1;
  if (!statistic) {
    yearsWithData = 0;
    rows.clear();
    rowCount = 0;
    if (listBox) SendMessage(listBox, LB_RESETCONTENT, 0, 0);
    EndBusyCursor();
    return;
  }
  loadYears();
  rows.clear();
  rows.reserve(statistic->countryCount);
  if (yearBar) {
    yearBar->setPosition(yearIndex);
    const int p = yearBar->getPosition();
    SetChartYear(p >= 0 && size_t(p) < years.size() ? years[size_t(p)] : 0);
  }
  rowCount = 0;
  if (MainWindowHandle) {
    const RECT heading{60, 0, 640, top - 8};
    InvalidateRect(MainWindowHandle, &heading, FALSE);
  }
  if (HWND places = MainWindowChild(kPlacesListId)) SendMessage(places, LB_RESETCONTENT, 0, 0);
  if (listBox) SendMessage(listBox, LB_RESETCONTENT, 0, 0);
  // Leaving here keeps rowCount at 0, which makes paint show the message.
  if (!isShowingData()) {
    EndBusyCursor();
    return;
  }
  const int yearsOfStatistic = StatYearCount(statistic);
  // yearList turns a position among the years with data into one among all years of the statistic,
  // as the values are stored.
  const int k = yearList[yearIndex];
  for (int i = 0; i < statistic->countryCount; ++i) {
    const int16_t id = statistic->countryIds[i];
    const float v = statistic->values[size_t(i) * size_t(yearsOfStatistic) + size_t(k)];
    // A value of 0 counts as missing, so such a country gets no rank; aggregates are not ranked
    // either.
    if (IsNoData(v) || v == 0 || IsAggregateRegion(id)) continue;
    rows.push_back({v, id});
  }
  // Highest first, which barLength relies on. Equal values come in no fixed order and still get
  // different ranks.
  std::sort(rows.begin(), rows.end(), [](const RankingRow& a, const RankingRow& b) { return a.value > b.value; });
  rowCount = static_cast<unsigned>(rows.size());
  barOrigin = 224;
  barRightEdge = 287;
  // The list box keeps no strings, so the row number is added instead. Entry i must stay row i,
  // because drawItem takes the entry's position as the index into rows.
  if (listBox)
    for (unsigned i = 0; i < rowCount; ++i) SendMessage(listBox, LB_ADDSTRING, 0, LPARAM(i));
  // Found again by country and not by position, so the selection follows a country to its new rank
  // when the year changes; a country no longer listed loses it.
  if (selectedCountry != -1) {
    bool found = false;
    for (unsigned i = 0; i < rowCount && !found; ++i)
      if (rows[i].country == selectedCountry) {
        found = true;
        if (listBox) {
          SendMessage(listBox, LB_SETCURSEL, WPARAM(i), 0);
          UpdateWindow(listBox);
        }
      }
    if (!found) selectedCountry = -1;
  }
  title[0] = units[0] = '\0';
  GetStatisticName(title, sizeof title, n);
  GetStatisticUnits(units, sizeof units, n);
  RefillStatisticsPlaces(mainWindow);
  EndBusyCursor();
}

// Carries a choice in the ranking over to the places list, which holds place numbers instead of
// the statistic's own. LB_SETCURSEL sends no notification, so this does not start another
// selection. selectedCountry keeps the statistic's number, which selectStatistic compares with the
// rows.
void RankingChart::selectListRow(int row) {
  if (row < 0 || unsigned(row) >= rowCount) return;
  const CountryID id = StatCountryIdToCountryId(static_cast<CountryID>(rows[size_t(row)].country));
  if (HWND places = MainWindowChild(kPlacesListId)) {
    const LRESULT count = SendMessage(places, LB_GETCOUNT, 0, 0);
    for (LRESULT r = 0; r < count; ++r)
      if (SendMessage(places, LB_GETITEMDATA, WPARAM(r), 0) == LPARAM(id)) {
        SendMessage(places, LB_SETCURSEL, WPARAM(r), 0);
        break;
      }
  }
  selectedCountry = rows[size_t(row)].country;
}

int RankingChart::measureItem(MEASUREITEMSTRUCT* item) {
  if (!item) return 0;
  item->itemWidth = kRowWidth;
  item->itemHeight = kRowHeight;
  return 1;
}

int RankingChart::drawItem(const DRAWITEMSTRUCT* item) {
  // An item number of -1 comes from an empty list box getting the focus; there is no row to draw.
  if (!item || item->itemID == UINT(-1)) return 1;
  drawRow(item->hDC, static_cast<int>(item->itemID), 0, item->rcItem.top, (item->itemState & ODS_SELECTED) != 0);
  return 1;
}

// The bar of a value in `unit` pixels for the larger of the first and last row's magnitudes;
// negative lengths grow leftwards.
int RankingChart::barLength(float v, int unit) const {
  if (rows.empty() || v == 0) return 0;
  // The rows are sorted, so the largest magnitude is at one of the ends. Rows of 50, 10 and -200
  // give g = 200: with a unit of 63, 50 gets 15 pixels and -200 gets -63.
  const double g = std::max(std::fabs(double(rows.front().value)), std::fabs(double(rows.back().value)));
  if (g == 0) return 0;
  if (!logScale) return v > 0 ? int(std::trunc(v / g * unit)) : -int(std::trunc(-v / g * unit));
  // Adding 1 keeps magnitudes below 1 from giving negative logarithms. With g = 99 the scale is 2,
  // so 9 gets log10(10) / 2 * 63, cut to 31 pixels. If g is so small that g + 1 rounds to 1, the
  // scale is 0 and there is no bar.
  const double scale = Log10Magnitude(static_cast<float>(g + 1));
  if (scale == 0) return 0;
  if (v > 0) return int(std::trunc(std::log10(std::fabs(double(v) + 1)) / scale * unit));
  return -int(std::trunc(std::log10(std::fabs(double(v) - 1)) / scale * unit));
}

void RankingChart::drawRow(HDC dc, int index, int x, int y, bool selected) {
  if (index < 0 || size_t(index) >= rows.size()) return;
  const RankingRow& row = rows[size_t(index)];
  const int saved = SaveDC(dc);
  RECT all{0, y, kRowWidth, y + kRowHeight};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(selected ? BLACK_BRUSH : LTGRAY_BRUSH)));
  SetTextColor(dc, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  SelectObject(dc, rowFont);
  SetBkMode(dc, TRANSPARENT);

  char text[128];
  _snprintf(text, sizeof text, "%4d.", index + 1);
  RECT rank{0, y, 32, y + kRowHeight};
  DrawText(dc, text, -1, &rank, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS);
  if (HBITMAP flag = GetCountryMiniIcon(row.country)) {
    DrawBitmapTransparent(dc, flag, 24, y, kFlagKey);
    DeleteObject(flag);
  }
  text[0] = '\0';
  if (const char* name = GetPlaceName(GetAppInstance(), row.country, COUNTRIES)) CopyMacToAnsi(name, text, sizeof text);
  TruncateWithEllipsis(dc, text, 100, sizeof text);
  RECT nameRect{48, y, 148, y + kRowHeight};
  DrawText(dc, text, -1, &nameRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

  char value[kStatValueTextSize];
  FormatStatValue(row.value, 4, value, nullptr);
  // The number stands on the side of the origin that the bar leaves free: a positive one ends at
  // 222, left of a bar growing right from 224, and a negative one starts at 226.
  RECT valueRect = row.value >= 0 ? RECT{150, y, 222, y + kRowHeight} : RECT{226, y, 298, y + kRowHeight};
  DrawText(dc, value, -1, &valueRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (row.value >= 0 ? DT_RIGHT : DT_LEFT));

  const int length = barLength(row.value, kBarUnit);
  if (length != 0) {
    // FillRect needs the smaller x as the left edge, so a negative length moves the start: -20
    // gives 204 to 224.
    RECT bar = length > 0 ? RECT{barOrigin, y + 2, barOrigin + length, y + 14} : RECT{barOrigin + length, y + 2, barOrigin, y + 14};
    FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(selected ? WHITE_BRUSH : BLACK_BRUSH)));
  }
  HPEN dots = CreatePen(PS_DOT, 1, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, dots);
  MoveToEx(dc, x, y + 15, nullptr);
  LineTo(dc, x + kRowWidth, y + 15);
  SelectObject(dc, old);
  DeleteObject(dots);
  RestoreDC(dc, saved);
}

std::string RankingChart::cannotDisplayMessage() const {
  if (yearsWithData == 0) return "There are no valid years defined for this statistic. You cannot view this statistic at all.";
  if (!statistic)
    return "Unfortunately there seems to have been an internal error in the Orbel. We recommend that you close the orbel "
           "down and try again.";
  if (statistic->countryCount > 0)
    return "There is only one time-series for this statistic. You cannot display this with a Ranking Chart. Try using a "
           "Line Chart.";
  std::string text = "There are no valid countries defined for this statistic.";
  if (yearsWithData > 1) text += " Try using a Line Chart.";
  return text;
}

// The rows are not drawn here but through drawItem, as the list box needs them. The update area is
// not used, so the heading and labels are drawn in full each time.
void RankingChart::paint(const RECT*) {
  if (HWND list = MainWindowChild(kStatisticListId)) ShowWindow(list, SW_SHOW);
  if (listBox) ShowWindow(listBox, rowCount > 1 ? SW_SHOW : SW_HIDE);
  if (!MainWindowHandle) return;
  const int top = ChartTop(), shift = ChartShift();
  HDC dc = GetDC(MainWindowHandle);
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  if (rowCount > 1) {
    if (yearBar && yearBar->GetHandle()) ShowWindow(yearBar->GetHandle(), SW_SHOW);
    ShowChartDrawn(mainWindow, 1, 0);
    SelectObject(dc, titleFont);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT heading{60, 0, 640, top - 8};
    DrawText(dc, title, -1, &heading, DT_SINGLELINE | DT_BOTTOM | DT_LEFT | DT_NOPREFIX);
    SelectObject(dc, GetOrbelXB11Font());
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextRightAt(dc, "Y Axis", 457, 255 - shift, false);
    if (logScale) {
      SelectObject(dc, rowFont);
      SetTextColor(dc, RGB(255, 255, 255));
      DrawTextRightAt(dc, "log scale", 44, top + 312, false);
    }
  } else {
    if (yearBar) {
      // The bar gets the single year 0 in place of the statistic's years; loadYears hands it real
      // ones with the next statistic that loads.
      const int32_t none[] = {0};
      yearBar->setYears(none, 1);
    }
    DrawChartMessage(dc, RECT{64, top + 4, 352, top + 292}, cannotDisplayMessage().c_str());
    ShowChartDrawn(mainWindow, 0, 0);
  }
  RestoreDC(dc, saved);
  ReleaseDC(MainWindowHandle, dc);
}
