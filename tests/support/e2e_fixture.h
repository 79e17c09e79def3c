// The whole program for end-to-end tests: one run of it from WinMain, in a death test's child of
// its own (so that its exit handlers run as at a real exit), on the headless layer with the drives
// the installed entry gives it: C: the user's folder in a fresh home (HOME, XDG_*), D: the test
// installation as `cmake --install` staged it (ORBEL_STAGED_PREFIX, else the kit's test
// installation), read-only; and a temporary file-printer folder. The test gives the run's steps; each runs when the program has nothing left
// to do (the layer's idle hook), and its input is taken by the program's own loops, as a person's
// would be.
//
//   TEST(Globe, Starts) {
//     orbel::e2e::Run([](orbel::e2e::Program& p) {
//       p.Step("the environmental globe", [] { orbel::e2e::CheckModeScreen(...); });
//       p.Menu({"&File", "E&xit"});
//     });
//   }
//
// After every step the run checks, and names the step in what it finds:
//  - no top-level window is shown that the step did not open (a box the program shows through its
//    error box function is named with its caption and text; so is any other new window, and the
//    run ends there); popup menus and the window named by StepOpening are the step's own;
//  - the error stream holds nothing (it is captured for the whole run: error reports,
//    container-library and sanitizer lines all land there);
//  - the main window still answers (a message to it comes back with its caption).
// A step that does not give the program back to its loop within its budget (real time) ends the
// run: the screen is saved (HangScreenshotPath) and the top-level windows listed.
//
// What is found wrong is collected (Check) and written, each after the test's name, on the
// child's error stream at its end; the child exits 0 only when nothing was found and WinMain
// answered 1 (File, Exit).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win.h"

namespace orbel::e2e {

struct Options {
  int width = 640;  // the screen
  int height = 480;
  int bpp = 32;               // 8: the palette device
  int stepBudgetMs = 60000;   // real time a step may take before the run counts it hung
  bool music = false;         // the settings' music switch
  // The run's home folder (HOME; its .local/share/orbel is drive C:), made when missing and kept:
  // runs given the same one are one user's. Empty: a fresh home of the run's own.
  std::string home;
  // Runs in the child once WinMain has returned, before the end's checks: for what the end
  // leaves behind (the files it wrote). Check reports there too.
  std::function<void()> atEnd;
};

// A menu item by its text (compared without '&' and without what follows a tab) or, for the
// owner-drawn Contents items, by its command id: a submenu's item matches the id of any command
// its submenu holds, so {"&Contents", 2101, 2101} chooses the Atmosphere in the Earth sciences.
struct Item {
  Item(const char* text) : text(text) {}  // NOLINT: a text item reads as its text
  Item(std::string text) : text(std::move(text)) {}  // NOLINT
  Item(int command) : command(command) {}  // NOLINT: a Contents item reads as its command
  std::string text;
  int command = 0;
};

class Program {
 public:
  // A step: `act` checks what the program shows and gives it its next input (through Queue or the
  // input helpers below, which queue).
  void Step(std::string name, std::function<void()> act);
  // A step whose input opens a top-level window (a dialog, a message box) with this caption.
  void StepOpening(std::string caption, std::string name, std::function<void()> act);
  // Steps that click the menu bar's item `path[0]`, then each item in the menu that opened: the
  // last one's command runs. `opens`: the caption of a window the command opens.
  void Menu(const std::vector<Item>& path, const std::string& opens = "");
  // File, Exit: the run's usual last step.
  void Exit();

  const Options& options() const { return options_; }
  // For the fixture.
  explicit Program(Options options) : options_(std::move(options)) {}
  struct StepRecord {
    std::string name;
    std::string opens;
    std::function<void()> act;
  };
  std::vector<StepRecord>& steps() { return steps_; }

