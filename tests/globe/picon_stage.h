// Country picons for the globe tests that run a main window over test place tables: a table of
// flag picons (RCDATA 27001) compiled beside the tables, the test installation's flag frames in
// the working folder, and a back buffer and picon background for the picons to be blended into.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "globe/places.h"
#include "globe/placewriter.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/resource.h"
#include "platform/win.h"
#include "support/globe_places_fixture.h"
#include "support/mainwin_fixture.h"
#include "support/rc_support.h"

namespace picon_stage {

// The flag picon of a country: its click leads to the country's postcards.
inline PiconRecord CountryPicon(CountryID country) {
  PiconRecord r{};
  r.homeMode = 2002;
  r.code = 4;
  r.placeId = static_cast<int16_t>(country);
  r.frame = 0;
  r.zoom = -1;
  r.weight = 500;
  r.targetMode = 2006;
  r.range = 1 << 26;
  return r;
}

// The records, ended as the tables end, as RCDATA 27001 written into `dir`: its script line.
inline std::string TableScript(const std::vector<PiconRecord>& records, const std::string& dir) {
  std::vector<uint8_t> bytes(sizeof(PiconRecord) * (records.size() + 1));
  std::memcpy(bytes.data(), records.data(), sizeof(PiconRecord) * records.size());
  PiconRecord end{};
  end.homeMode = end.code = end.placeId = end.frame = end.zoom = end.weight = end.targetMode = -1;
  end.range = -1;
  std::memcpy(bytes.data() + sizeof(PiconRecord) * records.size(), &end, sizeof end);
  const std::string path = dir + "/picflags.bin";
  EXPECT_TRUE(placewriter::WriteResourceFile(path, bytes)) << path;
  return placewriter::RcDataLine(27001, path);
}

// A resource module of test place tables with a picon table; with `programScript` also the
// program's own resource script (its dialog templates and pictures).
class PlacesWithPicons {
 public:
  PlacesWithPicons(const globe_places_fixture::PlaceSet& set, const std::vector<PiconRecord>& picons,
                   bool programScript) {
    static std::atomic<int> serial{0};
    dir_ = (std::filesystem::temp_directory_path() /
            ("orbel-picons-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)))
               .string();
    std::filesystem::create_directories(dir_);
    const std::string resources = std::string(ORBEL_SOURCE_DIR) + "/resources";
    std::stringstream script;
    if (programScript) {
      std::ifstream in(resources + "/orbel.rc");
      EXPECT_TRUE(in) << "the program's resource script is missing";
      script << in.rdbuf() << "\n";
    }
    script << globe_places_fixture::PlaceTablesScript(set, dir_) << TableScript(picons, dir_);
    module_ = orbel::test::RegisterRcScript(script.str(), resources);
  }
  ~PlacesWithPicons() {
    FreePlaceNameCache();
    if (module_) plat::UnregisterResourceArchive(module_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  PlacesWithPicons(const PlacesWithPicons&) = delete;
  PlacesWithPicons& operator=(const PlacesWithPicons&) = delete;
  HINSTANCE module() const { return module_; }

 private:
  HINSTANCE module_ = nullptr;
  std::string dir_;
};

// The main window ready to show country picons, in the working folder `folder` (the current one):
// the flag frames of the test installation linked into its "avi" folder and opened, a back buffer
// and a picon background of the window's own, and picons on in the mode. Undone on destruction.
class Stage {
 public:
  Stage(OrbelWin* window, const std::filesystem::path& folder) : window_(window) {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "avi");
    for (const char* name : {"flag.avi", "flagmask.avi"}) {
      std::error_code error;
      fs::create_symlink(orbel::test::kRoadInstallation / "avi" / name, folder / "avi" / name, error);
      EXPECT_FALSE(error) << name << ": " << error.message();
    }
    ResetInstallPaths();
    flagPiconFrames.Open("flag.avi", "flagmask.avi");
    HDC screen = GetDC(nullptr);
    oldBack_ = window->backgroundBitmap;
    oldPiconBack_ = window->piconBackground;
    window->backgroundBitmap = back_ = CreateCompatibleBitmap(screen, 640, 480);
    window->piconBackground = piconBack_ = CreateCompatibleBitmap(screen, kPiconWidth, kPiconHeight);
    ReleaseDC(nullptr, screen);
    window->modeParameters.piconFlag = 1;
  }
  ~Stage() {
    window_->StopPiconTimer();  // the picons shown started it
    delete window_->currentPicon;
    window_->currentPicon = nullptr;
    // Unless the test put pictures of its own in their place.
    if (window_->backgroundBitmap == back_) window_->backgroundBitmap = oldBack_;
    if (window_->piconBackground == piconBack_) window_->piconBackground = oldPiconBack_;
    DeleteObject(back_);
    DeleteObject(piconBack_);
    flagPiconFrames.Close();
    ResetInstallPaths();
  }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

 private:
  OrbelWin* window_;
  HBITMAP back_ = nullptr, piconBack_ = nullptr, oldBack_ = nullptr, oldPiconBack_ = nullptr;
};

// The country whose picon the window shows: its picon's target, 0 with none shown.
inline int32_t ShownPiconTarget(const OrbelWin* window) {
  return window->currentPicon && window->currentPicon->shown ? window->currentPicon->target : 0;
}

}  // namespace picon_stage
