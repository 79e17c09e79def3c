// The printing tests' world: the layer on the headless backend with the program's resources, the
// file printer writing each page as a PNG into a fresh folder at 300 dpi, an A4 printer setting,
// and a plain owner window whose client area shows a known pattern; and what every print test
// takes: the default printer, where a job's box shows its Cancel, a four-colour DIB.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/appw.h"
#include "app/controls.h"
#include "app/program.h"
#include "app/registry.h"
#include "features/printing.h"
#include "platform/png.h"
#include "platform/print.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/user/menubar_hooks.h"
#include "platform/win.h"
#include "support/rc_support.h"
#include "support/scratch_folder.h"

namespace print_test {

namespace fs = std::filesystem;
namespace pt = plat::testing;

constexpr int kDpi = 300;
constexpr int kCancelButton = 1051;

// The pattern of the owner window, by client coordinates: left of x 316 red, right of it blue;
// rows 440 to 471 green (the rows a small screen leaves out); below row 472 black.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0xFFFF00;

// The platform's file printer in place of the real ones: each document goes into `folder` at
// 300 dpi, its pages also as PNGs with `pngs`; CUPS is not asked.
inline void UseFilePrinter(const std::string& folder, bool pngs = true) {
  setenv("ORBEL_PRINT_FOLDER", folder.c_str(), 1);
  setenv("ORBEL_PRINT_DPI", std::to_string(kDpi).c_str(), 1);
  setenv("ORBEL_PRINT_CUPS", "0", 1);
  if (pngs) setenv("ORBEL_PRINT_PNG", "1", 1);
  plat::print::ReloadPrinters();
}
// The printers of the machine back.
inline void LeaveFilePrinter() {
  for (const char* v : {"ORBEL_PRINT_FOLDER", "ORBEL_PRINT_DPI", "ORBEL_PRINT_CUPS", "ORBEL_PRINT_PNG"}) unsetenv(v);
  plat::print::ReloadPrinters();
}

inline LRESULT CALLBACK PatternProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  auto fill = [&](int left, int top, int right, int bottom, COLORREF colour) {
    RECT r{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  };
  fill(0, 0, 316, 440, RGB(255, 0, 0));
  fill(316, 0, client.right, 440, RGB(0, 0, 255));
  fill(0, 440, client.right, 472, RGB(0, 255, 0));
  fill(0, 472, client.right, client.bottom, RGB(0, 0, 0));
  EndPaint(window, &paint);
  return 0;
}

struct Page {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  uint32_t At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF; }
};

class PrintTest : public testing::Test {
 protected:
  void SetUp() override { StartLayer(600); }
  void TearDown() override { StopLayer(); }

  // The layer on a screen of 800 x `lines`, with everything the prints need.
  void StartLayer(int lines) {
    pt::StartOptions options;
    options.height = lines;
    ASSERT_TRUE(pt::Start(options));
    plat::user::InstallDialogLayer();
    ASSERT_NE(RegisterObjectWindowClass(), 0);
    ASSERT_NE(RegisterChildWindowClass(), 0);
    ASSERT_TRUE(scratch.Enter("/tmp/orbel_print_"));
    out = (scratch.path() / "pages").string();
    fs::create_directories(out);
    UseFilePrinter(out);
    resources = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(resources->module(), nullptr);
    savedInstance = AppInstance;
    AppInstance = resources->module();
    WNDCLASS wc{};
    wc.lpfnWndProc = PatternProc;
    wc.hInstance = AppInstance;
    wc.lpszClassName = "PrintPattern";
    RegisterClass(&wc);
  }
  void StopLayer() {
    for (HWND w : windows)
      if (IsWindow(w)) DestroyWindow(w);
    windows.clear();
    ReleasePrinterDC();
    FreePrinterSetup();
    KeptPrinterSetup().orientation = DMORIENT_PORTRAIT;
    UnregisterClass("PrintPattern", AppInstance);
    AppInstance = savedInstance;
    resources.reset();
    LeaveFilePrinter();
    scratch.Leave();
    pt::Stop();
  }

  // A visible, not maximised pattern window of `instance` (null: the program's).
  HWND PatternWindow(HINSTANCE instance = nullptr) {
    HWND w = CreateWindow("PrintPattern", "Pattern", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 420, 320, nullptr,
                          nullptr, instance ? instance : AppInstance, nullptr);
    EXPECT_NE(w, nullptr);
    windows.push_back(w);
    pt::RunUntilIdle();
    return w;
  }

