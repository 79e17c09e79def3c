// The installed program's entry: its options, the per-user drive C: over the read-only
// installation on D:, the first run's settings copy and registry value, and the program itself
// run from the build tree on the test installation.
#include "platform/kernel/userfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "features/pinfile.h"
#include "platform/kernel/drives.h"
#include "platform/kernel/entryoptions.h"
#include "platform/kernel/hostpath.h"
#include "platform/png.h"
#include "platform/win.h"
#include "support/child_process.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using plat::kernel::EntryOptions;
using testing::HasSubstr;
using testing::Not;
using orbel::test::FileBytes;

// Makes missing parent folders and replaces an existing file. The stream is a temporary, so the
// bytes are flushed and the file closed before the next statement reads it.
void Put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// ---- the options -------------------------------------------------------------------------------

EntryOptions Parse(std::vector<const char*> args) {
  // Argument 0 is the program's name, so the options under test start at index 1 as they would in
  // main.
  args.insert(args.begin(), "orbelwin");
  return plat::kernel::ParseEntryOptions(static_cast<int>(args.size()), args.data());
}

TEST(EntryOptions, TheEntryTakesItsOwnOptionsAndLeavesTheRestForTheProgram) {
  // Mixes the two spellings, "--name value" and "--name=value", with a plain argument in between.
  // The "--" ends the options, so the "--help" after it must land in rest and leave the help flag
  // unset.
  EntryOptions o = Parse({"--data", "/opt/o", "--workdir=/w", "paper.pin", "--backend", "headless", "--screen",
                          "640x480", "--depth", "8", "--scale=2", "--screenshot", "s.png", "--quit-after", "2500",
                          "--", "--help"});
  EXPECT_EQ(o.error, "");
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.data, "/opt/o");
  EXPECT_EQ(o.workdir, "/w");
  EXPECT_EQ(o.backend, "headless");
  EXPECT_EQ(o.screen, "640x480");
  EXPECT_EQ(o.depth, 8);
  EXPECT_EQ(o.scale, "2");
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_EQ(o.quit_after_ms, 2500);
  EXPECT_EQ(o.rest, (std::vector<std::string>{"paper.pin", "--help"}));
  EXPECT_TRUE(Parse({"-h"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
  // Without --quit-after the value is -1, which keeps "not given" apart from any time in
  // milliseconds; a negative time on the command line is refused.
  EXPECT_EQ(Parse({}).quit_after_ms, -1);
}

TEST(EntryOptions, UsageErrorsNameTheOptionAtFault) {
  // Each row pairs the arguments with a piece of text the error must contain. For bad values that
  // piece is the value in quotes, so the wording around it may change without breaking the test.
  const std::vector<std::pair<std::vector<const char*>, const char*>> cases = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"--data"}, "--data needs a value"},
      {{"--data="}, "--data needs a non-empty value"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--backend", "x11"}, "\"x11\""},
      {{"--screen", "huge"}, "\"huge\""},
      {{"--screen", "8x8"}, "\"8x8\""},
      {{"--depth", "7"}, "\"7\""},
      {{"--scale", "3"}, "\"3\""},
      {{"--quit-after", "-5"}, "\"-5\""},
      {{"--quit-after", "soon"}, "\"soon\""},
      // The first fault is the one named.
      {{"--depth", "9", "--bogus"}, "\"9\""},
  };
  for (const auto& [args, says] : cases) {
    EntryOptions o = Parse(args);
    EXPECT_THAT(o.error, HasSubstr(says)) << args[0];
  }
}

