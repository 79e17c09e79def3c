// Printing on the file printer: the print dialogs' answers, printer DCs and their caps, documents
// written as PDF (read back with pdfinfo, pages seen as PNG), the document calls' misuse, and a
// cancel from the abort procedure.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png.h"
#include "platform/print.h"
#include "support/dialog_layer_fixture.h"
#include "support/rc_support.h"
#include "support/scratch_folder.h"

using namespace orbel::test;
namespace pt = plat::testing;
namespace fs = std::filesystem;

namespace {

constexpr int kDpi = 60;

std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// A field of pdfinfo's answer ("Pages", "Page size", "Title"), its value without the padding.
std::string Field(const std::string& info, const std::string& name) {
  size_t at = info.find("\n" + name + ":");
  if (at == std::string::npos) at = info.rfind(name + ":", 0) == 0 ? 0 : std::string::npos;
  if (at == std::string::npos) return "";
  size_t start = info.find_first_not_of(' ', info.find(':', at) + 1);
  return info.substr(start, info.find('\n', start) - start);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The first page of a document: a filled rectangle and a word at known device points.
void DrawPage(HDC dc, int shift) {
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 10 + shift, 10, 110 + shift, 60);
  SelectObject(dc, old);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 20, 100, "Orbel", 5);
}

struct Job {
  int start_doc, start_page, end_page, end_doc;
};

}  // namespace

class PrintTest : public DialogLayerTest {
 protected:
  void SetUp() override {
    DialogLayerTest::SetUp();
    ASSERT_TRUE(scratch_.Enter("/tmp/orbel_print_"));
    out_ = fs::canonical(scratch_.path()).string() + "/out";
    setenv("ORBEL_PRINT_FOLDER", out_.c_str(), 1);
    setenv("ORBEL_PRINT_DPI", std::to_string(kDpi).c_str(), 1);
    setenv("ORBEL_PRINT_CUPS", "0", 1);
    setenv("ORBEL_PRINT_PNG", "1", 1);
    setenv("LANG", "en_GB.UTF-8", 1);
    plat::print::ReloadPrinters();
  }
  void TearDown() override {
    for (const char* v : {"ORBEL_PRINT_FOLDER", "ORBEL_PRINT_DPI", "ORBEL_PRINT_CUPS", "ORBEL_PRINT_PNG"}) unsetenv(v);
    plat::print::ReloadPrinters();
    scratch_.Leave();
    DialogLayerTest::TearDown();
  }
  // The default printer's DC without a dialog.
  HDC DefaultDC(HGLOBAL* dm = nullptr, HGLOBAL* dn = nullptr) {
    PRINTDLG pd{};
    pd.lStructSize = PRINTDLG_SIZE_32;
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    EXPECT_TRUE(PrintDlg(&pd));
    if (dm) *dm = pd.hDevMode;
    else GlobalFree(pd.hDevMode);
    if (dn) *dn = pd.hDevNames;
    else GlobalFree(pd.hDevNames);
    return pd.hDC;
  }
  // A two-page document through the given calls.
  template <typename Calls>
  Job TwoPages(HDC dc, const char* name, Calls calls) {
    DOCINFO di{};
    di.cbSize = DOCINFO_SIZE_32;
    di.lpszDocName = name;
    Job j{};
    j.start_doc = calls.start_doc(dc, &di);
    calls.start_page(dc);
    DrawPage(dc, 0);
    j.end_page = calls.end_page(dc);
    j.start_page = calls.start_page(dc);
    DrawPage(dc, 200);
    calls.end_page(dc);
    j.end_doc = calls.end_doc(dc);
    return j;
  }
  ScratchFolder scratch_;
  std::string out_;
};

struct DirectCalls {
  int (*start_doc)(HDC, const DOCINFO*) = StartDoc;
  int (*start_page)(HDC) = StartPage;
  int (*end_page)(HDC) = EndPage;
  int (*end_doc)(HDC) = EndDoc;
};

