// Printer DCs and their documents. A printer DC draws on the printable area of the sheet at the
// printer's resolution, in the GDI's own 32-bit surface, so every drawing call works on it as on
// the screen. A document collects its pages as deflated rasters and ends as one PDF: in the file
// printer's folder (never over an existing file), in the output file StartDoc names, or spooled to
// a CUPS queue. The abort procedure runs while the job spools: at each EndPage, between the
// stripes of a page being encoded, and during EndDoc; an answer of 0 cancels the job.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/png.h"
#include "platform/gdi.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/device.h"
#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/hostpath.h"
#include "platform/print/printer.h"

namespace plat::print {
namespace {

constexpr int kStripeRows = 64;  // rows encoded between two calls of the abort procedure
constexpr DWORD kErrInvalidHandle = 6;
constexpr DWORD kErrInvalidPrinterName = 1801;
constexpr DWORD kErrInvalidParameter = 87;

std::string& LastOutput() {
  static auto& path = *new std::string();  // never destroyed: see platform/layer.h
  return path;
}

int& JobCounter() {
  static int n = 0;
  return n;
}

FileDriver& Driver() {
  static auto& driver = *new FileDriver();  // never destroyed: see platform/layer.h
  return driver;
}

std::vector<std::string>& Calls() {
  static auto& calls = *new std::vector<std::string>();  // never destroyed: see platform/layer.h
  return calls;
}
// Inside an escape, the function it stands for is not listed again.
int g_escape_depth = 0;
void Note(const char* call) {
  if (g_escape_depth == 0) Calls().emplace_back(call);
}
struct InEscape {
  explicit InEscape(const char* name) {
    Note(name);
    ++g_escape_depth;
  }
  ~InEscape() { --g_escape_depth; }
};

bool Win16() { return kernel::CurrentProfile() == kernel::Profile::Win16; }

class PrinterDevice : public gdi::DeviceLink, public std::enable_shared_from_this<PrinterDevice> {
 public:
  HDC dc = nullptr;
  PrinterInfo printer;
  PageGeometry geo;
  int copies = 1;
  std::shared_ptr<gdi::Surface> surf;
  ABORTPROC abort_proc = nullptr;
  bool doc_open = false;
  bool page_started = false;  // StartPage was called for the page now open
  bool cancelled = false;     // the abort procedure answered 0
  bool in_abort = false;
  bool delete_pending = false;
  bool deleting = false;
  uint64_t baseline = 0;      // the surface's write count when the page was cleared
  bool white = false;         // the surface was cleared (and not drawn on since baseline)
  int band = 0;               // the bands of this page NEXTBAND has handed out
  std::string doc_name;
  std::string output;         // host path StartDoc named, or ""
  std::vector<EncodedPage> pages;
  std::vector<std::string> page_pngs;  // temporary PNGs of the pages (test setting)
  int job_id = 0;

  bool BeforeDelete(HDC) override {
    if (deleting) return true;
    if (in_abort) {  // the job's own abort procedure: the DC goes when it returns
      delete_pending = true;
      return false;
    }
    Discard();
    return true;
  }

  bool PageOpen() const { return page_started || surf->writes != baseline; }

  // White from edge to edge; a page nothing was drawn on since is white already.
  void ClearPage() {
    page_started = false;
    band = 0;
    if (white && surf->writes == baseline) return;
    for (int y = 0; y < surf->h; ++y) std::fill_n(surf->Row32(y), surf->w, 0xFFFFFFu);
    baseline = surf->writes;
    white = true;
  }

  void Discard() {
    for (const std::string& p : page_pngs) std::remove(p.c_str());
    page_pngs.clear();
    pages.clear();
    doc_open = false;
    page_started = false;
    band = 0;
    cancelled = false;
  }

  // What the test setting of the file printer's driver says, for this printer.
  FileDriver Behaviour() const { return printer.is_file_printer ? Driver() : FileDriver{}; }
  bool Bands() const { return Behaviour().bands > 0; }

  // The next band of the page into `out`; the empty band after the last ends the page.
  int NextBand(RECT* out) {
    if (!out || in_abort || !doc_open) return SP_ERROR;
    if (cancelled) return SP_APPABORT;
    if (band > 0 && !Continue(0)) return SP_APPABORT;  // the driver spools between two bands
    const int bands = Behaviour().bands;
    if (band < bands) {
      const int top = surf->h * band / bands, bottom = surf->h * (band + 1) / bands;
      *out = RECT{0, top, surf->w, bottom};
      ++band;
      page_started = true;
      return 1;
    }
    *out = RECT{0, 0, 0, 0};
    if (!EncodePage() || !Continue(0)) return cancelled ? SP_APPABORT : SP_ERROR;
    ClearPage();
    return 1;
  }

