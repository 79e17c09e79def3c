// The shaded globe's printed page: its title with the shown year in a font fitted to the page, a
// flat world picture coloured as the globe is, the colour legend with its value scale, and the
// credit line, inside a print job that the printing layer opens and ends.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "globe/colouring.h"
#include "features/printing.h"
#include "globe/places.h"
#include "imaging/bbits.h"
#include "imaging/kernels.h"
#include "media/filename.h"
#include "platform/win.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"
#if ORBEL_WIN16
#include "win16/win16.h"
#endif

namespace {

constexpr const char* kPrintPicture = "cntryprn.bmp";
constexpr int kFitRounds = 20;
constexpr size_t kOutlineWork = 8192;  // bytes of the outline tracer's work list, at least
constexpr uint8_t kNoDataIndex = 1;

LOGFONT PrintFont(int height) {
  LOGFONT f{};
  f.lfHeight = height;
  f.lfWeight = FW_BOLD;
  f.lfQuality = PROOF_QUALITY;
  f.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::strcpy(f.lfFaceName, "Arial");
  return f;
}

}  // namespace

int TextWidthInFont(HDC dc, const char* text, HFONT font) {
  if (!dc || !text || !font) return 0;
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
  SelectObject(dc, old);
  return size.cx;
}

HFONT FitFontToWidth(HDC dc, const char* sample, LOGFONT* description, int percent) {
  if (!dc || !sample || !description) return nullptr;
  const int width = GetDeviceCaps(dc, HORZRES);
  const int lo = width * (percent - 2) / 100, hi = width * (percent + 2) / 100, target = width * percent / 100;
  // A device whose sizes move in steps may never land in the band: the rounds end after twenty or
  // when the height stops changing, with the nearest font found.
  for (int round = 0;; ++round) {
    HFONT font = CreateFontIndirect(description);
    const int w = TextWidthInFont(dc, sample, font);
    if (!font || (w >= lo && w <= hi) || round + 1 >= kFitRounds || target == 0) return font;
    const LONG before = description->lfHeight;
    if (w < lo) {
      const float r = float(target - w) / float(target);
      description->lfHeight += static_cast<LONG>(std::trunc(description->lfHeight * r));
    } else {
      const float r = float(w - target) / float(target);
      description->lfHeight -= static_cast<LONG>(std::trunc(description->lfHeight * r));
    }
    if (description->lfHeight == before) return font;
    DeleteObject(font);
  }
}

HFONT CreatePrintTitleFont(HDC dc) {
  LOGFONT f = PrintFont(-50);
  return FitFontToWidth(dc, "Gross", &f, 10);
}

HFONT CreatePrintLegendFont(HDC dc) {
  LOGFONT f = PrintFont(-40);
  return FitFontToWidth(dc, "100,000", &f, 7);
}

int GlobeChart::printTitle(HDC dc) {
  if (!title[0]) return 0;
  return printTitleLine(dc, CreatePrintTitleFont(dc), shownYear());
}

