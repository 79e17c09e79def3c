// The CD-ROM question of the settings-folder search, in each build: the drive table's CD-ROM
// drive is one, every other drive (or no drive at all) is not; the 16-bit build asks the CD-ROM
// extensions' interrupt, which only the 16-bit platform answers.
#include "app/cdrom.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/kernel.h"
#include "platform/kernel/drives.h"
#include "support/build16.h"

namespace {

namespace fs = std::filesystem;

class CdRomDrive : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("orbel_cdrom_" + std::to_string(getpid()));
    fs::create_directories(root / "c");
    fs::create_directories(root / "cd");
    setenv("ORBEL_DRIVES", ("C=" + (root / "c").string() + ";D=" + (root / "cd").string() + ",cdrom,ro").c_str(), 1);
    plat::kernel::ReloadDriveTable();
  }
  void TearDown() override {
    plat::kernel::SetProfile(Is16BitBuild() ? "win16" : "win32");
    unsetenv("ORBEL_DRIVES");
    plat::kernel::ReloadDriveTable();
    fs::remove_all(root);
  }
  fs::path root;
};

TEST_F(CdRomDrive, OnlyTheCdRomDriveOfTheTableIsOne) {
  const struct {
    const char* root;
    bool cdrom;
  } table[] = {{"D:\\", true}, {"d:\\", true}, {"C:\\", false}, {"Q:\\", false}, {"A:\\", false},
               {"Z:\\", false}, {"", false},   {"1:\\", false}, {nullptr, false}};
  for (const auto& c : table) EXPECT_EQ(IsCdRomDrive(c.root), c.cdrom) << (c.root ? c.root : "(null)");
}

TEST_F(CdRomDrive, The16BitBuildAsksTheInterruptAndThe32BitBuildTheDriveType) {
  // On the other build's platform: the 32-bit platform has no interrupts to answer, and the drive
  // type is the same on both.
  plat::kernel::SetProfile(Is16BitBuild() ? "win32" : "win16");
  EXPECT_EQ(IsCdRomDrive("D:\\"), !Is16BitBuild());
}

}  // namespace