  // The driver's record for the band: graphics and text, over the whole printable page.
  int BandInfo(int in_size, LPVOID out) {
    if (!doc_open || Behaviour().fail_band_info || !out) return 0;
    if (Win16()) {
      if (in_size != static_cast<int>(sizeof(BANDINFOSTRUCT16))) return 0;
      BANDINFOSTRUCT16 r{1, 1, 0, 0, static_cast<int16_t>(std::min(surf->w, 0x7FFF)),
                         static_cast<int16_t>(std::min(surf->h, 0x7FFF))};
      std::memcpy(out, &r, sizeof r);
    } else {
      if (in_size != static_cast<int>(sizeof(BANDINFOSTRUCT))) return 0;
      BANDINFOSTRUCT r{TRUE, TRUE, RECT{0, 0, surf->w, surf->h}};
      std::memcpy(out, &r, sizeof r);
    }
    return 1;
  }

  // Calls the abort procedure; answers false when the job is cancelled (or its DC was deleted).
  bool Continue(int code) {
    if (!abort_proc) return true;
    auto keep = shared_from_this();
    in_abort = true;
    BOOL go = abort_proc(dc, code);
    in_abort = false;
    if (delete_pending) {
      Discard();
      deleting = true;
      DeleteDC(dc);
      return false;
    }
    if (!go) cancelled = true;
    return go != FALSE;
  }

  // Encodes the page now on the surface; false when the job was cancelled meanwhile.
  bool EncodePage() {
    EncodedPage page;
    page.width = surf->w;
    page.height = surf->h;
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(surf->w) * 3 * kStripeRows);
    std::vector<uint8_t> out(deflateBound(&z, rgb.size()) + 64);
    // Room for a page that hardly compresses, so the stream is not copied as it grows.
    page.deflated.reserve(deflateBound(&z, static_cast<uLong>(surf->w) * 3 * surf->h));
    for (int y0 = 0; y0 < surf->h; y0 += kStripeRows) {
      int rows = std::min(kStripeRows, surf->h - y0);
      uint8_t* o = rgb.data();
      for (int y = y0; y < y0 + rows; ++y) {
        const uint32_t* row = surf->Row32(y);
        for (int x = 0; x < surf->w; ++x) {
          uint32_t v = row[x];
          *o++ = static_cast<uint8_t>(v >> 16);
          *o++ = static_cast<uint8_t>(v >> 8);
          *o++ = static_cast<uint8_t>(v);
        }
      }
      z.next_in = rgb.data();
      z.avail_in = static_cast<uInt>(o - rgb.data());
      bool last = y0 + rows >= surf->h;
      do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        page.deflated.insert(page.deflated.end(), out.data(), out.data() + (out.size() - z.avail_out));
      } while (z.avail_out == 0 || (last && z.avail_in > 0));
      if (!last && !Continue(0)) {
        deflateEnd(&z);
        return false;
      }
    }
    deflateEnd(&z);
    if (CurrentSettings().page_png) {
      std::string tmp = CurrentSettings().folder + "/.orbel-page-" + std::to_string(getpid()) + "-" +
                        std::to_string(job_id) + "-" + std::to_string(pages.size() + 1) + ".png";
      std::filesystem::create_directories(CurrentSettings().folder);
      if (backend::WritePng(tmp, surf->Row32(0), static_cast<int>(surf->Stride() / 4), surf->w, surf->h)) page_pngs.push_back(tmp);
    }
    pages.push_back(std::move(page));
    return true;
  }