TEST_F(PrintTest, PrintSetupAnswersADcAndBothHandlesAndLandscapeTurnsThePage) {
  PRINTDLG pd{};
  pd.lStructSize = PRINTDLG_SIZE_32;
  pd.Flags = PD_PRINTSETUP | PD_RETURNDC;
  pd.nFromPage = pd.nToPage = 0xFFFF;
  std::string printer;
  pt::RunStepsWhenIdle({[&] {
    HWND dlg = pt::OpenDialog();
    printer = pt::ControlText(dlg, 1139);
    pt::PressButton(dlg, 1057);  // Landscape
    pt::PressButton(dlg, IDOK);
  }});
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_EQ(printer, "PDF File Printer");
  ASSERT_NE(pd.hDC, nullptr);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_GT(GetDeviceCaps(pd.hDC, HORZRES), GetDeviceCaps(pd.hDC, VERTRES));
  EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), kDpi);
  EXPECT_GT(GetDeviceCaps(pd.hDC, PHYSICALOFFSETX), 0);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), GetDeviceCaps(pd.hDC, HORZRES) + 2 * GetDeviceCaps(pd.hDC, PHYSICALOFFSETX));
  EXPECT_EQ(GetDeviceCaps(pd.hDC, BITSPIXEL), 24);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, NUMCOLORS), -1);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, RASTERCAPS) & RC_PALETTE, 0);
  auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(dm->dmPrintQuality, kDpi);
  EXPECT_STREQ(reinterpret_cast<char*>(dm->dmDeviceName), "PDF File Printer");
  GlobalUnlock(pd.hDevMode);
  auto* dn = static_cast<const char*>(GlobalLock(pd.hDevNames));
  EXPECT_STREQ(dn + reinterpret_cast<const DEVNAMES*>(dn)->wDeviceOffset, "PDF File Printer");
  GlobalUnlock(pd.hDevNames);
  DeleteDC(pd.hDC);

  // Passed back, the handles preselect the printer and its landscape and are the same after OK.
  HGLOBAL kept_mode = pd.hDevMode, kept_names = pd.hDevNames;
  bool landscape_checked = false;
  pd.Flags = PD_RETURNDC;
  pt::RunStepsWhenIdle({[&] {
    HWND dlg = pt::OpenDialog();
    pt::PressButton(dlg, 1024);  // Setup...
  },
                        [&] {
                          landscape_checked = IsDlgButtonChecked(pt::OpenDialog(), 1057) == BST_CHECKED;
                          pt::PressButton(pt::OpenDialog(), IDOK);
                        },
                        [&] { pt::PressButton(pt::OpenDialog(), IDOK); }});
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_TRUE(landscape_checked);
  EXPECT_EQ(pd.hDevMode, kept_mode);
  EXPECT_EQ(pd.hDevNames, kept_names);
  EXPECT_GT(GetDeviceCaps(pd.hDC, HORZRES), GetDeviceCaps(pd.hDC, VERTRES));
  DeleteDC(pd.hDC);

  // Cancel changes nothing.
  pd.hDC = nullptr;
  pt::RunStepsWhenIdle({[&] { pt::PressKey(VK_ESCAPE); }});
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(pd.hDevMode, kept_mode);
  EXPECT_EQ(pd.hDC, nullptr);

  // A DEVMODE of another size, or a freed handle, is refused without a dialog.
  static_cast<DEVMODE*>(GlobalLock(kept_mode))->dmSize = 40;
  GlobalUnlock(kept_mode);
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_NE(CommDlgExtendedError(), 0u);
  GlobalFree(kept_mode);
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_MEMLOCKFAILURE));
  pd.lStructSize = 52;
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  GlobalFree(kept_names);
}

