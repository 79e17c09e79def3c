// Printing: the printer set-up the program keeps for the whole run, the three print commands of
// the File menu (Print Setup, Print, Print Chart), and the print jobs every print runs as — the
// small "Printing..." box with its Cancel, the abort procedure that keeps the program's messages
// flowing while the printer works, and the print of the main window as a picture.
#pragma once

#include <cstdint>

#include "platform/win.h"

class OrbelWin;

// ---- the kept printer set-up ------------------------------------------------------------------------
// Filled by Print Setup or by the first chart print; every chart print uses its DC, every Print
// and Print Setup dialog starts from its DEVMODE and DEVNAMES.
struct PrinterSetup {
  HDC printerDC = nullptr;
  HGLOBAL devMode = nullptr;
  HGLOBAL devNames = nullptr;
  int16_t orientation = DMORIENT_PORTRAIT;  // of the DEVMODE last read; the picture box of a page follows it
};
PrinterSetup& KeptPrinterSetup();

// "P&rint Setup...": the setup form of the Print dialog. A cancel changes nothing; OK replaces the
// kept DC (the old one is deleted first), the handles and the orientation.
void RunPrintSetupDialog(HWND owner);
// "&Print...": the main window as a picture on one page. 0 when nothing was printed (the 16-bit
// build: no copy of the window could be made), else 1.
int PrintMainWindow(OrbelWin* mainWindow);
// "Print &Chart...": the current chart on the kept printer, asking for one the first time. The
// chart's print result, or 0 when nothing was printed (no chart, not the statistics mode, the
// scatter chart, a chart that shows no statistic, or the Print dialog cancelled).
int PrintStatisticsChart(OrbelWin* mainWindow);
// The plain Print dialog, starting from the two handles and writing the dialog's back through them
// (also after a cancel); the chosen printer's DC, or null when the user cancelled.
HDC GetPrinterDC(HWND owner, HGLOBAL* devMode, HGLOBAL* devNames);
// Deletes the kept printer DC, if there is one.
void ReleasePrinterDC();
// Frees the kept DEVMODE and DEVNAMES blocks, each when it is set, and forgets them.
void FreePrinterSetup();

// ---- print jobs -------------------------------------------------------------------------------------
// Opens a job on a printer DC for `owner`: shows dialog 188 of `instance` captioned with the
// document name, disables the owner, installs the abort procedure, starts the document and its
// first page. 1 when open; 0 when not (everything undone; a failed step says so in a box).
// Between the two calls the caller draws; a second and further page it ends and starts itself.
int InitPrinting(HDC printerDC, HWND owner, HINSTANCE instance, const char* documentName);
// Ends the job: the last page and the document, or, after a Cancel, aborts the document.
void TermPrinting(HDC printerDC);
// Whether the user cancelled the job under way (or the job was given up).
int IsPrintCancelled();
INT_PTR CALLBACK PrintAbortDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Lets the program's messages through while the printer works; 1 go on, 0 the job is cancelled.
BOOL CALLBACK PrintAbortProc(HDC printerDC, int code);

// ---- the window print ---------------------------------------------------------------------------------
// Maximises the window, copies 632 x 472 of its client area (632 x 440 when the screen has fewer
// than 600 lines), asks for a printer and prints the copy into the page's picture box; the window
// goes back to how it was. 1 when printed; 0 when the Print dialog was cancelled or the job
// could not be opened.
int PrintWindowAsDib(HWND window, HPALETTE palette, HGLOBAL* devMode, HGLOBAL* devNames);
// The window print's Print dialog, on the window print's own pair of handles; the printer DC or null.
HDC RunPrintDialog(HWND owner);
// Stretches the bitmap, as a 24-bit DIB, into the page's picture box. 0 when the DIB could not be
// made: the user is told and the job given up, so that TermPrinting aborts it.
int PrintBitmapAsDib(HDC printerDC, HBITMAP bitmap, HPALETTE palette);
// A packed DIB (movable global block: header, colour table, bits) of the bitmap read through the
// palette (null: the default palette), or null.
HGLOBAL PrintDibFromBitmap(HBITMAP bitmap, DWORD compression, WORD bitCount, HPALETTE palette);
// The "DOH!" warning box of the print jobs, the text cut to 128 characters; answers 0.
int ReportPrintError(const char* format, ...);