TEST(EntryOptions, TheHelpListsEveryOptionItsEnvironmentAndTheFiles) {
  // The names are looked for one by one, so a new option is not covered until its text is added to
  // this list.
  const std::string help = plat::kernel::EntryUsage("orbelwin");
  for (const char* text : {"Usage: orbelwin", "--data DIR", "ORBEL_DATA", "--workdir DIR", "--backend", "ORBEL_BACKEND",
                           "--screen", "ORBEL_SCREEN", "--depth", "--scale", "ORBEL_SCALE", "--screenshot FILE",
                           "--quit-after MS", "--help", "--version", "orbel.ini", "orbelhi.ini", "registry.ini",
                           "platform.ini", "3dorbel", "XDG_DATA_HOME", "ORBEL_WINDOWS_DIR", "ORBEL_DRIVES"})
    EXPECT_THAT(help, HasSubstr(text));
}

// ---- the settings copy -------------------------------------------------------------------------

TEST(InstalledSettings, TheInstallationsFoldersBecomeAbsoluteOnItsDrive) {
  // One row for each rule. In the two path sections a relative folder gets the drive in front, "."
  // becomes the drive's root, and a path with its own drive or a server name stays. Comment lines,
  // other sections and each line's own ending (CRLF or LF) must come through unchanged. A
  // rewritten line drops the blank after "=" but keeps the one before it: "bitmaps = dibs\" gives
  // "bitmaps =D:\dibs\".
  const std::string installed =
      "[InstallPaths]\r\n"
      "sounds=.\\sounds\\\r\n"
      "bitmaps = dibs\\\r\n"
      "postcard=.\r\n"
      "help=E:\\help\\\r\n"
      "; avi=.\\avi\\\r\n"
      "\r\n"
      "[Preferences]\r\n"
      "Time Zone=-8\r\n"
      "Folder=.\\kept\r\n"
      "[specific files]\n"
      "credits.=.\\credits.\n"
      "net=\\\\server\\share\n";
  EXPECT_EQ(plat::kernel::InstalledSettings(installed, "D:\\"),
            "[InstallPaths]\r\n"
            "sounds=D:\\sounds\\\r\n"
            "bitmaps =D:\\dibs\\\r\n"
            "postcard=D:\\\r\n"
            "help=E:\\help\\\r\n"
            "; avi=.\\avi\\\r\n"
            "\r\n"
            "[Preferences]\r\n"
            "Time Zone=-8\r\n"
            "Folder=.\\kept\r\n"
            "[specific files]\n"
            "credits.=D:\\credits.\n"
            "net=\\\\server\\share\n");
}

// ---- the per-user folder, in this process ------------------------------------------------------

// A scratch installation and per-user folder; the drive table, Windows directory and working
// folder go back to the test program's own afterwards.
class InstalledLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array, not a pointer to a literal, because mkdtemp writes the folder's real name over the
    // X characters.
    char tmpl[] = "/tmp/orbel-userfiles-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    install_ = root_ / "prefix/share/orbel";
    user_ = root_ / "xdg/orbel";
    Put(install_ / "orbel.ini", kSettings);
    Put(install_ / "orbelft.fon", "font");
    Put(install_ / "pins/largest.pin", "pins");
    // SetUpInstalledDrives moves the process into the per-user folder, so the old working folder
    // has to be noted before any test calls it.
    old_cwd_ = fs::current_path();
    old_windows_ = getenv("ORBEL_WINDOWS_DIR") ? getenv("ORBEL_WINDOWS_DIR") : "";
    // Both variables would override the layout under test, so a value from the developer's shell
    // must not reach it.
    unsetenv("ORBEL_WINDOWS_DIR");
    unsetenv("ORBEL_DRIVES");
  }
  void TearDown() override {
    // Leave the scratch folder before it is deleted. The defaults and the variable are put back
    // next, and the drive table is reloaded only after them, so that it is built from the restored
    // values.
    fs::current_path(old_cwd_);
    plat::kernel::SetDefaultDrives({});
    plat::kernel::SetDefaultWindowsDirectory("");
    plat::kernel::SetProgramFolder("");
    if (!old_windows_.empty()) setenv("ORBEL_WINDOWS_DIR", old_windows_.c_str(), 1);
    plat::kernel::ReloadDriveTable();
    fs::remove_all(root_);
  }

  // Reads install_ and user_ at the time of the call, so a test may change either between two
  // calls. It may also be called twice, which stands for two starts of the program.
  bool SetUpOnce(std::string* error = nullptr) {
    return plat::kernel::SetUpInstalledDrives(install_.string(), user_.string(), error);
  }

  static constexpr const char* kSettings = "[InstallPaths]\r\npins=.\\pins\\\r\ngame=.\r\n\r\n[Sounds]\r\nMusic=0\r\n";
  fs::path root_, install_, user_;
  fs::path old_cwd_;
  std::string old_windows_;
};

