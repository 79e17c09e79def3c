/*
 * Drives the whole program through a script of user steps in a child process and reports the
 * problems found there. Run starts the child; Child prepares folders, drives, layer and resources,
 * has the script record its steps and calls WinMain. From then on the layer's idle hook, NextStep,
 * keeps things moving: it checks what the last step left behind, then starts the next. A guard
 * thread shares the RunState and ends a run whose step takes too long. Check gathers problems
 * without stopping, and EndRun prints them and ends the child. The later functions are for use
 * inside a step: queued input, and comparisons of the screen with pictures and movie frames.
 */
#include "support/e2e_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "app/errors.h"
#include "datakit/framecode.h"
#include "app/program.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/kernel/userfiles.h"
#include "platform/layer.h"
#include "platform/png.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/user/menu_track.h"
#include "support/mainwin_fixture.h"

// Present in a sanitizer build only.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace orbel::e2e {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// ---- the program's steps --------------------------------------------------------------------

void Program::Step(std::string name, std::function<void()> act) {
  // The empty caption means that the step may leave no new window open but a menu; AfterStep
  // reports others.
  steps_.push_back({std::move(name), "", std::move(act)});
}

// The caption is compared whole with the new window's title. It permits the window but does not
// demand it: a step whose window never appears passes here, and the steps after it have to notice.
void Program::StepOpening(std::string caption, std::string name, std::function<void()> act) {
  steps_.push_back({std::move(name), std::move(caption), std::move(act)});
}

namespace {
// Menu text as a user reads it, so that scripts need not match mnemonics or shortcuts:
// "E&xit\tAlt+F4" becomes "Exit".
std::string Plain(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') break;
    if (c != '&') out += c;
  }
  return out;
}
// Command 0 means that the item is named by its text.
std::string ItemName(const Item& item) { return item.command ? "command " + std::to_string(item.command) : item.text; }
}  // namespace

// Records one step for the menu bar and one for each further item, since a menu has to be open
// before its items can be found. The steps run long after this returns, so the lambdas hold copies
// of what they need.
void Program::Menu(const std::vector<Item>& path, const std::string& opens) {
  if (path.empty()) return;
  std::string whole;
  for (const Item& i : path) whole += (whole.empty() ? "" : " > ") + Plain(ItemName(i));
  // The first item is looked up by text alone and so needs one, even where the later ones go by
  // command number.
  const std::string bar = path[0].text;
  Step("the menu bar's " + Plain(bar) + " (" + whole + ")", [bar] {
    RECT r;
    if (!Check(MenuBarItemRect(bar, &r), "the menu bar has " + bar)) return;
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    Queue([x, y] { pt::Click(x, y); });
  });
  // The item at index 1 needs one open menu, the item at index 2 a submenu as well, hence two
  // levels; the index serves as the required depth.
  for (size_t i = 1; i < path.size(); ++i) {
    const Item item = path[i];
    const size_t level = i;
    auto act = [item, level, whole] {
      if (!Check(pt::OpenMenuLevels() >= static_cast<int>(level), "a menu is open for " + whole))
        return;
      Check(ClickOpenMenuItem(item), "the open menu has " + ItemName(item) + " (" + whole + ")");
    };
    const std::string name = "the menu item " + Plain(ItemName(item)) + " (" + whole + ")";
    // Only the last click may open the window; the earlier ones open menus, which AfterStep lets
    // pass without a caption.
    if (i + 1 == path.size() && !opens.empty())
      StepOpening(opens, name, act);
    else
      Step(name, act);
  }
}

// A script has to end the program, by this or another way: NextStep reports a program that still
// waits once the steps are used up.
void Program::Exit() { Menu({"&File", "E&xit"}); }

// ---- the run's state ------------------------------------------------------------------------

namespace {

// The main thread and the guard both use this. The mutex covers the deadline and the stop flag,
// and `wake` tells the guard that one of them changed.
struct RunState {
  Options options;
  std::vector<Program::StepRecord> steps;
  // The index of the step to start next, and so also the number of steps started, which Child
  // compares with the whole at the end.
  size_t next = 0;
  std::string current = "the start";
  std::string opens;  // the caption the running step may open
  // The visible top-level windows when the running step began; AfterStep takes any other for new.
  std::set<HWND> windowsBefore;
  // The error stream: the run's file, and the real one.
  int savedStderr = -1;
  // Empty until Child redirects the stream; the functions that read the file do nothing before
  // that.
  std::string errorsPath;
  // How many bytes of the file were already looked at, so that a message is blamed on one step
  // only.
  long errorsRead = 0;
  // The hang guard.
  std::mutex mutex;
  std::condition_variable wake;
  // No time limit holds until the first ArmGuard.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  bool stop = false;
  std::thread guard;
};

RunState& State() {
  static RunState* state = new RunState();  // lives to the child's _Exit
  return *state;
}

// "Suite.Name" of the running test, used in messages and in the names of screenshot files; "e2e"
// when no test is running.
std::string TestName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return test ? std::string(test->test_suite_name()) + "." + test->name() : "e2e";
}

