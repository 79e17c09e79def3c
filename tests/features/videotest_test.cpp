// The video card test: when the stored decision stands and when the stretch is tested again, what
// is written back, the picture comparison, and the choice dialog answered as a person would.
#include "features/videotest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "imaging/bbits.h"
#include "imaging/stretch.h"
#include "app/program.h"
#include "media/filename.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/app_frame_fixture.h"
#include "support/rc_support.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

constexpr COLORREF kTeal = RGB(0, 128, 128);

std::string Stored(const char* key) { return app_test::StoredSetting("Others", key); }

class VideoCardTest : public app_test::ResourceFrameworkTest {
 protected:
  void SetUp() override {
    ResourceFrameworkTest::SetUp();
    ASSERT_TRUE(folder.Enter("/tmp/orbel_videotest_"));
    fs::create_directories("dibs");
    ResetInstallPaths();
    ResetVideoCardTest();
    UseResources(std::make_unique<orbel::test::ProgramResources>());
  }
  void TearDown() override {
    ResetVideoCardTest();
    ResetInstallPaths();
    folder.Leave();
    ResourceFrameworkTest::TearDown();
  }
  // The source picture and the expected shrunken one; a solid source shrinks to its own colour.
  void WritePictures(COLORREF expected) {
    ASSERT_TRUE(app_test::WriteSolidBmp("dibs/tbig24.bmp", 40, 30, kTeal));
    ASSERT_TRUE(app_test::WriteSolidBmp("dibs/tshnk32.bmp", 20, 15, expected));
  }
  void Store(const char* runCount, const char* value) {
    WritePrivateProfileString("Others", "RunCount", runCount, ".\\orbel.ini");
    WritePrivateProfileString("Others", "ZRWStretchBlt", value, ".\\orbel.ini");
  }

  ScratchFolder folder;
};

TEST_F(VideoCardTest, TheStoredDecisionStandsUntilTheHundredthRunOrAnUndefinedValue) {
  // The pictures match, so a run that tests decides "FALSE"; one that does not keeps what is stored.
  WritePictures(kTeal);
  struct Case {
    const char* runCount;  // null: no key
    const char* value;
    int own;
    const char* nextCount;
  };
  const Case cases[] = {
      {nullptr, nullptr, 0, "1"},   // the first run tests
      {"57", "true", 1, "58"},      // any case of TRUE
      {"57", "FALSE", 0, "58"},
      {"99", "TRUE", 1, "0"},       // the count starts again and the next run tests
      {"0", "TRUE", 0, "1"},        // a count of 0 tests whatever is stored
      {"12", nullptr, 0, "13"},     // no value reads as UNDEFINED
      {"12", "undefined", 0, "13"},
      {"12", "maybe", 0, "13"},     // anything but TRUE is the system's stretch
  };
  for (const Case& c : cases) {
    Store(c.runCount, c.value);
    ResetVideoCardTest();
    OwnStretchBltSwitch = -1;
    RunVideoCardTest();
    const std::string label = std::string(c.runCount ? c.runCount : "-") + "/" + (c.value ? c.value : "-");
    EXPECT_EQ(OwnStretchBltSwitch, c.own) << label;
    EXPECT_EQ(Stored("RunCount"), c.nextCount) << label;
    EXPECT_EQ(Stored("ZRWStretchBlt"), c.own ? "TRUE" : "FALSE") << label;
  }
}

TEST_F(VideoCardTest, MissingPicturesChooseTheOwnStretchAndTheTestRunsOncePerRun) {
  RunVideoCardTest();
  EXPECT_EQ(OwnStretchBltSwitch, 1);
  EXPECT_EQ(Stored("ZRWStretchBlt"), "TRUE");
  EXPECT_EQ(Stored("RunCount"), "1");
  RunVideoCardTest();
  EXPECT_EQ(Stored("RunCount"), "1") << "later calls of the same run return at once";
}

TEST(VideoCardPictures, PicturesAreEqualByColourAndSize) {
  auto make = [](int bits, int width, int height, DWORD pixel) {
    HGLOBAL dib = NewDib(bits, width, height);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    if (bits == 8) {
      auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(h) + h->biSize);
      table[5] = RGBQUAD{128, 128, 0, 0};  // blue, green, red: teal
    }
    std::vector<uint8_t*> rows(static_cast<size_t>(height));
    BuildDibRowTable(h, rows.data());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) PutDibPixel(h, rows.data(), x, y, pixel);
    return dib;
  };
  HGLOBAL indexed = make(8, 4, 3, 5), direct = make(24, 4, 3, kTeal), wider = make(24, 5, 3, kTeal);
  HGLOBAL other = make(24, 4, 3, RGB(0, 128, 129));
  auto* a = static_cast<BITMAPINFOHEADER*>(GlobalLock(indexed));
  auto* b = static_cast<BITMAPINFOHEADER*>(GlobalLock(direct));
  EXPECT_EQ(DibsEqual(a, b), 1) << "an indexed picture and a direct one of the same colours";
  EXPECT_EQ(DibsEqual(b, static_cast<BITMAPINFOHEADER*>(GlobalLock(wider))), 0);
  EXPECT_EQ(DibsEqual(b, static_cast<BITMAPINFOHEADER*>(GlobalLock(other))), 0);
  for (HGLOBAL dib : {indexed, direct, wider, other}) FreeGlobalHandle(dib);
}

TEST_F(VideoCardTest, DifferingPicturesLetTheUserChoose) {
  WritePictures(RGB(0, 0, 0));  // the display's stretch "came out black"
  struct Case {
    int button;
    int own;
  };
  for (const Case c : {Case{IDCANCEL, 0}, Case{IDOK, 1}, Case{0, 1}}) {
    Store(nullptr, nullptr);  // each choice as on a first run
    ResetVideoCardTest();
    std::string caption, standard, alternate;
    HWND focus = nullptr, alternateButton = nullptr;
    RECT window{};
    pt::RunStepsWhenIdle({[&] {
      HWND d = pt::OpenDialog();
      caption = pt::Caption(d);
      standard = pt::ButtonCaption(d, IDCANCEL);
      alternate = pt::ButtonCaption(d, IDOK);
      focus = GetFocus();
      alternateButton = GetDlgItem(d, IDOK);
      GetWindowRect(d, &window);
      if (c.button == IDOK) {
        const fs::path pictures = fs::path(ORBEL_BINARY_DIR) / "screenshots";
        fs::create_directories(pictures);
        pt::SaveRegion((pictures / "videotest.png").string(), window.left, window.top, window.right - window.left,
                       window.bottom - window.top);
      }
      if (c.button) pt::PressButton(d, c.button);
      else PostMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
    }});
    RunVideoCardTest();
    EXPECT_EQ(pt::StepsLeft(), 0);
    EXPECT_EQ(OwnStretchBltSwitch, c.own) << c.button;
    EXPECT_EQ(Stored("ZRWStretchBlt"), c.own ? "TRUE" : "FALSE");
    EXPECT_EQ(caption, "3D Orbel Video Card Test");
    EXPECT_EQ(standard, "Standard");
    EXPECT_EQ(alternate, "Alternate");
    EXPECT_EQ(focus, alternateButton);
    EXPECT_EQ(window.right - window.left, kVideoCardTestWidth);
    EXPECT_EQ(window.bottom - window.top, kVideoCardTestHeight);
  }
}

}  // namespace