TEST_F(InstalledLayout, TheFirstRunMakesTheFoldersTheSettingsCopyAndTheRegistryValue) {
  std::string error;
  ASSERT_TRUE(SetUpOnce(&error)) << error;
  EXPECT_TRUE(fs::is_directory(user_ / "windows"));
  EXPECT_TRUE(fs::is_directory(user_ / "3dorbel"));
  // Only the paths are rewritten: ".\pins\" gains the drive and "." becomes "D:\", while Music=0
  // is copied as it is.
  EXPECT_EQ(FileBytes(user_ / "orbel.ini"), "[InstallPaths]\r\npins=D:\\pins\\\r\ngame=D:\\\r\n\r\n[Sounds]\r\nMusic=0\r\n");
  EXPECT_EQ(fs::current_path(), user_);

  char value[MAX_PATH] = "";
  LONG size = sizeof value;
  ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "3DORBEL", value, &size), ERROR_SUCCESS);
  EXPECT_STREQ(value, "C:\\");
  EXPECT_TRUE(fs::exists(user_ / "windows/registry.ini"));

  // The drives and folders the program meets.
  EXPECT_EQ(plat::kernel::HostPath(".\\orbel.ini"), "orbel.ini");
  // The relative path above stays relative, since the working folder is now the per-user folder;
  // with the letter C: the same file comes out as a full host path.
  EXPECT_EQ(plat::kernel::HostPath("C:\\orbel.ini"), (user_ / "orbel.ini").string());
  // Asked for as "PINS" but stored as "pins": the lookup must return the name as it is on disk,
  // because the host's file names may be case-sensitive.
  EXPECT_EQ(plat::kernel::HostPath("D:\\PINS\\largest.pin"), (install_ / "pins/largest.pin").string());
  EXPECT_TRUE(plat::kernel::OnReadOnlyDrive((install_ / "pins/largest.pin").string()));
  EXPECT_FALSE(plat::kernel::OnReadOnlyDrive((user_ / "orbel.ini").string()));
  EXPECT_EQ(plat::kernel::FindProgramFile("orbelft.fon"), (install_ / "orbelft.fon").string());
  // Files elsewhere are on Z:, the installation read-only by that letter too.
  EXPECT_EQ(plat::kernel::WindowsPathOf("/etc/hostname"), "Z:\\etc\\hostname");
  EXPECT_EQ(plat::kernel::HostPath("Z:\\etc\\hostname"), "/etc/hostname");
  // The host path already starts with a slash, so "Z:" plus that path, with its slashes turned, is
  // a full Windows path to the same file. The write must be refused although the letter is not D:.
  std::string installedByZ = "Z:" + (install_ / "orbel.ini").string();
  std::replace(installedByZ.begin(), installedByZ.end(), '/', '\\');
  EXPECT_FALSE(WritePrivateProfileString("Sounds", "Music", "1", installedByZ.c_str()));
  char windows[MAX_PATH] = "";
  GetWindowsDirectory(windows, sizeof windows);
  EXPECT_STREQ(windows, "C:\\windows");
  char folder[MAX_PATH] = "";
  GetUserDataFolder(folder, sizeof folder);
  EXPECT_STREQ(folder, "C:\\3dorbel");

  // The installed files stay as they were: the kernel refuses to write on D:.
  EXPECT_EQ(_access("D:\\pins\\largest.pin", 2), -1);
  EXPECT_FALSE(DeleteFile("D:\\pins\\largest.pin"));
  EXPECT_FALSE(WritePrivateProfileString("Sounds", "Music", "1", "D:\\orbel.ini"));
  EXPECT_EQ(FileBytes(install_ / "pins/largest.pin"), "pins");
}

