/*
 * Gives each quiz game test its surroundings by swapping process-wide state, the ORBEL_WINDOWS_DIR
 * variable and AppInstance, and putting the saved values back afterwards. SetUp calls UseResources
 * with no additions; a test can call it again to replace the script.
 */
#include "support/game_fixtures.h"

#include <stdlib.h>

#include <filesystem>

#include "app/program.h"

namespace game_test {

const char* const kDefaultNames[10] = {"Ann", "Bea", "Cal", "Dee", "Eve", "Fay", "Gus", "Hal", "Ida", "Jo"};

bool Shown(const ErrorTrap& errors, const std::string& text) {
  for (const ErrorBox& box : errors.boxes())
    if (box.text.find(text) != std::string::npos) return true;
  return false;
}

std::string GameResourceLines(const std::string& dir) {
  const std::string face = dir + "/face.bmp";
  EXPECT_TRUE(app_test::WriteSolidBmp(face, 120, 40, kFaceColour));
  std::string lines = "101 BITMAP \"" + face + "\"\nSTRINGTABLE\nBEGIN\n";
  for (int i = 0; i < 10; ++i) lines += "  " + std::to_string(i + 1) + ", \"" + kDefaultNames[i] + "\"\n";
  return lines + "END\n";
}

void GameTest::SetUp() {
  FrameworkTest::SetUp();
  ASSERT_TRUE(scratch.Enter("/tmp/orbel_game_"));
  std::filesystem::create_directories(scratch.path() / "windows");
  // Copied into a string because setenv may invalidate the pointer getenv gave; the flag tells an
  // empty value from an unset one.
  if (const char* dir = getenv("ORBEL_WINDOWS_DIR")) {
    hadWindowsDir = true;
    oldWindowsDir = dir;
  }
  setenv("ORBEL_WINDOWS_DIR", (scratch.path() / "windows").c_str(), 1);
  programResources = std::make_unique<orbel::test::ProgramResources>();
  ASSERT_NE(programResources->module(), nullptr);
  oldInstance = AppInstance;
  UseResources("");
  errors = std::make_unique<ErrorTrap>();
}

void GameTest::UseResources(const std::string& extraLines) {
  // The old script is released before the new one is registered, and extra lines of an earlier
  // call are not carried over.
  gameResources.reset();
  gameResources = std::make_unique<orbel::test::ScopedRcScript>(
      GameResourceLines(scratch.path().string()) + extraLines, scratch.path().string());
  ASSERT_NE(gameResources->module(), nullptr);
  AppInstance = gameResources->module();
}

void GameTest::TearDown() {
  errors.reset();
  // Put back first, so that AppInstance does not outlast the module released next.
  AppInstance = oldInstance;
  gameResources.reset();
  programResources.reset();
  if (hadWindowsDir)
    setenv("ORBEL_WINDOWS_DIR", oldWindowsDir.c_str(), 1);
  else
    unsetenv("ORBEL_WINDOWS_DIR");
  scratch.Leave();
  FrameworkTest::TearDown();
}

std::string GameTest::WindowsFile(const std::string& name) const { return (scratch.path() / "windows" / name).string(); }

}  // namespace game_test
