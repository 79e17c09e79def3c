// The printed charts: the line chart on one page, the ranking table 37 rows a page, each drawn
// inside a print job that the printing layer opens (the "Printing..." box, the document and its
// first page) and ends. A job that cannot be opened prints nothing and answers 0.
#include <cmath>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/textconv.h"
#include "app/transbmp.h"
#include "features/miniicons.h"
#include "features/printing.h"
#include "globe/places.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "platform/win.h"
#include "stats/chartui.h"
#include "stats/linechart.h"
#include "stats/rankingchart.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"
#include "stats/statformat.h"
#if ORBEL_WIN16
#include "features/dibprint.h"
#include "win16/win16.h"
#endif

namespace {

// Prints the two charts from a printer DC, each inside a job opened and ended around the drawing;
// under Win16 the drawing is handed to the job as a callback instead. The line chart scales its
// 426 by 480 unit layout to the paper and calls its axis, legend and spread drawing while its
// printing flag is set. The ranking table works in printer pixels and spreads its rows over as
// many pages as they need. Flags of both charts go to paper through an intermediate 8-bit DIB.
constexpr int kPageWidth = 426, kPageHeight = 480;
constexpr int kRowsPerPage = 37;
// The page height is cut into 81.4 units and a row takes two of them, so 37 rows use 74 and the
// rest is left for the title and margins.
constexpr double kRowUnitsPerPage = 81.4;
constexpr COLORREF kFlagKey = RGB(255, 0, 255);
constexpr const char* kPrintDocumentName = "3D Orbel";

// A negative height asks for a character height, a positive one for a cell height. The face name
// must fit lfFaceName, 32 characters with its terminator.
HFONT MakeFont(int height, int weight, BYTE pitchAndFamily, const char* face) {
  LOGFONT f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfQuality = PROOF_QUALITY;
  f.lfPitchAndFamily = pitchAndFamily;
  std::strcpy(f.lfFaceName, face);
  return CreateFontIndirect(&f);
}

// A mini flag on paper: drawn on white, made an 8-bit picture in the program palette.
HGLOBAL FlagOnWhite(HBITMAP flag) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and one
  // compatible with it would lose the colours.
  HBITMAP white = CreateCompatibleBitmap(screen, 16, 16);
  HGDIOBJ old = SelectObject(memory, white);
  RECT all{0, 0, 16, 16};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawBitmapTransparent(memory, flag, 0, 0, kFlagKey);
  // The bitmap has to be out of the DC before it is converted and deleted below.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  HGLOBAL dib = DibFromBitmapHandle(white, BI_RGB, 8, TheProgramPalette.handle, DIB_RGB_COLORS);
  DeleteObject(white);
  return dib;
}

void StretchFlag(HDC dc, HGLOBAL dib, int x, int y, int width, int height) {
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  // The pixels follow the header and the colour table: with a 40-byte header and 256 colours they
  // begin at byte 40 + 256 * 4 = 1064.
  const void* bits = reinterpret_cast<const uint8_t*>(h) + h->biSize + DibColourCount(h) * sizeof(RGBQUAD);
  StretchDIBits(dc, x, y, width, height, 0, 0, 16, 16, bits, reinterpret_cast<const BITMAPINFO*>(h), DIB_RGB_COLORS, SRCCOPY);
  GlobalUnlock(dib);
}

}  // namespace

// ---- the line chart -----------------------------------------------------------------------------------

void LineChart::printLegendFlag(HDC dc, HBITMAP flag, int x, int y) {
  if (HGLOBAL dib = FlagOnWhite(flag)) {
    StretchFlag(dc, dib, x, y, 16, 16);
    GlobalFree(dib);
  }
}