// Writes to the real error stream, past the run's capture.
void ToRealStderr(const std::string& text) {
  const int fd = State().savedStderr >= 0 ? State().savedStderr : 2;
  size_t done = 0;
  // write may take only part of the text, so the rest is tried again; an error or no progress
  // gives up, as there is nowhere left to report it.
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

// Ends the child with 0 when no problem was gathered, else 1; Run accepts 0 only. _Exit runs no
// destructors, so this can be called in the middle of a step while the guard thread is still
// running, where destroying the unjoined thread object would abort.
[[noreturn]] void EndRun(int winMainAnswer, bool checkAnswer) {
  RunState& s = State();
  // Callers that give up midway have no answer of WinMain to judge and pass false.
  if (checkAnswer) Check(winMainAnswer == 1, "the run ended with " + std::to_string(winMainAnswer) + ", not File, Exit's 1");
  // The real stream has to be back before the problems are printed, else they would land in the
  // run's own file. The flush comes first, so that text still buffered goes to that file.
  if (s.savedStderr >= 0) {
    std::fflush(stderr);
    dup2(s.savedStderr, 2);
  }
  for (const std::string& p : orbel::test::ChildProblems()) std::fprintf(stderr, "%s: %s\n", TestName().c_str(), p.c_str());
  std::fflush(stderr);
  std::_Exit(orbel::test::ChildProblems().empty() ? 0 : 1);
}

// One window for a report, such as "Frame" (Recorder) hidden, with the box's text after a colon
// where there is any.
std::string WindowLine(HWND h) {
  char caption[128] = "", cls[64] = "";
  GetWindowText(h, caption, sizeof caption);
  GetClassName(h, cls, sizeof cls);
  std::string line = std::string("\"") + caption + "\" (" + cls + ")";
  if (!IsWindowVisible(h)) line += " hidden";
  const std::string text = pt::BoxText(h);
  if (!text.empty()) line += ": " + text;
  return line;
}

// EnumWindows takes a plain function, so the lambda captures nothing and gets the list and the
// filter through its LPARAM. Both live on this stack frame, which lasts as long as the
// enumeration. Answering TRUE keeps it going.
std::vector<HWND> TopLevelWindows(bool visibleOnly) {
  std::vector<HWND> list;
  struct Ctx {
    std::vector<HWND>* list;
    bool visible;
  } ctx{&list, visibleOnly};
  EnumWindows(
      [](HWND h, LPARAM p) {
        auto* c = reinterpret_cast<Ctx*>(p);
        if (!c->visible || IsWindowVisible(h)) c->list->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return list;
}

std::string WindowList() {
  std::string text;
  for (HWND h : TopLevelWindows(false)) text += "  " + WindowLine(h) + "\n";
  return text.empty() ? "  (none)\n" : text;
}

// An open menu is a top-level window too; without this test AfterStep would report it after a
// click on the menu bar.
bool IsMenuWindow(HWND h) {
  char cls[64] = "";
  GetClassName(h, cls, sizeof cls);
  return std::string(cls) == "#32768";  // the popup menus' class
}

// Gives the running step its whole time budget from now on. The wake is needed: a guard still
// waiting on the endless first deadline would otherwise never learn of the real one.
void ArmGuard() {
  RunState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.options.stepBudgetMs);
  s.wake.notify_all();
}

// Runs on its own thread, since the main thread may be stuck in the very step that is to be
// reported.
void GuardLoop() {
  RunState& s = State();
  std::unique_lock<std::mutex> lock(s.mutex);
  while (!s.stop) {
    // The clock decides, not the reason for waking: a new deadline, a stop or a chance wake-up all
    // come back here and are judged afresh.
    if (std::chrono::steady_clock::now() >= s.deadline) {
      const std::string step = s.current;
      const std::string shot = ScreenshotPath(TestName() + "-hang.png");
      pt::SaveScreen(shot);
      // Standard error goes to the run's file by now, so the report is written past it. _Exit then
      // ends the process although the main thread hangs, with a status different from EndRun's 0
      // and 1.
      ToRealStderr(TestName() + ": the step \"" + step + "\" did not finish within " +
                   std::to_string(s.options.stepBudgetMs) + " ms; the last screen is " + shot +
                   "; the top-level windows:\n" + WindowList());
      std::_Exit(3);
    }
    // The wait gives up the mutex, which lets ArmGuard set a new deadline meanwhile.
    s.wake.wait_until(lock, s.deadline);
  }
}

// Anything new on the error stream since the last look.
void CheckErrorStream() {
  RunState& s = State();
  if (s.errorsPath.empty()) return;
  // Text still in the stdio buffer would be missing from the file and be blamed on a later step.
  std::fflush(stderr);
  FILE* f = std::fopen(s.errorsPath.c_str(), "rb");
  if (!f) return;
  std::fseek(f, s.errorsRead, SEEK_SET);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  // Advanced by the full length, before the text is shortened below, so that a tail cut off here
  // does not turn up after the next step.
  s.errorsRead += static_cast<long>(text.size());
  if (!text.empty()) {
    if (text.size() > 2000) text = text.substr(0, 2000) + "...";
    // Any output at all is a problem, even a harmless warning.
    Check(false, "the error stream after " + s.current + ": " + text);
  }
}

// What is to be checked after a step: its windows, the error stream, the main window's answer.
void AfterStep() {
  RunState& s = State();
  // Comes first because an unexpected window below ends the run, and the messages would then be
  // lost.
  CheckErrorStream();
  for (HWND h : TopLevelWindows(true)) {
    // Windows that may show: the main one, those already visible when the step began, and open
    // menus.
    if (h == MainWindowHandle || s.windowsBefore.count(h) || IsMenuWindow(h)) continue;
    char caption[128] = "";
    GetWindowText(h, caption, sizeof caption);
    if (!s.opens.empty() && s.opens == caption) continue;
    Check(false, "after " + s.current + " a window the step did not open shows: " + WindowLine(h));
    // Ends the run at once, as the following steps' input could go to the unexpected window
    // instead of the one they mean.
    EndRun(-1, false);
  }
  if (MainWindowHandle && IsWindow(MainWindowHandle)) {
    char title[64] = "";
    // WM_GETTEXT answers the number of characters copied, so this also demands a title that is not
    // empty.
    const LRESULT n = SendMessage(MainWindowHandle, WM_GETTEXT, sizeof title, reinterpret_cast<LPARAM>(title));
    Check(n > 0, "after " + s.current + " the main window does not answer");
  }
}

// The layer's idle hook: starts at most one step for each call, so that the program has dealt with
// one step's input before the next begins. Menu relies on being called again while its menu is
// open.
bool NextStep() {
  RunState& s = State();
  // Before the first step there is something to check only if the main window exists already. The
  // start is then judged like a step that may open nothing: `opens` and `windowsBefore` are still
  // empty.
  if (s.next > 0 || MainWindowHandle) AfterStep();
  // An idle program with no step left would wait until the guard ends it. The quit message lets
  // its message loop finish instead, so that the problem is reported in the usual way.
  if (s.next >= s.steps.size()) {
    Check(false, "the program waited with every step done (after " + s.current + ")");
    PostQuitMessage(0);
    return true;
  }
  Program::StepRecord& step = s.steps[s.next];
  s.current = "step " + std::to_string(s.next + 1) + " (" + step.name + ")";
  s.opens = step.opens;
  // Advanced before the step acts, so that a call of this hook from within act() would go on to
  // the following step instead of repeating this one.
  ++s.next;
  s.windowsBefore.clear();
  // Taken before act(), else a window the step opens would count as an old one.
  for (HWND h : TopLevelWindows(true)) s.windowsBefore.insert(h);
  // The budget covers act() and all that the program does afterwards, up to the next idle call.
  ArmGuard();
  step.act();
  return true;
}

// Stands in for the program's message boxes: nothing is shown and nobody has to answer. Each box
// is a problem, except the one that PastTheInstalledZoomLevels recognises, which is answered yes
// in silence. The program goes on with the answer given here.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT style) {
  if (orbel::test::PastTheInstalledZoomLevels(text)) return IDYES;
  Check(false, std::string("in ") + State().current + " the program shows the box \"" + (caption ? caption : "") +
                   "\": " + (text ? text : ""));
  return (style & MB_YESNO) ? IDYES : IDOK;
}

// Does not return to the program: EndRun leaves the process, so the problems are printed before
// the program's own error exit could take effect.
void EndedByError(ErrorEnd, int status) {
  Check(false, "in " + State().current + " the program ended by an error report (status " + std::to_string(status) +
                   ")");
  EndRun(-1, false);
}

// The data folder of the prefix `cmake --install` staged for the tests, else the kit's test
// installation itself.
fs::path Installation() {
#ifdef ORBEL_STAGED_PREFIX
  // A staged folder counts only if it holds orbel.ini; without it the test installation is used
  // even in a build that names a prefix.
  const fs::path staged = fs::path(ORBEL_STAGED_PREFIX) / "share/orbel";
  if (fs::exists(staged / "orbel.ini")) return staged;
#endif
  return orbel::test::kRoadInstallation;
}

// The run's home (`home`, else one in the run's folder) and printer folder, set before the layer
// reads them. The Windows folder is the installed entry's, inside the user's folder.
void SetHome(const fs::path& folder, const std::string& given) {
  const fs::path home = given.empty() ? folder / "home" : fs::path(given);
  // The XDG folders are set one by one, because values inherited from the caller would otherwise
  // lead the run to the user's real files. For a home /tmp/h the settings go to /tmp/h/.config.
  // The printer folder stays in the run's own folder even when a home is given.
  const std::pair<const char*, fs::path> places[] = {{"HOME", home},
                                                     {"XDG_CONFIG_HOME", home / ".config"},
                                                     {"XDG_DATA_HOME", home / ".local/share"},
                                                     {"XDG_CACHE_HOME", home / ".cache"},
                                                     {"XDG_STATE_HOME", home / ".local/state"},
                                                     {"ORBEL_PRINT_FOLDER", folder / "printed"}};
  for (const auto& [variable, path] : places) {
    // This form reports through the error code instead of throwing, and a folder that exists
    // already, as in a home used again, is no error.
    std::error_code error;
    fs::create_directories(path, error);
    setenv(variable, path.c_str(), 1);
  }
  // Values inherited from the caller must not decide the run's folders and drives.
  unsetenv("ORBEL_WINDOWS_DIR");
  unsetenv("ORBEL_DRIVES");
  setenv("ORBEL_PRINT_CUPS", "0", 1);
}

// A sanitizer that ends the run writes its report to the run's error stream: at its death the
// stream's file goes to the real one, for the parent to show.
void CopyErrorsToRealStderr() {
  RunState& s = State();
  // Before the redirection there is nothing to copy: a report went straight to the real stream.
  if (s.errorsPath.empty() || s.savedStderr < 0) return;
  // A descriptor of its own starts at the top of the file, whatever was read before. Plain system
  // calls are used because the process is dying and its heap or stdio may be unusable.
  const int fd = open(s.errorsPath.c_str(), O_RDONLY);
  if (fd < 0) return;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0)
    if (write(s.savedStderr, buf, static_cast<size_t>(n)) != n) break;
  close(fd);
}

