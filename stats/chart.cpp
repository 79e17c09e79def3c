// The chart base's defaults and the state every chart shares: the chart year and drawn flag, the
// years with data, the axis-label clip, the saved background strip and the printed credit line.
#include "stats/chart.h"

#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "platform/win.h"
#include "stats/statdata.h"
#include "stats/statlists.h"

namespace {

constexpr int kStartYear = 1992;
constexpr int kStatisticList = 20;
// The axis-label strip: left of the globe area, from 16 above its top to the window's foot.
constexpr int kAxisClipRight = 60;
constexpr int kAxisClipTop = 87 - 16;
constexpr int kAxisClipBottom = 480;
// The logical page of every chart print.
constexpr int kPageWidth = 426;
constexpr int kPageHeight = 480;
constexpr const char* kCreditLineStart = "Printed from 3D Orbel.";

// The bitmap in background is owned here, and null means that no strip is kept. The struct has no
// destructor, so the bitmap lives until DeleteChartBackground or the next save.
struct ChartState {
  int year = kStartYear;
  int drawn = 0;
  HBITMAP background = nullptr;
};

// Built on the first call, so code running during static initialisation of other files may use it
// too.
ChartState& Shared() {
  static ChartState state;
  return state;
}

int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

// The values lie country by country, each row holding one value per year: with 10 years, country 2
// and year index 3 read element 23. So years must be the statistic's own year count, or the wrong
// cells are read.
bool YearHasData(const Statistic* s, int years, int j) {
  for (int i = 0; i < s->countryCount; ++i) {
    const float v = s->values[static_cast<size_t>(i) * static_cast<size_t>(years) + static_cast<size_t>(j)];
    if (!IsNoData(v) && v != 0.0f) return true;
  }
  return false;
}

}  // namespace

// ---- the base class ------------------------------------------------------------------------------------

Chart::Chart() { GlobalCompact(0); }
Chart::~Chart() = default;
int Chart::print(HDC) { return 0; }
void Chart::selectSecondStatistic(int) {}
void Chart::fillStatisticList(int category) {
  FillStatisticList(kStatisticList, category);
  reloadSelection();
}
void Chart::deleteSelected() {}
int Chart::click(const POINT*) { return 0; }
void Chart::initControls() {}

// Draws in page units 426 wide rather than printer pixels, so the line keeps its proportions at
// any resolution.
int Chart::printCreditLine(HDC printer) {
  HFONT font = CreateCreditLineFont();
  if (!font) return 0;
  const int saved = SaveDC(printer);
  const int horizontal = GetDeviceCaps(printer, HORZRES);
  const int vertical = GetDeviceCaps(printer, VERTRES);
  SetMapMode(printer, MM_ISOTROPIC);
  SetWindowExtEx(printer, kPageWidth, kPageHeight, nullptr);
  // Isotropic mapping needs the window extent set first, since GDI then shrinks one viewport axis
  // to keep the units square. On a 2400 x 3150 printer a unit is about 5.63 pixels both ways, set
  // by the width.
  SetViewportExtEx(printer, horizontal, vertical, nullptr);
  HGDIOBJ oldFont = SelectObject(printer, font);

  char text[512];
  GetCreditLineText(text, sizeof text);
  const int length = static_cast<int>(std::strlen(text));
  SIZE extent{0, 0};
  GetTextExtentPoint32(printer, text, length, &extent);
  const int h = extent.cy;
  // The foot of the paper is seldom at 480 units, because the width may set the scale. In the 2400
  // x 3150 case it converts to about 559.
  POINT bottom{0, vertical};
  DPtoLP(printer, &bottom, 1);
  const int b = bottom.y;

  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(printer, pen);
  // With b = 559 and h = 8 the rule is at 541 and the text runs from 543 to 551, leaving one text
  // height free below.
  MoveToEx(printer, 0, b - 2 * h - 2, nullptr);
  LineTo(printer, kPageWidth, b - 2 * h - 2);
  SetTextColor(printer, RGB(0, 0, 0));
  SetBkMode(printer, TRANSPARENT);
  RECT line{0, b - 2 * h, kPageWidth, b - h};
  DrawText(printer, text, length, &line, DT_SINGLELINE | DT_CENTER | DT_VCENTER);

  // Pen and font must be out of the DC before they are deleted; RestoreDC then brings back the
  // mapping mode, text colour and background mode.
  SelectObject(printer, oldPen);
  SelectObject(printer, oldFont);
  RestoreDC(printer, saved);
  DeleteObject(font);
  DeleteObject(pen);
  return 1;
}

// Takes over the font, so the caller must not use it afterwards. Coordinates mix HORZRES with
// logical units, so the layout counts on one unit being one pixel.
int Chart::printTitleLine(HDC dc, HFONT font, int year) const {
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
  char text[160];
  _snprintf(text, sizeof text, "%s in %d", title, year);
  text[sizeof text - 1] = '\0';
  const int width = GetDeviceCaps(dc, HORZRES);
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
  const int h = size.cy;
  RECT r{0, 0, width, h};
  DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
  MoveToEx(dc, 0, h + 16, nullptr);
  LineTo(dc, width, h + 16);
  SetTextColor(dc, oldColour);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  // Leaves 16 units on either side of the rule: a text 40 high puts the rule at 56 and the content
  // at 72.
  return h + 32;
}

