// The test installation as the kit's tests open it: its folder, a file's whole contents, and a
// fixture that makes the installation the working folder with its paths looked up afresh.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "media/filename.h"

namespace kit_test {

inline const std::filesystem::path kInstall = std::filesystem::path(ORBEL_BINARY_DIR) / "install";

// The whole file, empty when it cannot be read.
inline std::string Contents(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Each test runs in the installation's folder and leaves the working folder as it found it.
class InstalledFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(kInstall);
    ResetInstallPaths();
  }
  void TearDown() override {
    ResetInstallPaths();
    std::filesystem::current_path(old_);
  }

 private:
  std::filesystem::path old_;
};

}  // namespace kit_test
