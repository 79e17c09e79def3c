// A user's files outlive the installation: the first start of an installed program makes them
// once, later starts keep what the user changed, and installing again over the same prefix
// touches none of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "install/install_support.h"
#include "support/files.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
using orbel::test::FileBytes;
using orbel::install_test::FilesUnder;
using orbel::install_test::InstallTree;
using orbel::install_test::RunShell;
using orbel::install_test::TempFolder;

// Each file under a folder with its bytes, to see what a step changed.
std::map<std::string, std::string> Contents(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const std::string& f : FilesUnder(root))
    if (fs::is_regular_file(root / f)) files[f] = FileBytes(root / f);
  return files;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class Reinstall : public ::testing::Test {
 protected:
  // The installed program, headless, in a clean environment whose only home is the test's.
  int Start(const fs::path& prefix, std::string* output) {
    orbel::test::ChildProcess child;
    child.argv = {(prefix / "bin/orbelwin").string(), "--backend", "headless", "--quit-after", "2000"};
    child.env = {"PATH=/usr/bin:/bin",
                 "HOME=" + (root_.path() / "home").string(),
                 "XDG_DATA_HOME=" + (root_.path() / "data").string(),
                 "XDG_CONFIG_HOME=" + (root_.path() / "config").string(),
                 "ORBEL_PRINT_CUPS=0",
                 "ORBEL_PRINT_FOLDER=" + (root_.path() / "printed").string()};
    for (const std::string& keep : orbel::test::SanitizerSettings()) child.env.push_back(keep);
    child.cwd = (root_.path() / "start").string();
    child.out = child.err = (root_.path() / "output.txt").string();
    const int status = orbel::test::RunChild(child);
    std::ifstream in(child.out, std::ios::binary);
    output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status;
  }
  void SetUp() override {
    ASSERT_FALSE(root_.path().empty());
    fs::create_directories(root_.path() / "start");
  }
  TempFolder root_{"/tmp/orbel-reinstall-"};
};

TEST_F(Reinstall, TheUsersFilesAreMadeOnceKeptByLaterStartsAndLeftAloneByAnotherInstall) {
  const fs::path prefix = root_.path() / "prefix";
  std::string output;
  std::set<std::string> manifest;
  ASSERT_EQ(InstallTree("", prefix.string(), &output, &manifest), 0) << output;

  ASSERT_EQ(Start(prefix, &output), 0) << output;
  const fs::path user = root_.path() / "data/orbel";
  const fs::path settings = user / "orbel.ini";
  ASSERT_TRUE(fs::is_regular_file(settings));
  EXPECT_TRUE(fs::is_directory(user / "windows"));
  EXPECT_TRUE(fs::is_directory(user / "3dorbel"));
  EXPECT_EQ(Count(FileBytes(user / "windows/registry.ini"), "3DORBEL"), 1u);
  EXPECT_FALSE(fs::exists(root_.path() / "home")) << "the data home holds all of the user's files";
  EXPECT_TRUE(fs::is_empty(root_.path() / "start")) << "the program wrote into the folder it started in";

  // The user changes a preference (the settings' own line ends kept); the next start reads it and
  // keeps it.
  std::string text = FileBytes(settings);
  const size_t section = text.find("[Preferences]");
  ASSERT_NE(section, std::string::npos) << text;
  const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const size_t old = text.find("Metric measurement units=", section);
  if (old != std::string::npos) text.erase(old, text.find('\n', old) + 1 - old);
  text.insert(text.find('\n', section) + 1, "Metric measurement units=1" + eol);
  {
    std::ofstream out(settings, std::ios::binary | std::ios::trunc);
    out << text;
  }
  ASSERT_EQ(Start(prefix, &output), 0) << output;
  EXPECT_NE(FileBytes(settings).find("Metric measurement units=1"), std::string::npos);

  // Installing again over the prefix changes none of the user's files, and the start after it
  // still finds them: no second copy of the settings, no second registry value.
  const auto userFiles = Contents(user);
  ASSERT_EQ(InstallTree("", prefix.string(), &output, &manifest), 0) << output;
  EXPECT_EQ(Contents(user), userFiles);
  ASSERT_EQ(Start(prefix, &output), 0) << output;
  EXPECT_NE(FileBytes(settings).find("Metric measurement units=1"), std::string::npos);
  EXPECT_EQ(Count(FileBytes(user / "windows/registry.ini"), "3DORBEL"), 1u);
}

}  // namespace
