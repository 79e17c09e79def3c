// Printers and their pages (internal): the page geometry a DEVMODE gives, the printer DCs, and the
// PDF writer every job ends in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print.h"

namespace plat::print {

// The printer for a device name (case ignored), or nullopt.
std::optional<PrinterInfo> FindPrinter(const std::string& device);
PrinterInfo DefaultPrinter();

struct Paper {
  short id;          // DMPAPER_*
  const char* name;  // as the setup dialog lists it
  int width_mm10, height_mm10;  // tenths of a millimetre, portrait
};
const std::vector<Paper>& Papers();
const Paper* PaperById(short id);
// The paper of the system's locale: Letter where the locale measures in inches, else A4.
short DefaultPaper();

// What one printer with one DEVMODE prints on, in device pixels at `dpi`.
struct PageGeometry {
  int dpi = 300;
  bool landscape = false;
  short paper = DMPAPER_A4;
  int phys_w = 0, phys_h = 0;        // the sheet
  int offset_x = 0, offset_y = 0;    // the unprintable margin on each side
  int printable_w = 0, printable_h = 0;
  double sheet_w_pt = 0, sheet_h_pt = 0;  // the sheet in PDF points, oriented
};
// The geometry of a printer for a DEVMODE (null: the printer's defaults). The margin is a quarter
// of an inch, the size of the smallest margin desktop printers keep.
PageGeometry GeometryFor(const PrinterInfo& printer, const DEVMODE* dm);
// Fills a DEVMODE with a printer's settings (copies 1, its default paper, portrait).
void DefaultDevMode(const PrinterInfo& printer, DEVMODE* dm);

// A printer DC for CreateDC/CreateIC and PrintDlg: the names of a DEVNAMES (the device is the
// one that counts) and an optional DEVMODE. Null with the last error set for an unknown printer.
HDC CreatePrinterDC(const char* driver, const char* device, const char* output, const DEVMODE* dm, bool info_only);
// Whether a DC is a printer DC made here.
bool IsPrinterDC(HDC dc);

// One finished page: its pixels as 8-bit RGB rows, deflated as a whole stream.
struct EncodedPage {
  int width = 0, height = 0;
  std::vector<uint8_t> deflated;
};

// Writes the pages as one PDF: each page the printable raster at the sheet's margin, the title in
// the document's information. Deterministic: the same pages give the same bytes.
std::vector<uint8_t> BuildPdf(const std::string& title, const PageGeometry& g, const std::vector<EncodedPage>& pages);

// Sends a finished PDF to a CUPS queue with the title, copies and paper; answers "" on success,
// else CUPS's error text.
std::string SpoolToCups(const PrinterInfo& printer, const std::string& pdf_path, const std::string& title, int copies,
                        short paper);

}  // namespace plat::print