  // An A4 DEVMODE and DEVNAMES of the file printer in the given orientation, as the dialogs hand
  // them out.
  void A4Setting(short orientation, HGLOBAL* devMode, HGLOBAL* devNames) {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&pd));
    auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
    dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    dm->dmOrientation = orientation;
    dm->dmPaperSize = DMPAPER_A4;
    GlobalUnlock(pd.hDevMode);
    *devMode = pd.hDevMode;
    *devNames = pd.hDevNames;
  }
  // A printer DC of that setting.
  HDC A4Printer(short orientation) {
    HGLOBAL devMode = nullptr, devNames = nullptr;
    A4Setting(orientation, &devMode, &devNames);
    auto* names = static_cast<const char*>(GlobalLock(devNames));
    const auto* dn = reinterpret_cast<const DEVNAMES*>(names);
    HDC dc = CreateDC(names + dn->wDriverOffset, names + dn->wDeviceOffset, nullptr, GlobalLock(devMode));
    GlobalUnlock(devMode);
    GlobalUnlock(devNames);
    GlobalFree(devMode);
    GlobalFree(devNames);
    return dc;
  }
  // The kept set-up starts from an A4 setting, so that pages have a known size.
  void KeepA4(short orientation) {
    PrinterSetup& kept = KeptPrinterSetup();
    A4Setting(orientation, &kept.devMode, &kept.devNames);
  }

  // The documents the file printer wrote.
  std::vector<std::string> Documents() const {
    std::vector<std::string> pdfs;
    for (const auto& e : fs::directory_iterator(out))
      if (e.path().extension() == ".pdf") pdfs.push_back(e.path().string());
    return pdfs;
  }
  // The pages of the one document written.
  std::vector<Page> Pages() const {
    std::vector<Page> pages;
    const std::vector<std::string> docs = Documents();
    if (docs.size() != 1) {
      ADD_FAILURE() << docs.size() << " documents";
      return pages;
    }
    const std::string stem = docs[0].substr(0, docs[0].size() - 4);
    for (int n = 1;; ++n) {
      Page p;
      if (!plat::backend::ReadPng(stem + "-page" + std::to_string(n) + ".png", &p.px, &p.w, &p.h)) break;
      pages.push_back(std::move(p));
    }
    return pages;
  }

  ScratchFolder scratch;
  std::string out;
  std::unique_ptr<orbel::test::ProgramResources> resources;
  HINSTANCE savedInstance = nullptr;
  std::vector<HWND> windows;
};

// Presses OK in the Print or Print Setup dialog now open.
inline void PressOk() { pt::PressButton(pt::OpenDialog(), IDOK); }
inline void PressCancel() { pt::PressButton(pt::OpenDialog(), IDCANCEL); }

// A DC of the printer a Print dialog of its default setting gives; the caller deletes it.
inline HDC DefaultPrinter() {
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;  // taken by both platforms
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  EXPECT_TRUE(PrintDlg(&pd));
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
  return pd.hDC;
}

// Where the job's box (the program's dialog 188) shows its Cancel over `owner`: the box is made
// and gone again before the job opens it, so that a click can wait there in the queue.
inline POINT JobCancelPoint(HWND owner) {
  HWND probe = CreateDialog(GetAppInstance(), MAKEINTRESOURCE(188), owner,
                            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; });
  EXPECT_NE(probe, nullptr);
  if (!probe) return POINT{-1, -1};
  const POINT at = pt::CenterOf(GetDlgItem(probe, kCancelButton));
  DestroyWindow(probe);
  pt::RunUntilIdle();
  return at;
}

// An 8 x 6 24-bit packed DIB: the top half red (left) and green (right), the bottom half blue
// and yellow; `bitCount` other than 24 makes a header the GDI refuses. The caller frees it.
inline HGLOBAL QuarteredDib(WORD bitCount = 24) {
  constexpr int w = 8, h = 6, stride = (w * 3 + 3) & ~3;
  HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + stride * h);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
  *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, bitCount, BI_RGB, 0, 0, 0, 0, 0};
  auto* bits = reinterpret_cast<uint8_t*>(header + 1);
  for (int row = 0; row < h; ++row) {
    const int top = h - 1 - row;  // rows are stored bottom-up
    for (int x = 0; x < w; ++x) {
      const uint32_t c = top < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kYellow);
      uint8_t* p = bits + row * stride + x * 3;
      p[0] = uint8_t(c);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c >> 16);
    }
  }
  GlobalUnlock(block);
  return block;
}

}  // namespace print_test