 private:
  Options options_;
  std::vector<StepRecord> steps_;
};

// Runs the program in a death test's child with the steps `script` gives, and expects the child to
// find nothing wrong. Called from a test's body.
void Run(const std::function<void(Program&)>& script, const Options& options = {});

// ---- inside a step ---------------------------------------------------------------------------
// A problem of the run (see above); false when ok is false.
bool Check(bool ok, const std::string& what);
// The step running now, for messages.
const std::string& CurrentStep();
// Input given from a step is only queued; the program's loop takes it after the step. Queue
// inside Queue queues with the outer one.
void Queue(const std::function<void()>& input);
// A step's checks and its input together: all it does is queued for the program's loop.
std::function<void()> Queued(std::function<void()> act);

// The main window's client point on the screen.
POINT ClientOnScreen(int x, int y);
// y of the normal (600-line) layout on this screen's layout (the small screen moves it up).
int LayoutY(int y);
// Clicks (queued): a control of the main window by its id; the menu bar's item of that text; a
// client point; keys.
void ClickControl(int id);
void ClickMenuBar(const std::string& text);
void ClickClient(int x, int y);
void DragClient(int x0, int y0, int x1, int y1, int steps = 8);
void Key(int vk, bool shift = false, bool ctrl = false, bool alt = false);
void Type(const std::string& text);
// While a menu is open: clicks the item (queued) in its deepest menu; false when it has none such.
bool ClickOpenMenuItem(const Item& item);
// The menu bar item's rectangle on the screen; false without such an item.
bool MenuBarItemRect(const std::string& text, RECT* out);
// Dialogs: plat::testing's dialog driver (platform/testing/dialog_driver.h) on the window
// OpenDialog answers, its clicks inside Queue.

// ---- the screenshots -------------------------------------------------------------------------
// (a) How many pixels of the main window's client area differ from the installed background
// picture `bmp` (decoded by the program's own picture loader, through its colour table), leaving
// out the main window's visible child windows and the `drawn` rectangles (client coordinates of
// the normal layout, moved with LayoutY). `first` gets the first such client point, `box` the
// rectangle that holds them all.
int DifferingBackgroundPixels(const char* bmp, const std::vector<RECT>& drawn, POINT* first = nullptr,
                              RECT* box = nullptr);
// (b) How many pixels of the screen at the client point (x, y) differ from frame `frame` of the
// installed movie `avi` (a file name of the installation, or a path as the mode tables give it), as the frame reader decodes it for this display; -1 when the frame cannot
// be read. DecodedFrame gives the frame's pixels (0x00RRGGBB, top row first).
int DifferingFramePixels(const char* avi, LONG frame, int x, int y);
std::vector<uint32_t> DecodedFrame(const char* avi, LONG frame, int* width, int* height);
// The frame number a movie of the test installation carries in its top row (white start cell,
// sixteen white or black bit cells, lowest first, a red end cell, 8 pixels each), read from the
// screen at the client point (x, y) where the movie's top-left pixel shows; -1 without a code.
int ShownFrameNumber(int x, int y);
// (c) The whole screen against tests/e2e/pictures/<name>.png, tolerance 0. On a difference the
// actual screen is saved beside it as <name>.actual.png; with ORBEL_UPDATE_PICTURES=1 the
// reference is written instead. At a depth of 8 the pictures are palette PNGs.
bool CheckScreenPicture(const std::string& name);
// The three in one: the background outside `drawn`, the globe or movie area at (x, y) against the
// frame, and the whole screen against its picture; each names `mode` when it fails.
struct ModeScreen {
  std::string mode;            // for messages
  const char* background;      // installed picture file, e.g. "bgenv.bmp"
  std::vector<RECT> drawn;     // client rectangles (normal layout) the mode draws over it
  const char* movie;           // installed movie of the globe or movie area
  LONG frame;                  // the frame it must show
  int x, y;                    // the area's client point (this screen's layout)
  std::string picture;         // tests/e2e/pictures/<picture>.png
};
void CheckModeScreen(const ModeScreen& screen);

// Where a screenshot of this run goes ($ORBEL_E2E_SCREENSHOTS, else the build's e2e-screenshots).
std::string ScreenshotPath(const std::string& name);

}  // namespace orbel::e2e
