// The DIB band printer: one packed DIB on one page in a job of its own, through the printer
// escapes or through the GDI module's document functions found by name, sent whole or band by
// band as the driver asks; the page's picture box rules; and the readers of both DIB header forms.
#pragma once

#include <cstdint>

#include "platform/win.h"

// Result bits of DIBPrint and its steps; the texts are string resources 800 (none) to 817.
constexpr uint32_t kDibPrintNoDib = 0x1;
constexpr uint32_t kDibPrintNoPrinterDC = 0x2;
constexpr uint32_t kDibPrintNoNextBand = 0x4;
constexpr uint32_t kDibPrintBandInfo = 0x8;
constexpr uint32_t kDibPrintSetDIBits = 0x10;
constexpr uint32_t kDibPrintStretchDIBits = 0x20;
constexpr uint32_t kDibPrintStartDoc = 0x40;
constexpr uint32_t kDibPrintSetAbortProc = 0x80;
constexpr uint32_t kDibPrintStartPage = 0x100;
constexpr uint32_t kDibPrintNewFrame = 0x200;
constexpr uint32_t kDibPrintEndDoc = 0x400;
constexpr uint32_t kDibPrintNextBand = 0x800;
constexpr uint32_t kDibPrintNoStartDoc = 0x1000;
constexpr uint32_t kDibPrintNoSetAbortProc = 0x2000;
constexpr uint32_t kDibPrintNoStartPage = 0x4000;
constexpr uint32_t kDibPrintNoEndPage = 0x8000;
constexpr uint32_t kDibPrintNoEndDoc = 0x10000;

// Prints the packed DIB in `dib` on one page of a printer the Print dialog gives (starting from
// and writing back the two handles), placed by `mode` (ComputePrintRect, which rewrites `rect`).
// `rop` is passed on for SRCCOPY and not used. With `band` the picture goes band by band as the
// driver asks; with `useGdiEntryPoints` the job runs on the document functions in place of the
// escapes. The OR of the failed steps' bits; 0 when all went well.
uint32_t DIBPrint(HWND window, HGLOBAL dib, RECT* rect, int mode, DWORD rop, int band, int useGdiEntryPoints,
                  const char* documentName, HGLOBAL* devMode, HGLOBAL* devNames);

// The page rectangle of a picture dibWidth x dibHeight: 0 `rect` in inches, 1 the printable page,
// 2 the picture box with half-inch margins (landscape by the kept orientation: the whole height;
// portrait: at most three quarters of the width), 3 `rect`'s left and top as whole factors of the
// picture's size; any other mode, or no DC, leaves `rect` as it is.
void ComputePrintRect(HDC printerDC, RECT* rect, int mode, int dibWidth, int dibHeight);

BOOL CALLBACK PrintBandAbortProc(HDC printerDC, int code);
INT_PTR CALLBACK PrintBandDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The job steps, each 0 or its failure bit. The set-abort-procedure step clears the cancel and
// installs `proc` (a job that made a callable instance of PrintBandAbortProc hands that in).
uint32_t DibPrintSetAbortProc(HDC printerDC, ABORTPROC proc = PrintBandAbortProc);
uint32_t DibPrintStartDoc(HDC printerDC, const char* documentName);
uint32_t DibPrintStartPage(HDC printerDC);
uint32_t DibPrintEndPage(HDC printerDC);
uint32_t DibPrintEndDoc(HDC printerDC);

// The band printer's state, for the jobs that run its steps themselves: the user's Cancel, the
// open Cancel box, and whether a job is under way (one at a time: the owner stays enabled while a
// job prints, so a print command can come in while one runs).
int IsBandPrintCancelled();
HWND BandPrintDialog();
void SetBandPrintDialog(HWND dialog);
bool BandPrintBusy();
void SetBandPrintBusy(bool busy);
// The string resource that tells what went wrong: the text of the lowest bit set in `result`
// (801 to 817), or 800 when none is.
int DibPrintErrorString(uint32_t result);

// ---- packed DIB headers: a 40-byte information header, or any other size read as the 12-byte core header
int32_t DibWidth(const void* dib);
int32_t DibHeight(const void* dib);
// biClrUsed when set, else 2, 16 or 256 for 1, 4 and 8 bits, else 0.
uint16_t DibNumColors(const void* dib);
// The bytes of the colour table: 12 for the three masks of a 16- or 32-bit BI_BITFIELDS
// information header, else the colours times 4 (information header) or 3 (core header).
uint16_t DibColorTableSize(const void* dib);
// Where the pixels begin: behind the header and its colour table.
const uint8_t* DibBits(const void* dib);
