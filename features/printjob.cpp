// Print jobs and the print of the main window. A job shows the small "Printing..." box with its
// Cancel and disables the window it prints for; while the printer works, the abort procedure
// takes the program's messages from the queue, so other windows repaint, timers run and the
// Cancel can be pressed. The window print copies the client area into a bitmap, makes a 24-bit
// DIB of it and stretches that into the page's picture box.
#include <cstdarg>
#include <cstdio>

#include "features/dibprint.h"
#include "features/printing.h"

namespace {

constexpr int kPrintAbortDialog = 188;
constexpr char kDocumentName[] = "3D Orbel";
constexpr int kCopyWidth = 632;
constexpr int kCopyHeight = 472;
// A screen of fewer lines has no room for the whole layout: the copy is cut by this much.
constexpr int kSmallScreenLines = 600;
constexpr int kSmallScreenCut = 32;
constexpr int kErrorTextSize = 128;

struct PrintJob {
  int cancelled = 0;
  HWND owner = nullptr;
  HWND abortDialog = nullptr;
};

PrintJob& Job() {
  static PrintJob job;
  return job;
}

// The window print's own pair of handles, copied from and written back to the caller's.
struct WindowPrint {
  HGLOBAL devMode = nullptr;
  HGLOBAL devNames = nullptr;
  int heightCut = 0;
};

WindowPrint& Window() {
  static WindowPrint print;
  return print;
}

// What the Cancel button does: the owner takes input again at once and the box goes; the
// document is aborted when the caller ends the job.
void CancelJob() {
  PrintJob& job = Job();
  job.cancelled = 1;
  if (job.owner) EnableWindow(job.owner, TRUE);
  if (job.abortDialog) DestroyWindow(job.abortDialog);
  job.abortDialog = nullptr;
}

void RestoreUnlessMaximised(HWND window, bool wasMaximised) {
  if (!wasMaximised) SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
}

}  // namespace

