// A fresh folder under /tmp for a test that reads and writes files by relative name, as the
// program does: Enter makes it and moves into it; Leave (or the destructor) moves back to where
// the test started and removes the folder with all it holds.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class ScratchFolder {
 public:
  ScratchFolder() = default;
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() { Leave(); }

  // prefix names the folder, e.g. "/tmp/orbel_vfw_"; six random letters follow it.
  bool Enter(const std::string& prefix) {
    std::string tmpl = prefix + "XXXXXX";
    if (!mkdtemp(tmpl.data())) return false;
    dir_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    return true;
  }

  void Leave() {
    if (dir_.empty()) return;
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    dir_.clear();
  }

  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_, old_;
};
