// Helpers of the installation's tests: a temporary folder, the files of a tree, a shell command's
// status and output, and a byte comparison.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "support/files.h"

namespace orbel::install_test {

// A fresh folder under /tmp (prefix, then six random letters); it goes with all it holds.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    std::string tmpl = prefix + "XXXXXX";
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The files (and links) under a folder, by their paths relative to it.
inline std::set<std::string> FilesUnder(const std::filesystem::path& root) {
  std::set<std::string> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (!it->is_directory() || it->is_symlink()) files.insert(std::filesystem::relative(it->path(), root).string());
  return files;
}

// Runs a shell command and answers its exit status (-1 when it could not run or a signal ended
// it), with its standard output and error in *output.
inline int RunShell(const std::string& command, std::string* output) {
  int status = -1;
  *output = orbel::test::CommandOutput(command + " 2>&1", &status);
  return status;
}

// `cmake --install` of the build into DESTDIR=destdir (none when empty) with `prefix`: answers its
// exit status, with its output and the lines of the manifest it wrote. The build's manifest of
// the user's own install is put back afterwards.
inline int InstallTree(const std::filesystem::path& destdir, const std::string& prefix, std::string* output,
                       std::set<std::string>* manifestLines) {
  namespace fs = std::filesystem;
  const fs::path build = ORBEL_BINARY_DIR;
  const fs::path manifest = build / "install_manifest.txt";
  std::string kept;
  const bool hadManifest = fs::exists(manifest);
  if (hadManifest) {
    std::ifstream in(manifest, std::ios::binary);
    kept.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string command = (destdir.empty() ? "" : "DESTDIR='" + destdir.string() + "' ") + "'" +
                              ORBEL_CMAKE_COMMAND + "' --install '" + build.string() + "' --prefix '" + prefix + "'";
  const int status = RunShell(command, output);
  manifestLines->clear();
  {
    std::ifstream in(manifest);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) manifestLines->insert(line);
  }
  if (hadManifest)
    std::ofstream(manifest, std::ios::binary) << kept;
  else
    fs::remove(manifest);
  return status;
}

inline bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  char ba[65536], bb[65536];
  while (true) {
    fa.read(ba, sizeof ba);
    fb.read(bb, sizeof bb);
    if (fa.gcount() != fb.gcount()) return false;
    if (fa.gcount() == 0) return true;
    if (!std::equal(ba, ba + fa.gcount(), bb)) return false;
  }
}

}  // namespace orbel::install_test