TEST_F(InstalledLayout, LaterRunsKeepTheUsersSettingsAndRegistryValue) {
  ASSERT_TRUE(SetUpOnce());
  // Stands for a user's own edits. The text has no [InstallPaths] section, so a second copy from
  // the installation would show at once.
  Put(user_ / "orbel.ini", "[Sounds]\r\nMusic=1\r\n");
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "3DORBEL", REG_SZ, "C:\\mine", 0), ERROR_SUCCESS);
  // Moves away so that the last check proves the second setup enters the per-user folder again,
  // instead of finding the process still there.
  fs::current_path(root_);
  ASSERT_TRUE(SetUpOnce());
  EXPECT_EQ(FileBytes(user_ / "orbel.ini"), "[Sounds]\r\nMusic=1\r\n");
  char value[MAX_PATH] = "";
  LONG size = sizeof value;
  ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "3DORBEL", value, &size), ERROR_SUCCESS);
  EXPECT_STREQ(value, "C:\\mine");
  EXPECT_EQ(fs::current_path(), user_);
}

TEST_F(InstalledLayout, TheDriveSettingsStillWinLetterByLetter) {
  fs::create_directories(root_ / "cd");
  // Names only D:. Its root is replaced and it is no longer read-only, while C: keeps the per-user
  // folder the setup gave it.
  setenv("ORBEL_DRIVES", ("D=" + (root_ / "cd").string() + ",cdrom").c_str(), 1);
  ASSERT_TRUE(SetUpOnce());
  EXPECT_EQ(plat::kernel::DriveOf('D')->root, (root_ / "cd").string());
  EXPECT_FALSE(plat::kernel::DriveOf('D')->read_only);
  EXPECT_EQ(plat::kernel::DriveOf('C')->root, user_.string());
  unsetenv("ORBEL_DRIVES");
}

TEST_F(InstalledLayout, AnUnreadableInstallationIsNamedAndNothingIsWritten) {
  std::string error;
  // Two faults in turn: first the folder exists without its settings file, then the folder itself
  // is missing. The error must name the path at fault in each case.
  fs::remove(install_ / "orbel.ini");
  EXPECT_FALSE(SetUpOnce(&error));
  EXPECT_THAT(error, HasSubstr((install_ / "orbel.ini").string()));
  install_ = root_ / "nowhere";
  EXPECT_FALSE(SetUpOnce(&error));
  EXPECT_THAT(error, HasSubstr((root_ / "nowhere").string()));
  // Looks at the parent of user_, so even an empty folder left by a failed setup would be noticed.
  EXPECT_FALSE(fs::exists(root_ / "xdg"));
}

