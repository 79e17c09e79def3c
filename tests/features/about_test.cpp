// The About box on fixture pictures and credits: sized to its picture, the credits scrolling by
// the timer and starting again from below, paused by a right click, closed by a left click; the
// other picture with Shift held; missing credits close it with the message.
#include "features/about.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/program.h"
#include "media/filename.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/rc_support.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// The two pictures differ only in colour, so one pixel of the open box is enough to tell which of
// them it shows.
constexpr COLORREF kAboutColour = RGB(20, 30, 90);
constexpr COLORREF kOtherColour = RGB(90, 20, 30);

// Gives each test its own folder with both pictures, an ini file that names the credits, the
// program's resources and an owner window. The credits file is not made here, so a test that never
// calls WriteCredits runs without one.
class AboutTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(folder.Enter("/tmp/orbel_about_"));
    fs::create_directories("dibs");
    ASSERT_TRUE(app_test::WriteSolidBmp("dibs/about.bmp", 400, 300, kAboutColour));
    ASSERT_TRUE(app_test::WriteSolidBmp("dibs/ptelvex.bmp", 400, 300, kOtherColour));
    // The ini path is relative, so this has to come after folder.Enter. ResetInstallPaths then
    // drops paths kept from before, and TearDown calls it again so that this folder's paths don't
    // reach the next test.
    WritePrivateProfileString("Specific Files", "credits.", ".\\credits.", ".\\orbel.ini");
    ResetInstallPaths();
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    savedInstance = AppInstance;
    AppInstance = rc->module();
    ASSERT_TRUE(owner.Open(0, 0, 640, 480));
  }
  void TearDown() override {
    owner.Destroy();
    // AppInstance still refers to the module held by rc, so it gets its old value back before rc
    // is released.
    AppInstance = savedInstance;
    rc.reset();
    ResetInstallPaths();
    folder.Leave();
    FrameworkTest::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a box
  // opens. Binary mode keeps the line ends exactly as given.
  void WriteCredits(const std::string& text) { std::ofstream("credits", std::ios::binary) << text; }
  // Pixels of the text window that the white credits cover now.
  static int WhiteInTextWindow(HWND dialog) {
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    // Neither picture colour is white, so a count of 0 means that no text is showing. The offsets
    // are client coordinates of the box, and the height of 166 is also the distance below the
    // window at which scrolling starts.
    return pt::CountPixels(origin.x + 31, origin.y + 106, 337, 166, 0xFFFFFF);
  }

  ScratchFolder folder;
  std::unique_ptr<orbel::test::ProgramResources> rc;
  HINSTANCE savedInstance = nullptr;
  app_test::RecordingFrame owner;
};

