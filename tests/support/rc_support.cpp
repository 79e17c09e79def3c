/*
 * Turns resource-script text into a registered module in two steps: the script is compiled to
 * archive bytes, which are then handed to the platform. Failures go through ADD_FAILURE, which
 * lets the test run on, so callers must check for an empty vector, a null module or an empty
 * string.
 */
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
  // A failed compile has already been reported, so no second failure is added.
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

std::string InstalledResourceScript(const std::filesystem::path& installation, bool statistics) {
  const std::filesystem::path resources = installation / "resources";
  std::ifstream generated(resources / "orbelgen.rc");
  if (!generated) {
    ADD_FAILURE() << "no " << (resources / "orbelgen.rc").string() << ": build the datakit_test_install target first";
    return "";
  }
  std::string script, line;
  while (std::getline(generated, line)) {
    if (!statistics && line.find(" STATDATA ") != std::string::npos) continue;
    // The text between the first and last quote is the file name: under /inst/resources, "a.bmp"
    // becomes "/inst/resources/a.bmp". With no quote both are npos, with one they are equal, and
    // the line passes unchanged.
    const size_t open = line.find('"'), close = line.rfind('"');
    if (open != std::string::npos && close > open)
      line = line.substr(0, open + 1) + (resources / line.substr(open + 1, close - open - 1)).string() + line.substr(close);
    script += line + "\n";
  }
  return script;
}

}  // namespace orbel::test
