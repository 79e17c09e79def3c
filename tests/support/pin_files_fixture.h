// The common ground of the tests of pin files and the pins' own text and picture files: a
// scratch folder with a Windows folder of its own inside, so that the user data folder lies
// there too ("home/3dorbel"), files read and written byte for byte, the Windows form of a host
// path, the message boxes a call shows answered with OK, and the pin list itself: a pin added by
// name and the list emptied for the next test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "features/mappins.h"
#include "features/pininfo.h"
#include "platform/testing/dialog_driver.h"
#include "platform/win.h"
#include "support/files.h"
#include "support/scratch_folder.h"

namespace pin_files {

namespace fs = std::filesystem;

inline std::string Bytes(const fs::path& path) { return orbel::test::FileBytes(path); }

// Writes the file, making the folders it lies in.
inline void Write(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The Windows form of a host path, as the program names files.
inline std::string Win(const fs::path& host) {
  char out[MAX_PATH];
  const std::string s = host.string();
  GetFullPathName(s.c_str(), sizeof out, out, nullptr);
  return out;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Adds a pin at binary angles (the name copied into a buffer of the adder's own); the pin's id.
inline int AddPin(const char* name, BinaryAngle latitude, BinaryAngle longitude, int flags = 196,
                  const char* text = nullptr, const char* image = nullptr) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s", name);
  return AddMapPin(latitude, longitude, buffer, flags, text, image) & 0xFFFF;
}

// The pin list as a test starts from: the user's pins back and then gone, no temporary pin, no
// file name, nothing altered.
inline void ClearMapPins() {
  RestoreUserMapPins();
  AllowTemporaryMapPin(0);
  RemoveAllMapPins();
  ResetCurrentPinFileName(nullptr);
  SetMapPinListAltered(0);
  SetMapPinFileAltered(0);
}

struct Box {
  std::string caption, text;
};

// Answers the message boxes the call shows with OK and gives what they said.
inline std::vector<Box> Answering(const std::function<void()>& call, int boxes = 1) {
  namespace pt = plat::testing;
  std::vector<Box> seen;
  std::vector<std::function<void()>> steps;
  for (int i = 0; i < boxes; ++i)
    steps.push_back([&seen] {
      HWND box = pt::OpenDialog();
      if (box == nullptr) {
        ADD_FAILURE() << "no message box is open";
        return;
      }
      seen.push_back({pt::Caption(box), pt::BoxText(box)});
      pt::PressButton(box, IDOK);
    });
  pt::RunStepsWhenIdle(steps);
  call();
  return seen;
}

// A name given and the name the program should make of it (a caption, a file name).
struct NameCase {
  const char* given;  // may be null
  const char* wanted;
};

// Checks what `make` makes of each case's name.
template <size_t N>
void ExpectNames(const NameCase (&cases)[N], const std::function<std::string(const char*)>& make) {
  for (const NameCase& c : cases) EXPECT_EQ(make(c.given), c.wanted) << (c.given ? c.given : "null");
}

// A scratch folder, entered, whose "home/windows" is the Windows folder (ORBEL_WINDOWS_DIR) while
// it lasts: the user data folder is then its "home/3dorbel". Leave puts the old setting back.
class PinScratch {
 public:
  PinScratch() = default;
  PinScratch(const PinScratch&) = delete;
  PinScratch& operator=(const PinScratch&) = delete;
  ~PinScratch() { Leave(); }

  // prefix names the folder, e.g. "/tmp/orbel_pinfile_".
  bool Enter(const std::string& prefix) {
    if (!folder_.Enter(prefix)) return false;
    entered_ = true;
    const char* old = std::getenv("ORBEL_WINDOWS_DIR");
    hadWindows_ = old != nullptr;
    oldWindows_ = old ? old : "";
    fs::create_directories(path() / "home" / "windows");
    setenv("ORBEL_WINDOWS_DIR", (path() / "home" / "windows").c_str(), 1);
    return true;
  }
  void Leave() {
    if (!entered_) return;
    entered_ = false;
    if (hadWindows_)
      setenv("ORBEL_WINDOWS_DIR", oldWindows_.c_str(), 1);
    else
      unsetenv("ORBEL_WINDOWS_DIR");
    folder_.Leave();
  }
  const fs::path& path() const { return folder_.path(); }
  // The user data folder the program finds under this Windows folder.
  fs::path UserFolder() const { return path() / "home" / "3dorbel"; }

 private:
  ScratchFolder folder_;
  bool entered_ = false, hadWindows_ = false;
  std::string oldWindows_;
};

}  // namespace pin_files
