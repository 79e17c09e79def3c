// Printing in the 16-bit build: the driver's bands and the 16-bit band record, the band printer's
// band loop and picture box, the window print through the band printer, and a chart's job on the
// band printer's steps, with the failures each shows and the procedure instances each frees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "features/dibprint.h"
#include "platform/kernel.h"
#include "platform/print.h"
#include "support/print_fixture.h"
#include "win16/win16.h"

namespace {

using namespace print_test;

constexpr int kPageW = 2330, kPageH = 3358;  // A4 at 300 dpi, portrait, printable

// The escapes and document calls since the last look, without the questions of support.
std::vector<std::string> TakeCalls() {
  std::vector<std::string> calls;
  for (const std::string& c : plat::print::PrintCalls())
    if (c != "QUERYESCSUPPORT") calls.push_back(c);
  plat::print::ClearPrintCalls();
  return calls;
}

using Calls = std::vector<std::string>;

class Print16Test : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    ASSERT_EQ(plat::kernel::CurrentProfile(), plat::kernel::Profile::Win16);
    KeepA4(DMORIENT_PORTRAIT);
    owner = PatternWindow();
    savedMain = MainWindowHandle;
    MainWindowHandle = owner;
    plat::print::ClearPrintCalls();
  }
  void TearDown() override {
    MainWindowHandle = savedMain;
    plat::kernel::SetProfile("win16");
    EXPECT_TRUE(plat::kernel::LiveProcInstances().empty()) << "a job left a procedure instance";
    PrintTest::TearDown();
  }
  // Empties the print folder for the next print.
  void ClearOut() {
    for (const auto& e : fs::directory_iterator(out)) fs::remove(e.path());
  }
  // Runs `print` with the message box it shows answered; its caption and text ("" when none).
  template <typename F>
  std::string WithBox(F print, std::vector<std::function<void()>> before = {}) {
    std::string seen;
    before.push_back([&seen] {
      HWND box = pt::OpenDialog();
      seen = pt::Caption(box) + ": " + pt::BoxText(box);
      pt::PressButton(box, IDOK);
    });
    pt::RunStepsWhenIdle(std::move(before));
    print();
    if (pt::StepsLeft() == 1) {  // no box came: the last step is left
      pt::RunStepsWhenIdle({});
      return "";
    }
    return seen;
  }
  HWND owner = nullptr;
  HWND savedMain = nullptr;
};

// ---- the driver ---------------------------------------------------------------------------------------

int g_abortCalls = 0;
bool g_goOn = true;
BOOL CALLBACK CountingAbortProc(HDC, int) {
  ++g_abortCalls;
  return g_goOn;
}