  // Writes all of `bytes` to a new file; on a full disk the abort procedure is asked once with
  // SP_OUTOFDISK and TRUE tries again. Answers SP_ERROR, SP_APPABORT or 1.
  int WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) return SP_ERROR;
      size_t done = 0;
      int err = 0;
      while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
          if (errno == EINTR) continue;
          err = errno;
          break;
        }
        done += static_cast<size_t>(n);
      }
      // No fsync: a print is made again at will, and waiting for the disk would stall the abort
      // procedure (and the program's windows) for as long as the disk is busy.
      close(fd);
      if (!err) return 1;
      std::remove(path.c_str());
      if (err != ENOSPC && err != EDQUOT) return SP_ERROR;
      if (attempt == 0 && !Continue(SP_OUTOFDISK)) return cancelled ? SP_APPABORT : SP_ERROR;
    }
    return SP_ERROR;
  }

  // The file printer's name for a new document: "name.pdf", then "name (2).pdf"..., never an
  // existing file: the temporary file is linked in under the first free name.
  std::string PlaceIntoFolder(const std::string& tmp, const std::string& folder) {
    std::string stem = kernel::Cp1252ToUtf8(doc_name);
    for (char& c : stem)
      if (c == '/' || static_cast<unsigned char>(c) < 32) c = '_';
    if (stem.empty() || stem == "." || stem == "..") stem = "Untitled";
    for (int n = 1; n < 10000; ++n) {
      std::string name = folder + "/" + stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".pdf";
      if (link(tmp.c_str(), name.c_str()) == 0) {
        std::remove(tmp.c_str());
        return name;
      }
      if (errno != EEXIST) break;
    }
    return "";
  }

  int Finish() {
    Settings set = CurrentSettings();
    std::vector<uint8_t> pdf = BuildPdf(doc_name, geo, pages);
    pages.clear();
    if (!Continue(0)) return SP_APPABORT;
    std::string folder = set.folder;
    std::error_code ec;
    std::string final_path;
    if (!output.empty()) {
      std::string tmp = output + ".part";
      int r = WriteFile(tmp, pdf);
      if (r < 0) return r;
      if (std::rename(tmp.c_str(), output.c_str()) != 0) {
        std::remove(tmp.c_str());
        return SP_ERROR;
      }
      final_path = output;
    } else {
      std::filesystem::create_directories(folder, ec);
      std::string tmp = folder + "/.orbel-print-" + std::to_string(getpid()) + "-" + std::to_string(job_id) + ".pdf";
      int r = WriteFile(tmp, pdf);
      if (r < 0) return r;
      if (!printer.is_file_printer) {
        std::string error = SpoolToCups(printer, tmp, doc_name, copies, geo.paper);
        if (error.empty()) {
          std::remove(tmp.c_str());
          for (const std::string& p : page_pngs) std::remove(p.c_str());
          page_pngs.clear();
          LastOutput() = printer.port;
          return 1;
        }
        std::string kept = PlaceIntoFolder(tmp, folder);
        std::fprintf(stderr, "orbel: printing to %s failed: %s; the document is kept in %s\n", printer.name.c_str(),
                     error.c_str(), kept.c_str());
        LastOutput() = kept;
        RenamePngs(kept);
        return SP_ERROR;
      }
      final_path = PlaceIntoFolder(tmp, folder);
      if (final_path.empty()) {
        std::remove(tmp.c_str());
        return SP_ERROR;
      }
    }
    LastOutput() = final_path;
    RenamePngs(final_path);
    Continue(0);  // written: a cancel now has nothing left to stop
    return 1;
  }

  void RenamePngs(const std::string& pdf_path) {
    std::string stem = pdf_path.size() > 4 ? pdf_path.substr(0, pdf_path.size() - 4) : pdf_path;
    for (size_t i = 0; i < page_pngs.size(); ++i)
      std::rename(page_pngs[i].c_str(), (stem + "-page" + std::to_string(i + 1) + ".png").c_str());
    page_pngs.clear();
  }
};

std::shared_ptr<PrinterDevice> DeviceOf(HDC dc) {
  auto link = gdi::DeviceOf(dc);
  auto dev = std::dynamic_pointer_cast<PrinterDevice>(link);
  if (!dev) SetLastError(kErrInvalidHandle);
  return dev;
}

// The caps a printer DC answers in place of the screen's.
std::vector<std::pair<int, int>> CapsOf(const PageGeometry& g) {
  auto mm = [&](int px) { return static_cast<int>(px * 25.4 / g.dpi + 0.5); };
  return {
      {TECHNOLOGY, DT_RASPRINTER},
      {HORZRES, g.printable_w},
      {VERTRES, g.printable_h},
      {DESKTOPHORZRES, g.printable_w},
      {DESKTOPVERTRES, g.printable_h},
      {HORZSIZE, mm(g.printable_w)},
      {VERTSIZE, mm(g.printable_h)},
      {LOGPIXELSX, g.dpi},
      {LOGPIXELSY, g.dpi},
      {PHYSICALWIDTH, g.phys_w},
      {PHYSICALHEIGHT, g.phys_h},
      {PHYSICALOFFSETX, g.offset_x},
      {PHYSICALOFFSETY, g.offset_y},
      {SCALINGFACTORX, 0},
      {SCALINGFACTORY, 0},
      {BITSPIXEL, 24},
      {PLANES, 1},
      {NUMCOLORS, -1},
      {NUMBRUSHES, -1},
      {NUMPENS, -1},
      {SIZEPALETTE, 0},
      {NUMRESERVED, 0},
      {COLORRES, 24},
      {ASPECTX, g.dpi},
      {ASPECTY, g.dpi},
      {ASPECTXY, static_cast<int>(g.dpi * 1.41421356 + 0.5)},
      {VREFRESH, 0},
      {RASTERCAPS, RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT |
                       RC_STRETCHDIB},
  };
}

}  // namespace