// The body of the child process; it leaves through EndRun, never by returning. The order matters:
// the environment before the drives and the layer, the settings before WinMain reads them, the
// script before the redirection, and the hooks last.
void Child(const std::function<void(Program&)>& script, const Options& options) {
  RunState& s = State();
  s.options = options;
  // The folder first (its home and printer folders are set before the layer reads them).
  const std::string base = orbel::test::ChildFolders::PrefixFor("/tmp/orbel_e2e_");
  // mkdtemp replaces the six X in place, so the string has to be writable and holds the folder's
  // real path afterwards.
  std::string tmpl = base + "home_XXXXXX";
  if (!mkdtemp(tmpl.data())) EndRun(-1, false);
  SetHome(tmpl, options.home);
  // What the installed entry does before the layer starts: C: the user's folder, D: the
  // installation, read-only; the first run's settings copy; the working folder C:\.
  std::string error;
  if (!plat::kernel::SetUpInstalledDrives(Installation().string(), plat::kernel::UserRoot(), &error)) {
    Check(false, "the installed program's drives: " + error);
    EndRun(-1, false);
  }
  pt::StartOptions screen;
  screen.width = options.width;
  screen.height = options.height;
  screen.bpp = options.bpp;
  if (!pt::Start(screen)) {
    Check(false, "the layer does not start");
    EndRun(-1, false);
  }
  ResetInstallPaths();
  // Settings are written before WinMain, so that the program already starts with them.
  WritePrivateProfileString("Sounds", "Music", options.music ? "1" : "0", ".\\orbel.ini");
  // No picon timer: steps run when the program has nothing left to do, and a running timer
  // always has a next tick on the virtual clock.
  WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
  ResetProgramPalette();
  orbel::test::NoteInstalledGlobeFrames();
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  // An empty archive gives a null module and so ends in the same failure as one that cannot be
  // registered.
  HINSTANCE module = archive.empty() ? nullptr : plat::RegisterResourceArchive(archive.data(), archive.size());
  if (!module) {
    Check(false, "the program's resources do not register");
    EndRun(-1, false);
  }

  Program program(options);
  // The script only records steps here; the program has no window yet. What a step needs has to be
  // captured by value or outlive the script, since the steps run later, from inside WinMain.
  script(program);
  // NextStep is a plain function without arguments, so it finds the steps in the shared state.
  s.steps = std::move(program.steps());

  // The error stream from here on goes to a file of the run's.
  std::fflush(stderr);
  s.errorsPath = (fs::path(tmpl) / "stderr.txt").string();
  const int fd = open(s.errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // dup keeps the real stream reachable while descriptor 2 is turned to the file; `fd` can be
  // closed then, as 2 holds the file open. If the file cannot be opened, standard error stays
  // where it was and `savedStderr` stays -1, which the other functions test for.
  if (fd >= 0) {
    s.savedStderr = dup(2);
    dup2(fd, 2);
    close(fd);
  }
  // The symbol is weak, so its address is null outside a sanitizer build and has to be tested
  // before the call.
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(CopyErrorsToRealStderr);
  s.guard = std::thread(GuardLoop);
  ArmGuard();  // the start, up to the first wait, is a step of its own

  // Set before WinMain, so that a box or an error during the program's start is caught as well.
  SetErrorBoxFunction(RecordBox);
  SetErrorEndHook(EndedByError);
  pt::SetIdleHook(NextStep);
  // All steps run inside this call, through the idle hook; it returns when the program has ended.
  const int answer = WinMain(module, nullptr, const_cast<char*>(""), 1);
  s.current = "the end";
  // Runs while the error stream is still captured, so its output is checked by the next line. The
  // guard is still on too, and the time counts against the last step's budget.
  if (s.options.atEnd) s.options.atEnd();
  CheckErrorStream();
  {
    // The flag changes under the mutex, so the guard cannot miss the wake between testing it and
    // starting to wait. The block ends before the join, as the guard needs the mutex to leave its
    // loop.
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stop = true;
    s.wake.notify_all();
  }
  s.guard.join();
  // A program that ended early leaves steps unstarted: with 3 of 5 started, the message names step
  // 4 of 5.
  Check(s.next == s.steps.size(), "the run ended before step " + std::to_string(s.next + 1) + " of " +
                                      std::to_string(s.steps.size()));
  EndRun(answer, true);
}

}  // namespace

