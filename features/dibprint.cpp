// The DIB band printer. A job of its own for one picture: the Print dialog, the picture box, the
// document opened by printer escapes or by the GDI module's document functions looked up by name,
// and the picture sent whole or in the bands the driver asks for, with a small Cancel box. Every
// failure is a bit of the answer; nothing is shown here.
#include "features/dibprint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/program.h"
#include "features/printing.h"
#if ORBEL_WIN16
#include "win16/win16.h"
#endif

namespace {

// DIBPrint locks the picture, gets a printer DC, works out the page rectangle and then runs the
// steps in a fixed order: abort procedure, document, Cancel box, picture, end of document. A
// failed step skips the ones that depend on it, while the clean-up at the end runs whatever
// happened once the DC exists. The steps and the two callbacks share one static record, which
// holds the choice between escapes and GDI functions, the cancel flag and the Cancel box. The
// whole-page path treats the page as a single band, so BandOutput does the drawing for both.
constexpr int kBandCancelDialog = 188;

// One record serves the whole program, because the platform calls the abort and dialog procedures
// without any pointer to the job. It therefore describes one job at a time.
struct BandPrinter {
  int useEscapes = 1;
  int cancelled = 0;
  HWND dialog = nullptr;
  bool busy = false;
};

BandPrinter& Band() {
  static BandPrinter printer;
  return printer;
}

// The record BANDINFO reads and rewrites: the platform's BOOL and coordinates.
#if ORBEL_WIN16
using BandInfo = BANDINFOSTRUCT16;
// Two 2-byte flags and four 2-byte coordinates make 12. The driver reads and writes the record as
// raw memory, so its size and field order must match exactly.
static_assert(sizeof(BandInfo) == 12, "the band record of the 16-bit build");
BandInfo BandRecord(const RECT& r) {
  return BandInfo{1, 1, int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom)};
}
using EscapeNumber = int16_t;
#else
using BandInfo = BANDINFOSTRUCT;
// Two 4-byte flags and a 16-byte RECT make 24, with the same demand for an exact match.
static_assert(sizeof(BandInfo) == 24, "the band record of the 32-bit build");
BandInfo BandRecord(const RECT& r) { return BandInfo{TRUE, TRUE, r}; }
using EscapeNumber = int;
#endif

// A document function of the GDI module, looked up each time it is wanted.
template <typename F>
F GdiEntry(const char* name) {
  // A name the module does not export gives null. The steps turn that into a bit of their own,
  // apart from the bit for a function that was found but failed.
  FARPROC proc = GetProcAddress(GetModuleHandle("GDI"), name);
  // Through the generic function pointer, as the platform hands every entry out.
  return proc ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc)) : nullptr;
}

// Above zero when the driver supports the escape. The size passed follows EscapeNumber, 2 bytes on
// the 16-bit platform, because the driver reads the number through the pointer.
int QueryEscape(HDC dc, EscapeNumber escape) {
  return Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr);
}

// 2.4 gives 2 and 2.5 gives 3. Truncation goes towards zero, so this rounds half up for values
// from zero upwards, which is what offsets inside the target are.
int RoundHalfUp(double value) { return static_cast<int>(std::trunc(value + 0.5)); }