// The box scrolls by its timer, so the tests open it modeless and move the clock themselves: a
// modal loop with a timer running never waits with nothing to do.
TEST_F(AboutTest, TheCreditsScrollUpAndStartAgainFromBelowOnceTheLastLineIsPastTheTop) {
  WriteCredits("3D Orbel\r\nA program of the world\r\n\r\nPictures\r\nEarth imagery\r\n");
  AboutDlg dialog{WindowHandle(owner.GetHandle())};
  HWND d = dialog.CreateModeless();
  ASSERT_NE(d, nullptr);
  pt::RunUntilIdle();
  EXPECT_EQ(pt::Caption(d), "3D Orbel");
  RECT client{};
  GetClientRect(d, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
  // The text has five lines, the blank one included. The check is a lower bound, so extra lines do
  // not fail it.
  EXPECT_GE(dialog.lineCount, 5);
  EXPECT_EQ(dialog.position, -166);
  EXPECT_EQ(WhiteInTextWindow(d), 0) << "the text begins below the window";
  // Each tick moves the text by 2, so ten ticks take it from -166 to -146.
  pt::AdvanceClock(10 * kAboutTickMs);
  EXPECT_EQ(dialog.position, -166 + 20);
  // Sixty more ticks add 120 and give -26: the text now begins 26 pixels below the top of its
  // window, well inside the 166.
  pt::AdvanceClock(60 * kAboutTickMs);
  EXPECT_GT(WhiteInTextWindow(d), 0) << "the first lines are in the window";
  const fs::path pictures = fs::path(ORBEL_BINARY_DIR) / "screenshots";
  fs::create_directories(pictures);
  RECT frame;
  GetWindowRect(d, &frame);
  pt::SaveRegion((pictures / "about.png").string(), frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top);

  EXPECT_EQ(dialog.maximum, dialog.lineOffsets[dialog.lineCount - 1] + 50);
  // The limit of 1000 ticks keeps the test from hanging if the position stops moving. The loop
  // ends on the last position before the restart, so that the single tick after it shows the jump
  // back to -166.
  for (int i = 0; i < 1000 && dialog.position <= dialog.maximum - 2; ++i) pt::AdvanceClock(kAboutTickMs);
  EXPECT_GT(dialog.position, dialog.maximum - 2);
  pt::AdvanceClock(kAboutTickMs);
  EXPECT_EQ(dialog.position, -166) << "past the end the text starts again from below";

  POINT origin{0, 0};
  ClientToScreen(d, &origin);
  pt::Click(origin.x + 5, origin.y + 5);
  EXPECT_FALSE(IsWindow(d)) << "a left click closes the box";
}

TEST_F(AboutTest, ARightClickPausesAndResumesAndShiftOnlyReversesOnceOpen) {
  WriteCredits("One\r\nTwo\r\n");
  AboutDlg dialog{WindowHandle(owner.GetHandle())};
  HWND d = dialog.CreateModeless();
  ASSERT_NE(d, nullptr);
  pt::RunUntilIdle();
  POINT origin{0, 0};
  ClientToScreen(d, &origin);
  EXPECT_EQ(app_test::ScreenColour(origin.x + 2, origin.y + 2), kAboutColour);
  pt::AdvanceClock(5 * kAboutTickMs);
  pt::Click(origin.x + 200, origin.y + 50, 2);
  // Read after the click, so the later checks count only from the paused position.
  const int paused = dialog.position;
  pt::AdvanceClock(20 * kAboutTickMs);
  EXPECT_EQ(dialog.position, paused);
  pt::Click(origin.x + 200, origin.y + 50, 2);
  pt::AdvanceClock(5 * kAboutTickMs);
  EXPECT_EQ(dialog.position, paused + 10);
  pt::KeyDown(VK_SHIFT);
  pt::AdvanceClock(3 * kAboutTickMs);
  // With Shift down each tick takes 2 away: three ticks turn +10 into +4.
  EXPECT_EQ(dialog.position, paused + 10 - 6);
  pt::KeyUp(VK_SHIFT);
  pt::KeyDown(VK_MENU);
  pt::AdvanceClock(2 * kAboutTickMs);
  // With Alt down a tick moves 8 instead of 2, so two ticks add 16 to the +4.
  EXPECT_EQ(dialog.position, paused + 4 + 16) << "Alt speeds it up";
  pt::KeyUp(VK_MENU);
  SendMessage(d, WM_COMMAND, kAboutCloseCommand, 0);
  EXPECT_FALSE(IsWindow(d));
}

TEST_F(AboutTest, ShiftHeldAsTheBoxOpensShowsTheOtherPicture) {
  WriteCredits("One\r\n");
  pt::KeyDown(VK_SHIFT);
  AboutDlg dialog{WindowHandle(owner.GetHandle())};
  HWND d = dialog.CreateModeless();
  // Shift is released before the messages run and before the assertion can leave the test, so the
  // picture must have been chosen during CreateModeless and no key stays down for later tests.
  pt::KeyUp(VK_SHIFT);
  ASSERT_NE(d, nullptr);
  pt::RunUntilIdle();
  POINT origin{0, 0};
  ClientToScreen(d, &origin);
  EXPECT_EQ(app_test::ScreenColour(origin.x + 2, origin.y + 2), kOtherColour);
  dialog.End(IDCANCEL);
}

TEST_F(AboutTest, MissingCreditsCloseTheBoxWithTheMessage) {
  ErrorTrap trap;
  // ShowAboutDlg takes no owner argument, so the test window stands in as the main window. The
  // handle is cleared afterwards because TearDown destroys that window.
  MainWindowHandle = owner.GetHandle();
  ShowAboutDlg();
  MainWindowHandle = nullptr;
  ASSERT_EQ(trap.boxes().size(), 2u);
  EXPECT_NE(trap.boxes()[0].text.find("appears to be missing"), std::string::npos);
  EXPECT_NE(trap.boxes()[1].text.find("AboutDlg::ProcessInitDialog failed to load the text."), std::string::npos);
}

TEST_F(AboutTest, AMissingPictureClosesTheBoxWithItsNameAndReadsNoCredits) {
  WriteCredits("One\r\n");
  // The other picture stays in the folder, so this also shows that it is not used in place of the
  // missing one.
  fs::remove("dibs/about.bmp");
  ErrorTrap trap;
  MainWindowHandle = owner.GetHandle();
  ShowAboutDlg();
  MainWindowHandle = nullptr;
  ASSERT_EQ(trap.boxes().size(), 1u);
  EXPECT_NE(trap.boxes()[0].text.find("about.bmp appears to be missing."), std::string::npos) << trap.boxes()[0].text;
  EXPECT_EQ(pt::OpenDialog(), nullptr) << "the box has ended";
  EXPECT_TRUE(IsWindowEnabled(owner.GetHandle())) << "and given its owner back";
}

}  // namespace