// Runs the script in a death test's child and passes when that exits with 0. The "threadsafe"
// style starts the test program anew and runs the test again up to this point, so whatever the
// test does before calling Run happens in the child as well.
void Run(const std::function<void(Program&)>& script, const Options& options) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  // The empty pattern matches any output; the exit status alone decides.
  EXPECT_EXIT(Child(script, options), testing::ExitedWithCode(0), "");
}

// ---- inside a step ---------------------------------------------------------------------------

bool Check(bool ok, const std::string& what) {
  // Notes a failed check for EndRun to print and goes on. The answer lets a caller stop where the
  // rest would make no sense.
  orbel::test::Check(ok, what);
  return ok;
}

const std::string& CurrentStep() { return State().current; }

// Runs `input` at once, with the layer's auto run off until it is done. As `input` has finished
// when this returns, callers may capture their locals by reference.
void Queue(const std::function<void()>& input) {
  // Queue inside Queue (an input helper called from a queued step) queues with the outer one.
  static int depth = 0;
  // Only the outermost call switches. When Type is called from a queued step the depth goes from 1
  // to 2 and back to 1, and auto run stays off; without the count the inner call would turn it on
  // while the outer one is still adding input.
  if (depth++ == 0) pt::SetAutoRun(false);
  input();
  if (--depth == 0) pt::SetAutoRun(true);
}