int GlobeChart::printLegend(HDC dc, int top) {
  HFONT font = CreatePrintLegendFont(dc);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const int width = GetDeviceCaps(dc, HORZRES);
  const int u = width / 27;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));

  HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, black);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, u / 2, top, u / 2 + u, top + 64);
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, "No Data", 7, &size);
  RECT noData{0, top + 72, size.cx, top + 72 + size.cy};
  DrawText(dc, "No Data", 7, &noData, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
  const char* scale = logScale ? "Log Scale" : "Linear Scale";
  GetTextExtentPoint32(dc, scale, static_cast<int>(std::strlen(scale)), &size);
  RECT scaleRect{0, top + 144, size.cx, top + 144 + size.cy};
  DrawShadowedText(dc, scale, static_cast<int>(std::strlen(scale)), &scaleRect, DT_SINGLELINE | DT_NOPREFIX,
                   ShadedGlobePrinting() ? RGB(0, 0, 0) : RGB(255, 255, 255));

  for (int x = 2 * u; u > 0 && x < 25 * u; x += u) {
    const RGBQUAD& q = theCountryColouring.rampColours[x * 255 / (25 * u)];
    const COLORREF c = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    HBRUSH brush = CreateSolidBrush(c);
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    Rectangle(dc, x, top, x + u, top + 64);
    SelectObject(dc, black);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteObject(pen);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(black);
  drawScaleLabels(dc, top, true, u);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  return 1;
}

int GlobeChart::print(HDC printer) {
  if (!printer) return 0;
#if ORBEL_WIN16
  // Waiting messages are handled once before the page's colours are built.
  return RunChartPrintJob(printer, ChartPageEnd::NewFrame, true, [this](HDC dc) { return printPage(dc); });
#endif
  if (!InitPrinting(printer, MainWindowHandle, GetAppInstance(), "3D Orbel")) return 0;
  const int drawn = printPage(printer);
  TermPrinting(printer);
  return drawn;
}

int GlobeChart::printPage(HDC dc) {
  if (!dc) return 0;
  SetShadedGlobePrinting(1);
  printCreditLine(dc);
  const int saved = SaveDC(dc);
  const int y = printTitle(dc);
  char path[260];
  FileName(kPrintPicture, path);
  HGLOBAL picture = LoadDibFile(path);
  auto* h = picture ? static_cast<BITMAPINFOHEADER*>(GlobalLock(picture)) : nullptr;
  if (!h || h->biBitCount != 8 || h->biWidth <= 0 || h->biHeight == 0) {
    if (h) GlobalUnlock(picture);
    if (picture) GlobalFree(picture);
    RestoreDC(dc, saved);
    SetShadedGlobePrinting(0);
    ReportError(kErrorOwnText, 1, "Cannot load globe bitmap %s", path);
    return 0;
  }
  // Entry i of the picture's colours stands for CountryID i.
  const bool trueColour = GetDisplayBitsPerPixel() > 8;
  auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(h) + h->biSize);
  const int colours = DibColourCount(h);
  for (int i = 0; i < colours && i < 256; ++i) {
    const uint8_t index = colourIndex[i];
    if (index == kNoDataIndex)
      table[i] = {255, 255, 255, 0};
    else
      table[i] = trueColour ? theCountryColouring.countryColours[i] : theCountryColouring.rampColours[index];
    table[i].rgbReserved = 0;
  }
  if (colours > 0) table[0] = {0, 0, 0, 0};
  if (colours > kNoPositionCountry) table[kNoPositionCountry] = {255, 255, 255, 0};

  // The edge of the area outside the countries, traced in black.
  const int rowsCount = std::abs(h->biHeight);
  std::vector<uint8_t*> rows(static_cast<size_t>(rowsCount));
  // The tracer keeps two lists of width + 1 entries: a picture wider than 2047 pixels gets the room.
  const size_t workBytes = std::max(kOutlineWork, size_t(h->biWidth) * 4 + 4);
  std::vector<uint16_t> work(workBytes / sizeof(uint16_t) + 1, 0);
  BuildDibRowTable(h, rows.data());
  POINT minCorner{3000, 3000}, maxCorner{-1, -1};
  TraceColourOutline8(kNoPositionCountry, static_cast<uint16_t>(h->biWidth), static_cast<uint16_t>(rowsCount), work.data(),
                      rows.data(), rows.data(), 0, &minCorner, &maxCorner);

  const int width = GetDeviceCaps(dc, HORZRES);
  const int printedHeight = rowsCount * width / h->biWidth;
  StretchDIBits(dc, 0, y, width, printedHeight, 0, 0, h->biWidth, rowsCount, DibBits(h), reinterpret_cast<BITMAPINFO*>(h),
                DIB_RGB_COLORS, SRCCOPY);
  printLegend(dc, y + printedHeight + 32);
  RestoreDC(dc, saved);
  GlobalUnlock(picture);
  GlobalFree(picture);
  SetShadedGlobePrinting(0);
  return 1;
}
