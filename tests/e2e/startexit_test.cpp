// How the program starts and ends. The ways a start can fail, each with its box and its end, run
// in this process's children on the headless layer and a copy of the test installation; the exit
// status of a normal run, of a fatal report and of a refused start is that of the program itself,
// run as a process of its own on the headless back end (the desktop closing each window that
// waits, as a person would).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/gdi/settings.h"
#include "platform/layer.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/child_process.h"
#include "support/mainwin_fixture.h"
#include "support/road_content.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// A copy of the test installation the program can run through (the road's missing pictures and
// sounds written, no picon timer, so that a program left alone comes to wait), with `edit` applied.
// The folder goes with the object, whatever its children left in it.
class Installation {
 public:
  explicit Installation(const std::function<void(const fs::path&)>& edit = nullptr) {
    pt::StartOptions screen;
    screen.width = 640;
    screen.height = 480;
    ok_ = pt::Start(screen) && folder_.Enter("/tmp/orbel_e2e_start_");
    if (ok_) {
      orbel::test::WriteMissingRoadContent();
      WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
      if (edit) edit(folder_.path());
      ResetInstallPaths();
      ResetProgramPalette();
    }
    pt::Stop();
  }
  bool ok() const { return ok_; }
  const fs::path& path() const { return folder_.path(); }
  std::string Settings() const {
    std::ifstream in(folder_.path() / "orbel.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  orbel::test::RoadFolder folder_;
  bool ok_ = false;
};

// The installation without one of its movies: the movie folder is made of links to all the
// others.
void WithoutMovie(const fs::path& folder, const char* movie) {
  const fs::path linked = fs::read_symlink(folder / "avi");
  fs::remove(folder / "avi");
  fs::create_directory(folder / "avi");
  for (const auto& entry : fs::directory_iterator(linked))
    if (entry.path().filename() != movie) fs::create_symlink(entry.path(), folder / "avi" / entry.path().filename());
}

// ---- the program's own process ------------------------------------------------------------------

// Runs a program file in a folder on the headless back end with a screen of `screen` and answers
// its exit status (128 and the signal when a signal ended it, -1 when it could not start or ran
// over two minutes).
int RunProgramFile(const fs::path& program, const fs::path& folder, const fs::path& scratch,
                   const std::string& screen = "640x480x32") {
  orbel::test::ChildProcess child;
  child.env = orbel::test::EnvironmentWithout({"ORBEL_", "XDG_RUNTIME_DIR="});
  child.env.push_back("ORBEL_BACKEND=headless");
  child.env.push_back("ORBEL_HEADLESS_IDLE=close");
  child.env.push_back("ORBEL_SCREEN=" + screen);
  child.env.push_back("ORBEL_WINDOWS_DIR=" + (scratch / "windows").string());
  child.env.push_back("XDG_RUNTIME_DIR=" + scratch.string());
  child.argv = {program.string()};
  child.cwd = folder.string();
  return orbel::test::RunChild(child);
}

// A folder of the test's own for the program's Windows folder and runtime folder.
class Scratch {
 public:
  Scratch() {
    char tmpl[] = "/tmp/orbel_e2e_exit_XXXXXX";
    if (mkdtemp(tmpl)) path_ = tmpl;
    fs::create_directories(path_ / "windows");
  }
  ~Scratch() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

fs::path ProgramFile(const char* name) { return fs::path(ORBEL_BINARY_DIR) / name; }

TEST(ExitStatus, ANormalRunAFatalReportAndARefusedStartEachEndWithTheirStatus) {
  if (!fs::exists(ProgramFile("orbelwin"))) GTEST_SKIP() << "the program is not built in this build";
  Scratch scratch;

  {
    SCOPED_TRACE("a normal run, closed from its main window");
    Installation installation;
    ASSERT_TRUE(installation.ok());
    EXPECT_EQ(RunProgramFile(ProgramFile("orbelwin"), installation.path(), scratch.path()), 0);
    // The main window went as at every normal end: it wrote back the home location.
    EXPECT_THAT(installation.Settings(), HasSubstr("Home Location Latitude=614418932"));
  }
  {
    SCOPED_TRACE("a fatal report: the environmental globe's movie is missing");
    Installation installation([](const fs::path& folder) { WithoutMovie(folder, "genv.avi"); });
    ASSERT_TRUE(installation.ok());
    EXPECT_EQ(RunProgramFile(ProgramFile("orbelwin"), installation.path(), scratch.path()), 255);
  }
  {
    SCOPED_TRACE("a refused start: a screen of 16 colours");
    Installation installation;
    ASSERT_TRUE(installation.ok());
    EXPECT_EQ(RunProgramFile(ProgramFile("orbelwin"), installation.path(), scratch.path(), "640x480x4"), 1);
    EXPECT_THAT(installation.Settings(), Not(HasSubstr("Home Location"))) << "no main window was made";
  }
  if (fs::exists(ProgramFile("orbelwin16"))) {
    SCOPED_TRACE("a refused start: the 16-bit program of the same user runs already");
    Installation installation;
    ASSERT_TRUE(installation.ok());
    const std::string lock = (scratch.path() / "orbelwin16.lock").string();
    const int held = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(RunProgramFile(ProgramFile("orbelwin16"), installation.path(), scratch.path()), 1);
    close(held);
    EXPECT_THAT(installation.Settings(), Not(HasSubstr("Home Location"))) << "no main window was made";
  }
}

// ---- the failure paths, in this process's children -----------------------------------------------

struct StartRun {
  int width = 640, height = 480, bpp = 32;
  bool largeFonts = false;
  int continuableAnswer = IDNO;  // to a continuable error box
  int questionAnswer = IDNO;     // to a plain question box of start-up
  std::function<void()> beforeStart;  // in the child, with the layer up
  std::function<void()> whenRunning;  // once the main window shows; null closes it
  HINSTANCE module = nullptr;         // the program's resources, in the child
};

StartRun& TheRun() {
  static StartRun run;
  return run;
}

// The error boxes say what they show on the error stream and answer as the run says.
int SayErrorBox(HWND, LPCSTR text, LPCSTR caption, UINT style) {
  std::fprintf(stderr, "box \"%s\": %s\n", caption ? caption : "", text ? text : "");
  return (style & MB_TYPEMASK) == MB_YESNO ? TheRun().continuableAnswer : IDOK;
}

bool MainWindowShown() { return MainWindowObject && MainWindowHandle && IsWindowVisible(MainWindowHandle); }

// When the program waits: a plain box is read and answered, a shown main window gets the run's
// action (else it is closed); anything else is a wait that never ends, and the child stops.
bool WhenIdle() {
  if (HWND box = pt::OpenDialog()) {
    std::fprintf(stderr, "box \"%s\": %s\n", pt::Caption(box).c_str(), pt::BoxText(box).c_str());
    const std::vector<int> buttons = pt::ButtonIds(box);
    int answer = IDOK;
    for (int id : buttons)
      if (id == TheRun().questionAnswer) answer = id;
    // Queued: the box's own loop takes the click, as a person's.
    pt::SetAutoRun(false);
    const bool pressed = pt::PressButton(box, answer);
    pt::SetAutoRun(true);
    return pressed;
  }
  if (MainWindowShown()) {
    std::function<void()> action = std::move(TheRun().whenRunning);
    TheRun().whenRunning = nullptr;
    if (action)
      action();
    else
      PostMessage(MainWindowHandle, WM_CLOSE, 0, 0);
    return true;
  }
  return false;
}

// The child: the program's start in the current folder (the test's installation); a start that
// returns says what WinMain answered and leaves through exit, so that the exit handlers run as
// after the program's own entry.
[[noreturn]] void StartProgram() {
  plat::gdi::SetLargeFonts(TheRun().largeFonts);
  pt::StartOptions screen;
  screen.width = TheRun().width;
  screen.height = TheRun().height;
  screen.bpp = TheRun().bpp;
  if (!pt::Start(screen)) std::_Exit(100);
  ResetInstallPaths();
  ResetProgramPalette();
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  HINSTANCE module = plat::RegisterResourceArchive(archive.data(), archive.size());
  TheRun().module = module;
  SetErrorBoxFunction(SayErrorBox);
  pt::SetIdleHook(WhenIdle);
  if (TheRun().beforeStart) TheRun().beforeStart();
  const int answer = WinMain(module, nullptr, const_cast<char*>(""), 1);
  std::fprintf(stderr, "WinMain answered %d\n", answer);
  std::fflush(stderr);
  std::exit(0);
}

const char* kFatal = "box \"An unrecoverable error has occurred.\": ";
const char* kQuit = "\nThe program must quit.";

class StartFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    TheRun() = StartRun{};
    orbel::test::ProgramArchiveOnTestInstallation();  // compiled once, before the children
  }
};

TEST_F(StartFailure, AMissingFileEndsTheStartWithItsBox) {
  {
    SCOPED_TRACE("no installation at all: an empty folder");
    Scratch empty;
    const fs::path before = fs::current_path();
    fs::current_path(empty.path());
    // The first file the program opens is a picon movie, which it could do without.
    EXPECT_EXIT(StartProgram(), testing::ExitedWithCode(1),
                AllOf(HasSubstr("box \"A potentially fatal error has occurred.\": Resource file open error - "
                                "File(avi\\exhib.avi)\nDo you want to continue?"),
                      Not(HasSubstr("WinMain answered"))));
    // Going on past the picons and the font, the program comes to its palette, which it cannot do
    // without.
    TheRun().continuableAnswer = IDYES;
    EXPECT_EXIT(StartProgram(), testing::ExitedWithCode(255),
                AllOf(HasSubstr("File(avi\\flag.avi)"), HasSubstr("Cannot load font resource orbelft.fon"),
                      HasSubstr(std::string(kFatal) + "Could not read from file \"stats\\orbelpal.sts\"." + kQuit),
                      Not(HasSubstr("WinMain answered"))));
    fs::current_path(before);
  }
  {
    SCOPED_TRACE("the environmental globe's movie is missing");
    Installation installation([](const fs::path& folder) { WithoutMovie(folder, "genv.avi"); });
    ASSERT_TRUE(installation.ok());
    const fs::path before = fs::current_path();
    fs::current_path(installation.path());
    EXPECT_EXIT(StartProgram(), testing::ExitedWithCode(255),
                AllOf(HasSubstr(std::string(kFatal) + "Could not read from file"), HasSubstr("genv.avi\"." + std::string(kQuit)),
                      HasSubstr("box \"Warning\": We recommend you restart Windows")));
    fs::current_path(before);
  }
}

TEST_F(StartFailure, TheFontAndLargeFontsQuestionsEndTheStartOnNo) {
  {
    SCOPED_TRACE("the program's font file is missing; No to going on");
    Installation installation([](const fs::path& folder) { fs::remove(folder / "orbelft.fon"); });
    ASSERT_TRUE(installation.ok());
    const fs::path before = fs::current_path();
    fs::current_path(installation.path());
    EXPECT_EXIT(StartProgram(), testing::ExitedWithCode(1),
                AllOf(HasSubstr("box \"A potentially fatal error has occurred.\": Cannot load font resource orbelft.fon\n"
                                "Do you want to continue?"),
                      Not(HasSubstr("WinMain answered"))));
    fs::current_path(before);
  }
  Installation installation;
  ASSERT_TRUE(installation.ok());
  const fs::path before = fs::current_path();
  fs::current_path(installation.path());
  TheRun().largeFonts = true;
  {
    SCOPED_TRACE("Large Fonts on a 640 x 480 screen; No to loading on");
    EXPECT_EXIT(StartProgram(), testing::ExitedWithCode(1),
                AllOf(HasSubstr("box \"3D Orbel\": 3D Orbel will not run at its best using Large Fonts at this "
                                "resolution.\nDo you want to continue loading 3D Orbel ?"),
                      Not(HasSubstr("WinMain answered"))));
  }
  {
    SCOPED_TRACE("Large Fonts on a larger screen: no question, and the run goes to its end");
    TheRun().width = 800;
    TheRun().height = 600;
    EXPECT_EXIT(StartProgram(), testing::ExitedWithCode(0),
                AllOf(HasSubstr("WinMain answered 1"), Not(HasSubstr("box"))));
  }
  fs::current_path(before);
}

TEST_F(StartFailure, AScreenOfSixteenColoursEndsTheStartWithItsBox) {
  Installation installation;
  ASSERT_TRUE(installation.ok());
  const fs::path before = fs::current_path();
  fs::current_path(installation.path());
  TheRun().bpp = 4;
  EXPECT_EXIT(StartProgram(), testing::ExitedWithCode(0),
              AllOf(HasSubstr("box \"3D Orbel does not run in less than 256 colors.\": Try changing your screen "
                              "depth to 256 colors.\nWinMain answered 0"),
                    Not(HasSubstr("box \"A potentially fatal"))));
  fs::current_path(before);
  EXPECT_THAT(installation.Settings(), Not(HasSubstr("Home Location"))) << "no main window was made";
}

TEST_F(StartFailure, AMainWindowThatCannotBeMadeIsReportedAndEndsTheProgram) {
  Installation installation;
  ASSERT_TRUE(installation.ok());
  const fs::path before = fs::current_path();
  fs::current_path(installation.path());
  // The window manager's table is full but for the start-up window's place.
  TheRun().beforeStart = [] {
    WNDCLASS filler{};
    filler.lpfnWndProc = DefWindowProc;
    filler.lpszClassName = "StartExitFiller";
    RegisterClass(&filler);
    HWND last = nullptr;
    while (HWND w = CreateWindow("StartExitFiller", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr))
      last = w;
    DestroyWindow(last);
  };
  EXPECT_EXIT(StartProgram(), testing::ExitedWithCode(255),
              AllOf(HasSubstr(std::string(kFatal) + "Windows resource exhausted." + kQuit),
                    Not(HasSubstr("WinMain answered"))));
  fs::current_path(before);
  EXPECT_THAT(installation.Settings(), HasSubstr("Home Location Name=London")) << "the object was deleted at the end";
}

TEST_F(StartFailure, AWindowClassThatCannotBeRegisteredEndsTheStartWithoutABox) {
  Installation installation;
  ASSERT_TRUE(installation.ok());
  const fs::path before = fs::current_path();
  fs::current_path(installation.path());
  // The program's own object window class is taken already.
  TheRun().beforeStart = [] {
    WNDCLASS taken{};
    taken.lpfnWndProc = DefWindowProc;
    taken.hInstance = TheRun().module;
    taken.lpszClassName = "WOBJClass";
    RegisterClass(&taken);
  };
  EXPECT_EXIT(StartProgram(), testing::ExitedWithCode(1), AllOf(Not(HasSubstr("box")), Not(HasSubstr("WinMain answered"))));
  fs::current_path(before);
}

TEST_F(StartFailure, AFatalReportWhileTheProgramRunsTakesTheMainWindowDownBeforeItsObject) {
  Installation installation;
  ASSERT_TRUE(installation.ok());
  const fs::path before = fs::current_path();
  fs::current_path(installation.path());
  TheRun().whenRunning = [] { ReportError(kErrorOwnText, 0, "The globe has gone."); };
  EXPECT_EXIT(StartProgram(), testing::ExitedWithCode(255),
              AllOf(HasSubstr(std::string(kFatal) + "The globe has gone." + kQuit), Not(HasSubstr("WinMain answered"))));
  fs::current_path(before);
  EXPECT_THAT(installation.Settings(), HasSubstr("Home Location Name=London"));
}

}  // namespace
