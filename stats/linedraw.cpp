// The line chart on the main window: title, units, value axis, year axis, the per-year spread, the
// country lines and the legend with flags; clicks on the legend.
#include <cmath>
#include <cstring>
#include <string>

#include "app/program.h"
#include "app/textconv.h"
#include "app/transbmp.h"
#include "features/miniicons.h"
#include "globe/places.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "stats/chartui.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "stats/linechart.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"
#include "stats/statformat.h"

namespace {

// Paints the line chart from the points, spread and range computed beforehand, and turns clicks on
// the legend into a selected slot. draw rebuilds the plot in plotBitmap and copies it to the
// window; paint copies the kept bitmap and calls draw when there is none. Both draw the axes and
// legend anew. The spread and country lines are placed from the plot's own corner, the axes and
// legend in window coordinates. The printing flag changes colours and leaves out steps meant for
// the screen.
constexpr int kFirstDashedYear = 1993;  // projections: the years after 1992
constexpr COLORREF kSpreadGrey = 0xA0A0A0;
constexpr COLORREF kLegendGrey = 0x808080;
constexpr COLORREF kFlagKey = RGB(255, 0, 255);
constexpr int kLegendHeight = 32;

// Labels of the value axis: one is drawn when its text differs from the one before and it does not
// overlap the last one drawn.
struct AxisLabels {
  std::string previous;
  int lastTop = 0, lastBottom = 0;
  bool drawnAny = false;
  bool Accept(const char* text, int top, int bottom) {
    const bool differs = previous != text;
    // Remembered before either test, so a text refused for overlap also blocks its repeat.
    previous = text;
    if (!differs) return false;
    // After a label from 100 to 113, one from 90 to 103 is refused and one from 87 to 100 is
    // drawn, as touching edges do not count.
    if (drawnAny && !(bottom <= lastTop || top >= lastBottom)) return false;
    lastTop = top;
    lastBottom = bottom;
    drawnAny = true;
    return true;
  }
};

void FillBlack(HDC dc, int l, int t, int r, int b) {
  RECT rect{l, t, r, b};
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

void FormatLineChartYear(int year, char* out, size_t size) {
  // 1995 gives 95, and 2000 gives 100 and then 00; a year before 1900 comes out with a minus sign.
  year -= 1900;
  while (year > 99) year -= 100;
  _snprintf(out, size, "%02d", year);
  if (size) out[size - 1] = '\0';
}

// Undoes the constructor's inset of 16 pixels on each side, so the legend is as wide as the
// chart's whole area; the 32 pixels below the plot leave room for the year axis.
RECT LineChart::legendBox() const {
  return RECT{x0 - 16, y0 + height + 32, x0 - 16 + width + 32, y0 + height + 32 + kLegendHeight};
}

const char* LineChart::cannotDisplayMessage() const {
  return yearCount == 0 ? "This statistic does not have any valid years defined. You cannot display this with a Line "
                          "Chart. You cannot view this statistic at all."
                        : "This statistic has data for only one year. You cannot display this with a Line Chart. Try "
                          "a Shaded Map, Ranking or Scatter Chart.";
}

void LineChart::draw() {
  if (!MainWindowHandle) return;
  HDC dc = GetDC(MainWindowHandle);
  const int saved = SaveDC(dc);
  const int shift = ChartShift();
  if (isShowingData()) {
    ShowChartDrawn(mainWindow, 1, 0);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    drawAxes(dc);
    drawLegend(dc);
    // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would give
    // another one. A bitmap kept from before is blackened and drawn over.
    if (!plotBitmap) plotBitmap = CreateCompatibleBitmap(dc, width, height);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, plotBitmap);
    FillBlack(memory, 0, 0, width + 16, height);
    FillBlack(dc, 60, 87 - shift, 372, 367 - shift);
    drawYearSpread(memory);
    for (int s = 0; s < kLineSlots; ++s) {
      if (!slotCountry(s)) continue;
      drawCountryLine(memory, s);
      // Copying after each country shows the lines one after the other; the copy after the loop
      // shows the spread even when no slot is taken.
      BitBlt(dc, x0, y0, width, height, memory, 0, 0, SRCCOPY);
    }
    BitBlt(dc, x0, y0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  } else {
    DrawChartMessage(dc, RECT{x0, y0, x0 + width + 7, y0 + height + 14}, cannotDisplayMessage());
    ShowChartDrawn(mainWindow, 0, 0);
    drawLegend(dc);
  }
  RestoreDC(dc, saved);
  ReleaseDC(MainWindowHandle, dc);
}

void LineChart::paint(const RECT*) {
  if (HWND list = MainWindowChild(kStatisticListId)) ShowWindow(list, SW_SHOW);
  // With a single year, which is also the count set by a failed load, draw shows the message.
  if (!plotBitmap || yearCount == 1) {
    draw();
    return;
  }
  HDC dc = GetDC(MainWindowHandle);
  const int saved = SaveDC(dc);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  drawAxes(dc);
  drawLegend(dc);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, plotBitmap);
  BitBlt(dc, x0, y0, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  RestoreDC(dc, saved);
  ReleaseDC(MainWindowHandle, dc);
}

void LineChart::drawAxes(HDC dc) {
  if (!statistic || yearCount < 2 || statistic->countryCount == 0) return;
  const int shift = ChartShift();
  const COLORREF ink = printing ? RGB(0, 0, 0) : RGB(255, 255, 255);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ink);
  if (title[0]) {
    SelectObject(dc, GetOrbelB11Font());
    RECT r{60, 0, 640, y0 - 8};
    DrawText(dc, title, -1, &r, DT_SINGLELINE | DT_BOTTOM | DT_LEFT | DT_NOPREFIX);
  }
  if (!printing) {
    SelectObject(dc, GetOrbelXB11Font());
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextRightAt(dc, "Y Axis", 458, 254 - shift + 1, false);
    SetTextColor(dc, ink);
  }

  // The year axis: a dot and the two-digit year under every (yearCount / 8 + 1)-th year.
  SelectObject(dc, GetOrbel10Font());
  RECT band{x0, y0 + height + 2, x0 + width + 4, y0 + height + 16};
  FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(printing ? WHITE_BRUSH : BLACK_BRUSH)));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(printing ? BLACK_PEN : WHITE_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(printing ? BLACK_BRUSH : WHITE_BRUSH));
  // This gives at most 8 labels: 38 years make a step of 5 and labels at positions 0 to 35.
  const int every = yearCount / 8 + 1;
  for (int k = 0; k < yearCount; k += every) {
    const int x = x0 + static_cast<int>(std::trunc(yearSpacing * float(k)));
    const int y = y0 + height + 4;
    Ellipse(dc, x - 2, y - 2, x + 2, y + 2);
    char text[16];
    // yearIndex counts steps, not years: from 1960 in steps of 5, index 3 is 1975.
    FormatLineChartYear(statistic->firstYear + yearIndex[k] * statistic->yearStep, text, sizeof text);
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
    TextOut(dc, x - size.cx / 2, y, text, int(std::strlen(text)));
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);

  // The value axis, left of the plot.
  if (!printing) SetAxisLabelClip(dc);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int h = metrics.tmHeight;
  SIZE mark{0, 0};
  GetTextExtentPoint32(dc, "--", 2, &mark);
  // Places a label at the value that FormatStatValue hands back in shown, not at the exact value
  // passed in. With markAfter the text carries its own mark and ends at the value's height;
  // otherwise text and mark are drawn apart and end 8 pixels lower.
  auto label = [&](AxisLabels* run, double value, bool markAfter) {
    char text[kStatValueTextSize + 4];
    double shown = 0;
    FormatStatValue(value, 2, text, &shown);
    if (markAfter) {
      const int y = valueToY(static_cast<float>(shown));
      std::strcat(text, " --");
      if (!run->Accept(text, y - h, y)) return;
      RECT r{0, y - h, 56, y};
      DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
      return;
    }
    const int bottom = valueToY(static_cast<float>(shown)) + 8;
    if (!run->Accept(text, bottom - h, bottom)) return;
    RECT markRect{56 - mark.cx, bottom - h, 56, bottom};
    DrawText(dc, "--", 2, &markRect, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
    RECT textRect{0, bottom - h, 56 - mark.cx, bottom};
    DrawText(dc, text, -1, &textRect, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
  };
  if (!logScale) {
    // Ten steps give up to eleven labels. Equal limits would give a step of 0, so 1 takes its
    // place.
    double step = (double(max) - min) / 10;
    if (step == 0) step = 1;
    AxisLabels run;
    for (int i = 0; i <= 1000; ++i) {
      const double v = min + i * step;
      // Rounding can put the last step a little above max; the margin of a millionth of a step
      // keeps its label.
      if (v > max + std::fabs(step) * 1e-6) break;
      label(&run, v * 1.000001, false);
    }
  } else {
    const double p = std::fabs(double(logMax) - logSmallestPositive);
    const double n = std::fabs(double(logLargestNegative) - logMin);
    // Across zero both sides share one step, so that equal distances on the axis mean equal
    // ratios: -100 to -10 and 1 to 1000 give (3 + 1) / 10 = 0.4 decades.
    double step = (LogSpansZero ? p + n : min < 0 ? n : p) / 10;
    if (step == 0) step = 1;
    if (min < 0) {
      AxisLabels run;
      for (int i = 0; i <= 1000; ++i) {
        // Starts at min, the largest magnitude, and moves towards zero: from -100 to -10 in steps
        // of 0.4 the exponents are 2, 1.6 and 1.2, and 0.8 ends the loop.
        const double e = logMin - i * step;
        if (e < logLargestNegative - step * 1e-6) break;
        label(&run, -std::pow(10.0, e), false);
      }
    }
    if (max > 0) {
      // A run of its own, so that the last negative label cannot keep out the first positive one.
      AxisLabels run;
      for (int i = 0; i <= 1000; ++i) {
        const double e = logSmallestPositive + i * step;
        if (e > logMax + step * 1e-6) break;
        label(&run, std::pow(10.0, e), true);
      }
    }
  }
  if (!printing) ClearChartClip(dc);
  if (logScale) {
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, "log scale", 9, &size);
    RECT r{x0 - 16 - size.cx, y0 + height, x0 - 16, y0 + height + size.cy};
    DrawText(dc, "log scale", 9, &r, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
  }
  if (units[0]) DrawTextRightAt(dc, units, 52, y0 - 8, true);
}

void LineChart::drawYearSpread(HDC dc) {
  if (!statistic || yearCount < 2 || statistic->countryCount == 0 || !spread[0]) return;
  HPEN pen = CreatePen(PS_SOLID, 0, printing ? RGB(0, 0, 0) : kSpreadGrey);
  HGDIOBJ old = SelectObject(dc, pen);
  for (int k = 0; k < yearCount; ++k) {
    const int x = static_cast<int>(std::trunc(yearSpacing * float(k)));
    auto row = [&](int r) { return valueToY(spread[r][k]) - y0; };
    MoveToEx(dc, x, row(0), nullptr);
    LineTo(dc, x, row(1));
    const int median = row(2);
    MoveToEx(dc, x, median - 2, nullptr);
    // LineTo leaves out its end point, so -2 to +3 draws 5 pixels, two on each side of the median.
    LineTo(dc, x, median + 3);
    MoveToEx(dc, x - 2, median, nullptr);
    LineTo(dc, x + 3, median);
    MoveToEx(dc, x, row(3), nullptr);
    LineTo(dc, x, row(4));
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Joins a country's points, which are in window coordinates and so have x0 and y0 taken off. A
// single value draws nothing, as the first point is just a move.
void LineChart::drawCountryLine(HDC dc, int slot) {
  const POINT* points = countryPoints[slot];
  const float* values = countryValues[slot];
  if (!points || !values || points[0].x == -1) return;
  HPEN solid = CreatePen(PS_SOLID, 2, kLineSlotColours[slot]);
  // A pen from CreatePen shows a broken line only at a width of one pixel, so this one is thinner
  // than the solid pen.
  HPEN dashed = CreatePen(PS_DASHDOTDOT, 1, kLineSlotColours[slot]);
  HGDIOBJ old = SelectObject(dc, solid);
  // The points are the years with a value, in order: walk the years alongside them.
  int n = 0;
  for (int k = 0; k < yearCount; ++k) {
    const float v = values[yearIndex[k]];
    // The same test as in computePoints; if the two differed, n would fall out of step and points
    // would be matched with the wrong years.
    if (IsNoData(v) || v == 0) continue;
    if (n > 0 && points[n].x == -1) break;
    const int year = statistic->firstYear + yearIndex[k] * statistic->yearStep;
    if (n == 0) {
      MoveToEx(dc, points[0].x - x0, points[0].y - y0, nullptr);
    } else {
      // The year at a segment's end picks its pen: a segment from 1990 to 1995 is dashed over its
      // whole length.
      SelectObject(dc, year >= kFirstDashedYear ? dashed : solid);
      LineTo(dc, points[n].x - x0, points[n].y - y0);
    }
    if (++n >= yearCount) break;
  }
  SelectObject(dc, old);
  DeleteObject(solid);
  DeleteObject(dashed);
}

// Slots 0 to 2 fill the upper row and 3 to 5 the lower. With a width of 300, slot 4 is in column 1
// and its flag stands at left + 116 and top + 16; the column's first 16 pixels are left for the
// coloured dot.
void LineChart::drawLegendSlot(HDC dc, int slot, int left, int top, int w, bool onPaper) {
  const int column = slot < 3 ? slot : slot - 3;
  const int x = left + w * column / 3 + 16;
  const int y = slot < 3 ? top : top + 16;
  const CountryID country = countryIds[slot];
  if (HBITMAP flag = GetCountryMiniIcon(country)) {
    if (onPaper)
      printLegendFlag(dc, flag, x, y);
    else
      DrawBitmapTransparent(dc, flag, x, y, kFlagKey);
    DeleteObject(flag);
  }
  char name[128] = "";
  if (const char* stored = GetPlaceName(GetAppInstance(), country, COUNTRIES)) CopyMacToAnsi(stored, name, sizeof name);
  SelectObject(dc, GetOrbel10Font());
  RECT r{x + 20, y, x + w / 3 - 16, y + 13};
  TruncateWithEllipsis(dc, name, r.right - r.left, sizeof name);
  if (!onPaper && slot == selectedSlot) {
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
  } else {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
  }
  DrawText(dc, name, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
}

void LineChart::drawLegend(HDC dc) {
  const RECT box = legendBox();
  const int w = box.right - box.left;
  HDC target = dc;
  HDC memory = nullptr;
  HBITMAP strip = nullptr;
  HGDIOBJ oldStrip = nullptr;
  int left = box.left, top = box.top;
  // On screen the legend is put together in a memory bitmap and copied in one go, which avoids
  // flicker, so left and top become 0. On paper it is drawn straight onto the page.
  if (!printing) {
    memory = CreateCompatibleDC(dc);
    strip = CreateCompatibleBitmap(dc, w, kLegendHeight);
    oldStrip = SelectObject(memory, strip);
    HBRUSH grey = CreateSolidBrush(kLegendGrey);
    RECT all{0, 0, w, kLegendHeight};
    FillRect(memory, &all, grey);
    DeleteObject(grey);
    target = memory;
    left = 0;
    top = 0;
  }
  const int saved = SaveDC(target);
  for (int i = 0; i < kLineSlots; ++i) {
    const int column = i < 3 ? i : i - 3;
    const int x = left + w * column / 3;
    const int y = i < 3 ? top + 2 : top + 16;
    HBRUSH brush = CreateSolidBrush(kLineSlotColours[i]);
    HPEN pen = CreatePen(PS_SOLID, 1, kLineSlotColours[i]);
    HGDIOBJ oldBrush = SelectObject(target, brush);
    HGDIOBJ oldPen = SelectObject(target, pen);
    Ellipse(target, x, y, x + 12, y + 12);
    SelectObject(target, oldBrush);
    SelectObject(target, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
  if (isShowingData())
    for (int i = 0; i < kLineSlots; ++i)
      if (countryIds[i]) drawLegendSlot(target, i, left, top, w, printing != 0);
  RestoreDC(target, saved);
  if (memory) {
    BitBlt(dc, box.left, box.top, w, kLegendHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldStrip);
    DeleteObject(strip);
    DeleteDC(memory);
  }
}

// Selects the legend slot under the point, or clears the selection when that slot is clicked
// again; returns 1 for a point in the legend, else 0. In a box 300 wide, a point 150 across and 20
// down is column 1 of the lower row, slot 4.
int LineChart::click(const POINT* point) {
  if (!point) return 0;
  const RECT box = legendBox();
  if (!PtInRect(&box, *point)) return 0;
  const int w = box.right - box.left;
  int column = 0;
  if (point->x >= box.left + w / 3 && point->x < box.left + 2 * w / 3)
    column = 1;
  else if (point->x >= box.left + 2 * w / 3)
    column = 2;
  const int slot = (point->y >= box.top + 16 ? 3 : 0) + column;
  if (slot == selectedSlot) {
    selectedSlot = -1;
    grayMenuItemByPath(kDeleteItem, mainWindow);
  } else {
    selectedSlot = static_cast<int16_t>(slot);
    if (countryIds[slot]) enableMenuItemByPath(kDeleteItem, mainWindow);
  }
  if (HWND places = MainWindowChild(kPlacesListId)) {
    // The places list holds place numbers, so the statistic's country number is turned back before
    // the search.
    const LPARAM wanted = StatCountryIdToCountryId(countryIds[slot]);
    const LRESULT rows = SendMessage(places, LB_GETCOUNT, 0, 0);
    for (LRESULT r = 0; r < rows; ++r)
      if (SendMessage(places, LB_GETITEMDATA, WPARAM(r), 0) == wanted) {
        SendMessage(places, LB_SETCURSEL, WPARAM(r), 0);
        break;
      }
    SelectAllMainSearchEdit(MainWindowHandle);
  }
  HDC dc = GetDC(MainWindowHandle);
  drawLegend(dc);
  ReleaseDC(MainWindowHandle, dc);
  return 1;
}
