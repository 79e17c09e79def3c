// The DIB band printer on the file printer, through the printer escapes and through the GDI
// module's document functions looked up by name: the picture placed 1:1 and stretched, the bits
// of a driver without banding, of a missing entry point and of a picture the GDI refuses, and a
// Cancel while the page goes out.
#include "features/dibprint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/print_fixture.h"

namespace {

using namespace print_test;

class DibPrintTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    KeepA4(DMORIENT_PORTRAIT);
    owner = PatternWindow();
    dib = QuarteredDib();
  }
  void TearDown() override {
    GlobalFree(dib);
    plat::print::RegisterEntryPoints();
    PrintTest::TearDown();
  }
  // DIBPrint at whole factor `factor` (mode 3), the Print dialog answered by `dialog`.
  uint32_t Print(int factor, int band, int entryPoints, std::function<void()> dialog = PressOk, HGLOBAL picture = nullptr) {
    PrinterSetup& kept = KeptPrinterSetup();
    RECT rect{factor, factor, 0, 0};
    pt::RunStepsWhenIdle({std::move(dialog)});
    const uint32_t result = DIBPrint(owner, picture ? picture : dib, &rect, 3, SRCCOPY, band, entryPoints, "Quarters",
                                     &kept.devMode, &kept.devNames);
    EXPECT_EQ(pt::StepsLeft(), 0);
    return result;
  }
  HWND owner = nullptr;
  HGLOBAL dib = nullptr;
};

TEST_F(DibPrintTest, ThePictureLandsOnThePageWhetherSentAsItIsOrStretched) {
  struct Case {
    int entryPoints;
    int factor;
  };
  for (const Case c : {Case{0, 1}, Case{0, 3}, Case{1, 1}, Case{1, 3}}) {
    SCOPED_TRACE(testing::Message() << (c.entryPoints ? "entry points" : "escapes") << ", factor " << c.factor);
    EXPECT_EQ(Print(c.factor, 0, c.entryPoints), 0u);
    const std::vector<Page> pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    const int f = c.factor;
    EXPECT_EQ(p.At(0, 0), kRed);
    EXPECT_EQ(p.At(4 * f - 1, 3 * f - 1), kRed);
    EXPECT_EQ(p.At(4 * f, 0), kGreen);
    EXPECT_EQ(p.At(0, 3 * f), kBlue);
    EXPECT_EQ(p.At(8 * f - 1, 6 * f - 1), kYellow);
    EXPECT_EQ(p.At(8 * f, 0), kWhite);
    EXPECT_EQ(p.At(0, 6 * f), kWhite);
    for (const std::string& d : Documents()) fs::remove(d);
    for (const auto& e : fs::directory_iterator(out)) fs::remove(e.path());
  }
}

TEST_F(DibPrintTest, WithoutBandingInTheDriverTheBandedPrintSaysSoAndStillEndsTheDocument) {
  EXPECT_EQ(Print(1, 1, 0), kDibPrintNoNextBand);
  char text[64];
  ASSERT_GT(LoadString(AppInstance, 803, text, sizeof text), 0);
  EXPECT_STREQ(text, "Driver Bug!  NEXTBAND not implemented.");
}

TEST_F(DibPrintTest, EachFailureIsABitOfTheAnswer) {
  // No picture: nothing is asked.
  EXPECT_EQ(DIBPrint(owner, nullptr, nullptr, 3, SRCCOPY, 0, 0, "None", nullptr, nullptr), kDibPrintNoDib);
  EXPECT_EQ(Print(1, 0, 0, PressCancel), kDibPrintNoPrinterDC);
  // A picture the GDI refuses: the 1:1 road and the stretching road each have their bit.
  HGLOBAL bad = QuarteredDib(7);
  EXPECT_EQ(Print(1, 0, 0, PressOk, bad) & ~kDibPrintNewFrame, kDibPrintSetDIBits);
  EXPECT_EQ(Print(2, 0, 1, PressOk, bad) & ~kDibPrintNewFrame, kDibPrintStretchDIBits);
  GlobalFree(bad);

  // A document function the GDI module does not offer.
  struct Missing {
    const char* name;
    uint32_t bits;
  };
  for (const Missing m : {Missing{"SetAbortProc", kDibPrintNoSetAbortProc}, Missing{"StartDoc", kDibPrintNoStartDoc},
                          Missing{"EndPage", kDibPrintNoEndPage}, Missing{"EndDoc", kDibPrintNoEndDoc}}) {
    SCOPED_TRACE(m.name);
    plat::kernel::RegisterProcedure("GDI", m.name, nullptr);
    EXPECT_EQ(Print(1, 0, 1), m.bits);
    plat::print::RegisterEntryPoints();
    // The escapes do not need it.
    EXPECT_EQ(Print(1, 0, 0), 0u);
  }
}

TEST_F(DibPrintTest, CancelWhileThePageGoesOutLeavesTheDocumentUnended) {
  const POINT cancel = JobCancelPoint(owner);
  // The click waits in the queue behind the OK until the abort procedure takes it.
  const uint32_t result = Print(3, 0, 0, [cancel] {
    PressOk();
    pt::Click(cancel.x, cancel.y);
  });
  EXPECT_EQ(result, kDibPrintNewFrame);
  EXPECT_TRUE(Documents().empty());
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(FindWindow(nullptr, "3D Orbel"), nullptr);
}

}  // namespace
