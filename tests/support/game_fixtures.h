// The quiz game's tests on the headless layer: a scratch folder that is also the Windows
// directory (where "orbelhi.ini" lives), the game's test resources as the program's instance
// (the default high-score names as strings 1 to 10 and a plain grey button face as bitmap 101),
// the program's own resources beside them for the dialogs, and the error boxes captured.
#pragma once

#include <memory>
#include <string>

#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/rc_support.h"
#include "support/scratch_folder.h"

namespace game_test {

constexpr COLORREF kFaceColour = RGB(128, 128, 128);
// The names of strings 1 to 10 in the test resources.
extern const char* const kDefaultNames[10];

// Whether one of the error boxes shown holds `text` (a fatal error shows a second box after it).
bool Shown(const ErrorTrap& errors, const std::string& text);

// The script lines of the test resources; the face is written into `dir`.
std::string GameResourceLines(const std::string& dir);

class GameTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Registers `extraLines` with the game's test resources as the program's instance.
  void UseResources(const std::string& extraLines);
  std::string WindowsFile(const std::string& name) const;
  HINSTANCE program() const { return programResources->module(); }

  ScratchFolder scratch;
  std::unique_ptr<orbel::test::ProgramResources> programResources;
  std::unique_ptr<orbel::test::ScopedRcScript> gameResources;
  std::unique_ptr<ErrorTrap> errors;

 private:
  HINSTANCE oldInstance = nullptr;
  std::string oldWindowsDir;
  bool hadWindowsDir = false;
};

}  // namespace game_test