// Wraps an action for use as a step, so that all its input is queued together when the step runs.
std::function<void()> Queued(std::function<void()> act) {
  return [act = std::move(act)] { Queue(act); };
}

// Client coordinates of the main window to screen coordinates, which the mouse helpers and the
// screen reader take.
POINT ClientOnScreen(int x, int y) {
  POINT p{x, y};
  ClientToScreen(MainWindowHandle, &p);
  return p;
}

// On a small screen the layout is moved up by the caption and menu height: if that were 40, a
// layout y of 100 would be at client y 60.
int LayoutY(int y) { return y - (SmallScreen ? CaptionMenuHeight : 0); }

void ClickControl(int id) {
  Queue([id] { Check(pt::PressButton(MainWindowHandle, id), "control " + std::to_string(id) + " can be clicked"); });
}

// The item's place is worked out before the click is queued, and a missing item is reported
// instead of clicking elsewhere.
void ClickMenuBar(const std::string& text) {
  RECT r{};
  if (!Check(MenuBarItemRect(text, &r), "the menu bar has " + text)) return;
  Queue([x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2] { pt::Click(x, y); });
}

void ClickClient(int x, int y) {
  const POINT p = ClientOnScreen(x, y);
  Queue([p] { pt::Click(p.x, p.y); });
}

void DragClient(int x0, int y0, int x1, int y1, int steps) {
  const POINT a = ClientOnScreen(x0, y0), b = ClientOnScreen(x1, y1);
  Queue([a, b, steps] { pt::Drag(a.x, a.y, b.x, b.y, steps); });
}

void Key(int vk, bool shift, bool ctrl, bool alt) { Queue([=] { pt::PressKey(vk, shift, ctrl, alt); }); }

void Type(const std::string& text) {
  // Capturing by reference is fine here, as Queue calls the lambda before it returns.
  Queue([&text] { Check(pt::TypeText(text), "\"" + text + "\" can be typed"); });
}

namespace {
bool HoldsCommand(HMENU menu, int command) {
  // Ends the recursion: an item without a submenu has a null one, which holds nothing.
  if (!menu) return false;
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (static_cast<int>(GetMenuItemID(menu, i)) == command || HoldsCommand(GetSubMenu(menu, i), command)) return true;
  return false;
}
}  // namespace

// Searches only the deepest open menu, and the first match is clicked. False means that no menu is
// open, that no item matches or that the click did not succeed.
bool ClickOpenMenuItem(const Item& item) {
  // Levels are counted from 1 and indexed from 0: with two menus open, the submenu is level 1.
  const int level = pt::OpenMenuLevels() - 1;
  if (level < 0) return false;
  HMENU menu = plat::user::menu::OpenMenuAt(level);
  if (!menu) return false;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    bool match = false;
    if (item.command) {
      // An entry also matches when the command lies somewhere in its submenu. A path can thus give
      // the same command twice: the first click opens the submenu, the next one, a level deeper,
      // hits the item itself.
      match = static_cast<int>(GetMenuItemID(menu, i)) == item.command || HoldsCommand(GetSubMenu(menu, i), item.command);
    } else {
      char text[256] = "";
      GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      match = Plain(text) == Plain(item.text);
    }
    if (match) {
      bool clicked = false;
      // `clicked` is set by the time Queue returns, so it can be answered directly.
      Queue([&] { clicked = pt::ClickMenuItem(level, i); });
      return clicked;
    }
  }
  return false;
}