// The part of the picture that falls into band B of the target rectangle T.
uint32_t BandOutput(HDC dc, const RECT& target, const RECT& band, BOOL graphics, const void* dib) {
  // The driver wants no graphics in this band, so drawing nothing counts as success.
  if (!graphics) return 0;
  const int width = DibWidth(dib), height = DibHeight(dib);
  // Keeps a zero size out of the divisions below. A top-down DIB, whose height is negative, is
  // refused here too and answered with the stretch bit.
  if (width <= 0 || height <= 0) return kDibPrintStretchDIBits;
  // Device units per picture pixel: a picture 300 pixels wide on a target 600 units wide gives 2.
  const double sx = double(target.right - target.left) / width;
  const double sy = double(target.bottom - target.top) / height;
  RECT c{};
  // A band that misses the target has nothing to draw and is no failure.
  if (!IntersectRect(&c, &target, &band)) return 0;
  // Device coordinates turned back into picture pixels. With a scale of 2 and the target's left at
  // 0, a band from 100 to 300 gives x0 = 50 and x1 = 200 / 2 + 50 = 150.
  const int x0 = RoundHalfUp((c.left - target.left) / sx);
  const int y0 = RoundHalfUp((c.top - target.top) / sy);
  const int x1 = RoundHalfUp((c.right - c.left) / sx + x0);
  const int y1 = RoundHalfUp((c.bottom - c.top) / sy + y0);
  const auto* info = static_cast<const BITMAPINFO*>(dib);
  const int cw = c.right - c.left, ch = c.bottom - c.top;
  // The part is as large in pixels as on the device, so it can be copied without stretching.
  if (cw == x1 - x0 && ch == y1 - y0) {
    // Source rows of a bottom-up DIB count from the bottom, hence height - y1: for a height of 400
    // and rows 0 to 100 from the top, the source starts at 300.
    const int lines = SetDIBitsToDevice(dc, c.left, c.top, DWORD(cw), DWORD(ch), x0, height - y1, 0, UINT(height),
                                        DibBits(dib), info, DIB_RGB_COLORS);
    return lines == 0 ? kDibPrintSetDIBits : 0;
  }
  const int lines = StretchDIBits(dc, c.left, c.top, cw, ch, x0, height - y1, x1 - x0, y1 - y0, DibBits(dib), info,
                                  DIB_RGB_COLORS, SRCCOPY);
  return lines == 0 ? kDibPrintStretchDIBits : 0;
}

// The bands as the driver hands them out; the driver ends the page with the last band.
uint32_t BandLoop(HDC dc, const RECT& target, const void* dib) {
  if (QueryEscape(dc, NEXTBAND) <= 0) return kDibPrintNoNextBand;
  // BANDINFO is optional. Without it the record keeps the graphics flag BandRecord set, so each
  // band is drawn.
  const bool bandInfo = QueryEscape(dc, BANDINFO) > 0;
  BandInfo record = BandRecord(target);
  uint32_t result = 0;
  RECT band{};
  int answer;
  // An empty band with a positive answer is the normal end of the page; an answer of zero or less
  // is a failure or a stopped job.
  while ((answer = Escape(dc, NEXTBAND, 0, nullptr, &band)) > 0 && !IsRectEmpty(&band)) {
    // The same record goes in and comes back, so fGraphics is the driver's word for this band. A
    // failed call is noted, and the band is drawn by the flag as it stands.
    if (bandInfo && Escape(dc, BANDINFO, sizeof record, reinterpret_cast<LPCSTR>(&record), &record) == 0)
      result |= kDibPrintBandInfo;
    result |= BandOutput(dc, target, band, record.fGraphics, dib);
  }
  // Separates a broken-off loop from one that ended with the empty band.
  if (answer <= 0) result |= kDibPrintNextBand;
  return result;
}

}  // namespace

// ---- packed DIB headers ---------------------------------------------------------------------------------

namespace {
// Both header forms begin with their own size as a DWORD, so this field can be read before the
// form is known.
bool IsInfoHeader(const void* dib) { return static_cast<const BITMAPINFOHEADER*>(dib)->biSize == sizeof(BITMAPINFOHEADER); }
}  // namespace

int32_t DibWidth(const void* dib) {
  if (IsInfoHeader(dib)) return static_cast<const BITMAPINFOHEADER*>(dib)->biWidth;
  return static_cast<const BITMAPCOREHEADER*>(dib)->bcWidth;
}

// Negative for a top-down DIB with an information header; BandOutput depends on seeing that sign.
int32_t DibHeight(const void* dib) {
  if (IsInfoHeader(dib)) return static_cast<const BITMAPINFOHEADER*>(dib)->biHeight;
  return static_cast<const BITMAPCOREHEADER*>(dib)->bcHeight;
}

