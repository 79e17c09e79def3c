// A real main window for tests: the program's resources as the deliverable embeds them (its own
// script with the test installation's generated resources), a working folder over the test
// installation with the pictures and sounds of the main globes written where the installation has
// none yet, and the platform on a 640 x 480 screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/errors.h"
#include "mainwin/orbelwin.h"
#include "platform/types.h"
#include "support/road_content.h"
#include "support/scratch_folder.h"

namespace orbel::test {

inline const std::filesystem::path kRoadInstallation = std::filesystem::path(ORBEL_BINARY_DIR) / "install";

// The program's archive: resources/orbel.rc with the installation's generated resources, compiled
// once per process; empty (with the test failed) when it does not compile.
const std::vector<uint8_t>& ProgramArchiveOnTestInstallation();

// A death test's child that ends with _Exit leaves its folders behind: the parent makes one folder
// for them before the child starts and removes it with all it holds when the child has ended.
// The child (which runs the test's body again up to the death test, in a process of its own)
// finds that folder in the environment and makes the road folders inside it. Made in the test's
// body before EXPECT_EXIT; only the process that made the folder removes it.
class ChildFolders {
 public:
  explicit ChildFolders(const std::string& prefix = "/tmp/orbel_e2e_");
  ~ChildFolders();
  ChildFolders(const ChildFolders&) = delete;
  ChildFolders& operator=(const ChildFolders&) = delete;
  // The folder the children's folders go in (empty when none could be made).
  const std::string& path() const { return path_; }
  // Where a folder named by `prefix` goes: inside the parent's folder when a parent made one.
  static std::string PrefixFor(const std::string& prefix);

