// Print jobs, the window print, Print Setup and Print Chart on the platform's file printer, read
// back as pictures: the "Printing..." box and its Cancel, the window's pixels in the page's
// picture box (632 x 472, or 632 x 440 on a small screen), the kept printer that a landscape
// choice turns and that the first chart print asks for once, and the "DOH!" boxes of failed steps.
#include "features/printing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/dibprint.h"
#include "mainwin/orbelwin.h"
#include "stats/chart.h"
#include "support/build16.h"
#include "support/mainwin_fixture.h"
#include "support/print_fixture.h"

namespace {

using namespace print_test;

// The box of a job under way, found by its caption (the document's name).
HWND JobBox(const char* documentName) { return FindWindow(nullptr, documentName); }

// The texts of a window's children, in their order.
std::vector<std::string> ChildTexts(HWND window) {
  std::vector<std::string> texts;
  for (HWND w = GetWindow(window, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char text[64] = "";
    GetWindowText(w, text, sizeof text);
    texts.push_back(text);
  }
  return texts;
}

void DrawMark(HDC dc, int x, int y) {
  RECT r{x, y, x + 100, y + 100};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

using PrintJobTest = PrintTest;

TEST_F(PrintJobTest, AJobDisablesItsOwnerShowsItsBoxAndPrintsEveryPage) {
  HWND owner = PatternWindow();
  HDC dc = A4Printer(DMORIENT_PORTRAIT);
  ASSERT_EQ(InitPrinting(dc, owner, AppInstance, "Two pages"), 1);
  HWND box = JobBox("Two pages");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(IsWindowVisible(box));
  EXPECT_FALSE(IsWindowEnabled(owner));
  EXPECT_EQ(ChildTexts(box), (std::vector<std::string>{"Printing...", "Please Wait.", "Cancel"}));
  EXPECT_NE(GetDlgItem(box, kCancelButton), nullptr);
  EXPECT_EQ(GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));

  // The caller ends the first page and starts the second; the job ends the last.
  DrawMark(dc, 10, 10);
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_GT(StartPage(dc), 0);
  DrawMark(dc, 500, 500);
  TermPrinting(dc);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(IsPrintCancelled(), 0);
  const std::vector<Page> pages = Pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].At(50, 50), 0u);
  EXPECT_EQ(pages[0].At(550, 550), kWhite);
  EXPECT_EQ(pages[1].At(550, 550), 0u);
  DeleteDC(dc);
}

TEST_F(PrintJobTest, CancelWhileThePrinterWorksAbortsTheDocumentAndFreesTheOwner) {
  HWND owner = PatternWindow();
  HDC dc = A4Printer(DMORIENT_PORTRAIT);
  ASSERT_EQ(InitPrinting(dc, owner, AppInstance, "Cancelled"), 1);
  HWND box = JobBox("Cancelled");
  ASSERT_NE(box, nullptr);
  DrawMark(dc, 10, 10);
  // The click waits in the queue until the abort procedure takes it while the page is encoded.
  const POINT cancel = pt::CenterOf(GetDlgItem(box, kCancelButton));
  pt::SetAutoRun(false);
  pt::Click(cancel.x, cancel.y);
  pt::SetAutoRun(true);
  TermPrinting(dc);
  EXPECT_EQ(IsPrintCancelled(), 1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(box));
  EXPECT_TRUE(Documents().empty());
  DeleteDC(dc);
}

TEST_F(PrintJobTest, AFailedStepSaysSoInTheDohBoxAndUndoesTheJob) {
  struct Case {
    const char* what;
    HDC (*make)();
    const char* text;
  };
  const Case cases[] = {
      {"not a printer", [] { return CreateCompatibleDC(nullptr); }, "InitPrinting:  SetAbortProc FAILED"},
      {"an information context", [] { return CreateIC(nullptr, "PDF File Printer", nullptr, nullptr); },
       "InitPrinting:  StartDoc FAILED"},
  };
  HWND owner = PatternWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HDC dc = c.make();
    ASSERT_NE(dc, nullptr);
    std::string caption, text;
    pt::RunStepsWhenIdle({[&] {
      HWND d = pt::OpenDialog();
      caption = pt::Caption(d);
      text = pt::BoxText(d);
      pt::PressButton(d, IDOK);
    }});
    EXPECT_EQ(InitPrinting(dc, owner, AppInstance, "Refused"), 0);
    EXPECT_EQ(pt::StepsLeft(), 0);
    EXPECT_EQ(caption, "DOH!");
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(JobBox("Refused"), nullptr);
    DeleteDC(dc);
  }
  // Without its box the job does not open, and says nothing.
  orbel::test::ScopedRcScript bare("1 RCDATA BEGIN 0 END\n");
  HDC dc = A4Printer(DMORIENT_PORTRAIT);
  EXPECT_EQ(InitPrinting(dc, owner, bare.module(), "No box"), 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DeleteDC(dc);
}