TEST_F(PrintTest, ATwoPageJobIsOnePdfOfTheChosenPaperThatPrintsTheSameTwice) {
  HDC dc = DefaultDC();
  ASSERT_NE(dc, nullptr);
  Job j = TwoPages(dc, "3D Orbel", DirectCalls{});
  EXPECT_GT(j.start_doc, 0);
  EXPECT_GT(j.start_page, 0);
  EXPECT_GT(j.end_page, 0);
  EXPECT_GT(j.end_doc, 0);
  std::string pdf = out_ + "/3D Orbel.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << ::testing::PrintToString(FilesIn(out_));
  EXPECT_EQ(plat::print::LastOutputPath(), pdf);
  std::string info = Shell("pdfinfo '" + pdf + "'");
  EXPECT_EQ(Field(info, "Pages"), "2") << info;
  EXPECT_EQ(Field(info, "Page size"), "595.276 x 841.89 pts (A4)") << info;
  EXPECT_EQ(Field(info, "Title"), "3D Orbel") << info;
  Shell("pdftoppm -r 20 -png '" + pdf + "' '" + out_ + "/seen'");
  EXPECT_TRUE(fs::exists(out_ + "/seen-1.png") && fs::exists(out_ + "/seen-2.png")) << ::testing::PrintToString(FilesIn(out_));

  // The pages as pictures: the rectangle and the word where they were drawn.
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::backend::ReadPng(out_ + "/3D Orbel-page1.png", &px, &w, &h));
  EXPECT_EQ(w, GetDeviceCaps(dc, HORZRES));
  EXPECT_EQ(h, GetDeviceCaps(dc, VERTRES));
  EXPECT_EQ(px[30 * w + 50], 0x000000u);
  EXPECT_EQ(px[5 * w + 5], 0xFFFFFFu);
  EXPECT_EQ(px[30 * w + 250], 0xFFFFFFu);  // the second page's rectangle is on page 2 only
  int ink = 0;
  for (int y = 100; y < 125; ++y)
    for (int x = 20; x < 90; ++x) ink += px[y * w + x] != 0xFFFFFFu;
  EXPECT_GT(ink, 20);
  ASSERT_TRUE(plat::backend::ReadPng(out_ + "/3D Orbel-page2.png", &px, &w, &h));
  EXPECT_EQ(px[30 * w + 250], 0x000000u);

  // The same drawing again: a new name, never over the first, and the same bytes.
  Job again = TwoPages(dc, "3D Orbel", DirectCalls{});
  EXPECT_GT(again.end_doc, 0);
  ASSERT_TRUE(fs::exists(out_ + "/3D Orbel (2).pdf"));
  EXPECT_EQ(Slurp(pdf), Slurp(out_ + "/3D Orbel (2).pdf"));

  // The entry points the GDI module offers print the same document.
  HMODULE gdi = GetModuleHandle("GDI");
  ASSERT_NE(gdi, nullptr);
  struct {
    int (*start_doc)(HDC, const DOCINFO*);
    int (*start_page)(HDC);
    int (*end_page)(HDC);
    int (*end_doc)(HDC);
  } by_name{reinterpret_cast<int (*)(HDC, const DOCINFO*)>(reinterpret_cast<void (*)()>(GetProcAddress(gdi, "StartDoc"))),
            reinterpret_cast<int (*)(HDC)>(reinterpret_cast<void (*)()>(GetProcAddress(gdi, "StartPage"))),
            reinterpret_cast<int (*)(HDC)>(reinterpret_cast<void (*)()>(GetProcAddress(gdi, "EndPage"))),
            reinterpret_cast<int (*)(HDC)>(reinterpret_cast<void (*)()>(GetProcAddress(gdi, "EndDoc")))};
  ASSERT_NE(by_name.start_doc, nullptr);
  ASSERT_NE(GetProcAddress(gdi, "SetAbortProc"), nullptr);
  ASSERT_NE(GetProcAddress(gdi, "AbortDoc"), nullptr);
  EXPECT_GT(TwoPages(dc, "3D Orbel", by_name).end_doc, 0);
  EXPECT_EQ(Slurp(pdf), Slurp(out_ + "/3D Orbel (3).pdf"));

  // AbortDoc leaves nothing behind.
  size_t files = FilesIn(out_).size();
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = "Aborted";
  EXPECT_GT(StartDoc(dc, &di), 0);
  DrawPage(dc, 0);
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_GT(AbortDoc(dc), 0);
  EXPECT_EQ(FilesIn(out_).size(), files);
  DeleteDC(dc);
}

TEST_F(PrintTest, DocumentCallsRefuseMisuseAndPagesBeginWithTheirFirstDrawing) {
  HDC dc = DefaultDC();
  DOCINFO di{};
  di.cbSize = DOCINFO_SIZE_32;
  di.lpszDocName = "Implicit";
  EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  di.cbSize = 12;
  EXPECT_EQ(StartDoc(dc, &di), SP_ERROR);
  di.cbSize = DOCINFO_SIZE_32;
  ASSERT_GT(StartDoc(dc, &di), 0);
  EXPECT_EQ(StartDoc(dc, &di), SP_ERROR);  // a second document on the DC
  EXPECT_EQ(EndPage(dc), SP_ERROR);        // no page yet
  DrawPage(dc, 0);                         // drawing opens page 1
  EXPECT_GT(EndPage(dc), 0);
  DrawPage(dc, 200);                       // and page 2
  EXPECT_GT(EndDoc(dc), 0);                // which EndDoc prints
  std::string info = Shell("pdfinfo '" + out_ + "/Implicit.pdf'");
  EXPECT_EQ(Field(info, "Pages"), "2") << info;
  EXPECT_EQ(StartDoc(reinterpret_cast<HDC>(GetDC(nullptr)), &di), SP_ERROR);  // not a printer
  DeleteDC(dc);
  EXPECT_EQ(StartDoc(dc, &di), SP_ERROR);  // a deleted DC
}

namespace {

// An abort procedure like the print jobs' own: it pumps the program's messages, the Cancel
// dialog's through IsDialogMessage, and answers whether the job goes on.
struct CancelBox {
  HWND dialog = nullptr;
  bool cancelled = false;
  int calls = 0;
  int page_call_inside = 0;
  HDC dc = nullptr;
};
CancelBox g_box;

INT_PTR CALLBACK CancelProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_COMMAND) {
    g_box.cancelled = true;
    DestroyWindow(dlg);
    g_box.dialog = nullptr;
    return TRUE;
  }
  return msg == WM_INITDIALOG;
}