TEST_F(InstalledLayout, TwoFirstRunsAtOnceLeaveOneWholeCopyAndNoTemporaries) {
  // Each child waits for the parent's word, then all set up at the same moment.
  int go[2];
  // The pipe serves as a starting gate and carries no data: a read on it blocks until the last
  // write end is closed, then returns 0 in all the waiting children.
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < 6; ++i) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child inherits a write end too. While it stayed open, the child's own read would never
      // see the end of the pipe and the test would hang.
      close(go[1]);
      char c;
      if (read(go[0], &c, 1) != 0) _exit(3);
      // _exit leaves without running the test framework's shutdown or flushing output buffers
      // copied from the parent. The results differ by code: 0 for success, 1 for a failed setup, 3
      // for a bad wait at the gate.
      _exit(SetUpOnce() ? 0 : 1);
    }
    children.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // everyone's read ends at once
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WIFEXITED comes first because the exit code means nothing if a signal ended the child.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Equality with a single conversion rules out a file cut short, written twice or mixed from two
  // writers.
  EXPECT_EQ(FileBytes(user_ / "orbel.ini"), plat::kernel::InstalledSettings(kSettings, "D:\\"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(user_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The full listing is compared, so a temporary file left by any of the six children fails here.
  // It is sorted first because directory order is unspecified.
  EXPECT_EQ(names, (std::vector<std::string>{"3dorbel", "orbel.ini", "windows"}));
}

// ---- the program itself ------------------------------------------------------------------------

struct Outcome {
  // Stays -1 until the child has been run, so an outcome that was not filled in does not look like
  // success.
  int status = -1;
  std::string out, err;
};

// Runs the build tree's program with exactly the environment given (and a path), in `cwd`.
Outcome RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
               const fs::path& cwd) {
  orbel::test::ChildProcess child;
  child.argv = {std::string(ORBEL_BINARY_DIR) + "/orbelwin"};
  child.argv.insert(child.argv.end(), args.begin(), args.end());
  // The list starts with a path alone, so HOME and the ORBEL_ variables of the calling shell do
  // not leak in; a test that passes an empty map runs without a home.
  child.env = {"PATH=/usr/bin:/bin"};
  for (const auto& [k, v] : env) child.env.push_back(k + "=" + v);
  // The sanitizers' own settings reach the child as they reach this program.
  for (const std::string& keep : orbel::test::SanitizerSettings()) child.env.push_back(keep);
  child.cwd = cwd.string();
  // The output goes beside the working folder, not into it, because tests check that the start
  // folder is still empty after the run.
  child.out = (cwd.parent_path() / "stdout.txt").string();
  child.err = (cwd.parent_path() / "stderr.txt").string();
  Outcome run;
  run.status = orbel::test::RunChild(child);
  run.out = FileBytes(child.out);
  run.err = FileBytes(child.err);
  // Removed once read, so a second run in the same test starts with no old output.
  fs::remove(child.out);
  fs::remove(child.err);
  return run;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orbel-entry-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    fs::create_directories(root_ / "start");
  }
  void TearDown() override { fs::remove_all(root_); }
  // Points the program's home, data, configuration and print folders into the scratch folder, so a
  // run cannot touch the real user's files and TearDown removes whatever it made.
  std::map<std::string, std::string> Home() const {
    return {{"HOME", (root_ / "home").string()},
            {"XDG_DATA_HOME", (root_ / "xdg").string()},
            {"XDG_CONFIG_HOME", (root_ / "config").string()},
            {"ORBEL_PRINT_CUPS", "0"},
            {"ORBEL_PRINT_FOLDER", (root_ / "printed").string()}};
  }
  // Used after a run to show that the program left nothing in the folder it was started from.
  bool StartFolderEmpty() const { return fs::is_empty(root_ / "start"); }
  fs::path root_;
};

TEST_F(Program, HelpAndVersionAnswerBeforeTheProgramAndAUsageErrorIsStatusTwo) {
  Outcome help = RunProgram({"--help"}, {}, root_ / "start");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, plat::kernel::EntryUsage("orbelwin"));
  EXPECT_EQ(help.err, "");
  Outcome version = RunProgram({"--version"}, {}, root_ / "start");
  EXPECT_EQ(version.status, 0);
  EXPECT_THAT(version.out, HasSubstr("3D Orbel"));
  // The second row has a well-formed option and value but is still refused: --screenshot on its
  // own is a usage error. The screenshot run further down passes --quit-after with it.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--bogus"}, {"--screenshot", "x.png"}}) {
    Outcome run = RunProgram(bad, {}, root_ / "start");
    EXPECT_EQ(run.status, 2) << bad[0];
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("Usage: orbelwin"));
  }
  EXPECT_TRUE(StartFolderEmpty());
}

