// The installed program run as its own process, as a desktop starts it: from the staged prefix
// with the run command's test form (--screenshot FILE --quit-after MS, headless), and from a
// prefix moved away from where it was installed. Each run has a fresh home and leaves the prefix
// as it found it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "install/install_support.h"
#include "support/files.h"
#include "platform/layer.h"
#include "platform/png.h"
#include "platform/resource.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/child_process.h"
#include "support/e2e_fixture.h"
#include "support/mainwin_fixture.h"

namespace {

namespace fs = std::filesystem;
using orbel::test::FileBytes;
namespace pt = plat::testing;
using orbel::install_test::FilesUnder;
using orbel::install_test::InstallTree;
using orbel::install_test::TempFolder;

const fs::path kStage = ORBEL_STAGED_PREFIX;
const fs::path kBuild = ORBEL_BINARY_DIR;

// What a prefix holds, file by file: size and modification time, to see that a run changed
// nothing there.
std::map<std::string, std::pair<uintmax_t, int64_t>> Snapshot(const fs::path& prefix) {
  std::map<std::string, std::pair<uintmax_t, int64_t>> files;
  for (const std::string& f : FilesUnder(prefix)) {
    struct stat st {};
    if (lstat((prefix / f).c_str(), &st) == 0)
      files[f] = {static_cast<uintmax_t>(st.st_size), st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return files;
}

struct Outcome {
  int status = -1;  // exit status; 128 + the signal; -1 when it did not start or ran too long
  std::string errors;  // its standard error
};

// Runs an installed program with `args`, its home (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME) in
// `home` and nothing of the caller's ORBEL_ settings, from the working folder `cwd`.
Outcome RunInstalled(const fs::path& program, const std::vector<std::string>& args, const fs::path& home,
                     const fs::path& cwd) {
  orbel::test::ChildProcess child;
  child.env = orbel::test::EnvironmentWithout({"ORBEL_", "HOME=", "XDG_"});
  child.env.push_back("HOME=" + home.string());
  child.env.push_back("XDG_DATA_HOME=" + (home / "data").string());
  child.env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
  child.env.push_back("XDG_RUNTIME_DIR=" + home.string());
  child.env.push_back("ORBEL_PRINT_FOLDER=" + (home / "printed").string());
  child.argv = {program.string()};
  child.argv.insert(child.argv.end(), args.begin(), args.end());
  child.cwd = cwd.string();
  child.err = (home / "stderr.txt").string();
  Outcome outcome;
  outcome.status = orbel::test::RunChild(child);
  outcome.errors = FileBytes(child.err);
  return outcome;
}

// A value of [Home Location] in a settings file, or `fallback`.
long HomeValue(const std::string& settings, const std::string& key, long fallback) {
  const std::optional<std::string> value = orbel::test::IniValue(settings, "Home Location", key);
  return value ? std::strtol(value->c_str(), nullptr, 10) : fallback;
}

// Frame `n` of an installed movie as the frame reader decodes it for a 32-bit display,
// 0x00RRGGBB, top row first.
std::vector<uint32_t> DecodedFrame(const fs::path& movie, LONG n, int* width, int* height) {
  return orbel::e2e::DecodedFrame(movie.c_str(), n, width, height);
}

// The places of a screenshot where a picture stands pixel for pixel.
std::vector<POINT> PlacesOf(const std::vector<uint32_t>& screen, int sw, int sh, const std::vector<uint32_t>& picture,
                            int pw, int ph) {
  std::vector<POINT> places;
  for (int y = 0; y + ph <= sh; ++y)
    for (int x = 0; x + pw <= sw; ++x) {
      bool same = true;
      for (int row = 0; same && row < ph; ++row)
        for (int col = 0; same && col < pw; ++col)
          same = (screen[static_cast<size_t>(y + row) * sw + x + col] & 0xFFFFFF) == picture[row * pw + col];
      if (same) places.push_back({x, y});
    }
  return places;
}

// The frame of genv.avi the home view shows at zoom 0, by the program's own tiling tables.
LONG HomeViewFrame(long latitude, long longitude) {
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  HINSTANCE module = archive.empty() ? nullptr : plat::RegisterResourceArchive(archive.data(), archive.size());
  if (!module) return -1;
  GlobeRecord* home = nullptr;
  RECT area{60, 87, 372, 399};
  SetupGlobeRecords(module, &home, &area, 2000, static_cast<BinaryAngle>(latitude), static_cast<BinaryAngle>(longitude),
                    0);
  const LONG frame = home ? home->frame : -1;
  FreeGlobeRecords(&home);
  return frame;
}

TEST(RunCommand, TheStagedProgramRunsHeadlessAndItsScreenshotShowsTheHomeViewsGlobeFrame) {
  TempFolder home("/tmp/orbel_install_run_");
  ASSERT_FALSE(home.path().empty());
  const fs::path desktop = home.path() / "desktop";  // where the desktop happens to start it
  fs::create_directories(desktop);
  const auto before = Snapshot(kStage);
  const fs::path shot = home.path() / "shot.png";
  const Outcome run = RunInstalled(kStage / "bin/orbelwin",
                                   {"--backend", "headless", "--screenshot", shot.string(), "--quit-after", "20000"},
                                   home.path(), desktop);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "") << "the program wrote to its error stream";
  EXPECT_TRUE(Snapshot(kStage) == before) << "the run changed files under the prefix";
  EXPECT_TRUE(FilesUnder(desktop).empty()) << "the run wrote into the folder it was started in";

  std::vector<uint32_t> screen;
  int sw = 0, sh = 0;
  std::string error;
  ASSERT_TRUE(plat::backend::ReadPng(shot.string(), &screen, &sw, &sh, &error)) << error;

  pt::StartOptions options;
  options.width = sw;
  options.height = sh;
  ASSERT_TRUE(pt::Start(options));
  // The home the program ran with is the one it wrote back into the user's settings at its end.
  const std::string settings = FileBytes(home.path() / "data/orbel/orbel.ini");
  EXPECT_NE(settings.find("Home Location Latitude="), std::string::npos) << "no home location in C:\\orbel.ini";
  const LONG frame = HomeViewFrame(HomeValue(settings, "Home Location Latitude", 614418932),
                                   HomeValue(settings, "Home Location Longitude", -1988809));
  ASSERT_GE(frame, 0) << "the home view has no frame";
  int fw = 0, fh = 0, nw = 0, nh = 0;
  const std::vector<uint32_t> expected = DecodedFrame(kStage / "share/orbel/avi/genv.avi", frame, &fw, &fh);
  const std::vector<uint32_t> neighbour = DecodedFrame(kStage / "share/orbel/avi/genv.avi", frame + 1, &nw, &nh);
  pt::Stop();
  ASSERT_FALSE(expected.empty()) << "genv.avi has no frame " << frame;
  const std::vector<POINT> places = PlacesOf(screen, sw, sh, expected, fw, fh);
  ASSERT_EQ(places.size(), 1u) << "the home view's frame " << frame << " is not the screenshot's globe area";
  // The comparison tells frames apart: the next view's frame is not there.
  if (!neighbour.empty() && neighbour != expected) {
    EXPECT_TRUE(PlacesOf(screen, sw, sh, neighbour, nw, nh).empty());
  }
}

// A tree installed for /usr/local into DESTDIR, then moved elsewhere as a whole: both programs
// find their installation beside them and run there, each making its user's files in its fresh
// home and writing nothing into the tree.
TEST(MovedPrefix, BothProgramsRunFromATreeInstalledForAnotherPrefix) {
  TempFolder root("/tmp/orbel_install_moved_");
  ASSERT_FALSE(root.path().empty());
  std::string output;
  std::set<std::string> manifest;
  ASSERT_EQ(InstallTree(root.path() / "tree", "/usr/local", &output, &manifest), 0) << output;
  const fs::path moved = root.path() / "elsewhere/orbel";
  fs::create_directories(moved.parent_path());
  fs::rename(root.path() / "tree/usr/local", moved);
  fs::remove_all(root.path() / "tree");
  const auto before = Snapshot(moved);
  for (const char* program : {"orbelwin", "orbelwin16"}) {
    SCOPED_TRACE(program);
    const fs::path home = root.path() / (std::string("home-") + program);
    fs::create_directories(home);
    const Outcome run = RunInstalled(moved / "bin" / program, {"--backend", "headless", "--quit-after", "5000"}, home,
                                     home);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "") << "the program wrote to its error stream";
    EXPECT_TRUE(fs::exists(home / "data/orbel/orbel.ini")) << "no settings copy in the user's folder";
    EXPECT_TRUE(Snapshot(moved) == before) << "the run changed files under the prefix";
  }
}

}  // namespace