TEST_F(PrintJobTest, APictureThatCannotBeConvertedGivesUpTheJobInsteadOfPrintingABlankPage) {
  HWND owner = PatternWindow();
  HDC dc = A4Printer(DMORIENT_PORTRAIT);
  ASSERT_EQ(InitPrinting(dc, owner, AppInstance, "No picture"), 1);
  std::string text;
  pt::RunStepsWhenIdle({[&] {
    text = pt::BoxText(pt::OpenDialog());
    pt::PressButton(pt::OpenDialog(), IDOK);
  }});
  EXPECT_EQ(PrintBitmapAsDib(dc, nullptr, nullptr), 0);
  EXPECT_EQ(text, "Cannot create device independant bitmap for printer.\n(Out of memory, perhaps?)");
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(JobBox("No picture"), nullptr);
  TermPrinting(dc);
  EXPECT_TRUE(Documents().empty());
  DeleteDC(dc);
}

// ---- the window print ------------------------------------------------------------------------------------

class WindowPrintTest : public PrintTest {
 protected:
  // Prints the window on the kept setting; `dialog` answers the Print dialog.
  int Print(HWND window, std::function<void()> dialog = PressOk) {
    PrinterSetup& kept = KeptPrinterSetup();
    pt::RunStepsWhenIdle({std::move(dialog)});
    const int result = PrintWindowAsDib(window, nullptr, &kept.devMode, &kept.devNames);
    EXPECT_EQ(pt::StepsLeft(), 0);
    return result;
  }
};

TEST_F(WindowPrintTest, ThePageHoldsTheWindowInItsPictureBoxAndASmallScreenLeavesTheLastRowsOut) {
  if (Is16BitBuild()) GTEST_SKIP() << "the 16-bit build prints its window through the band printer (tests/win16)";
  struct Case {
    int screenLines;
    uint32_t lowRows;  // what the picture box shows at its foot
  };
  for (const Case c : {Case{600, kGreen}, Case{480, kRed}}) {
    SCOPED_TRACE(c.screenLines);
    StopLayer();
    StartLayer(c.screenLines);
    KeepA4(DMORIENT_PORTRAIT);
    HWND window = PatternWindow();
    EXPECT_EQ(Print(window), 1);
    EXPECT_FALSE(IsZoomed(window));
    const std::vector<Page> pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    ASSERT_EQ(p.w, 2330);  // A4 at 300 dpi less a quarter inch each side
    ASSERT_EQ(p.h, 3358);
    // The box: half-inch margins, three quarters as high as the width less twice the offset.
    EXPECT_EQ(p.At(151, 151), kRed);
    EXPECT_EQ(p.At(149, 151), kWhite);
    EXPECT_EQ(p.At(151, 149), kWhite);
    EXPECT_EQ(p.At(2028, 151), kBlue);
    EXPECT_EQ(p.At(2031, 151), kWhite);
    EXPECT_EQ(p.At(447, 433), kRed);
    EXPECT_EQ(p.At(1637, 433), kBlue);
    EXPECT_EQ(p.At(1000, 1483), c.lowRows);
    EXPECT_EQ(p.At(1000, 1486), kWhite);
    // The window's split between red and blue at x 316 lands at 150 + 316 x 1880 / 632.
    EXPECT_EQ(p.At(1088, 700), kRed);
    EXPECT_EQ(p.At(1092, 700), kBlue);
  }
}

