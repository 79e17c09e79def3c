// The place tables of the test installation, compiled from the kit's resource script into a
// module of their own for the suites that read them through the program's place accessors.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "globe/places.h"
#include "platform/win.h"
#include "support/rc_support.h"

namespace orbel::test {

inline const std::filesystem::path kTestInstallation = std::filesystem::path(ORBEL_BINARY_DIR) / "install";

class InstalledPlaceTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream f(kTestInstallation / "resources" / "orbelgen.rc");
    ASSERT_TRUE(f) << "build the datakit_test_install target first";
    std::stringstream script;
    script << f.rdbuf();
    module_ = RegisterRcScript(script.str(), (kTestInstallation / "resources").string());
    ASSERT_NE(module_, nullptr);
    FreePlaceNameCache();
  }
  static void TearDownTestSuite() {
    FreePlaceNameCache();
    if (module_) plat::UnregisterResourceArchive(module_);
    module_ = nullptr;
  }
  static inline HINSTANCE module_ = nullptr;
};

}  // namespace orbel::test