TEST_F(Print16Test, TheDriverHandsOutBandsAndTakesTheBandRecordOfTheProfile) {
  HDC dc = A4Printer(DMORIENT_PORTRAIT);
  auto query = [dc](int16_t escape, int size) {
    return Escape(dc, QUERYESCSUPPORT, size, reinterpret_cast<LPCSTR>(&escape), nullptr);
  };
  // Whole pages by default.
  EXPECT_EQ(query(NEXTBAND, 2), 0);
  EXPECT_EQ(query(NEWFRAME, 2), 1);
  EXPECT_EQ(query(NEWFRAME, 1), 0) << "a 16-bit escape number is two bytes";

  plat::print::SetFileDriver({.bands = 3});
  EXPECT_EQ(query(NEXTBAND, 2), 1);
  EXPECT_EQ(query(BANDINFO, 2), 1);
  g_abortCalls = 0;
  g_goOn = true;
  ASSERT_GT(Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&CountingAbortProc), nullptr), 0);
  ASSERT_GT(Escape(dc, STARTDOC, 5, "Bands", nullptr), 0);
  std::vector<RECT> bands;
  RECT band{};
  while (Escape(dc, NEXTBAND, 0, nullptr, &band) > 0 && !IsRectEmpty(&band)) {
    bands.push_back(band);
    BANDINFOSTRUCT16 record{1, 1, 0, 0, 10, 10};
    EXPECT_EQ(Escape(dc, BANDINFO, sizeof record, reinterpret_cast<LPCSTR>(&record), &record), 1);
    EXPECT_EQ(record.right, kPageW);
    BANDINFOSTRUCT wide{};
    EXPECT_EQ(Escape(dc, BANDINFO, sizeof wide, reinterpret_cast<LPCSTR>(&wide), &wide), 0) << "the 32-bit record";
    RECT mark{band.left + 10, band.top + 10, band.left + 60, band.top + 60};
    FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0].top, 0);
  EXPECT_EQ(bands[1].top, bands[0].bottom);
  EXPECT_EQ(bands[2].bottom, kPageH);
  EXPECT_GE(g_abortCalls, 2) << "the driver spools between the bands";
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  const std::vector<Page> pages = Pages();
  ASSERT_EQ(pages.size(), 1u) << "the empty band ended the page";
  for (const RECT& b : bands) EXPECT_EQ(pages[0].At(b.left + 30, b.top + 30), 0u);
  ClearOut();

  // An abort procedure that answers 0 between two bands drops the job's pages.
  g_goOn = false;
  ASSERT_GT(Escape(dc, STARTDOC, 7, "Dropped", nullptr), 0);
  EXPECT_EQ(Escape(dc, NEXTBAND, 0, nullptr, &band), 1);
  EXPECT_LT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);
  EXPECT_LT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  EXPECT_TRUE(Documents().empty());

  // The 32-bit platform's record is the 24-byte one.
  plat::kernel::SetProfile("win32");
  g_goOn = true;
  ASSERT_GT(Escape(dc, STARTDOC, 4, "Wide", nullptr), 0);
  ASSERT_EQ(Escape(dc, NEXTBAND, 0, nullptr, &band), 1);
  BANDINFOSTRUCT wide{};
  EXPECT_EQ(Escape(dc, BANDINFO, sizeof wide, reinterpret_cast<LPCSTR>(&wide), &wide), 1);
  EXPECT_EQ(wide.GraphicsRect.bottom, kPageH);
  BANDINFOSTRUCT16 narrow{};
  EXPECT_EQ(Escape(dc, BANDINFO, sizeof narrow, reinterpret_cast<LPCSTR>(&narrow), &narrow), 0);
  DeleteDC(dc);
}

// ---- the band printer -------------------------------------------------------------------------------------

TEST_F(Print16Test, TheBandLoopSendsThePictureBandByBandAndNamesWhatTheDriverLacks) {
  HGLOBAL dib = QuarteredDib();
  struct Case {
    const char* what;
    plat::print::FileDriver driver;
    uint32_t result;
  };
  const Case cases[] = {
      {"three bands", {.bands = 3}, 0},
      {"no NEXTBAND", {}, kDibPrintNoNextBand},
      {"a failing BANDINFO", {.bands = 2, .fail_band_info = true}, kDibPrintBandInfo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::print::SetFileDriver(c.driver);
    PrinterSetup& kept = KeptPrinterSetup();
    // 250 times the picture: 2000 x 1500 pixels, across the first two of three bands.
    RECT rect{250, 250, 0, 0};
    pt::RunStepsWhenIdle({PressOk});
    EXPECT_EQ(DIBPrint(owner, dib, &rect, 3, SRCCOPY, 1, 0, "Bands", &kept.devMode, &kept.devNames), c.result);
    EXPECT_TRUE(plat::kernel::LiveProcInstances().empty());
    const Calls calls = TakeCalls();
    EXPECT_EQ(calls.back(), "ENDDOC") << "the document is ended";
    if (c.result == 0) {
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "NEXTBAND"), 4);
      const std::vector<Page> pages = Pages();
      ASSERT_EQ(pages.size(), 1u);
      const Page& p = pages[0];
      EXPECT_EQ(p.At(500, 500), kRed);
      EXPECT_EQ(p.At(500, 1130), kBlue) << "the second band";
      EXPECT_EQ(p.At(1500, 1100), kYellow);
      EXPECT_EQ(p.At(1500, 1140), kYellow);
      EXPECT_EQ(p.At(500, 1510), kWhite);
      EXPECT_EQ(p.At(1500, 200), kGreen);
    }
    ClearOut();
  }
  GlobalFree(dib);
}