// Finds an item by laying the bar out again at its present width. `out` is written only when the
// answer is true.
bool MenuBarItemRect(const std::string& text, RECT* out) {
  HMENU bar = MainWindowHandle ? GetMenu(MainWindowHandle) : nullptr;
  if (!bar) return false;
  const RECT barRect = plat::user::menu::BarRectOf(MainWindowHandle);
  int height = 0;
  const std::vector<RECT> items = plat::user::menu::LayoutBar(MainWindowHandle, bar, POINT{barRect.left, barRect.top},
                                                              barRect.right - barRect.left, &height);
  RECT frame;
  GetWindowRect(MainWindowHandle, &frame);
  for (int i = 0; i < GetMenuItemCount(bar) && i < static_cast<int>(items.size()); ++i) {
    char item[256] = "";
    GetMenuString(bar, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
    if (Plain(item) != Plain(text)) continue;
    *out = items[static_cast<size_t>(i)];
    // The layout is relative to the window's corner: with the window at 40, 30 an item at 5, 20 is
    // at 45, 50 on the screen.
    OffsetRect(out, frame.left, frame.top);
    return true;
  }
  return false;
}

// ---- the screenshots -------------------------------------------------------------------------

namespace {
// A DIB's pixels as 0x00RRGGBB, top row first (8 bits through its colour table, 24 and 32 bits).
std::vector<uint32_t> DibPixels(const BITMAPINFOHEADER* header) {
  std::vector<uint32_t> out;
  const int w = header->biWidth, h = std::abs(header->biHeight);
  // A positive height means that the last row is stored first: of three rows, the top one is then
  // read from stored row 2.
  const bool bottomUp = header->biHeight > 0;
  const uint8_t* bits = DibBits(const_cast<BITMAPINFOHEADER*>(header));
  const uint32_t stride = DibStride(const_cast<BITMAPINFOHEADER*>(header));
  // The colour table is read from right behind the header.
  const auto* table = reinterpret_cast<const RGBQUAD*>(header + 1);
  out.reserve(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = bits + static_cast<size_t>(bottomUp ? h - 1 - y : y) * stride;
    for (int x = 0; x < w; ++x) {
      // Stays black for depths other than 8, 24 and 32 bits.
      uint32_t px = 0;
      if (header->biBitCount == 8) {
        const RGBQUAD c = table[row[x]];
        px = static_cast<uint32_t>(c.rgbRed) << 16 | c.rgbGreen << 8 | c.rgbBlue;
      } else if (header->biBitCount == 24 || header->biBitCount == 32) {
        const uint8_t* p = row + x * (header->biBitCount / 8);
        // The bytes lie in the order blue, green, red.
        px = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
      }
      out.push_back(px);
    }
  }
  return out;
}
}  // namespace

namespace {
// The client area's pixels as compared last, each differing one marked (for the failure picture).
struct BackgroundDiff {
  std::vector<uint32_t> shown;
  // One byte for each pixel of `shown`, 1 where it differs from the picture.
  std::vector<uint8_t> differs;
  int w = 0, h = 0;
};
// Kept after DifferingBackgroundPixels returns, so that SaveBackgroundDiff can draw what it found.
BackgroundDiff& LastBackgroundDiff() {
  static BackgroundDiff diff;
  return diff;
}
}  // namespace

// Compares the client area with a picture, leaving out the `drawn` rectangles and the visible
// child windows. Answers the number of differing pixels, or -1 when the picture cannot be loaded.
// `first` and `box_out` may be null and are written only if something differs.
int DifferingBackgroundPixels(const char* bmp, const std::vector<RECT>& drawn, POINT* first, RECT* box_out) {
  char path[260];
  FileName(bmp, path);
  HGLOBAL dib = LoadPictureJpgThenBmp(path);
  if (!dib) return -1;
  const auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  const std::vector<uint32_t> picture = DibPixels(header);
  const int pw = header->biWidth, ph = std::abs(header->biHeight);
  GlobalUnlock(dib);
  FreeGlobalHandle(dib);
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  RECT client;
  GetClientRect(MainWindowHandle, &client);
  const POINT at = ClientOnScreen(0, 0);
  const std::vector<uint32_t> shown = pt::ReadRegion(at.x, at.y, client.right, client.bottom);
  // A mask of the pixels to leave out. `leave` cuts each rectangle to the client area, so one that
  // reaches beyond it cannot write outside the mask.
  std::vector<uint8_t> left(static_cast<size_t>(client.right) * client.bottom, 0);
  auto leave = [&](RECT r) {
    for (int y = std::max<int>(0, r.top); y < std::min<int>(client.bottom, r.bottom); ++y)
      for (int x = std::max<int>(0, r.left); x < std::min<int>(client.right, r.right); ++x)
        left[static_cast<size_t>(y) * client.right + x] = 1;
  };
  for (RECT r : drawn) {
    // The drawn parts are given in layout coordinates and move up with the picture.
    OffsetRect(&r, 0, -shift);
    leave(r);
  }
  // The callback gets the lambda through an LPARAM; as a std::function it has a type that the
  // callback can name in its cast.
  std::function<void(RECT)> leaveChild = leave;
  EnumChildWindows(
      MainWindowHandle,
      [](HWND h, LPARAM p) {
        // The enumeration also visits children of children; those show only inside their parent,
        // which is left out already.
        if (GetParent(h) == MainWindowHandle && IsWindowVisible(h)) {
          RECT r;
          GetWindowRect(h, &r);
          POINT a{r.left, r.top}, b{r.right, r.bottom};
          // These are the windows' real places, so unlike the drawn parts they need no shift.
          ScreenToClient(MainWindowHandle, &a);
          ScreenToClient(MainWindowHandle, &b);
          (*reinterpret_cast<std::function<void(RECT)>*>(p))(RECT{a.x, a.y, b.x, b.y});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&leaveChild));
  int differing = 0;
  // Starts inside out, so the first differing pixel sets all four sides. Right and bottom lie one
  // past it: a single pixel at 10, 20 gives 10, 20, 11, 21.
  RECT box{client.right, client.bottom, -1, -1};
  BackgroundDiff& diff = LastBackgroundDiff();
  diff.shown = shown;
  diff.differs.assign(shown.size(), 0);
  diff.w = client.right;
  diff.h = client.bottom;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      if (left[static_cast<size_t>(y) * client.right + x]) continue;
      const int row = y + shift;  // the picture is moved up by the small-screen shift
      // Client pixels beyond the picture's edge have nothing to be compared with.
      if (row >= ph || x >= pw) continue;
      if ((shown[static_cast<size_t>(y) * client.right + x] & 0xFFFFFF) != picture[static_cast<size_t>(row) * pw + x]) {
        if (differing == 0 && first) *first = POINT{x, y};
        ++differing;
        diff.differs[static_cast<size_t>(y) * client.right + x] = 1;
        box = RECT{std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                   std::max<int>(box.bottom, y + 1)};
      }
    }
  if (differing && box_out) *box_out = box;
  return differing;
}

// One frame of a movie as 0x00RRGGBB pixels, decoded apart from the program's own playing. Empty
// when the file, its video stream or the frame cannot be had; `width` and `height` are then left
// as they were.
std::vector<uint32_t> DecodedFrame(const char* avi, LONG frame, int* width, int* height) {
  char path[260];
  if (std::strpbrk(avi, "\\/:"))
    std::snprintf(path, sizeof path, "%s", avi);  // a path already
  else
    FileName(avi, path);
  PAVIFILE file = nullptr;
  PAVISTREAM stream = nullptr;
  std::vector<uint32_t> pixels;
  if (AVIFileOpen(&file, path, OF_READ, nullptr) != 0) return pixels;
  if (AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == 0) {
    PAVI* reader = PAVICreate(ZRW_AVIStreamOpenFrame(stream, -1), stream);
    if (getAVIFrame(reader, frame) && reader->currentFrame) {
      *width = reader->currentFrame->biWidth;
      *height = std::abs(reader->currentFrame->biHeight);
      // The pixels are copied out here, before the reader that owns the frame is freed below.
      pixels = DibPixels(reader->currentFrame);
    }
    AVIStreamGetFrameClose(reader->getter);
    PAVIFree(reader);
    AVIStreamRelease(stream);
  }
  AVIFileRelease(file);
  return pixels;
}

// Counts the pixels that differ from the frame with its top left corner at client `x`, `y`, or
// answers -1 when the frame cannot be decoded. The size is the frame's own, so a stretched picture
// would not match.
int DifferingFramePixels(const char* avi, LONG frame, int x, int y) {
  int w = 0, h = 0;
  const std::vector<uint32_t> expected = DecodedFrame(avi, frame, &w, &h);
  if (expected.empty()) return -1;
  const POINT at = ClientOnScreen(x, y);
  const std::vector<uint32_t> shown = pt::ReadRegion(at.x, at.y, w, h);
  int differing = 0;
  for (size_t i = 0; i < expected.size(); ++i)
    if ((shown[i] & 0xFFFFFF) != expected[i]) ++differing;
  return differing;
}

int ShownFrameNumber(int x, int y) {
  const POINT at = ClientOnScreen(x, y);
  // One row of pixels is enough, as the code is read column by column.
  const std::vector<uint32_t> row = pt::ReadRegion(at.x, at.y, datakit::kFrameCodeWidth, 1);
  return datakit::ReadFrameCode([&row](int column) -> int {
    const uint32_t c = row[static_cast<size_t>(column)] & 0xFFFFFF;
    const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>(c & 0xFF);
    if (c == 0xFFFFFF) return datakit::kFrameCodeOne;
    if (c == 0) return datakit::kFrameCodeZero;
    // White and black have to be exact, while the end mark may be any strong red: 0xC02020 has red
    // 192 and green and blue 32, and passes. Other colours answer -1, no part of a code.
    if (r > 128 && g < 96 && b < 96) return datakit::kFrameCodeEnd;
    return -1;
  });
}

namespace {
// A palette PNG of at most 256 colours; false when the picture has more.
bool WritePalettePng(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h) {
  std::map<uint32_t, int> index;
  std::vector<png_color> palette;
  std::vector<uint8_t> indexed(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t c = pixels[i] & 0xFFFFFF;
    auto it = index.find(c);
    if (it == index.end()) {
      // A colour number has to fit one byte. Giving up at the 257th colour comes before the file
      // is opened, so no half-written picture is left.
      if (palette.size() == 256) return false;
      it = index.emplace(c, static_cast<int>(palette.size())).first;
      palette.push_back(png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
    }
    indexed[i] = static_cast<uint8_t>(it->second);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Volatile, because its value has to hold after a longjmp back to the setjmp below.
  volatile bool ok = false;
  // libpng reports an error by jumping back here with a value other than 0, which skips the
  // writing and goes on to the clean-up with `ok` still false.
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, indexed.data() + static_cast<size_t>(y) * w);
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return ok;
}

// Falls back to full colours when the palette form fails, so a picture with too many colours is
// still written.
bool WritePicture(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h, bool palette) {
  if (palette && WritePalettePng(path, pixels, w, h)) return true;
  return plat::backend::WritePng(path, pixels.data(), w, w, h);
}
}  // namespace

// Compares the whole screen with a stored picture. A mismatch leaves the screen beside it as
// ".actual.png" and is a problem, unless ORBEL_UPDATE_PICTURES is "1": then the screen becomes the
// stored picture.
bool CheckScreenPicture(const std::string& name) {
  const fs::path reference = fs::path(ORBEL_RC_SOURCE_DIR) / "tests/e2e/pictures" / (name + ".png");
  const fs::path actual = fs::path(ORBEL_RC_SOURCE_DIR) / "tests/e2e/pictures" / (name + ".actual.png");
  const std::vector<uint32_t> shown = pt::ReadScreen();
  const int w = pt::ScreenWidth(), h = pt::ScreenHeight();
  const bool palette = State().options.bpp <= 8;
  std::vector<uint32_t> expected;
  int ew = 0, eh = 0;
  std::string error;
  const bool read = plat::backend::ReadPng(reference.string(), &expected, &ew, &eh, &error);
  int differing = 0, fx = -1, fy = -1;
  // Pixels are compared only when the sizes agree; otherwise the same index would mean different
  // places.
  if (read && ew == w && eh == h)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((shown[static_cast<size_t>(y) * w + x] & 0xFFFFFF) != (expected[static_cast<size_t>(y) * w + x] & 0xFFFFFF)) {
          if (!differing++) fx = x, fy = y;
        }
  const bool same = read && ew == w && eh == h && differing == 0;
  std::error_code ignored;
  if (same) {
    // Removes the picture of an earlier failure, which would look like a present one.
    fs::remove(actual, ignored);
    return true;
  }
  if (const char* update = std::getenv("ORBEL_UPDATE_PICTURES"); update && std::string(update) == "1") {
    Check(WritePicture(reference.string(), shown, w, h, palette), "the picture " + reference.string() + " is written");
    fs::remove(actual, ignored);
    return true;
  }
  WritePicture(actual.string(), shown, w, h, palette);
  std::string what = "the screen in " + State().current + " is not " + reference.string() + " (";
  if (!read)
    what += error;
  else if (ew != w || eh != h)
    what += "it is " + std::to_string(ew) + " x " + std::to_string(eh);
  else
    what += std::to_string(differing) + " pixels differ, the first at " + std::to_string(fx) + ", " + std::to_string(fy);
  what += "); the actual screen is " + actual.string();
  return Check(false, what);
}

namespace {
// The client area of the last background comparison, dimmed, with the differing pixels in magenta:
// where the drawn rectangles are missing. Answers where it went.
std::string SaveBackgroundDiff(const std::string& mode) {
  const BackgroundDiff& d = LastBackgroundDiff();
  std::vector<uint32_t> picture(d.shown.size());
  for (size_t i = 0; i < picture.size(); ++i)
    picture[i] = d.differs[i] ? 0xFF00FF : (d.shown[i] >> 2) & 0x3F3F3F;
  std::string name;
  // The mode's name becomes part of a file name, so other characters turn into dashes: "Map 2/3"
  // gives "Map-2-3".
  for (char c : mode) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  const std::string path = ScreenshotPath(TestName() + "-" + name + "-background.png");
  if (d.w <= 0 || !plat::backend::WritePng(path, picture.data(), d.w, d.w, d.h)) return "no picture of the differences";
  return "the differences in magenta: " + path;
}
}  // namespace

// Checks the background first, then the movie frame and the full picture where they are given.
// Each failure is noted and the rest still runs, so one bad screen can give several messages.
void CheckModeScreen(const ModeScreen& m) {
  POINT first{-1, -1};
  RECT box{};
  const int background = DifferingBackgroundPixels(m.background, m.drawn, &first, &box);
  // Only 0 passes, so a background that cannot be loaded, answered with -1, fails too.
  Check(background == 0, m.mode + ": the background outside the drawn parts is " + m.background + " (" +
                             std::to_string(background) + " pixels differ, the first at client " +
                             std::to_string(first.x) + ", " + std::to_string(first.y) + ", all within " +
                             std::to_string(box.left) + ", " + std::to_string(box.top) + " to " +
                             std::to_string(box.right) + ", " + std::to_string(box.bottom) + "; " +
                             SaveBackgroundDiff(m.mode) + ")");
  if (m.movie) {
    const int frame = DifferingFramePixels(m.movie, m.frame, m.x, m.y);
    Check(frame == 0, m.mode + ": the area at " + std::to_string(m.x) + ", " + std::to_string(m.y) + " is frame " +
                          std::to_string(m.frame) + " of " + m.movie + " (" + std::to_string(frame) + " pixels differ)");
  }
  if (!m.picture.empty()) CheckScreenPicture(m.picture);
}

std::string ScreenshotPath(const std::string& name) {
  const char* folder = std::getenv("ORBEL_E2E_SCREENSHOTS");
  // An unset or empty variable means the build folder. The folder is made on demand, so callers
  // can write to the path at once.
  const fs::path dir = folder && *folder ? fs::path(folder) : fs::path(ORBEL_BINARY_DIR) / "e2e-screenshots";
  std::error_code error;
  fs::create_directories(dir, error);
  return (dir / name).string();
}

}  // namespace orbel::e2e
