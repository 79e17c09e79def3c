// What `cmake --install` makes: the prefix the build stages for the tests (the same rules a user's
// install runs), a DESTDIR tree with its manifest, and the check that stops an install whose data
// installation is not the one the executables embed.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "install/install_support.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using orbel::test::FileBytes;
using orbel::install_test::FilesUnder;
using orbel::install_test::InstallTree;
using orbel::install_test::RunShell;
using orbel::install_test::SameBytes;
using orbel::install_test::TempFolder;

const fs::path kStage = ORBEL_STAGED_PREFIX;
const fs::path kBuild = ORBEL_BINARY_DIR;
const fs::path kSource = ORBEL_SOURCE_DIR;
const fs::path kInstallation = ORBEL_PROGRAM_INSTALLATION;  // the one this build's executables embed

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The files the install takes from the source tree as they are, by their place under the prefix.
std::vector<std::pair<std::string, fs::path>> FilesFromTheSources() {
  std::vector<std::pair<std::string, fs::path>> files = {
      {"share/doc/orbel/README.md", kSource / "README.md"},
      {"share/applications/orbel.desktop", kSource / "resources/desktop/orbel.desktop"},
      {"share/man/man1/orbelwin.1", kSource / "resources/desktop/orbelwin.1"},
      {"share/icons/hicolor/scalable/apps/orbel.svg", kSource / "resources/icons/hicolor/scalable/apps/orbel.svg"},
  };
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size) + "/apps/orbel.png";
    files.push_back({"share/icons/hicolor/" + folder, kSource / "resources/icons/hicolor" / folder});
  }
  return files;
}

// Every file a fresh install puts under the prefix, relative to it: the two programs, the data
// installation without the resource inputs the executables were compiled from, the desktop's
// files, the documents.
std::set<std::string> ExpectedFiles() {
  std::set<std::string> files = {"bin/orbelwin", "bin/orbelwin16", "share/doc/orbel/credits",
                                 "share/metainfo/orbel.metainfo.xml", "share/man/man1/orbelwin16.1"};
  for (const auto& [installed, source] : FilesFromTheSources()) files.insert(installed);
  for (const std::string& f : FilesUnder(kInstallation))
    if (f.rfind("resources/", 0) != 0) files.insert("share/orbel/" + f);
  return files;
}

// The layout's fixed names: what the program and the desktop look for at each place.
const char* const kNamedFiles[] = {
    "bin/orbelwin",           "bin/orbelwin16",           "share/orbel/orbel.ini",
    "share/orbel/orbelft.fon", "share/orbel/help/3dorbel/index.html", "share/orbel/avi/genv.avi",
    "share/orbel/credits",    "share/orbel/datakit.stamp", "share/doc/orbel/README.md",
    "share/doc/orbel/credits",  "share/applications/orbel.desktop", "share/metainfo/orbel.metainfo.xml",
    "share/icons/hicolor/48x48/apps/orbel.png", "share/icons/hicolor/scalable/apps/orbel.svg",
    "share/man/man1/orbelwin.1", "share/man/man1/orbelwin16.1",
};

std::string Missing(const std::set<std::string>& want, const std::set<std::string>& have) {
  std::vector<std::string> gone;
  std::set_difference(want.begin(), want.end(), have.begin(), have.end(), std::back_inserter(gone));
  std::string text;
  for (size_t i = 0; i < gone.size() && i < 10; ++i) text += " " + gone[i];
  return text;
}

TEST(StagedPrefix, HoldsTheProgramsTheDataInstallationAndTheDocumentsAsBuilt) {
  ASSERT_TRUE(fs::exists(kInstallation / "datakit.stamp")) << "no data installation at " << kInstallation;
  const std::set<std::string> staged = FilesUnder(kStage);
  for (const char* name : kNamedFiles) EXPECT_TRUE(staged.count(name)) << name << " is not in " << kStage;
  // Installed over again at each build, it holds what a fresh install makes, no file more.
  const std::set<std::string> expected = ExpectedFiles();
  EXPECT_EQ(Missing(expected, staged), "") << "missing from " << kStage;
  EXPECT_EQ(Missing(staged, expected), "") << "in " << kStage << " but not in the layout";
  EXPECT_FALSE(fs::exists(kStage / "share/orbel/resources")) << "the resource inputs are installed";

  // The files are the build's own, byte for byte.
  for (const char* program : {"orbelwin", "orbelwin16"}) {
    EXPECT_TRUE(SameBytes(kBuild / program, kStage / "bin" / program)) << program;
    const auto perms = fs::status(kStage / "bin" / program).permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program << " is not executable by every user";
  }
  for (const std::string& f : FilesUnder(kInstallation)) {
    if (f.rfind("resources/", 0) == 0) continue;
    const fs::path installed = kStage / "share/orbel" / f;
    EXPECT_TRUE(SameBytes(kInstallation / f, installed)) << installed;
    // Data for every user, written by nobody but the one who installs.
    const auto perms = fs::status(installed).permissions();
    EXPECT_EQ(perms & (fs::perms::group_write | fs::perms::others_write), fs::perms::none) << installed;
    EXPECT_NE(perms & fs::perms::others_read, fs::perms::none) << installed;
  }
  for (const auto& [installed, source] : FilesFromTheSources())
    EXPECT_TRUE(SameBytes(source, kStage / installed)) << installed << " is not " << source;
  EXPECT_TRUE(SameBytes(kInstallation / "credits", kStage / "share/doc/orbel/credits"));
}