HDC CreatePrinterDC(const char* driver, const char* device, const char* output, const DEVMODE* dm, bool info_only) {
  std::string name = device ? device : "";
  if (name.empty() && dm) name = std::string(reinterpret_cast<const char*>(dm->dmDeviceName), strnlen(reinterpret_cast<const char*>(dm->dmDeviceName), CCHDEVICENAME));
  auto printer = name.empty() ? std::optional<PrinterInfo>(DefaultPrinter()) : FindPrinter(name);
  if (!printer) {
    SetLastError(kErrInvalidPrinterName);
    return nullptr;
  }
  if (dm && dm->dmSize != sizeof(DEVMODE)) {
    SetLastError(kErrInvalidParameter);
    return nullptr;
  }
  auto dev = std::make_shared<PrinterDevice>();
  dev->printer = *printer;
  dev->geo = GeometryFor(*printer, dm);
  dev->copies = dm && (dm->dmFields & DM_COPIES) && dm->dmCopies > 0 ? dm->dmCopies : 1;
  dev->surf = info_only ? std::make_shared<gdi::Surface>(0, 0, gdi::PixFmt::Rgb32)
                        : std::make_shared<gdi::Surface>(dev->geo.printable_w, dev->geo.printable_h, gdi::PixFmt::Rgb32);
  HDC dc = gdi::CreateDeviceDC(dev->surf, CapsOf(dev->geo));
  if (!dc) return nullptr;
  dev->dc = dc;
  dev->ClearPage();
  gdi::AttachDevice(dc, dev, true);
  return dc;
}

bool IsPrinterDC(HDC dc) { return std::dynamic_pointer_cast<PrinterDevice>(gdi::DeviceOf(dc)) != nullptr; }

std::string LastOutputPath() { return LastOutput(); }

void SetFileDriver(const FileDriver& driver) { Driver() = driver; }
FileDriver CurrentFileDriver() { return Driver(); }
std::vector<std::string> PrintCalls() { return Calls(); }
void ClearPrintCalls() { Calls().clear(); }

// Any function as a FARPROC; the caller casts it back to its own type (through void (*)(), which
// the compiler takes as the generic function pointer).
template <typename F>
FARPROC AsProc(F* f) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}

void RegisterEntryPoints() {
  kernel::RegisterProcedure("GDI", "SetAbortProc", AsProc(&::SetAbortProc));
  kernel::RegisterProcedure("GDI", "StartDoc", AsProc(&::StartDoc));
  kernel::RegisterProcedure("GDI", "StartPage", AsProc(&::StartPage));
  kernel::RegisterProcedure("GDI", "EndPage", AsProc(&::EndPage));
  kernel::RegisterProcedure("GDI", "EndDoc", AsProc(&::EndDoc));
  kernel::RegisterProcedure("GDI", "AbortDoc", AsProc(&::AbortDoc));
}

}  // namespace plat::print

using plat::print::DeviceOf;
using plat::print::InEscape;
using plat::print::Note;

int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc) {
  Note("SetAbortProc");
  auto d = DeviceOf(hdc);
  if (!d || d->in_abort || d->Behaviour().fail_set_abort_proc) return SP_ERROR;
  d->abort_proc = proc;
  return 1;
}

int WINAPI StartDoc(HDC hdc, const DOCINFO* info) {
  Note("StartDoc");
  auto d = DeviceOf(hdc);
  if (!d || d->in_abort || d->doc_open || d->surf->w == 0 || d->Behaviour().fail_start_doc) return SP_ERROR;
  if (!info || (info->cbSize != static_cast<int>(sizeof(DOCINFO)) && info->cbSize != DOCINFO_SIZE_32)) {
    SetLastError(87);
    return SP_ERROR;
  }
  d->doc_name = info->lpszDocName ? info->lpszDocName : "";
  d->output = info->lpszOutput && *info->lpszOutput && std::strcmp(info->lpszOutput, "FILE:") != 0
                  ? plat::kernel::HostPath(info->lpszOutput)
                  : "";
  d->Discard();
  d->doc_open = true;
  d->job_id = ++plat::print::JobCounter();
  d->ClearPage();
  return d->job_id;
}