TEST_F(WindowPrintTest, TheWindowGoesBackAsItWasAndACancelledDialogPrintsNothing) {
  KeepA4(DMORIENT_PORTRAIT);
  HWND window = PatternWindow();
  EXPECT_EQ(Print(window, PressCancel), 0);
  EXPECT_FALSE(IsZoomed(window));
  ShowWindow(window, SW_MAXIMIZE);
  EXPECT_EQ(Print(window, PressCancel), 0);
  EXPECT_TRUE(IsZoomed(window));
  EXPECT_TRUE(Documents().empty());
  EXPECT_EQ(Print(window), 1);
  EXPECT_TRUE(IsZoomed(window));
  EXPECT_EQ(Documents().size(), 1u);
}

TEST_F(WindowPrintTest, ACancelWhileTheWindowPrintsLeavesNoDocumentAndTheWindowUsable) {
  KeepA4(DMORIENT_PORTRAIT);
  HWND window = PatternWindow();
  ShowWindow(window, SW_MAXIMIZE);
  pt::RunUntilIdle();
  // Where the job's box will show its Cancel over the maximised window.
  const POINT cancel = JobCancelPoint(window);
  // The click waits behind the Print dialog's OK until the abort procedure takes it.
  EXPECT_EQ(Print(window,
                  [cancel] {
                    PressOk();
                    pt::Click(cancel.x, cancel.y);
                  }),
            1);
  EXPECT_EQ(IsPrintCancelled(), 1);
  EXPECT_TRUE(Documents().empty());
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_TRUE(IsZoomed(window));
  EXPECT_EQ(FindWindow(nullptr, "3D Orbel"), nullptr);
}

TEST_F(WindowPrintTest, AJobThatCannotOpenPrintsNothingAndAnswers0) {
  // A window of a module without the job's box.
  orbel::test::ScopedRcScript bare("1 RCDATA BEGIN 0 END\n");
  WNDCLASS wc{};
  wc.lpfnWndProc = PatternProc;
  wc.hInstance = bare.module();
  wc.lpszClassName = "BarePattern";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND window = CreateWindow("BarePattern", "Bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 420, 320, nullptr,
                             nullptr, bare.module(), nullptr);
  ASSERT_NE(window, nullptr);
  KeepA4(DMORIENT_PORTRAIT);
  EXPECT_EQ(Print(window), 0);
  EXPECT_FALSE(IsZoomed(window));
  EXPECT_TRUE(Documents().empty());
  DestroyWindow(window);
  UnregisterClass("BarePattern", bare.module());
}

TEST_F(WindowPrintTest, LandscapeInPrintSetupTurnsThePictureBoxOfTheNextWindowPrint) {
  if (Is16BitBuild()) GTEST_SKIP() << "the 16-bit picture box takes no physical offsets (tests/win16)";
  KeepA4(DMORIENT_PORTRAIT);
  HWND window = PatternWindow();
  PrinterSetup& kept = KeptPrinterSetup();

  // A cancelled Print Setup changes nothing.
  pt::RunStepsWhenIdle({PressCancel});
  RunPrintSetupDialog(window);
  EXPECT_EQ(kept.printerDC, nullptr);
  EXPECT_EQ(kept.orientation, DMORIENT_PORTRAIT);

  pt::RunStepsWhenIdle({[] {
                          pt::PressButton(pt::OpenDialog(), 1057);  // Landscape
                        },
                        PressOk});
  RunPrintSetupDialog(window);
  EXPECT_EQ(pt::StepsLeft(), 0);
  EXPECT_EQ(kept.orientation, DMORIENT_LANDSCAPE);
  ASSERT_NE(kept.printerDC, nullptr);
  EXPECT_GT(GetDeviceCaps(kept.printerDC, HORZRES), GetDeviceCaps(kept.printerDC, VERTRES));

  EXPECT_EQ(Print(window), 1);
  const std::vector<Page> pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  ASSERT_EQ(p.w, 3358);
  ASSERT_EQ(p.h, 2330);
  // The whole height less the margins: (150, 150) to (3058, 2030).
  EXPECT_EQ(p.At(151, 151), kRed);
  EXPECT_EQ(p.At(3056, 151), kBlue);
  EXPECT_EQ(p.At(3060, 151), kWhite);
  EXPECT_EQ(p.At(1000, 2028), kGreen);
  EXPECT_EQ(p.At(1000, 2032), kWhite);

  // Another Print Setup replaces the kept printer; the old one is gone.
  HDC old = kept.printerDC;
  pt::RunStepsWhenIdle({[] { pt::PressButton(pt::OpenDialog(), 1056); }, PressOk});  // Portrait
  RunPrintSetupDialog(window);
  EXPECT_EQ(kept.orientation, DMORIENT_PORTRAIT);
  ASSERT_NE(kept.printerDC, nullptr);
  EXPECT_LT(GetDeviceCaps(kept.printerDC, HORZRES), GetDeviceCaps(kept.printerDC, VERTRES));
  if (kept.printerDC != old) {
    EXPECT_EQ(GetObjectType(old), 0u);
  }
}

