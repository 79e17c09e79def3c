// The scatter chart on the main window: the black plot with one flag per common country, the value
// labels of both axes, the title naming both statistics, the Y units and the axis captions, or a
// message when the two statistics cannot be plotted.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/cursors.h"
#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "stats/chartui.h"
#include "stats/scatter.h"
#include "stats/statdata.h"
#include "stats/statformat.h"

namespace {

// Least distance in pixels between the bottom edge of a label and that of the last one to pass the
// distance test.
constexpr int kLabelMinDistance = 10;

// A null update rectangle stands for a full repaint, so every area counts as touched. An empty
// overlap makes IntersectRect return zero, and the caller then leaves that area as it is.
bool Meets(const RECT* update, int l, int t, int r, int b) {
  if (!update) return true;
  const RECT area{l, t, r, b};
  RECT common;
  return IntersectRect(&common, update, &area) != 0;
}

// The distance and overlap rule of the value labels of one run.
struct LabelRun {
  // Starts well below the chart, so the distance test lets the first label of a run through.
  int reference = 1000;
  int lastTop = 0, lastBottom = 0;
  bool drawnAny = false;
  // The reference moves even when the overlap test then drops the label. With labels 14 high and
  // 300 drawn, 295 is too close and changes nothing; 290 passes the distance test but overlaps
  // 286..300, so only the reference moves; 280 is then drawn.
  bool Accept(int top, int bottom) {
    if (std::abs(bottom - reference) < kLabelMinDistance) return false;
    reference = bottom;
    if (drawnAny && ((top > lastTop && top < lastBottom) || (bottom > lastTop && bottom < lastBottom))) return false;
    lastTop = top;
    lastBottom = bottom;
    drawnAny = true;
    return true;
  }
};

// The values of one axis's labels: minimum to maximum in `parts` on a linear axis; powers of ten
// of the log spreads over `parts` from each side of zero on a logarithmic one.
template <typename Each>
void ForEachLabel(const ScatterAxis& a, bool log, int parts, Each each) {
  if (!log) {
    double step = (double(a.maximum) - a.minimum) / parts;
    // Equal bounds would give a zero step and repeat the same value. A step of 1 passes the
    // maximum at once, so exactly one label comes out.
    if (step == 0) step = 1;
    for (int i = 0; i <= 1000; ++i) {
      const double v = a.minimum + i * step;
      // The small tolerance keeps the last label when the sums round to just above the maximum.
      // From 0 to 50 in 10 parts the step is 5 and 11 labels result, both ends included.
      if (v > a.maximum + std::fabs(step) * 1e-6) break;
      each(0, v, 2);
    }
    return;
  }
  const double positive = std::fabs(double(a.logMaximum) - a.logSmallestPositive);
  const double negative = std::fabs(double(a.logLargestNegative) - a.logMinimum);
  // Both sides of zero share one step, so a decade takes the same number of labels on each. With
  // negative logs 0..2 and positive logs 0..3 in 10 parts the step is 0.5: five negative labels,
  // -100 to -1, and seven positive ones, 1 to 1000.
  double step = (a.bothSigns ? positive + negative : a.minimum >= 0 ? positive : negative) / parts;
  if (step == 0) step = 1;
  if (a.minimum < 0)
    for (int i = 0; i <= 1000; ++i) {
      // Logs here are of magnitudes, so the walk goes down from the minimum, the largest
      // magnitude, towards zero.
      const double e = a.logMinimum - i * step;
      if (e < a.logLargestNegative - step * 1e-6) break;
      each(1, -std::pow(10.0, e), 1);
    }
  if (a.maximum > 0)
    for (int i = 0; i <= 1000; ++i) {
      const double e = a.logSmallestPositive + i * step;
      if (e > a.logMaximum + step * 1e-6) break;
      each(2, std::pow(10.0, e), 1);
    }
}

}  // namespace

std::string ScatterChart::cannotDisplayMessage() const {
  // Years are tested first, because a line chart is suggested only when the statistics share more
  // than one year.
  if (commonYearCount == 0) return "These statistics have no years in common.";
  std::string text = "These statistics have no countries in common.";
  if (commonYearCount > 1) text += " Try a line chart.";
  return text;
}

