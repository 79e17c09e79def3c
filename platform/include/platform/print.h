// Printing: printer settings (DEVMODE, DEVNAMES), print documents on a printer DC and the abort
// procedure that runs while a job spools. Printer DCs come from PrintDlg (commdlg.h) or from
// CreateDC with the names of a DEVNAMES; every GDI call draws on them as on the screen.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// ---- printer settings -----------------------------------------------------------------------------
#define CCHDEVICENAME 32
#define CCHFORMNAME 32
#define DM_SPECVERSION 0x0400

#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L
#define DM_COLLATE 0x00008000L
#define DM_FORMNAME 0x00010000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)

typedef struct _devicemodeA {
  BYTE dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;
  short dmPaperLength;  // tenths of a millimetre
  short dmPaperWidth;
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  short dmPrintQuality;  // dots per inch across (or a DMRES_ value)
  short dmColor;
  short dmDuplex;
  short dmYResolution;  // dots per inch down
  short dmTTOption;
  short dmCollate;
  BYTE dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
} DEVMODE, *PDEVMODE, *LPDEVMODE;

// Three names after the offsets: driver, device, output port.
typedef struct tagDEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
} DEVNAMES, *LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

// ---- documents ----------------------------------------------------------------------------------
typedef BOOL(CALLBACK* ABORTPROC)(HDC, int);

// cbSize is sizeof(DOCINFO) or 20, the size the 32-bit program gives.
typedef struct _DOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;    // a file that receives the document; null: the printer
  LPCSTR lpszDatatype;
  DWORD fwType;
} DOCINFO, *LPDOCINFO;
#define DOCINFO_SIZE_32 20

#define SP_NOTREPORTED 0x4000
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc);
int WINAPI StartDoc(HDC hdc, const DOCINFO* info);
int WINAPI StartPage(HDC hdc);
int WINAPI EndPage(HDC hdc);
int WINAPI EndDoc(HDC hdc);
int WINAPI AbortDoc(HDC hdc);

// ---- printer escapes ------------------------------------------------------------------------------
// The older road to the same document calls. Escape answers above 0 on success, 0 for an escape
// the printer does not offer, below 0 (an SP_ value) on failure. QUERYESCSUPPORT reads the escape
// number as an int at `in` and answers 1 when the printer offers it. SETABORTPROC takes the
// procedure itself as `in`; STARTDOC the document name (`in_size` characters, or up to its NUL
// when `in_size` is 0 or less); NEWFRAME ends the page (an empty one prints blank) and begins the
// next; ENDDOC ends the document. The file printer draws whole pages, so by default it offers no
// banding: NEXTBAND and BANDINFO answer 0 (a test may give it bands, see SetFileDriver). On the
// 16-bit profile QUERYESCSUPPORT reads a 16-bit escape number and BANDINFO takes the 16-bit
// record (BANDINFOSTRUCT16).
//   NEXTBAND (out: a RECT) hands out the page's next band and answers 1; the empty rectangle
//   after the last band ends the page (the driver prints it), and the next call begins a new
//   page. The abort procedure runs between two bands.
//   BANDINFO (in and out: the band record of the profile, of its exact size) answers the driver's
//   record (graphics and text in this band, the whole printable page) and 1; 0 on failure.
#define NEWFRAME 1
#define NEXTBAND 3
#define QUERYESCSUPPORT 8
#define SETABORTPROC 9
#define STARTDOC 10
#define ENDDOC 11
#define BANDINFO 24
int WINAPI Escape(HDC hdc, int escape, int in_size, LPCSTR in, LPVOID out);

// The band records of BANDINFO: the platform's BOOL and coordinates, 24 bytes on the 32-bit
// platform and 12 on the 16-bit one.
typedef struct tagBANDINFOSTRUCT {
  BOOL fGraphics;
  BOOL fText;
  RECT GraphicsRect;
} BANDINFOSTRUCT;
typedef struct tagBANDINFOSTRUCT16 {
  int16_t fGraphics;
  int16_t fText;
  int16_t left, top, right, bottom;
} BANDINFOSTRUCT16;

// ---- the layer's own view of printing -------------------------------------------------------------
namespace plat::print {

// One printer the dialogs offer. The file printer is always there; CUPS queues follow when a
// server answers and the settings allow it.
struct PrinterInfo {
  std::string name;    // dmDeviceName and the DEVNAMES device
  std::string driver;  // the DEVNAMES driver
  std::string port;    // the DEVNAMES output
  bool is_default = false;
  bool is_file_printer = false;
};
std::vector<PrinterInfo> Printers();
// Forgets what was learnt about the printers and the settings, so the next question reads them
// again (a test that changes the environment).
void ReloadPrinters();

// The settings of printing, from the section [Printing] of the layer's settings file, each
// overridden by its environment variable:
//   Folder=     ORBEL_PRINT_FOLDER  where the file printer writes (default: the XDG documents
//                                   folder, else the home folder)
//   Resolution= ORBEL_PRINT_DPI     dots per inch of every printer (default 300, 30 to 1200)
//   Cups=       ORBEL_PRINT_CUPS    0 leaves CUPS alone (default 1)
//   PagePng=    ORBEL_PRINT_PNG     1 also writes each page as a PNG beside the PDF
//   CupsWait=   ORBEL_PRINT_CUPS_WAIT  milliseconds a CUPS question may take (default 3000)
struct Settings {
  std::string folder;
  int dpi = 300;
  bool cups = true;
  bool page_png = false;
  int cups_wait_ms = 3000;
};
Settings CurrentSettings();

// Offers the document calls through GetProcAddress(GetModuleHandle("GDI"), name), as the
// platform's GDI module does; the layer does this when it starts.
void RegisterEntryPoints();

// The path of the last document a printer wrote or spooled in this process (empty: none).
std::string LastOutputPath();

// How the file printer's driver behaves, so that a test can take a job down its other roads:
// `bands` above 0 offers NEXTBAND and BANDINFO and hands each page out in that many bands;
// a failing step answers SP_ERROR (SETABORTPROC and STARTDOC, as escapes and as functions) or 0
// (BANDINFO). ReloadPrinters gives the defaults back.
struct FileDriver {
  int bands = 0;
  bool fail_set_abort_proc = false;
  bool fail_start_doc = false;
  bool fail_band_info = false;
};
void SetFileDriver(const FileDriver& driver);
FileDriver CurrentFileDriver();

// The document calls and escapes the printer DCs were given, in order, since the layer started
// or ClearPrintCalls: the escapes by their names ("SETABORTPROC", "STARTDOC", "NEWFRAME",
// "NEXTBAND", "BANDINFO", "ENDDOC", "QUERYESCSUPPORT"), the functions by theirs ("SetAbortProc",
// "StartDoc", "StartPage", "EndPage", "EndDoc", "AbortDoc"). An escape that stands for a function
// is listed once, as the escape.
std::vector<std::string> PrintCalls();
void ClearPrintCalls();

}  // namespace plat::print