BOOL CALLBACK PumpingAbortProc(HDC dc, int) {
  ++g_box.calls;
  g_box.page_call_inside = EndPage(dc);
  MSG m;
  while (!g_box.cancelled && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (!g_box.dialog || !IsDialogMessage(g_box.dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  return !g_box.cancelled;
}

constexpr const char* kCancelScript = R"(
188 DIALOG 150, 100, 86, 52
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE
CAPTION "3D Orbel"
FONT 8, "MS Sans Serif"
BEGIN
  CTEXT "Printing...", -1, 27, 5, 32, 8
  PUSHBUTTON "Cancel", 1051, 17, 32, 51, 15
END
)";

}  // namespace

TEST_F(PrintTest, ACancelClickSeenByTheAbortProcedureStopsTheJob) {
  ScopedRcScript rc(kCancelScript);
  HWND owner = Frame();
  g_box = {};
  g_box.dialog = CreateDialogParam(rc.module(), MAKEINTRESOURCE(188), owner, CancelProc, 0);
  ASSERT_NE(g_box.dialog, nullptr);
  pt::RunUntilIdle();
  HDC dc = DefaultDC();
  ASSERT_EQ(SetAbortProc(dc, PumpingAbortProc), 1);
  DOCINFO di{};
  di.cbSize = DOCINFO_SIZE_32;
  di.lpszDocName = "Cancelled";
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  DrawPage(dc, 0);
  // The click waits in the queue until the abort procedure pumps it during EndPage.
  pt::SetAutoRun(false);
  POINT c = pt::CenterOf(GetDlgItem(g_box.dialog, 1051));
  pt::Click(c.x, c.y);
  pt::SetAutoRun(true);
  EXPECT_EQ(EndPage(dc), SP_APPABORT);
  EXPECT_TRUE(g_box.cancelled);
  EXPECT_GE(g_box.calls, 1);
  EXPECT_EQ(g_box.page_call_inside, SP_ERROR);  // a page call from inside its own abort procedure
  EXPECT_EQ(StartPage(dc), SP_APPABORT);
  EXPECT_EQ(EndPage(dc), SP_APPABORT);
  EXPECT_GT(AbortDoc(dc), 0);
  EXPECT_FALSE(fs::exists(out_) && !FilesIn(out_).empty()) << ::testing::PrintToString(FilesIn(out_));

  // Without the cancel the procedure runs at each EndPage and while the pages are written.
  g_box.cancelled = false;
  g_box.calls = 0;
  ASSERT_GT(StartDoc(dc, &di), 0);
  DrawPage(dc, 0);
  EXPECT_GT(EndPage(dc), 0);
  int after_page = g_box.calls;
  EXPECT_GE(after_page, 1);
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_GT(g_box.calls, after_page);
  DeleteDC(dc);
}

// A DeleteDC from inside the job's own abort procedure takes effect when the procedure returns.
BOOL CALLBACK DeletingAbortProc(HDC dc, int) {
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);  // still there meanwhile
  return TRUE;
}

TEST_F(PrintTest, DeletingTheDcInsideTheAbortProcedureWaitsForItToReturn) {
  HDC dc = DefaultDC();
  SetAbortProc(dc, DeletingAbortProc);
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = "Deleted";
  ASSERT_GT(StartDoc(dc, &di), 0);
  DrawPage(dc, 0);
  EXPECT_LT(EndPage(dc), 0);
  EXPECT_EQ(GetObjectType(dc), 0u);  // gone now
  EXPECT_FALSE(fs::exists(out_ + "/Deleted.pdf"));
}

// The ranking chart's mini flag: a picture stretched under MM_LOMETRIC with a negative height
// prints upright, 4.8 mm square, its top row at the point given.
TEST_F(PrintTest, DibsOnAPrinterPageMapTheirCornersThroughTheTransform) {
  HDC dc = DefaultDC();
  struct {
    BITMAPINFOHEADER h;
  } info{};
  info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Bottom-up: the first row is the picture's bottom (blue), the second its top (red).
  const uint8_t bits[16] = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};
  auto* bi = reinterpret_cast<BITMAPINFO*>(&info);
  SetMapMode(dc, MM_LOMETRIC);
  SetStretchBltMode(dc, COLORONCOLOR);
  ASSERT_GT(StretchDIBits(dc, 100, -100, 48, -48, 0, 0, 2, 2, bits, bi, DIB_RGB_COLORS, SRCCOPY), 0);
  SetMapMode(dc, MM_TEXT);
  const int at = (100 * kDpi + 127) / 254, side = (48 * kDpi + 127) / 254;  // 4.8 mm
  EXPECT_EQ(GetPixel(dc, at + 1, at + 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, at + 1, at + side - 2), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, at + side + 1, at + 1), RGB(255, 255, 255));
  DeleteDC(dc);
}