TEST_F(Print16Test, ThePictureBoxTakesNoPhysicalOffsets) {
  struct Case {
    short orientation;
    RECT expected;
  };
  // HORZRES and VERTRES less half an inch (150 pixels) on each side; portrait at most three
  // quarters of the width high.
  const Case cases[] = {
      {DMORIENT_PORTRAIT, {150, 150, kPageW - 150, 1747 - 150}},
      {DMORIENT_LANDSCAPE, {150, 150, kPageH - 150, kPageW - 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    KeptPrinterSetup().orientation = c.orientation;
    HDC dc = A4Printer(c.orientation);
    RECT rect{};
    ComputePrintRect(dc, &rect, 2, 8, 6);
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.right, c.expected.right);
    EXPECT_EQ(rect.bottom, c.expected.bottom);
    DeleteDC(dc);
  }
}

// ---- the window print --------------------------------------------------------------------------------------

TEST_F(Print16Test, TheWindowPrintGoesThroughTheBandPrinterInOnePiece) {
  const HPALETTE palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(WithBox([&] { EXPECT_EQ(PrintMainWindowDib(owner, palette), 1); }, {PressOk}), "");
  EXPECT_EQ(TakeCalls(), (Calls{"SETABORTPROC", "STARTDOC", "NEWFRAME", "ENDDOC"}));
  std::vector<Page> pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  // 632 x 472 stretched into the box (150, 150)-(2180, 1597).
  EXPECT_EQ(pages[0].At(160, 160), kRed);
  EXPECT_EQ(pages[0].At(2170, 160), kBlue);
  EXPECT_EQ(pages[0].At(1000, 1590), kGreen);
  EXPECT_EQ(pages[0].At(1000, 1610), kWhite);
  EXPECT_EQ(pages[0].At(140, 160), kWhite);
  EXPECT_FALSE(IsZoomed(owner)) << "the window goes back as it was";
  ClearOut();

  // On the small screen the copy leaves out the rows the caption and the menu bar take.
  const int savedSmall = SmallScreen, savedShift = CaptionMenuHeight;
  SmallScreen = 1;
  CaptionMenuHeight = 40;
  pt::RunStepsWhenIdle({PressOk});
  EXPECT_EQ(PrintMainWindowDib(owner, palette), 1);
  SmallScreen = savedSmall;
  CaptionMenuHeight = savedShift;
  pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].At(1000, 1590), kRed) << "432 rows, none of them green";
  TakeCalls();
  ClearOut();

  // A Cancel in the Print dialog is no failure.
  EXPECT_EQ(WithBox([&] { PrintMainWindowDib(owner, palette); }, {PressCancel}), "");
  EXPECT_TRUE(Documents().empty());

  // A printer that fails STARTDOC: the print says so.
  plat::print::SetFileDriver({.fail_start_doc = true});
  EXPECT_EQ(WithBox([&] { EXPECT_EQ(PrintMainWindowDib(owner, palette), 1); }, {PressOk}),
            "DOH!: Error during STARTDOC.");
  EXPECT_TRUE(Documents().empty());
}

// ---- the chart jobs ------------------------------------------------------------------------------------------

int DrawMark(HDC dc) {
  RECT mark{100, 100, 300, 300};
  FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  return 1;
}