 private:
  std::string path_;
  bool owner_ = false;
};

// What a death test's child finds, for its parent to read: each problem is named as it is found,
// and the child ends by writing them all to stderr, each after its test's name, and leaving with
// _Exit, its code 0 only when nothing was found and WinMain answered 1 (File, Exit).
std::vector<std::string>& ChildProblems();
void Check(bool ok, const std::string& what);
[[noreturn]] void EndChild(int winMainAnswer);
// An error box the program shows is a problem of its own: named, a continuable one answered Yes
// (for SetErrorBoxFunction).
int RecordErrorBox(HWND, LPCSTR text, LPCSTR caption, UINT style);
// The program ended by an error report: named, and the child ends (for SetErrorEndHook).
void EndedByError(ErrorEnd, int status);

// A working folder for the program over the test installation: its data folders linked, its
// settings file copied (so a test may change it), and the missing road content written. Enter
// makes it (inside a death test parent's folder when there is one, see ChildFolders) and moves
// into it; Leave (or the destructor) moves back and removes it.
class RoadFolder {
 public:
  bool Enter(const std::string& prefix = "/tmp/orbel_road_");
  // The same over another installation's folder (e.g. the staged prefix's share/orbel).
  bool Enter(const std::string& prefix, const std::filesystem::path& installation);
  void Leave() { folder_.Leave(); }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  ScratchFolder folder_;
};

// The 16-bit build's world in a death test's child, in the road folder it runs in: the layer on a
// 640 x 480 screen with the 16-bit platform (under Windows 95 when asked), the file printer
// writing into the folder's "pages" (PNG pages at 300 dpi when asked, else PDFs), no picon
// timer (the steps run when the program has nothing left to do, and a running timer always has
// a next tick on the virtual clock), the missing road content, and the program's resources in
// its main module, as the deliverable embeds them. Answers the main module; a layer that does
// not start ends the child.
HINSTANCE StartWin16Program(bool underWindows95, bool pngPages);

// The layer on the SDL2 back end with a 640 x 480 screen of 32 bits (SDL's drivers are the
// caller's to choose); false when it does not start.
bool StartSdl2Layer();

// A main window whose client area shows its back buffer (backgroundBitmap) as it is, for the game,
// which draws there, without the main window's own painting.
class BackBufferWindow : public OrbelWin {
 public:
  LRESULT Paint(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A real main window object for a test that has started the platform itself and uses the object
// for the globe, framework or media code it tests: made (and deleted) in a road folder with the
// program's resources as the program instance; in between the test's working folder, instance
// and main globe record are in place again. When it goes, the object gets back its own frame
// readers, label queue and globe record (a test may put its own in their place) and the test's
// main window pointer is put back.
class RealMainWindow {
 public:
  explicit RealMainWindow(bool openWindow = false);
  // `make` builds the object (a test's own kind of main window).
  RealMainWindow(const std::function<OrbelWin*()>& make, bool openWindow);
  ~RealMainWindow();
  RealMainWindow(const RealMainWindow&) = delete;
  RealMainWindow& operator=(const RealMainWindow&) = delete;
  OrbelWin& get() { return *window_; }
  OrbelWin* operator->() { return window_; }
  // The program's resources (registered for the helper's lifetime).
  HINSTANCE programModule() const { return module_; }

 private:
  RoadFolder folder_;
  HINSTANCE module_ = nullptr;
  HINSTANCE oldInstance_ = nullptr;
  OrbelWin* oldMain_ = nullptr;
  OrbelWin* window_ = nullptr;
  GlobeRecord* ownGlobe_ = nullptr;
  PAVI* ownReaders_[3] = {};
  PlaceQueue* ownQueue_ = nullptr;
};

// The test installation holds the main globes' zoom levels 0 and 1 only (their frames end with
// those levels); a mode entered from a menu or a picon first goes to its place at the place's own
// zoom level, which may be deeper, and the frame reader then says that the frame is not there.
// That box, for a frame past the installed levels of a globe of exactly those frames, is the
// installation's; any other is the road's problem. NoteInstalledGlobeFrames (in the road's folder)
// counts those frames; RecordRoadErrorBox answers that box Yes and records every other
// (RecordErrorBox).
void NoteInstalledGlobeFrames();
bool PastTheInstalledZoomLevels(const char* text);
int RecordRoadErrorBox(HWND, LPCSTR text, LPCSTR caption, UINT style);

// Runs `action` once after `ms` of the clock, from a thread timer: while the program is kept busy
// (a spin, a running picon timer) it never waits for the idle hook, so what happens then runs on
// the clock. One action at a time.
void After(UINT ms, std::function<void()> action);

// The number of the picon of a mode in the exhibits' table of `module` (the browser's
// thumbnails), -1 when the table has none.
int PiconNumberOfMode(HINSTANCE module, int32_t mode);

// A road's steps, run in order, each when the program has nothing left to do: Next is the
// platform's idle hook. `around`, when given, runs each step (it is handed the step's number and
// the step, and calls it) for a road's own lines about every step. With every step done the
// program waited for nothing more: that is a problem (Check), and the program is told to quit.
class IdleSteps {
 public:
  using Around = std::function<void(size_t number, const std::function<void()>& step)>;
  explicit IdleSteps(Around around = nullptr) : around_(std::move(around)) {}
  void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool Next();

 private:
  Around around_;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};

// Runs actions from inside the time-bar player's play loop, on the bar's repaints (the loop
// repaints it once a step): Proc takes the bar's place as its window procedure (`old` keeps the
// bar's own), counts the repaints during a play in `paints` and runs the first of `actions` left
// on each of them.
struct TimeBarPlayHook {
  static inline WNDPROC old = nullptr;
  static inline std::vector<std::function<void()>> actions;
  static inline int paints = 0;
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM wp, LPARAM lp);
};

// The platform on a 640 x 480 screen, the framework's window classes, the program's resources as
// the program instance and a road folder; Make builds the main window object and, unless told
// otherwise, its window as start-up does.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The object (kept in MainWindowObject) and, with openWindow, its window; `make` builds a
  // test's own kind of main window.
  OrbelWin* Make(bool openWindow = true, const std::function<OrbelWin*()>& make = nullptr);
  // Destroys the window (when it has one) and deletes the object.
  void Delete();
  HWND Handle() const { return window ? window->GetHandle() : nullptr; }
  // The client point as a screen point.
  POINT Screen(int x, int y) const;

  OrbelWin* window = nullptr;
  RoadFolder folder;
  HINSTANCE module = nullptr;
  int screenWidth = 640, screenHeight = 480, screenBits = 32;
};

// The main window's child windows by their control ids.
std::multiset<int> ChildWindows();

}  // namespace orbel::test