void ScatterChart::paint(const RECT* update) {
  // Nothing can be placed until both statistics and the main window exist.
  if (!xStatistic || !yStatistic || !MainWindowHandle) return;
  for (int id : {kSecondStatisticListId, kSecondCategoryPopupId, kStatisticListId})
    if (HWND w = MainWindowChild(id)) ShowWindow(w, SW_SHOW);
  const int top = ChartTop(), shift = ChartShift();
  HDC dc = GetDC(MainWindowHandle);
  const int saved = SaveDC(dc);
  if (!isShowingData()) {
    DrawChartMessage(dc, RECT{60, top, 372, top + 312}, cannotDisplayMessage().c_str());
    SetChartDrawn(0);
    RestoreDC(dc, saved);
    ReleaseDC(MainWindowHandle, dc);
    return;
  }
  SetChartDrawn(1);
  // Makes the year bar carry out its own pending paint now, before the chart is drawn.
  if (yearBar && yearBar->GetHandle()) UpdateWindow(yearBar->GetHandle());

  if (Meets(update, plotX - 8, plotY - 8, plotX + plotWidth + 8, plotY + plotHeight + 8)) {
    // The plotted list is refilled in step with the flags, so it must be emptied first or
    // countries would be entered twice. When the update misses the plot, the list and the flags
    // both stay as they are.
    emptyPlotted();
    IntersectClipRect(dc, plotX - 8, plotY - 8, plotX + plotWidth + 8, plotY + plotHeight + 8 + 24);
    const RECT frame{plotX - 8, plotY - 8, plotX + plotWidth + 8, plotY + plotHeight + 8 + 24};
    FillRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    BeginBusyCursor();
    for (int16_t id : common) {
      float x = 0, y = 0;
      if (!getCountryXY(static_cast<CountryID>(id), &x, &y) || IsNoData(x) || IsNoData(y)) continue;
      const POINT point{valueToX(x), valueToY(y)};
      plottedList.addLast(new PlottedCountry(id, point.x, point.y));
      drawPlotFlag(dc, static_cast<CountryID>(id), point);
    }
    EndBusyCursor();
    // IntersectClipRect can only shrink the clip, so it is removed after each area; otherwise the
    // next area would be cut down to the overlap with this one.
    SelectClipRgn(dc, nullptr);
  }
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, GetOrbel10Font());
  if (Meets(update, 0, 0, plotX, 640 - shift)) {
    IntersectClipRect(dc, 0, 0, plotX, 640 - shift);
    drawYAxisLabels(dc);
    SelectClipRgn(dc, nullptr);
  }
  if (Meets(update, 60, top + 288, 372, top + 312)) {
    IntersectClipRect(dc, 60, top + 288, 372, top + 312);
    drawXAxisLabels(dc);
    SelectClipRgn(dc, nullptr);
  }
  if (yTitle[0] && xTitle[0]) {
    char text[300];
    _snprintf(text, sizeof text, "%s vs.\r\n%s", yTitle, xTitle);
    // _snprintf leaves out the terminator when the text fills the buffer.
    text[sizeof text - 1] = '\0';
    SelectObject(dc, GetOrbelB11Font());
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // Leaves room for two lines of text that end 8 pixels above the plot.
    RECT r{60, top - 8 - 2 * metrics.tmHeight, 640, top - 8};
    DrawText(dc, text, -1, &r, DT_LEFT | DT_NOPREFIX);
  }
  if (yUnits[0]) {
    SelectObject(dc, GetOrbel10Font());
    DrawTextRightAt(dc, yUnits, 52, top - 8, true);
  }
  SelectObject(dc, GetOrbelXB11Font());
  SetTextColor(dc, RGB(0, 0, 0));
  DrawTextRightAt(dc, "Y Axis", 458, 255 - shift, false);
  DrawTextRightAt(dc, "X Axis", 457, 342 - shift, false);
  // Takes the stock fonts, colours and clip back out of the context before it is released.
  RestoreDC(dc, saved);
  ReleaseDC(MainWindowHandle, dc);
}

void ScatterChart::drawYAxisLabels(HDC dc) {
  SetAxisLabelClip(dc);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int h = metrics.tmHeight;
  SIZE tick{0, 0};
  GetTextExtentPoint32(dc, "--", 2, &tick);
  // One run each for linear, negative and positive labels, picked by the number ForEachLabel
  // passes. Labels on opposite sides of zero are therefore not tested against each other.
  LabelRun runs[3];
  ForEachLabel(ys, logScale != 0, 10, [&](int run, double v, int digits) {
    char text[kStatValueTextSize];
    // On a linear axis the text is made from a value one millionth larger, 100.0001 for 100, while
    // the position below uses the plain value.
    FormatStatValue(logScale ? v : v * 1.000001, digits, text, nullptr);
    const int bottom = valueToY(static_cast<float>(v)) + 8;
    if (!runs[run].Accept(bottom - h, bottom)) return;
    RECT tickRect{56 - tick.cx, bottom - h, 56, bottom};
    DrawText(dc, "--", 2, &tickRect, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
    RECT textRect{0, bottom - h, 56 - tick.cx, bottom};
    DrawText(dc, text, -1, &textRect, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
  });
  ClearChartClip(dc);
  if (logScale) {
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, "log scale", 9, &size);
    RECT r{4, ChartTop() + 312, 4 + size.cx, ChartTop() + 312 + size.cy};
    DrawText(dc, "log scale", 9, &r, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
  }
}

void ScatterChart::drawXAxisLabels(HDC dc) {
  const int top = ChartTop();
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(dc, pen);
  ForEachLabel(xs, logScale != 0, 5, [&](int, double v, int digits) {
    char text[kStatValueTextSize];
    const int n = FormatStatValue(v, digits, text, nullptr);
    // A value without text gets no tick either.
    if (n == 0) return;
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, text, n, &size);
    const int x = valueToX(static_cast<float>(v));
    const RECT r{x - size.cx / 2, top + 312 - size.cy, x - size.cx / 2 + size.cx, top + 312};
    // A label that would stick out of the plot's width or rise above the bottom 24 pixels is left
    // out whole rather than cut, but its tick is still drawn.
    if (r.left >= 60 && r.right <= 372 && r.top >= top + 288) {
      RECT drawn = r;
      DrawText(dc, text, n, &drawn, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
    }
    MoveToEx(dc, x, top + 296, nullptr);
    LineTo(dc, x, top + 288);
  });
  // A pen must not be deleted while it is selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(pen);
}