TEST_F(Program, WithoutAHomeTheInstalledProgramSaysSoAndWritesNothing) {
  // The installation given here exists, so the missing home is the only reason left to fail.
  // Status 1 marks a failed start, against 2 for a usage error.
  Outcome run = RunProgram({"--data", ORBEL_BINARY_DIR "/install", "--backend", "headless"}, {}, root_ / "start");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("neither HOME nor XDG_DATA_HOME"));
  EXPECT_TRUE(StartFolderEmpty());
}

TEST_F(Program, AMissingInstallationIsNamedAndNothingIsWritten) {
  auto env = Home();
  // Gives the installation through the environment instead of --data, so this also shows that the
  // variable is read.
  env["ORBEL_DATA"] = (root_ / "gone").string();
  Outcome run = RunProgram({"--backend", "headless"}, env, root_ / "start");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr((root_ / "gone").string()));
  EXPECT_FALSE(fs::exists(root_ / "xdg"));
  EXPECT_TRUE(StartFolderEmpty());
}

// The installation's files: name, size and time of change, to see that a run changed none.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Listing(const fs::path& dir) {
  // A map keyed by path, so two listings compare equal whatever order the folder is walked in. An
  // added, removed, resized or rewritten file makes them differ.
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[e.path().string()] = {e.file_size(), e.last_write_time()};
  return out;
}

TEST_F(Program, TheInstalledProgramRunsOnItsOwnDrivesAndEndsWithAScreenshot) {
  const fs::path installation = ORBEL_BINARY_DIR "/install";
  // Taken before the first run and compared after both, since the second run could also write
  // where it should not.
  const auto before = Listing(installation);
  const fs::path shot = root_ / "shot.png";
  Outcome run = RunProgram({"--data", installation.string(), "--backend", "headless", "--screen", "640x480",
                        "--screenshot", shot.string(), "--quit-after", "3000"},
                       Home(), root_ / "start");
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::backend::ReadPng(shot.string(), &pixels, &w, &h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // The program ended as after a close: its settings copy holds the home location written at exit.
  const fs::path user = root_ / "xdg/orbel";
  // The backslashes show that this is the converted copy: the installed file would have a path
  // without the drive.
  EXPECT_THAT(FileBytes(user / "orbel.ini"), HasSubstr("pins=D:\\pins\\"));
  EXPECT_THAT(FileBytes(user / "orbel.ini"), HasSubstr("[Home Location]"));
  EXPECT_TRUE(fs::is_directory(user / "3dorbel"));
  EXPECT_THAT(FileBytes(user / "windows/registry.ini"), HasSubstr("3DORBEL"));
  EXPECT_TRUE(StartFolderEmpty());
  EXPECT_FALSE(fs::exists(root_ / "home"));  // XDG_DATA_HOME holds it all
  EXPECT_EQ(Listing(installation), before);

  // A later start keeps the copy; --workdir (relative to where the program starts) holds the
  // settings the program finds and writes instead.
  const std::string kept = FileBytes(user / "orbel.ini");
  // Already converted to D: paths, since relative ones would be looked up under the new working
  // folder. Put also makes the folder "mine", which has to exist before the program enters it.
  Put(root_ / "start/mine/orbel.ini",
      plat::kernel::InstalledSettings(FileBytes(installation / "orbel.ini"), "D:\\"));
  run = RunProgram({"--data", installation.string(), "--backend", "headless", "--workdir", "mine", "--quit-after", "1000"},
                   Home(), root_ / "start");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(FileBytes(root_ / "start/mine/orbel.ini"), HasSubstr("[Home Location]"));
  // The home location went to the other settings file, so the per-user copy must match byte for
  // byte what the first run left.
  EXPECT_EQ(FileBytes(user / "orbel.ini"), kept);
  EXPECT_EQ(Listing(installation), before);
}

}  // namespace