TEST(DestdirTree, HoldsExactlyTheLayoutUnderThePrefixAndTheManifestListsIt) {
  TempFolder root("/tmp/orbel_install_destdir_");
  ASSERT_FALSE(root.path().empty());
  const fs::path destdir = root.path() / "tree";
  std::string output;
  std::set<std::string> listed;
  const int status = InstallTree(destdir, "/usr/local", &output, &listed);
  ASSERT_EQ(status, 0) << output;

  // Everything lands under DESTDIR/usr/local, and only the layout does.
  std::set<std::string> top;
  for (const auto& e : fs::directory_iterator(destdir)) top.insert(e.path().filename().string());
  EXPECT_EQ(top, std::set<std::string>{"usr"});
  const std::set<std::string> installed = FilesUnder(destdir / "usr/local");
  const std::set<std::string> expected = ExpectedFiles();
  EXPECT_EQ(Missing(expected, installed), "") << "missing";
  EXPECT_EQ(Missing(installed, expected), "") << "not in the layout";

  // The manifest a removal goes by names each file where the tree is meant to go, /usr/local.
  std::set<std::string> files;
  for (const std::string& f : installed) files.insert("/usr/local/" + f);
  EXPECT_EQ(Missing(files, listed), "") << "not in the manifest";
  EXPECT_EQ(Missing(listed, files), "") << "in the manifest but not installed";
}

// The build stages the tests' prefix again at each build (an install of its own, as scripts/run's
// into build/prefix): the manifest of the user's last install stays for its removal.
TEST(Staging, KeepsTheManifestOfTheUsersOwnInstall) {
  const fs::path manifest = kBuild / "install_manifest.txt";
  const bool hadManifest = fs::exists(manifest);
  std::string kept;
  if (hadManifest) kept = FileBytes(manifest);
  const std::string users = "/usr/local/bin/orbelwin\n/usr/local/bin/orbelwin16\n";
  std::ofstream(manifest, std::ios::binary) << users;
  std::string output;
  const int status = RunShell(Quoted(ORBEL_CMAKE_COMMAND) + " -DBUILD=" + Quoted(kBuild) + " -DPREFIX=" +
                                  Quoted(kStage) + " -P " + Quoted(kSource / "cmake/Stage.cmake"),
                              &output);
  const std::string after = FileBytes(manifest);
  if (hadManifest)
    std::ofstream(manifest, std::ios::binary) << kept;
  else
    fs::remove(manifest);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(after, users);
}

// The check `cmake --install` runs first, on stamps of its own.
TEST(InstallCheck, PassesMatchingStampsAndStopsOnEveryOtherWithAMessage) {
  TempFolder root("/tmp/orbel_install_check_");
  ASSERT_FALSE(root.path().empty());
  auto write = [&](const char* name, const char* text) {
    std::ofstream(root.path() / name) << text;
    return root.path() / name;
  };
  const fs::path test = write("test.stamp", "profile=test\nversion=2\n");
  const fs::path testAgain = write("test-again.stamp", "profile=test\nversion=2\n");
  const fs::path full = write("full.stamp", "profile=full\nversion=2\n");
  const fs::path older = write("older.stamp", "profile=test\nversion=1\n");
  const fs::path none = root.path() / "none.stamp";
  struct Case {
    const char* what;
    fs::path built, source;
    int status;
    const char* says;
  } cases[] = {
      {"the same installation", test, testAgain, 0, ""},
      {"another profile", test, full, 1, "\"profile=test, version=2\", but"},
      {"another kit version", test, older, 1, "stamp \"profile=test, version=1\""},
      {"the program not built", none, test, 1, "the program is not built yet"},
      {"no data installation", test, none, 1, "no data installation at"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string output;
    const int status = RunShell(Quoted(ORBEL_CMAKE_COMMAND) + " -DORBEL_BUILT_STAMP=" + Quoted(c.built) +
                               " -DORBEL_SOURCE_STAMP=" + Quoted(c.source) + " -DORBEL_SOURCE_DIR=" +
                               Quoted(root.path()) + " -DORBEL_BUILD_DIR=" + Quoted(kBuild) + " -P " +
                               Quoted(kSource / "cmake/InstallCheck.cmake"),
                           &output);
    EXPECT_EQ(status != 0, c.status != 0) << output;
    if (c.status != 0) {
      // CMake wraps its messages; the words are what matter.
      std::string flat;
      std::istringstream words(output);
      for (std::string w; words >> w;) flat += (flat.empty() ? "" : " ") + w;
      EXPECT_NE(flat.find(c.says), std::string::npos) << output;
      EXPECT_NE(flat.find("then install"), std::string::npos) << "the message says what to do: " << output;
    }
  }
}

}  // namespace