int WINAPI StartPage(HDC hdc) {
  Note("StartPage");
  auto d = DeviceOf(hdc);
  if (!d || d->in_abort || !d->doc_open) return SP_ERROR;
  if (d->cancelled) return SP_APPABORT;
  if (d->page_started) return SP_ERROR;
  d->page_started = true;
  return 1;
}

int WINAPI EndPage(HDC hdc) {
  Note("EndPage");
  auto d = DeviceOf(hdc);
  if (!d || d->in_abort || !d->doc_open) return SP_ERROR;
  if (d->cancelled) return SP_APPABORT;
  if (!d->PageOpen()) return SP_ERROR;
  if (!d->EncodePage() || !d->Continue(0)) return d->cancelled ? SP_APPABORT : SP_ERROR;
  d->ClearPage();
  return 1;
}

int WINAPI EndDoc(HDC hdc) {
  Note("EndDoc");
  auto d = DeviceOf(hdc);
  if (!d || d->in_abort || !d->doc_open) return SP_ERROR;
  if (d->cancelled) {
    d->Discard();
    return SP_APPABORT;
  }
  // A page still open is printed; an empty implicit one is not.
  if (d->PageOpen() && !d->EncodePage()) {
    bool cancelled = d->cancelled;
    d->Discard();
    return cancelled ? SP_APPABORT : SP_ERROR;
  }
  int r = d->pages.empty() && d->output.empty() && d->printer.is_file_printer ? 1 : d->Finish();
  bool cancelled = d->cancelled;
  d->Discard();
  d->ClearPage();
  if (r < 0) return cancelled ? SP_APPABORT : r;
  return 1;
}

int WINAPI AbortDoc(HDC hdc) {
  Note("AbortDoc");
  auto d = DeviceOf(hdc);
  if (!d || d->in_abort || !d->doc_open) return SP_ERROR;
  d->Discard();
  d->ClearPage();
  return 1;
}

namespace {
const char* EscapeName(int escape) {
  switch (escape) {
    case NEWFRAME: return "NEWFRAME";
    case NEXTBAND: return "NEXTBAND";
    case QUERYESCSUPPORT: return "QUERYESCSUPPORT";
    case SETABORTPROC: return "SETABORTPROC";
    case STARTDOC: return "STARTDOC";
    case ENDDOC: return "ENDDOC";
    case BANDINFO: return "BANDINFO";
    default: return "escape";
  }
}
}  // namespace

int WINAPI Escape(HDC hdc, int escape, int in_size, LPCSTR in, LPVOID out) {
  InEscape noted(EscapeName(escape));
  auto d = DeviceOf(hdc);
  if (!d) return SP_ERROR;
  switch (escape) {
    case QUERYESCSUPPORT: {
      // The 16-bit platform's escape numbers are 16-bit.
      const bool win16 = plat::print::Win16();
      if (!in || in_size < static_cast<int>(win16 ? sizeof(int16_t) : sizeof(int))) return 0;
      int asked = 0;
      if (win16) {
        int16_t number = 0;
        std::memcpy(&number, in, sizeof number);
        asked = number;
      } else {
        std::memcpy(&asked, in, sizeof asked);
      }
      if ((asked == NEXTBAND || asked == BANDINFO) && d->Bands()) return 1;
      return asked == QUERYESCSUPPORT || asked == SETABORTPROC || asked == STARTDOC || asked == NEWFRAME ||
                     asked == ENDDOC
                 ? 1
                 : 0;
    }
    case SETABORTPROC:
      // The procedure travels as the data pointer itself.
      return SetAbortProc(hdc, reinterpret_cast<ABORTPROC>(reinterpret_cast<uintptr_t>(in)));
    case STARTDOC: {
      std::string name = !in ? "" : in_size > 0 ? std::string(in, strnlen(in, static_cast<size_t>(in_size))) : in;
      DOCINFO info{};
      info.cbSize = sizeof info;
      info.lpszDocName = name.c_str();
      return StartDoc(hdc, &info);
    }
    case NEWFRAME:
      if (!d->in_abort && d->doc_open && !d->cancelled) d->page_started = true;
      return EndPage(hdc);
    case ENDDOC:
      return EndDoc(hdc);
    case NEXTBAND:
      return d->Bands() ? d->NextBand(static_cast<RECT*>(out)) : 0;
    case BANDINFO:
      return d->Bands() ? d->BandInfo(in_size, out) : 0;
    default:
      return 0;
  }
}
