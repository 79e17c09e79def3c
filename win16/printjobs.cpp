// The 16-bit build's print jobs. Every print runs on the band printer: the window print hands a
// device-independent copy of the main window to DIBPrint, and each chart print opens its own job
// with the band printer's escapes, its abort procedure and its Cancel box. The main window stays
// enabled while a job prints, so a print command that comes in meanwhile does nothing.
#include <cstdint>

#include "app/errors.h"
#include "app/program.h"
#include "features/dibprint.h"
#include "features/printing.h"
#include "imaging/bbits.h"
#include "platform/win.h"
#include "win16/win16.h"

namespace {

constexpr int kCancelDialog = 188;
constexpr int kCopyWidth = 632, kCopyHeight = 472;
constexpr const char* kDocumentName = "3D Orbel";

// The band printer's text for a result word, in the print jobs' warning box.
void ReportBandPrintFailure(uint32_t result) {
  char text[128];
  if (LoadString(GetAppInstance(), DibPrintErrorString(result), text, sizeof text) <= 0) return;
  ReportPrintError("%s", text);
}

void RestoreUnlessMaximised(HWND window, bool wasMaximised) {
  if (!wasMaximised) SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
}

// The job's busy mark, also when the job leaves early.
struct BusyJob {
  BusyJob() { SetBandPrintBusy(true); }
  ~BusyJob() { SetBandPrintBusy(false); }
};

}  // namespace

int PrintMainWindowDib(HWND mainWindow, HPALETTE palette) {
  if (!mainWindow || BandPrintBusy()) return 0;
  const bool wasMaximised = IsZoomed(mainWindow) != FALSE;
  RECT windowRect{};
  GetWindowRect(mainWindow, &windowRect);
  SendMessage(mainWindow, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  RedrawWindow(mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);

  // On the small screen the layout is moved up by the caption and the menu bar.
  const int height = kCopyHeight - (SmallScreen ? CaptionMenuHeight : 0);
  HDC windowDC = GetDC(mainWindow);
  HDC memory = CreateCompatibleDC(windowDC);
  HBITMAP copy = CreateCompatibleBitmap(windowDC, kCopyWidth, height);
  HGDIOBJ old = SelectObject(memory, copy);
  BitBlt(memory, 0, 0, kCopyWidth, height, windowDC, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(mainWindow, windowDC);
  HGLOBAL dib = copy ? DibFromBitmapHandle(copy, BI_RGB, 24, palette, DIB_RGB_COLORS) : nullptr;
  if (copy) DeleteObject(copy);
  if (!dib) {
    ReportError(kErrorOwnText, 1, "Cannot create device independant bitmap for printer.\n(Out of memory, perhaps?)");
    RestoreUnlessMaximised(mainWindow, wasMaximised);
    return 0;
  }

  PrinterSetup& kept = KeptPrinterSetup();
  const uint32_t result = DIBPrint(mainWindow, dib, &windowRect, 2, SRCCOPY, 0, 0, kDocumentName, &kept.devMode,
                                   &kept.devNames);
  GlobalFree(dib);
  // A failed print says so. The user's own Cancel, of the Print dialog or of the job, is no failure.
  const bool dialogCancelled = result == kDibPrintNoPrinterDC && CommDlgExtendedError() == 0;
  if (result != 0 && !dialogCancelled && !IsBandPrintCancelled()) ReportBandPrintFailure(result);
  RestoreUnlessMaximised(mainWindow, wasMaximised);
  return 1;
}

int RunChartPrintJob(HDC printer, ChartPageEnd pageEnd, bool spoolFirst, const std::function<int(HDC)>& draw) {
  if (!printer || BandPrintBusy()) return 0;
  const BusyJob busy;
  const HINSTANCE instance = GetAppInstance();
  const ABORTPROC abortProc = MakeCallableInstance<ABORTPROC>(PrintBandAbortProc);
  const DLGPROC dialogProc = MakeCallableInstance<DLGPROC>(PrintBandDlgProc);

  int answer = 1;
  bool drawn = false;
  uint32_t failed = DibPrintSetAbortProc(printer, abortProc);
  if (!failed) failed = DibPrintStartDoc(printer, kDocumentName);
  if (failed) {
    // Nothing was printed: no success to report.
    ReportBandPrintFailure(failed);
    answer = 0;
  } else {
    HWND dialog = CreateDialog(instance, MAKEINTRESOURCE(kCancelDialog), MainWindowHandle, dialogProc);
    SetBandPrintDialog(dialog);
    if (MainWindowHandle) UpdateWindow(MainWindowHandle);
    // Messages that wait are handled before the page is built.
    if (spoolFirst) abortProc(printer, 0);
    drawn = draw(printer) != 0;
    if (!drawn) answer = 0;
  }

  // The job ends its page and its document also after a step that failed.
  if (pageEnd == ChartPageEnd::NewFrame && (failed || drawn)) Escape(printer, NEWFRAME, 0, nullptr, nullptr);
  EndDoc(printer);
  if (HWND dialog = BandPrintDialog()) DestroyWindow(dialog);
  SetBandPrintDialog(nullptr);
  ReleaseCallableInstance(abortProc);
  ReleaseCallableInstance(dialogProc);
  return answer;
}
