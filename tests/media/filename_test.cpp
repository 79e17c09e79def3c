#include "media/filename.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/error_trap.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh working folder holding the given settings file (or none).
struct Resolver : ::testing::Test {
  fs::path old, dir;
  void SetUp() override {
    old = fs::current_path();
    dir = fs::temp_directory_path() / ("orbel-filename-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    ResetInstallPaths();
  }
  void TearDown() override {
    fs::current_path(old);
    fs::remove_all(dir);
    ResetInstallPaths();
  }
  void Settings(const std::string& text) { std::ofstream(dir / "orbel.ini") << text; }
  static std::string Resolve(const char* name) {
    char path[260];
    return FileName(name, path);
  }
};

TEST_F(Resolver, DefaultFoldersByExtensionAndPrefix) {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"bgenv.bmp", "dibs\\bgenv.bmp"},         {"gphys.avi", "avi\\gphys.avi"},
      {"trans.wav", "sounds\\trans.wav"},       {"game\\intro.avi", ".\\game\\intro.avi"},
      {"GPHYS.AVI", "avi\\GPHYS.AVI"},          {"Postcard\\flag.bmp", ".\\Postcard\\flag.bmp"},
      {"postcard\\country.wav", ".\\postcard\\country.wav"},  // the prefix wins over the extension
      {"paltable.sts", "stats\\paltable.sts"},  {"world.pin", "pins\\world.pin"},
      {"x.jpg", "dibs\\x.jpg"},                 {"3dorbel.hlp", "help\\3dorbel.hlp"},
  };
  for (const Case& c : cases) EXPECT_EQ(Resolve(c.name), c.path) << c.name;
}

TEST_F(Resolver, InstallPathsAndSpecificFiles) {
  std::string keys;
  for (int i = 0; i < 200; ++i) keys += "filler_key_number_" + std::to_string(i) + ".avi=x\n";  // > 2048 bytes of names
  Settings("[InstallPaths]\navi=D:\\DATA\\AVI\\\nsounds=snd\n[Specific Files]\n" + keys +
           "gphys.avi=E:\\MOVIES\\GLOBE.AVI\ngphys.avi=F:\\SECOND.AVI\nlast.bmp=C:\\LAST.BMP\n");
  EXPECT_EQ(Resolve("gphys.avi"), "E:\\MOVIES\\GLOBE.AVI");  // exact key, the first of two
  EXPECT_EQ(Resolve("GPHYS.AVI"), "D:\\DATA\\AVI\\GPHYS.AVI");  // keys match case and all
  EXPECT_EQ(Resolve("trans.wav"), "snd\\trans.wav");
  EXPECT_EQ(Resolve("last.bmp"), "C:\\LAST.BMP");  // found past the first 2048 bytes of names
  EXPECT_EQ(Resolve("bgenv.bmp"), "dibs\\bgenv.bmp");
}

TEST_F(Resolver, NamesWithoutACategoryAreReported) {
  ErrorTrap trap;
  Resolve("a.b.bmp");  // the extension is everything behind the first dot
  ASSERT_EQ(trap.boxes().size(), 1u);
  EXPECT_NE(trap.firstText().find("Could not determine file category of a.b.bmp"), std::string::npos);
  EXPECT_THROW(Resolve("noextension"), ProgramEnded);
  EXPECT_NE(trap.boxes()[1].text.find("Missing file extension in name : FileName(noextension);"), std::string::npos);
}

}  // namespace
