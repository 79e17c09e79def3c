#include "platform/kernel/hostpath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "kernel_fixture.h"
#include "platform/win.h"

namespace {

class HostPathTest : public KernelWorld {
 protected:
  void SetUp() override {
    KernelWorld::SetUp();
    Put("work/dibs/BgEnv.bmp");
    Put("work/avi/gphys.avi");
    Put("work/Postcard/country.wav");
    Put("work/credits");
    Put("ddrive/DATA/avi/GPHYS.AVI");
    SetDrives("D=" + root_ + "/ddrive");
  }
};

// The data-file resolver hands these names over exactly as written.
TEST_F(HostPathTest, WindowsNamesFindTheFilesTheyMean) {
  struct Case {
    const char* windows;
    std::string host;
  } cases[] = {
      {"avi\\GPHYS.AVI", "avi/gphys.avi"},                    // extension case ignored
      {"DIBS\\bgenv.BMP", "dibs/BgEnv.bmp"},                  // every component matched
      {".\\postcard\\country.wav", "Postcard/country.wav"},  // ".\" is the working folder
      {".\\game\\intro.avi", "game/intro.avi"},               // missing folder keeps its spelling
      {"AVI\\new\\Movie.AVI", "avi/new/Movie.AVI"},           // missing tail after a found folder
      {"credits.", "credits"},                                // trailing dot dropped
      {"avi/gphys.avi", "avi/gphys.avi"},                     // forward slashes too
      {"avi\\\\gphys.avi", "avi/gphys.avi"},                  // doubled separator
      {".", "."},
      {"D:\\DATA\\AVI\\gphys.avi", root_ + "/ddrive/DATA/avi/GPHYS.AVI"},  // through the drive table
      {"d:\\data\\", root_ + "/ddrive/DATA"},
      {"E:\\MOVIES\\GLOBE.AVI", ""},                          // a drive the table lacks
      {"\\\\server\\share\\x", ""},                           // network names have no host folder
  };
  for (const Case& c : cases) EXPECT_EQ(plat::kernel::HostPath(c.windows), c.host) << c.windows;
}

TEST_F(HostPathTest, DriveCIsTheHostRootAndAbsolutePathsMatchWithoutCase) {
  std::string upper = root_;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  std::replace(upper.begin(), upper.end(), '/', '\\');
  EXPECT_EQ(plat::kernel::HostPath(("C:" + upper + "\\WORK\\AVI\\GPHYS.AVI").c_str()), root_ + "/work/avi/gphys.avi");
  EXPECT_EQ(plat::kernel::HostPath("\\"), "/");
  EXPECT_EQ(plat::kernel::HostPath(nullptr), "");
}

TEST_F(HostPathTest, FolderQueriesAnswerWindowsPathsThatMapBack) {
  char buf[MAX_PATH];
  UINT n = GetWindowsDirectory(buf, sizeof buf);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(n, strlen(buf));
  EXPECT_EQ(std::string(buf, 3), "C:\\");
  EXPECT_EQ(plat::kernel::HostPath(buf), root_ + "/windows");
  EXPECT_EQ(GetWindowsDirectory(buf, 4), n + 1);  // too small: the size it needs

  ASSERT_GT(GetCurrentDirectory(sizeof buf, buf), 0u);
  EXPECT_EQ(plat::kernel::HostPath(buf), root_ + "/work");

  ASSERT_GT(GetModuleFileName(nullptr, buf, sizeof buf), 0u);
  EXPECT_EQ(std::filesystem::canonical(plat::kernel::HostPath(buf)), std::filesystem::canonical("/proc/self/exe"));
  EXPECT_EQ(GetModuleFileName(nullptr, buf, 5), 5u);  // cut to fit, still ended
  EXPECT_EQ(strlen(buf), 4u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(HostPathTest, DrivesChangeTheWorkingFolderAndReportTheirType) {
  SetDrives("D=" + root_ + "/ddrive,cdrom");
  EXPECT_EQ(_getdrive(), 3);
  ASSERT_EQ(_chdrive(4), 0);
  EXPECT_EQ(_getdrive(), 4);
  char buf[MAX_PATH];
  ASSERT_NE(_getcwd(buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "D:\\");
  ASSERT_EQ(_chdir("data"), 0);
  EXPECT_EQ(GetFileAttributes("avi\\gphys.avi"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  ASSERT_EQ(_chdrive(3), 0);  // back on C: in the folder it had
  EXPECT_EQ(std::filesystem::current_path(), root_ + "/work");
  ASSERT_EQ(_chdrive(4), 0);  // and D: kept its own
  EXPECT_EQ(std::filesystem::current_path(), root_ + "/ddrive/DATA");
  EXPECT_EQ(_chdrive(5), -1);

  EXPECT_EQ(GetDriveType("C:\\"), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetDriveType("d:"), static_cast<UINT>(DRIVE_CDROM));
  EXPECT_EQ(GetDriveType("Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  EXPECT_EQ(GetDriveType(nullptr), static_cast<UINT>(DRIVE_CDROM));  // the current drive
  EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 3));
}

TEST_F(HostPathTest, SettingsFileNamesDrivesAndTheEnvironmentWins) {
  Put("windows/platform.ini", "[Drives]\r\nE = " + root_ + "/ddrive , cdrom\r\nF=" + root_ + "/work\r\n");
  SetDrives("F=");
  EXPECT_EQ(GetDriveType("E:\\"), static_cast<UINT>(DRIVE_CDROM));
  EXPECT_EQ(GetDriveType("F:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  EXPECT_EQ(plat::kernel::HostPath("e:\\data\\avi"), root_ + "/ddrive/DATA/avi");
}

TEST_F(HostPathTest, FileAttributesFollowTheMapping) {
  EXPECT_EQ(GetFileAttributes("DIBS"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributes(".\\dibs\\bgenv.bmp"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  // Neither a file nor a folder: a pipe (and, through a link, what the link reaches).
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  ASSERT_EQ(symlink("pipe", "to-pipe"), 0);
  EXPECT_EQ(GetFileAttributes("PIPE"), static_cast<DWORD>(FILE_ATTRIBUTE_DEVICE));
  EXPECT_EQ(GetFileAttributes("to-pipe"), static_cast<DWORD>(FILE_ATTRIBUTE_DEVICE));
  SetLastError(0);
  EXPECT_EQ(GetFileAttributes("nothing.here"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributes("Z:\\x"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
