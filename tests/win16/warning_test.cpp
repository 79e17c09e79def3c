// The Windows 95 warning of the 16-bit build: shown only under Windows 95 with the setting at 1,
// Yes goes on, No and Escape end the start, and the box writes the setting at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/kernel.h"
#include "platform/user/menubar_hooks.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/rc_support.h"
#include "win16/win16.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

TEST(Windows95, IsRecognisedByAMajorVersionOf4OrAMinorVersionOf95) {
  const struct {
    DWORD version;
    bool ninetyFive;
  } table[] = {{0x0A03, false}, {0x06160A03, false}, {0x07005F03, true}, {0x5F03, true},
               {0x0004, true},  {0xC0000004, true},  {0x0003, false},    {0x5F04, true}};
  for (const auto& c : table) EXPECT_EQ(IsWindowsNinetyFive(c.version), c.ninetyFive) << std::hex << c.version;
}

class WarningTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pt::Start({.profile = "win16"}));
    plat::user::InstallDialogLayer();
    resources = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(resources->module(), nullptr);
    plat::UseArchiveForMainModule(resources->module());
    old = fs::current_path();
    dir = "/tmp/orbel-win95-" + std::to_string(getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
  }
  void TearDown() override {
    plat::kernel::SetWin16UnderWindows95(false);
    fs::current_path(old);
    fs::remove_all(dir);
    plat::UseArchiveForMainModule(nullptr);
    resources.reset();
    pt::Stop();
  }
  void Setting(const char* value) { WritePrivateProfileString("Windows 95", "WarningDialog", value, ".\\orbel.ini"); }
  std::string SettingRead() {
    char text[16] = "";
    GetPrivateProfileString("Windows 95", "WarningDialog", "(none)", text, sizeof text, ".\\orbel.ini");
    return text;
  }
  bool SettingsFileExists() { return fs::exists(dir + "/orbel.ini"); }

  std::unique_ptr<orbel::test::ProgramResources> resources;
  fs::path old;
  std::string dir;
};

TEST_F(WarningTest, Windows31ShowsNothingAndReadsNothing) {
  plat::kernel::SetWin16UnderWindows95(false);
  EXPECT_EQ(AskWindowsNinetyFiveWarning(), 1);  // a dialog would wait for steps that never come
  EXPECT_FALSE(SettingsFileExists());
}

TEST_F(WarningTest, UnderWindows95OnlyTheSetting1ShowsTheDialog) {
  plat::kernel::SetWin16UnderWindows95(true);
  for (const char* value : {"0", "2", "yes"}) {
    Setting(value);
    EXPECT_EQ(AskWindowsNinetyFiveWarning(), 1) << value;
    EXPECT_EQ(SettingRead(), value);
  }
}

// What the user does in the dialog, and what start-up and the setting then are.
struct Choice {
  const char* name;
  bool uncheck;
  int key;     // a key pressed, or 0
  int button;  // else the button clicked
  int goesOn;
};

TEST_F(WarningTest, TheDialogShowsCheckedWithYesFocusedAndTheChoiceDecidesTheStart) {
  plat::kernel::SetWin16UnderWindows95(true);
  const Choice choices[] = {
      {"Yes", false, 0, 1, 1},
      {"No", false, 0, 2, 0},
      {"Escape", false, VK_ESCAPE, 0, 0},
      {"Return", false, VK_RETURN, 0, 1},
      {"unchecked No", true, 0, 2, 0},
      {"unchecked Yes", true, 0, 1, 1},
  };
  for (const Choice& c : choices) {
    fs::remove(dir + "/orbel.ini");
    std::string caption;
    bool checked = false, yesFocused = false;
    RECT box{};
    pt::RunStepsWhenIdle({[&] {
      HWND dialog = pt::OpenDialog();
      caption = pt::Caption(dialog);
      checked = IsDlgButtonChecked(dialog, 1053) == BST_CHECKED;
      yesFocused = GetFocus() == GetDlgItem(dialog, 1);
      GetWindowRect(dialog, &box);
      if (c.uncheck) pt::PressButton(dialog, 1053);
      if (c.key)
        pt::PressKey(c.key);
      else
        pt::PressButton(dialog, c.button);
    }});
    EXPECT_EQ(AskWindowsNinetyFiveWarning(), c.goesOn) << c.name;
    EXPECT_EQ(pt::StepsLeft(), 0) << c.name;
    EXPECT_EQ(caption, "3D Orbel Warning") << c.name;
    EXPECT_TRUE(checked) << c.name;
    EXPECT_TRUE(yesFocused) << c.name;
    // Centred on the desktop.
    EXPECT_NEAR((box.left + box.right) / 2, pt::ScreenWidth() / 2, 1) << c.name;
    EXPECT_NEAR((box.top + box.bottom) / 2, pt::ScreenHeight() / 2, 1) << c.name;
    // The box writes only when clicked; untouched, the file keeps the default of 1.
    EXPECT_EQ(SettingRead(), c.uncheck ? "0" : "(none)") << c.name;
    // The next start under the same setting.
    if (c.uncheck) EXPECT_EQ(AskWindowsNinetyFiveWarning(), 1) << c.name;
  }
}

TEST_F(WarningTest, CheckingTheBoxAgainWrites1) {
  plat::kernel::SetWin16UnderWindows95(true);
  pt::RunStepsWhenIdle({[&] {
    HWND dialog = pt::OpenDialog();
    pt::PressButton(dialog, 1053);
    pt::PressButton(dialog, 1053);
    pt::PressButton(dialog, 1);
  }});
  EXPECT_EQ(AskWindowsNinetyFiveWarning(), 1);
  EXPECT_EQ(SettingRead(), "1");
}

}  // namespace
