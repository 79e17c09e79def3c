// Resources for tests: compile a resource script given as text and register the archive, so a
// test can make its own dialogs, menus, accelerators, strings and bitmaps from a few lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resource.h"

namespace orbel::test {

// Compiles `script` (the familiar resource-script syntax; relative file names start at
// `base_dir`, and `#include "orbelids.h"` finds the program's ids header) into archive bytes.
// On a script error the test fails with the compiler's message and the answer is empty.
std::vector<uint8_t> CompileRcScript(std::string_view script, const std::string& base_dir = "");

// Compiles and registers the script; answers the archive's module handle, or NULL (with the
// test failed) when the script does not compile.
HINSTANCE RegisterRcScript(std::string_view script, const std::string& base_dir = "");

// A registered script that goes away with the scope.
class ScopedRcScript {
 public:
  explicit ScopedRcScript(std::string_view script, const std::string& base_dir = "")
      : module_(RegisterRcScript(script, base_dir)) {}
  virtual ~ScopedRcScript() {
    if (module_) plat::UnregisterResourceArchive(module_);
  }
  ScopedRcScript(const ScopedRcScript&) = delete;
  ScopedRcScript& operator=(const ScopedRcScript&) = delete;
  HINSTANCE module() const { return module_; }

 private:
  HINSTANCE module_;
};

// The program's own resource script, resources/orbel.rc, compiled and registered for the scope.
class ProgramResources : public ScopedRcScript {
 public:
  ProgramResources();
};

// An installation's generated resource script (resources/orbelgen.rc) with each file it names
// given by its full path, so it compiles from any folder; without `statistics`, its STATDATA
// lines are left out. Empty, with the test failed, when the installation has no script.
std::string InstalledResourceScript(const std::filesystem::path& installation, bool statistics = true);

}  // namespace orbel::test