// Uses the points laid out for the window. An x of -1 ends the line, so nothing is drawn when the
// first point has it, and points after a later one are left out.
void LineChart::printCountryLine(HDC dc, int slot) {
  const POINT* points = countryPoints[slot];
  if (!points || points[0].x == -1) return;
  HBRUSH brush = CreateSolidBrush(kLineSlotColours[slot]);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  for (int n = 1; n < yearCount && points[n].x != -1; ++n) {
    const POINT& a = points[n - 1];
    const POINT& b = points[n];
    // Each segment is a filled band two units high. With x0 = 100, y0 = 50, a = (110, 200) and b =
    // (120, 190) its corners are (10, 150), (20, 140), (20, 142) and (10, 152).
    POINT band[4] = {{a.x - x0, a.y - y0}, {b.x - x0, b.y - y0}, {b.x - x0, b.y - y0 + 2}, {a.x - x0, a.y - y0 + 2}};
    Polygon(dc, band, 4);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

int LineChart::print(HDC printer) {
  // Tested before the job is opened, so a chart with nothing to draw starts no document.
  if (!printer || !plotBitmap || yearCount < 2) return 0;
#if ORBEL_WIN16
  return RunChartPrintJob(printer, ChartPageEnd::NewFrame, false, [this](HDC dc) { return printPage(dc); });
#endif
  if (!InitPrinting(printer, MainWindowHandle, GetAppInstance(), kPrintDocumentName)) return 0;
  // What the job's box covered is drawn again before the page is made from the window's layout.
  if (MainWindowHandle) UpdateWindow(MainWindowHandle);
  const int drawn = printPage(printer);
  TermPrinting(printer);
  return drawn;
}

int LineChart::printPage(HDC dc) {
  if (!dc || !plotBitmap || yearCount < 2) return 0;
  printing = 1;
  printCreditLine(dc);
  const int saved = SaveDC(dc);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SetMapMode(dc, MM_ISOTROPIC);
  // In MM_ISOTROPIC the window extent must be set before the viewport extent, which GDI then
  // shrinks to keep the units square. On 4800 by 6600 pixels the width decides: about 11.27 pixels
  // a unit, so the layout is some 5408 pixels high.
  SetWindowExtEx(dc, kPageWidth, kPageHeight, nullptr);
  SetViewportExtEx(dc, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), nullptr);
  drawAxes(dc);
  drawLegend(dc);
  // The spread and the lines are drawn from the plot's corner, which the page's origin moves to.
  SetWindowOrgEx(dc, -x0, -y0, nullptr);
  drawYearSpread(dc);
  for (int s = 0; s < kLineSlots; ++s)
    if (countryIds[s]) printCountryLine(dc, s);
  RestoreDC(dc, saved);
  printing = 0;
  return 1;
}

// ---- the ranking table ---------------------------------------------------------------------------------

int RankingChart::printTitle(HDC dc) {
  // The 0 becomes the row offset in printPages, so without a title the rows move up.
  if (!title[0]) return 0;
  return printTitleLine(dc, MakeFont(-70, 100, VARIABLE_PITCH | FF_ROMAN, "Times New Roman"), shownYear());
}

// Here top is the row's upper edge and r half its height, both in device pixels; n counts from 0
// over the whole table, and the printed rank is n + 1.
void RankingChart::printRow(HDC dc, int n, int top, int r) {
  const RankingRow& row = rows[size_t(n)];
  const int width = GetDeviceCaps(dc, HORZRES);
  char text[128];
  _snprintf(text, sizeof text, "%d", n + 1);
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
  RECT rank{0, top, size.cx, top + r};
  DrawText(dc, text, -1, &rank, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

  // The flag and the name's place are measured on the paper: 4.8 mm square at 10 mm, the name at 20 mm.
  const int saved = SaveDC(dc);
  SetMapMode(dc, MM_LOMETRIC);
  POINT corner[2] = {{0, top}, {0, top + 2 * r}};
  // Turns the pixel position of the row into tenths of a millimetre, the unit the flag is placed
  // in.
  DPtoLP(dc, corner, 2);
  if (HBITMAP flag = GetCountryMiniIcon(row.country)) {
    if (HGLOBAL dib = FlagOnWhite(flag)) {
      // The height is negative because y grows upwards in MM_LOMETRIC and the flag has to extend
      // down from the row's top.
      StretchFlag(dc, dib, 100, corner[0].y, 3 * 16, -3 * 16);
      GlobalFree(dib);
    }
    DeleteObject(flag);
  }
  POINT nameAt{200, 0};
  // Must run while the millimetre mode is still set; after RestoreDC the text is placed in pixels
  // again.
  LPtoDP(dc, &nameAt, 1);
  RestoreDC(dc, saved);

  text[0] = '\0';
  if (const char* name = GetPlaceName(GetAppInstance(), row.country, COUNTRIES)) CopyMacToAnsi(name, text, sizeof text);
  GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
  RECT nameRect{nameAt.x, top, nameAt.x + size.cx, top + 2 * r};
  DrawText(dc, text, -1, &nameRect, DT_SINGLELINE | DT_NOPREFIX);

  char value[kStatValueTextSize];
  FormatStatValue(row.value, 4, value, nullptr);
  GetTextExtentPoint32(dc, value, int(std::strlen(value)), &size);
  // On a page 4800 pixels wide a value of 0 or more ends at 2398 and a negative one begins at
  // 2402.
  RECT valueRect = row.value >= 0 ? RECT{width / 2 - 2 - size.cx, top, width / 2 - 2, top + 2 * r}
                                  : RECT{width / 2 + 2, top, width / 2 + 2 + size.cx, top + 2 * r};
  DrawText(dc, value, -1, &valueRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

  const int origin = width / 2 + 32;
  const int length = barLength(row.value, width - origin);
  if (length != 0) {
    // Bars start 32 pixels right of the centre and run right for positive lengths, left for
    // negative ones. They fill the middle half of the row: with r = 80, from top + 40 to top + 120
    // of 160 pixels.
    RECT bar = length > 0 ? RECT{origin, top + r / 2, origin + length, top + 3 * r / 2}
                          : RECT{origin + length, top + r / 2, origin, top + 3 * r / 2};
    FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

int RankingChart::print(HDC printer) {
  if (!printer) return 0;
#if ORBEL_WIN16
  // Every page begins and ends itself; the job's Cancel ends the pages quietly.
  return RunChartPrintJob(printer, ChartPageEnd::OwnPages, false, [this](HDC dc) {
    printPages(dc, [] { return IsBandPrintCancelled() != 0; }, true);
    return 1;
  });
#endif
  if (!InitPrinting(printer, MainWindowHandle, GetAppInstance(), kPrintDocumentName)) return 0;
  const int pages = printPages(printer, [] { return IsPrintCancelled() != 0; });
  TermPrinting(printer);
  return pages > 0 ? 1 : 0;
}

// By default the job has already opened the first page and closes the last. For 80 rows, which
// need three pages, StartPage runs before the second and third and EndPage after the first and
// second. With everyPageItsOwn both run for each page.
int RankingChart::printPages(HDC dc, const std::function<bool()>& cancelled, bool everyPageItsOwn) {
  if (!dc) return 0;
  const unsigned pages = rowCount / kRowsPerPage + (rowCount % kRowsPerPage ? 1 : 0);
  HFONT font = MakeFont(-50, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "Arial");
  unsigned n = 0;
  int printed = 0;
  for (unsigned p = 0; p < pages; ++p) {
    if (cancelled && cancelled()) break;
    if ((p > 0 || everyPageItsOwn) && StartPage(dc) < 1) {
      // The user's own Cancel ends the job quietly; anything else is the printer's failure.
      if (!(cancelled && cancelled())) ReportError(kErrorOwnText, 1, "Error occurred print page %d", int(p));
      break;
    }
    const int saved = SaveDC(dc);
    // Half a row in whole pixels: 6600 / 81.4 gives 81, so the first row starts at 81 + t, the
    // next at 243 + t, and the 37th ends at 6075 + t.
    const int r = static_cast<int>(std::trunc(GetDeviceCaps(dc, VERTRES) / kRowUnitsPerPage));
    printCreditLine(dc);
    const int t = printTitle(dc);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    // k restarts on each page while n runs on, so the ranks continue from page to page.
    for (int k = 0; k < kRowsPerPage && n < rowCount; ++k, ++n) printRow(dc, int(n), (2 * k + 1) * r + t, r);
    SelectObject(dc, oldFont);
    RestoreDC(dc, saved);
    ++printed;
    if ((p + 1 < pages || everyPageItsOwn) && EndPage(dc) < 0) break;
  }
  DeleteObject(font);
  return printed;
}