// ---- Print Chart -----------------------------------------------------------------------------------------

// A chart that counts its prints and the printer they were on.
class CountingChart : public Chart {
 public:
  int kind() override { return kRankingChartKind; }
  void draw() override {}
  void paint(const RECT*) override {}
  int print(HDC printer) override {
    ++prints;
    lastPrinter = printer;
    return 7;
  }
  void selectCountry(CountryID) override {}
  void selectStatistic(int) override {}
  int hasCountry(int) override { return 0; }
  void reloadSelection() override {}
  int isShowingData() override { return 1; }
  int prints = 0;
  HDC lastPrinter = nullptr;
};

class PrintChartTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // The real main window object, made on the road's installation; no window of its own.
    real = std::make_unique<orbel::test::RealMainWindow>();
    window = &real->get();
    window->chart = &chart;
    window->mode = kModeStatistics;
    window->submode = kRankingChartId;
    SetChartDrawn(1);
  }
  void TearDown() override {
    window->chart = nullptr;
    real.reset();
    window = nullptr;
    SetChartDrawn(0);
    PrintTest::TearDown();
  }
  CountingChart chart;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OrbelWin* window = nullptr;
};

TEST_F(PrintChartTest, TheFirstChartPrintAsksForThePrinterOnceAndTheNextGoStraightToIt) {
  if (Is16BitBuild()) GTEST_SKIP() << "the 16-bit build asks for the printer at every chart print (tests/win16)";
  pt::RunStepsWhenIdle({PressOk});
  EXPECT_EQ(PrintStatisticsChart(window), 7);
  EXPECT_EQ(pt::StepsLeft(), 0);
  HDC kept = KeptPrinterSetup().printerDC;
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(chart.lastPrinter, kept);
  EXPECT_NE(KeptPrinterSetup().devMode, nullptr);
  // No dialog now: a dialog with no answer would stop the test.
  EXPECT_EQ(PrintStatisticsChart(window), 7);
  EXPECT_EQ(chart.prints, 2);
  EXPECT_EQ(chart.lastPrinter, kept);

  // Print Setup replaces the printer the charts print on.
  pt::RunStepsWhenIdle({PressOk});
  RunPrintSetupDialog(nullptr);
  ASSERT_NE(KeptPrinterSetup().printerDC, nullptr);
  EXPECT_EQ(PrintStatisticsChart(window), 7);
  EXPECT_EQ(chart.lastPrinter, KeptPrinterSetup().printerDC);
}