int ReportPrintError(const char* format, ...) {
  char text[kErrorTextSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  MessageBox(nullptr, text, "DOH!", MB_ICONEXCLAMATION | MB_OK);
  return 0;
}

int IsPrintCancelled() { return Job().cancelled; }

INT_PTR CALLBACK PrintAbortDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // Cancel is the one way out of the box while the job runs.
      EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED);
      return TRUE;
    case WM_COMMAND:
      CancelJob();
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CALLBACK PrintAbortProc(HDC, int) {
  PrintJob& job = Job();
  MSG msg;
  while (!job.cancelled && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (job.abortDialog && IsDialogMessage(job.abortDialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return !job.cancelled;
}

int InitPrinting(HDC printerDC, HWND owner, HINSTANCE instance, const char* documentName) {
  PrintJob& job = Job();
  job.cancelled = 0;
  job.owner = owner;
  job.abortDialog = CreateDialog(instance, MAKEINTRESOURCE(kPrintAbortDialog), owner, PrintAbortDlgProc);
  if (!job.abortDialog) return 0;
  SetWindowText(job.abortDialog, documentName);
  if (owner) EnableWindow(owner, FALSE);

  bool open = false;
  if (SetAbortProc(printerDC, PrintAbortProc) == SP_ERROR) {
    ReportPrintError("InitPrinting:  SetAbortProc FAILED");
  } else {
    DOCINFO info{};
    info.cbSize = sizeof(DOCINFO);
    info.lpszDocName = documentName;
    if (StartDoc(printerDC, &info) == SP_ERROR) {
      ReportPrintError("InitPrinting:  StartDoc FAILED");
    } else if (StartPage(printerDC) == SP_ERROR) {
      ReportPrintError("InitPrinting:  StartPage FAILED");
      AbortDoc(printerDC);
    } else {
      open = true;
    }
  }
  if (open) return 1;
  if (owner) EnableWindow(owner, TRUE);
  if (job.abortDialog) DestroyWindow(job.abortDialog);
  job.abortDialog = nullptr;
  return 0;
}

void TermPrinting(HDC printerDC) {
  PrintJob& job = Job();
  if (job.cancelled) {
    // The Cancel has given the owner back and closed the box already.
    if (AbortDoc(printerDC) == SP_ERROR) ReportPrintError("TermPrinting:  AbortDoc FAILED");
    return;
  }
  if (EndPage(printerDC) == SP_ERROR) ReportPrintError("TermPrinting:  EndPage FAILED");
  if (EndDoc(printerDC) == SP_ERROR) ReportPrintError("TermPrinting:  EndDoc FAILED");
  if (job.owner) EnableWindow(job.owner, TRUE);
  if (job.abortDialog) DestroyWindow(job.abortDialog);
  job.abortDialog = nullptr;
}

HDC RunPrintDialog(HWND owner) {
  WindowPrint& print = Window();
  PRINTDLG pd{};
  pd.lStructSize = sizeof(PRINTDLG);
  pd.hwndOwner = owner;
  pd.hDevMode = print.devMode;
  pd.hDevNames = print.devNames;
  pd.Flags = PD_RETURNDC;
  pd.nFromPage = 0xFFFF;
  pd.nToPage = 0xFFFF;
  if (!PrintDlg(&pd)) return nullptr;
  print.devMode = pd.hDevMode;
  print.devNames = pd.hDevNames;
  if (print.devMode) {
    if (const auto* dm = static_cast<const DEVMODE*>(GlobalLock(print.devMode))) {
      KeptPrinterSetup().orientation = dm->dmOrientation;
      GlobalUnlock(print.devMode);
    }
  }
  return pd.hDC;
}

int PrintWindowAsDib(HWND window, HPALETTE palette, HGLOBAL* devMode, HGLOBAL* devNames) {
  WindowPrint& print = Window();
  const bool wasMaximised = IsZoomed(window) != FALSE;
  print.devMode = *devMode;
  print.devNames = *devNames;

  SendMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);

  HDC windowDC = GetDC(window);
  print.heightCut = GetDeviceCaps(windowDC, VERTRES) < kSmallScreenLines ? kSmallScreenCut : 0;
  const int height = kCopyHeight - print.heightCut;
  HDC memory = CreateCompatibleDC(windowDC);
  HBITMAP copy = CreateCompatibleBitmap(windowDC, kCopyWidth, height);
  HGDIOBJ old = SelectObject(memory, copy);
  BitBlt(memory, 0, 0, kCopyWidth, height, windowDC, 0, 0, SRCCOPY);
  ReleaseDC(window, windowDC);
  SelectObject(memory, old);
  DeleteDC(memory);

  HDC printerDC = RunPrintDialog(window);
  if (!printerDC) {
    DeleteObject(copy);
    RestoreUnlessMaximised(window, wasMaximised);
    return 0;
  }
  *devMode = print.devMode;
  *devNames = print.devNames;

  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(window, GWLP_HINSTANCE));
  const int printed = InitPrinting(printerDC, window, instance, kDocumentName);
  if (printed) {
    PrintBitmapAsDib(printerDC, copy, palette);
    TermPrinting(printerDC);
  }
  DeleteDC(printerDC);
  DeleteObject(copy);
  RestoreUnlessMaximised(window, wasMaximised);
  // A job that could not be opened printed nothing, and says so.
  return printed;
}

int PrintBitmapAsDib(HDC printerDC, HBITMAP bitmap, HPALETTE palette) {
  HGLOBAL dib = PrintDibFromBitmap(bitmap, 0, 24, palette);
  if (!dib) {
    // The job is open already: give it up, so that it ends without a blank page.
    ReportPrintError("Cannot create device independant bitmap for printer.\n(Out of memory, perhaps?)");
    CancelJob();
    return 0;
  }
  HCURSOR oldCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  SetStretchBltMode(printerDC, COLORONCOLOR);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  RECT page{0, 0, 0, 0};
  ComputePrintRect(printerDC, &page, 2, header->biWidth, header->biHeight);
  StretchDIBits(printerDC, page.left, page.top, page.right - page.left, page.bottom - page.top, 0, 0, header->biWidth,
                header->biHeight, DibBits(header), reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY);
  GlobalUnlock(dib);
  GlobalFree(dib);
  SetCursor(oldCursor);
  return 1;
}

HGLOBAL PrintDibFromBitmap(HBITMAP bitmap, DWORD compression, WORD bitCount, HPALETTE palette) {
  if (!bitmap) return nullptr;
  if (!palette) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  BITMAP bm{};
  if (!GetObject(bitmap, sizeof bm, &bm)) return nullptr;
  if (bitCount == 0) bitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);

  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = bm.bmWidth;
  header.biHeight = bm.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biCompression = compression;

  HDC screen = GetDC(nullptr);
  HPALETTE oldPalette = SelectPalette(screen, palette, FALSE);
  RealizePalette(screen);
  auto release = [&] {
    SelectPalette(screen, oldPalette, FALSE);
    ReleaseDC(nullptr, screen);
  };

  const SIZE_T tableSize = DibColorTableSize(&header);
  HGLOBAL block = GlobalAlloc(GHND, sizeof header + tableSize);
  if (!block) {
    release();
    return nullptr;
  }
  auto* info = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
  *info = header;
  GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight), nullptr, reinterpret_cast<BITMAPINFO*>(info),
            DIB_RGB_COLORS);
  header = *info;
  GlobalUnlock(block);

  if (header.biSizeImage == 0) {
    header.biSizeImage = static_cast<DWORD>(((header.biBitCount * header.biWidth + 31) / 32) * 4 * header.biHeight);
    if (compression != 0) header.biSizeImage = header.biSizeImage * 3 / 2;
  }
  HGLOBAL grown = GlobalReAlloc(block, sizeof header + tableSize + header.biSizeImage, GMEM_MOVEABLE);
  if (!grown) {
    GlobalFree(block);
    release();
    return nullptr;
  }
  block = grown;
  info = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
  *info = header;
  uint8_t* bits = reinterpret_cast<uint8_t*>(info) + sizeof header + tableSize;
  const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight), bits,
                              reinterpret_cast<BITMAPINFO*>(info), DIB_RGB_COLORS);
  GlobalUnlock(block);
  release();
  if (lines == 0) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}
