#include "support/rc_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/rc/rc.h"

namespace orbel::test {

std::vector<uint8_t> CompileRcScript(std::string_view script, const std::string& base_dir) {
  rc::Options options;
  options.include_dirs.push_back(std::string(ORBEL_RC_SOURCE_DIR) + "/resources");
  rc::Result r = rc::CompileText(script, "<test script>", base_dir, options);
  if (!r.ok) {
    ADD_FAILURE() << "resource script does not compile: " << r.error;
    return {};
  }
  return r.archive;
}

HINSTANCE RegisterRcScript(std::string_view script, const std::string& base_dir) {
  std::vector<uint8_t> bytes = CompileRcScript(script, base_dir);
  if (bytes.empty()) return nullptr;
  HINSTANCE module = plat::RegisterResourceArchive(bytes.data(), bytes.size());
  if (!module) ADD_FAILURE() << "the compiled archive was refused";
  return module;
}

namespace {

std::string ProgramScript() {
  std::ifstream in(ORBEL_RC_SOURCE_DIR "/resources/orbel.rc");
  std::stringstream script;
  script << in.rdbuf();
  return script.str();
}

}  // namespace

ProgramResources::ProgramResources() : ScopedRcScript(ProgramScript(), ORBEL_RC_SOURCE_DIR "/resources") {}

}  // namespace orbel::test
