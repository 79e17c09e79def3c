// A scratch world for the kernel tests: a fresh working folder, Windows directory and drive
// table per test, all under one temporary folder that is removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kernel/drives.h"

class KernelWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orbel-kernel-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::create_directories(root_ + "/work");
    std::filesystem::create_directories(root_ + "/windows");
    ASSERT_EQ(chdir((root_ + "/work").c_str()), 0);
    setenv("ORBEL_WINDOWS_DIR", (root_ + "/windows").c_str(), 1);
    unsetenv("ORBEL_DRIVES");
    plat::kernel::ReloadDriveTable();
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    unsetenv("ORBEL_DRIVES");
    plat::kernel::ReloadDriveTable();
    std::filesystem::remove_all(root_);
  }

  void SetDrives(const std::string& table) {
    setenv("ORBEL_DRIVES", table.c_str(), 1);
    plat::kernel::ReloadDriveTable();
  }

  // Writes a file below the scratch folder (creating its folders) and answers its full path.
  std::string Put(const std::string& rel, const std::string& bytes = "") {
    std::filesystem::path p = std::filesystem::path(root_) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::string root_;
  std::filesystem::path old_cwd_;
};
