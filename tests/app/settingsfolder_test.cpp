// The search for the settings file before the program starts: the working folder when it holds
// the settings file on a drive that is not a CD-ROM drive, else the folder the installation
// recorded in the registry, with a box for a drive or folder that cannot be reached.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mainwin/orbelwin.h"
#include "platform/kernel/drives.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class SettingsFolderSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orbel_inisearch_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    old_ = fs::current_path();
    for (const char* dir : {"windows", "hd/work", "cd/work", "e/installed"}) fs::create_directories(root_ / dir);
    setenv("ORBEL_WINDOWS_DIR", (root_ / "windows").c_str(), 1);
    // C: the whole host, D: a CD-ROM drive, E: the drive the program was installed on.
    setenv("ORBEL_DRIVES", ("C=/;D=" + (root_ / "cd").string() + ",cdrom;E=" + (root_ / "e").string()).c_str(), 1);
    plat::kernel::ReloadDriveTable();
    ASSERT_TRUE(pt::Start());
  }
  void TearDown() override {
    RegDeleteKey(HKEY_CLASSES_ROOT, "3DORBEL");
    pt::Stop();
    fs::current_path(old_);
    unsetenv("ORBEL_DRIVES");
    unsetenv("ORBEL_WINDOWS_DIR");
    plat::kernel::ReloadDriveTable();
    fs::remove_all(root_);
  }

  // Makes a folder of a drive the program's working folder, as the program reaches it (drive and
  // folder), with or without a settings file.
  void WorkIn(int drive, const char* folder, bool withSettingsFile) {
    ASSERT_EQ(_chdrive(drive), 0);
    ASSERT_EQ(_chdir(folder), 0);
    if (withSettingsFile)
      std::ofstream("orbel.ini") << "[Sounds]\r\nMusic=0\r\n";
    else
      fs::remove("orbel.ini");
  }

  // Runs the search, answering each box it shows with OK; answers the boxes' texts in order.
  std::vector<std::string> Search() {
    static std::vector<std::string> boxes;
    boxes.clear();
    auto answer = [] {
      HWND box = pt::OpenDialog();
      if (!box) return;
      boxes.push_back(pt::Caption(box) + ": " + pt::BoxText(box));
      pt::PressButton(box, IDOK);
    };
    pt::RunStepsWhenIdle({answer, answer, answer});
    FindSettingsFolder();
    pt::SetIdleHook({});
    return boxes;
  }

  fs::path root_, old_;
};

TEST_F(SettingsFolderSearch, TheWorkingFolderOrTheRegisteredFolderHoldsTheSettings) {
  struct Case {
    const char* what;
    int drive;
    const char* workIn;
    bool settingsHere;
    const char* registered;  // the registry's folder, null for no value
    const char* endsIn;      // below the scratch root
  } cases[] = {
      {"settings in the working folder on a hard disk", 3, "hd/work", true, "E:\\installed", "hd/work"},
      {"settings in the working folder on a CD-ROM drive", 4, "\\work", true, "E:\\installed", "e/installed"},
      {"no settings file here", 3, "hd/work", false, "e:\\installed", "e/installed"},
      {"no settings file and nothing registered", 3, "hd/work", false, nullptr, "hd/work"},
      {"a CD-ROM drive and nothing registered", 4, "\\work", true, nullptr, "cd/work"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteKey(HKEY_CLASSES_ROOT, "3DORBEL");
    if (c.registered) {
      ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "3DORBEL", REG_SZ, c.registered, 0), ERROR_SUCCESS);
    }
    const std::string folder = c.drive == 3 ? (root_ / c.workIn).string() : c.workIn;
    WorkIn(c.drive, folder.c_str(), c.settingsHere);
    EXPECT_EQ(Search(), std::vector<std::string>{});
    EXPECT_EQ(fs::current_path(), fs::canonical(root_ / c.endsIn));
  }
}

TEST_F(SettingsFolderSearch, AnUnreachableDriveOrFolderIsSaidAndTheSearchGoesOn) {
  const std::string driveBox = "3D Orbel: Cannot change drive to find .ini file";
  const std::string folderBox = "3D Orbel: Cannot change directory to find .ini file";
  WorkIn(3, (root_ / "hd/work").c_str(), false);

  // A drive that does not exist: its box, then the folder is tried all the same (and fails).
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "3DORBEL", REG_SZ, "Q:\\installed", 0), ERROR_SUCCESS);
  EXPECT_EQ(Search(), (std::vector<std::string>{driveBox, folderBox}));
  EXPECT_EQ(fs::current_path(), fs::canonical(root_ / "hd/work"));

  // The drive is there, its folder is not.
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "3DORBEL", REG_SZ, "E:\\removed", 0), ERROR_SUCCESS);
  EXPECT_EQ(Search(), std::vector<std::string>{folderBox});
}

}  // namespace