TEST_F(Print16Test, AChartJobRunsOnTheEscapesAndEndsItsDocumentWhatever) {
  HDC dc = A4Printer(DMORIENT_PORTRAIT);
  EXPECT_EQ(WithBox([&] { EXPECT_EQ(RunChartPrintJob(dc, ChartPageEnd::NewFrame, false, DrawMark), 1); }), "");
  EXPECT_EQ(TakeCalls(), (Calls{"SETABORTPROC", "STARTDOC", "NEWFRAME", "EndDoc"}));
  ASSERT_EQ(Pages().size(), 1u);
  EXPECT_EQ(Pages()[0].At(200, 200), 0u);
  EXPECT_EQ(FindWindow(nullptr, "3D Orbel"), nullptr) << "the Cancel box is gone";
  ClearOut();

  // Pages that begin and end themselves get no NEWFRAME.
  auto threePages = [](HDC printer) {
    for (int p = 0; p < 3; ++p) {
      StartPage(printer);
      DrawMark(printer);
      EndPage(printer);
    }
    return 1;
  };
  EXPECT_EQ(RunChartPrintJob(dc, ChartPageEnd::OwnPages, false, threePages), 1);
  EXPECT_EQ(TakeCalls(), (Calls{"SETABORTPROC", "STARTDOC", "StartPage", "EndPage", "StartPage", "EndPage",
                                "StartPage", "EndPage", "EndDoc"}));
  EXPECT_EQ(Pages().size(), 3u);
  ClearOut();

  // A failed step prints nothing, says which, answers 0 and still ends page and document.
  struct Failure {
    plat::print::FileDriver driver;
    const char* box;
  };
  for (const Failure& f : {Failure{{.fail_set_abort_proc = true}, "DOH!: Error during SETABORTPROC."},
                           Failure{{.fail_start_doc = true}, "DOH!: Error during STARTDOC."}}) {
    SCOPED_TRACE(f.box);
    plat::print::SetFileDriver(f.driver);
    int drawn = 0;
    EXPECT_EQ(WithBox([&] {
                EXPECT_EQ(RunChartPrintJob(dc, ChartPageEnd::NewFrame, false, [&](HDC) { return ++drawn; }), 0);
              }),
              f.box);
    EXPECT_EQ(drawn, 0);
    const Calls calls = TakeCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "NEWFRAME");
    EXPECT_EQ(calls.back(), "EndDoc");
    EXPECT_TRUE(Documents().empty());
  }
  DeleteDC(dc);
}

TEST_F(Print16Test, CancelDuringAChartJobDropsItsPagesAndLeavesTheMainWindowUsable) {
  HDC dc = A4Printer(DMORIENT_PORTRAIT);
  const POINT cancel = JobCancelPoint(owner);
  bool enabledWhileDrawing = false;
  const std::string box = WithBox([&] {
    EXPECT_EQ(RunChartPrintJob(dc, ChartPageEnd::NewFrame, false,
                               [&](HDC printer) {
                                 enabledWhileDrawing = IsWindowEnabled(owner) != FALSE;
                                 // The click waits until the driver's abort procedure takes it.
                                 pt::SetAutoRun(false);
                                 pt::Click(cancel.x, cancel.y);
                                 pt::SetAutoRun(true);
                                 return DrawMark(printer);
                               }),
              1);
  });
  EXPECT_EQ(box, "");
  EXPECT_TRUE(enabledWhileDrawing);
  EXPECT_EQ(IsBandPrintCancelled(), 1);
  EXPECT_EQ(TakeCalls().back(), "EndDoc");
  EXPECT_TRUE(Documents().empty());
  EXPECT_TRUE(IsWindowEnabled(owner));

  // While a job prints, a print command does nothing.
  int inner = -1;
  EXPECT_EQ(RunChartPrintJob(dc, ChartPageEnd::NewFrame, false,
                             [&](HDC printer) {
                               inner = PrintMainWindowDib(owner, nullptr) +
                                       RunChartPrintJob(printer, ChartPageEnd::NewFrame, false, DrawMark);
                               return DrawMark(printer);
                             }),
            1);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(Pages().size(), 1u);
  DeleteDC(dc);
}

}  // namespace