uint16_t DibNumColors(const void* dib) {
  int bits;
  if (IsInfoHeader(dib)) {
    const auto* info = static_cast<const BITMAPINFOHEADER*>(dib);
    if (info->biClrUsed != 0) return static_cast<uint16_t>(info->biClrUsed);
    bits = info->biBitCount;
  } else {
    bits = static_cast<const BITMAPCOREHEADER*>(dib)->bcBitCount;
  }
  switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

// For 8 bits without biClrUsed this gives 256 * 4 = 1024 behind an information header and 256 * 3
// = 768 behind a core header; 24 bits give 0.
uint16_t DibColorTableSize(const void* dib) {
  if (IsInfoHeader(dib)) {
    const auto* info = static_cast<const BITMAPINFOHEADER*>(dib);
    if ((info->biBitCount == 16 || info->biBitCount == 32) && info->biCompression == BI_BITFIELDS) return 12;
    return static_cast<uint16_t>(DibNumColors(dib) * sizeof(RGBQUAD));
  }
  return static_cast<uint16_t>(DibNumColors(dib) * sizeof(RGBTRIPLE));
}

// The first DWORD is the header's size in both forms. An 8-bit picture with 256 colours has its
// pixels at 40 + 1024 = 1064, or at 12 + 768 = 780 with a core header.
const uint8_t* DibBits(const void* dib) {
  return static_cast<const uint8_t*>(dib) + *static_cast<const DWORD*>(dib) + DibColorTableSize(dib);
}

// ---- the picture box ------------------------------------------------------------------------------------

void ComputePrintRect(HDC printerDC, RECT* rect, int mode, int dibWidth, int dibHeight) {
  if (!printerDC || !rect) return;
  switch (mode) {
    // At 300 dots per inch {1, 1, 4, 3} becomes {300, 300, 1200, 900}.
    case 0: {
      const int px = GetDeviceCaps(printerDC, LOGPIXELSX), py = GetDeviceCaps(printerDC, LOGPIXELSY);
      rect->left *= px;
      rect->right *= px;
      rect->top *= py;
      rect->bottom *= py;
      return;
    }
    case 1:
      *rect = RECT{0, 0, GetDeviceCaps(printerDC, HORZRES), GetDeviceCaps(printerDC, VERTRES)};
      return;
    case 2: {
      const int px = GetDeviceCaps(printerDC, LOGPIXELSX), py = GetDeviceCaps(printerDC, LOGPIXELSY);
      const int vertical = GetDeviceCaps(printerDC, VERTRES);
#if ORBEL_WIN16
      // The 16-bit platform's drivers report no physical offsets.
      const int offsetX = 0, offsetY = 0;
#else
      const int offsetX = GetDeviceCaps(printerDC, PHYSICALOFFSETX), offsetY = GetDeviceCaps(printerDC, PHYSICALOFFSETY);
#endif
      // With 600 dots per inch, HORZRES 4800, VERTRES 6400 and offsets of 100, w is 4600. Portrait
      // then gives h = min(3450, 6400) = 3450 and the box {300, 300, 4300, 3150}.
      const int w = GetDeviceCaps(printerDC, HORZRES) - 2 * offsetX;
      const int h = KeptPrinterSetup().orientation == DMORIENT_LANDSCAPE
                        ? vertical - 2 * offsetY
                        : std::min(static_cast<int>(std::trunc(0.75 * w)), vertical);
      *rect = RECT{px / 2, py / 2, w - px / 2, h - py / 2};
      return;
    }
    // The new rectangle is built from the old left and top before it is assigned. Factors 2 and 3
    // for a picture of 100 x 50 give {0, 0, 200, 150}.
    case 3:
      *rect = RECT{0, 0, dibWidth * rect->left, dibHeight * rect->top};
      return;
    default:
      return;
  }
}

// ---- the job steps ----------------------------------------------------------------------------------------

uint32_t DibPrintSetAbortProc(HDC printerDC, ABORTPROC proc) {
  // Clearing the flag here keeps an earlier job's cancel from stopping this one, so this step has
  // to come before the document starts.
  BandPrinter& printer = Band();
  printer.cancelled = 0;
  if (printer.useEscapes) {
    // The escape takes the procedure's address itself as its data pointer, not a pointer to a
    // variable holding it.
    const auto data = reinterpret_cast<LPCSTR>(reinterpret_cast<uintptr_t>(proc));
    return Escape(printerDC, SETABORTPROC, 0, data, nullptr) < 0 ? kDibPrintSetAbortProc : 0;
  }
  auto setAbortProc = GdiEntry<int(WINAPI*)(HDC, ABORTPROC)>("SetAbortProc");
  if (!setAbortProc) return kDibPrintNoSetAbortProc;
  return setAbortProc(printerDC, proc) < 0 ? kDibPrintSetAbortProc : 0;
}

uint32_t DibPrintStartDoc(HDC printerDC, const char* documentName) {
  if (!documentName) documentName = "";
  if (Band().useEscapes)
    return Escape(printerDC, STARTDOC, static_cast<int>(std::strlen(documentName)), documentName, nullptr) < 0
               ? kDibPrintStartDoc
               : 0;
  auto startDoc = GdiEntry<int(WINAPI*)(HDC, const DOCINFO*)>("StartDoc");
  if (!startDoc) return kDibPrintNoStartDoc;
  // Zeroed fields leave the output name null, which sends the document to the DC's own device.
  DOCINFO info{};
  info.cbSize = sizeof(DOCINFO);
  info.lpszDocName = documentName;
  return startDoc(printerDC, &info) < 0 ? kDibPrintStartDoc : 0;
}

// The escapes have no call for starting a page, so that path succeeds without doing anything.
uint32_t DibPrintStartPage(HDC printerDC) {
  if (Band().useEscapes) return 0;
  auto startPage = GdiEntry<int(WINAPI*)(HDC)>("StartPage");
  if (!startPage) return kDibPrintNoStartPage;
  return startPage(printerDC) == 0 ? kDibPrintStartPage : 0;
}

uint32_t DibPrintEndPage(HDC printerDC) {
  if (Band().useEscapes) return Escape(printerDC, NEWFRAME, 0, nullptr, nullptr) < 0 ? kDibPrintNewFrame : 0;
  auto endPage = GdiEntry<int(WINAPI*)(HDC)>("EndPage");
  if (!endPage) return kDibPrintNoEndPage;
  return endPage(printerDC) < 0 ? kDibPrintNewFrame : 0;
}

uint32_t DibPrintEndDoc(HDC printerDC) {
  if (Band().useEscapes) return Escape(printerDC, ENDDOC, 0, nullptr, nullptr) < 0 ? kDibPrintEndDoc : 0;
  auto endDoc = GdiEntry<int(WINAPI*)(HDC)>("EndDoc");
  if (!endDoc) return kDibPrintNoEndDoc;
  return endDoc(printerDC) < 0 ? kDibPrintEndDoc : 0;
}

// GDI calls this during printing, and an answer of 0 stops the job. Any nonzero code counts as a
// cancel. Fetching messages here is what lets the Cancel box react while the print calls hold the
// program.
BOOL CALLBACK PrintBandAbortProc(HDC, int code) {
  BandPrinter& printer = Band();
  if (code != 0) printer.cancelled = 1;
  MSG msg;
  while (printer.dialog && !printer.cancelled && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // The box's keyboard messages are handled in this call and must not be dispatched a second
    // time.
    if (IsDialogMessage(printer.dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return !printer.cancelled;
}

// Any command cancels, whatever its id, so Enter and Esc work like the button.
INT_PTR CALLBACK PrintBandDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetFocus(dialog);
      return TRUE;
    case WM_COMMAND:
      // The box stays until the job is over; the driver stops asking for bands.
      Band().cancelled = 1;
      return TRUE;
    default:
      return FALSE;
  }
}

int IsBandPrintCancelled() { return Band().cancelled; }
HWND BandPrintDialog() { return Band().dialog; }
// A job that runs the steps itself must hand in its box here: while it is null, PrintBandAbortProc
// fetches no messages.
void SetBandPrintDialog(HWND dialog) { Band().dialog = dialog; }
bool BandPrintBusy() { return Band().busy; }
void SetBandPrintBusy(bool busy) { Band().busy = busy; }

// For 0x840 bits 6 and 11 are set; the lower one wins and gives 801 + 6 = 807.
int DibPrintErrorString(uint32_t result) {
  for (int bit = 0; bit < 17; ++bit)
    if (result & (1u << bit)) return 801 + bit;
  return 800;
}

// ---- the job ------------------------------------------------------------------------------------------------

namespace {

// The two procedures the job hands to the platform, callable for the program's instance: on the
// 16-bit platform through procedure instances made for the job and released after it.
struct JobProcedures {
  ABORTPROC abort = PrintBandAbortProc;
  DLGPROC dialog = PrintBandDlgProc;
#if ORBEL_WIN16
  JobProcedures()
      : abort(MakeCallableInstance<ABORTPROC>(PrintBandAbortProc)),
        dialog(MakeCallableInstance<DLGPROC>(PrintBandDlgProc)) {}
  ~JobProcedures() {
    ReleaseCallableInstance(abort);
    ReleaseCallableInstance(dialog);
  }
#endif
};

}  // namespace

uint32_t DIBPrint(HWND window, HGLOBAL dib, RECT* rect, int mode, DWORD, int band, int useGdiEntryPoints,
                  const char* documentName, HGLOBAL* devMode, HGLOBAL* devNames) {
  if (!dib) return kDibPrintNoDib;
  BandPrinter& printer = Band();
  // Set before the first step, since each step reads it to choose its path.
  printer.useEscapes = !useGdiEntryPoints;
  const void* picture = GlobalLock(dib);
  if (!picture) return kDibPrintNoDib;
  HDC dc = GetPrinterDC(window, devMode, devNames);
  if (!dc) {
    GlobalUnlock(dib);
    return kDibPrintNoPrinterDC;
  }
  // No early return follows, so the flag is sure to be cleared at the end.
  printer.busy = true;
  SetStretchBltMode(dc, COLORONCOLOR);
  ComputePrintRect(dc, rect, mode, DibWidth(picture), DibHeight(picture));

  // Lives until the function returns, after the box and the DC are gone, so the 16-bit instances
  // outlast everything that may call them.
  const JobProcedures procedures;
  uint32_t result = DibPrintSetAbortProc(dc, procedures.abort);
  if (!result) result |= DibPrintStartDoc(dc, documentName);
  if (!result) {
    // If the box cannot be created the handle is null and the job still prints, without a way to
    // cancel.
    printer.dialog = CreateDialog(GetAppInstance(), MAKEINTRESOURCE(kBandCancelDialog), window, procedures.dialog);
    if (window) UpdateWindow(window);
    // The last NEXTBAND ends the page in the banded path, so DibPrintEndPage belongs to the
    // whole-page path alone.
    if (band) {
      result |= BandLoop(dc, *rect, picture);
    } else {
      result |= BandOutput(dc, *rect, *rect, TRUE, picture);
      result |= DibPrintEndPage(dc);
    }
    // After a cancel the abort procedure's answer has already stopped the job, so the document is
    // not ended again.
    if (!printer.cancelled) result |= DibPrintEndDoc(dc);
  }
  if (printer.dialog) DestroyWindow(printer.dialog);
  printer.dialog = nullptr;
  DeleteDC(dc);
  GlobalUnlock(dib);
  printer.busy = false;
  return result;
}