TEST_F(PrintChartTest, NothingIsPrintedWithoutAChartThatShowsAStatistic) {
  struct Case {
    const char* what;
    void (*change)(OrbelWin*);
  };
  const Case cases[] = {
      {"no chart", [](OrbelWin* w) { w->chart = nullptr; }},
      {"another mode", [](OrbelWin* w) { w->mode = 2002; }},
      {"the scatter chart", [](OrbelWin* w) { w->submode = kScatterChartId; }},
      {"no statistic shown", [](OrbelWin*) { SetChartDrawn(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window->chart = &chart;
    window->mode = kModeStatistics;
    window->submode = kRankingChartId;
    SetChartDrawn(1);
    c.change(window);
    EXPECT_EQ(PrintStatisticsChart(window), 0);  // and no dialog
    EXPECT_EQ(chart.prints, 0);
  }
  // A cancelled Print dialog prints nothing and keeps no printer.
  window->chart = &chart;
  SetChartDrawn(1);
  pt::RunStepsWhenIdle({PressCancel});
  EXPECT_EQ(PrintStatisticsChart(window), 0);
  EXPECT_EQ(chart.prints, 0);
  EXPECT_EQ(KeptPrinterSetup().printerDC, nullptr);
}

// ---- the picture box and the DIB headers ------------------------------------------------------------------

TEST_F(PrintTest, ThePageRectangleRules) {
  struct Case {
    const char* what;
    short orientation;
    int mode;
    RECT given;
    RECT expected;
  };
  // A4 at 300 dpi: 2330 x 3358 printable, a quarter inch (75 pixels) off each edge.
  const Case cases[] = {
      {"inches", DMORIENT_PORTRAIT, 0, {1, 2, 3, 4}, {300, 600, 900, 1200}},
      {"the printable page", DMORIENT_PORTRAIT, 1, {5, 5, 5, 5}, {0, 0, 2330, 3358}},
      {"portrait box", DMORIENT_PORTRAIT, 2, {}, {150, 150, 2030, 1485}},
      {"landscape box", DMORIENT_LANDSCAPE, 2, {}, {150, 150, 3058, 2030}},
      {"whole factors", DMORIENT_PORTRAIT, 3, {2, 3, 0, 0}, {0, 0, 20, 60}},
      {"no such mode", DMORIENT_PORTRAIT, 4, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mode == 2 && Is16BitBuild()) continue;  // the 16-bit box: tests/win16
    HDC dc = A4Printer(c.orientation);
    KeptPrinterSetup().orientation = c.orientation;
    RECT r = c.given;
    ComputePrintRect(dc, &r, c.mode, 10, 20);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    DeleteDC(dc);
  }
  // The kept orientation decides, not the page's: a portrait page with landscape kept.
  HDC dc = A4Printer(DMORIENT_PORTRAIT);
  KeptPrinterSetup().orientation = DMORIENT_LANDSCAPE;
  RECT r{};
  ComputePrintRect(dc, &r, 2, 10, 20);
  EXPECT_EQ(r.bottom, Is16BitBuild() ? 3358 - 150 : 3358 - 150 - 150);
  DeleteDC(dc);
  RECT untouched{1, 2, 3, 4};
  ComputePrintRect(nullptr, &untouched, 1, 10, 20);
  EXPECT_EQ(untouched.right, 3);
}

TEST(DibHeaderTest, ColourTablesOfBothHeaderForms) {
  struct Case {
    uint32_t size;
    int bits;
    uint32_t compression, used;
    uint16_t colours, table;
  };
  const Case cases[] = {
      {40, 1, BI_RGB, 0, 2, 8},      {40, 4, BI_RGB, 0, 16, 64},      {40, 8, BI_RGB, 0, 256, 1024},
      {40, 8, BI_RGB, 17, 17, 68},   {40, 24, BI_RGB, 0, 0, 0},       {40, 16, BI_BITFIELDS, 0, 0, 12},
      {40, 32, BI_BITFIELDS, 0, 0, 12}, {40, 24, BI_BITFIELDS, 0, 0, 0}, {40, 16, BI_RGB, 0, 0, 0},
      {12, 1, 0, 0, 2, 6},           {12, 8, 0, 0, 256, 768},         {12, 24, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << "-byte header, " << c.bits << " bits, used " << c.used);
    alignas(4) uint8_t block[64] = {};
    if (c.size == 40) {
      auto* h = reinterpret_cast<BITMAPINFOHEADER*>(block);
      *h = BITMAPINFOHEADER{40, 7, -5, 1, WORD(c.bits), c.compression, 0, 0, 0, c.used, 0};
    } else {
      auto* h = reinterpret_cast<BITMAPCOREHEADER*>(block);
      *h = BITMAPCOREHEADER{12, 7, 5, 1, WORD(c.bits)};
    }
    EXPECT_EQ(DibNumColors(block), c.colours);
    EXPECT_EQ(DibColorTableSize(block), c.table);
    EXPECT_EQ(DibBits(block), block + c.size + c.table);
    EXPECT_EQ(DibWidth(block), 7);
    EXPECT_EQ(DibHeight(block), c.size == 40 ? -5 : 5);
  }
}

}  // namespace
