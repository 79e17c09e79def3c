// The info text dialog: which text each mode shows, how a text file is read (line ends, the
// buffer's bound), and the dialog opened on a fixture text as the Get Info command opens it.
#include "features/infodlg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

// Reads `content` as a file through ReadInfoText into a buffer of `size`.
std::string ReadThrough(const std::string& content, int size, int* stored = nullptr) {
  FILE* file = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  std::vector<char> buffer(static_cast<size_t>(size), 'x');
  const int n = ReadInfoText(file, buffer.data(), size);
  std::fclose(file);
  if (stored) *stored = n;
  return std::string(buffer.data());
}

TEST(InfoText, ReadingDropsCarriageReturnsAndEndsEachLineWithOnePair) {
  struct Case {
    const char* content;
    int size;
    const char* text;
  };
  const Case cases[] = {
      {"one\r\ntwo\n", 64, "one\r\ntwo\r\n"},    // CR LF shows each line once
      {"one\rtwo", 64, "onetwo"},                 // a lone CR is dropped
      {"abcdefg", 5, "abcd"},                     // size - 1 characters at most
      {"ab\ncd", 4, "ab"},                        // the pair would not fit with the end mark
      {"ab\ncd", 5, "ab\r\n"},                    // it just fits
      {"", 8, ""},
  };
  for (const Case& c : cases) {
    int stored = -1;
    const std::string text = ReadThrough(c.content, c.size, &stored);
    EXPECT_EQ(text, c.text) << c.content;
    EXPECT_EQ(stored, static_cast<int>(text.size())) << c.content;
  }
}

TEST(InfoText, EachModeAndChartKindNamesItsString) {
  struct Case {
    int mode, chartId, id;
  };
  const Case cases[] = {
      {2000, 0, 1000}, {2002, 0, 1002}, {2003, 13, 2000}, {2003, 14, 2001}, {2003, 16, 2003}, {2003, 12, 0},
      {2003, 17, 0},   {2004, 0, 1056}, {2006, 0, 1057},  {2109, 0, 1011},  {2407, 0, 1048}, {2501, 0, 1025},
      {2612, 0, 1049}, {2617, 0, 0},    {2619, 0, 1055},  {2005, 0, 0},     {1999, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(InfoTextIdForMode(c.mode, c.chartId), c.id) << c.mode << "/" << c.chartId;
}

class InfoDialogTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(folder.Enter("/tmp/orbel_info_"));
    std::filesystem::create_directories("stats");
    ResetInstallPaths();
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    // Some window of the program stays open, as the main window does, while the dialogs come and go.
    ASSERT_TRUE(other.Open(0, 0, 200, 100));
  }
  void TearDown() override {
    other.Destroy();
    rc.reset();
    ResetInstallPaths();
    folder.Leave();
    FrameworkTest::TearDown();
  }
  void WriteText(const char* name, const std::string& content) {
    std::ofstream(std::string("stats/") + name, std::ios::binary) << content;
  }
  // Opens the dialog for the mode and answers what its text field showed, "" when none opened.
  std::string Shown(int mode, int chartId, std::string* caption = nullptr, const char* picture = nullptr) {
    InfoDlg dialog(nullptr, rc->module(), mode, chartId);
    if (!dialog.hasText()) return "";
    std::string text;
    pt::RunStepsWhenIdle({[&] {
      HWND d = pt::OpenDialog();
      text = pt::ControlText(d, kInfoTextEdit);
      if (caption) *caption = pt::Caption(d);
      if (picture) {
        const fs::path pictures = fs::path(ORBEL_BINARY_DIR) / "screenshots";
        fs::create_directories(pictures);
        RECT frame;
        GetWindowRect(d, &frame);
        pt::SaveRegion((pictures / picture).string(), frame.left, frame.top, frame.right - frame.left,
                       frame.bottom - frame.top);
      }
      pt::PressButton(d, IDOK);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    return text;
  }

  ScratchFolder folder;
  std::unique_ptr<orbel::test::ProgramResources> rc;
  app_test::RecordingFrame other;
};

TEST_F(InfoDialogTest, TheLineChartShowsItsOwnTextConvertedFromTheMacintoshSet) {
  WriteText("statline.sts", "Line chart\r\nCaf\x8E\n");
  WriteText("statglob.sts", "Shaded globe\n");
  std::string caption;
  EXPECT_EQ(Shown(2003, 14, &caption), "Line chart\r\nCaf\xE9\r\n");
  WriteText("environ.sts",
            "The Environmental Globe\n\nThis globe shows the Earth as it looks from space, with its deserts, "
            "forests, ice and oceans in their own colours.\n\nSpin it by holding the mouse button near an "
            "edge; click a place to read about it.\n");
  Shown(2000, 0, nullptr, "info.png");
  EXPECT_EQ(caption, "3D Orbel Info");
  EXPECT_EQ(Shown(2003, 13), "Shaded globe\r\n");
}

TEST_F(InfoDialogTest, AnEmptyOrMissingTextOpensNothing) {
  WriteText("environ.sts", "");
  ErrorTrap trap;
  InfoDlg empty(nullptr, rc->module(), 2000, 0);
  EXPECT_EQ(empty.hasText(), 0);
  InfoDlg missing(nullptr, rc->module(), 2001, 0);
  EXPECT_EQ(missing.hasText(), 0);
  InfoDlg noText(nullptr, rc->module(), 2617, 0);
  EXPECT_EQ(noText.hasText(), 0);
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

TEST_F(InfoDialogTest, ATextTooLongForTheBufferIsCutWithAMessage) {
  WriteText("game.sts", std::string(30000, 'a'));
  ErrorTrap trap;
  const std::string text = Shown(2004, 0);
  EXPECT_EQ(text.size(), static_cast<size_t>(kInfoTextBytes - 1));
  ASSERT_EQ(trap.boxes().size(), 1u);
  EXPECT_NE(trap.firstText().find("InfoDlg constructor read file too large for allocated space in 'str' "),
            std::string::npos);
}

}  // namespace