// ---- shared state ----------------------------------------------------------------------------------------

int SetChartYear(int year) {
  const int previous = Shared().year;
  Shared().year = year;
  return previous;
}
int GetChartYear() { return Shared().year; }
void SetChartDrawn(int drawn) { Shared().drawn = drawn ? 1 : 0; }
int IsChartDrawn() { return Shared().drawn; }

// Makes two passes, first counting and then filling, so the array has exactly the needed size.
// Data at year indices 1 and 3 only gives a count of 2 and the list {1, 3}.
int ListYearsWithData(const Statistic* s, int* count, uint16_t** list) {
  if (count) *count = 0;
  if (list) *list = nullptr;
  if (!s || s->yearStep == 0) return 0;
  const int years = StatYearCount(s);
  if (!s->values || years <= 0) return 0;
  int n = 0;
  for (int j = 0; j < years; ++j)
    if (YearHasData(s, years, j)) ++n;
  if (count) *count = n;
  if (list && n > 0) {
    auto* indices = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * static_cast<size_t>(n)));
    if (!indices) {
      ReportError(kErrorMemory, 0);
      // The count stays n here while the list is null, so a caller must test the list itself
      // before reading it.
      return n;
    }
    int k = 0;
    for (int j = 0; j < years; ++j)
      if (YearHasData(s, years, j)) indices[k++] = static_cast<uint16_t>(j);
    *list = indices;
  }
  return n;
}

int SetAxisLabelClip(HDC dc) {
  if (!dc) return 0;
  const int shift = SmallScreenShift();
  // With a shift of 40 the strip runs from y 31 to 440. Clip regions are in device pixels,
  // whatever the DC's mapping mode.
  HRGN region = CreateRectRgn(0, kAxisClipTop - shift, kAxisClipRight, kAxisClipBottom - shift);
  if (!region) return 0;
  SelectClipRgn(dc, region);
  // SelectClipRgn keeps its own copy, so the region can go at once.
  DeleteObject(region);
  return 1;
}

int ClearChartClip(HDC dc) {
  if (!dc) return 0;
  SelectClipRgn(dc, nullptr);
  return 1;
}

// ---- the background strip ----------------------------------------------------------------------------------

void SaveChartBackground(BITMAPINFOHEADER* picture, int left, int top, int right, int bottom) {
  // Dropping the old strip first means a null picture or a failed copy leaves none kept, rather
  // than a stale one.
  DeleteChartBackground();
  if (!picture) return;
  BITMAPINFOHEADER* part = CreatePartDIBCopy(picture, left, top, right, bottom);
  if (!part) return;
  HDC dc = GetDC(MainWindowHandle);
  HPALETTE oldPalette = nullptr;
  if (TheProgramPalette.handle) {
    oldPalette = SelectPalette(dc, TheProgramPalette.handle, FALSE);
    if (DisplayDepth == 8) RealizeProgramPalette(dc);
  }
  // The pixels of a packed DIB follow its header and colour table: a 40-byte header with 256
  // colours puts them at byte 1064.
  const void* bits = reinterpret_cast<const uint8_t*>(part) + part->biSize + DibColourCount(part) * sizeof(RGBQUAD);
  Shared().background = CreateDIBitmap(dc, part, CBM_INIT, bits, reinterpret_cast<const BITMAPINFO*>(part), DIB_RGB_COLORS);
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  ReleaseDC(MainWindowHandle, dc);
  FreeGlobalHandle(GlobalHandle(part));
}

// The target must not be selected into another DC during the call, as GDI allows a bitmap in only
// one at a time.
void RestoreChartBackground(HBITMAP target, int x, int y) {
  HBITMAP strip = Shared().background;
  if (!strip || !target) return;
  BITMAP info{};
  GetObject(strip, sizeof info, &info);
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  HGDIOBJ oldFrom = SelectObject(from, strip);
  HGDIOBJ oldTo = SelectObject(to, target);
  BitBlt(to, x, y, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  ReleaseDC(nullptr, screen);
}

void DeleteChartBackground() {
  if (Shared().background) DeleteObject(Shared().background);
  Shared().background = nullptr;
}

HBITMAP GetChartBackground() { return Shared().background; }

// ---- the credit line ----------------------------------------------------------------------------------------

HFONT CreateCreditLineFont() {
  LOGFONT f{};
  // A negative height asks for the character height without internal leading, in logical units, so
  // it scales with the page mapping.
  f.lfHeight = -7;
  f.lfWeight = 100;
  f.lfQuality = PROOF_QUALITY;
  f.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
  std::strcpy(f.lfFaceName, "Times New Roman");
  return CreateFontIndirect(&f);
}

void GetCreditLineText(char* out, int size) {
  if (!out || size <= 0) return;
  char credit[256] = "";
  LoadString(GetAppInstance(), kStatCreditStringId, credit, sizeof credit);
  if (credit[0])
    _snprintf(out, static_cast<size_t>(size), "%s %s", kCreditLineStart, credit);
  else
    _snprintf(out, static_cast<size_t>(size), "%s", kCreditLineStart);
  // _snprintf writes no terminator when the text fills the buffer, so a short buffer gets a cut
  // but terminated line.
  out[size - 1] = '\0';
}
