// The quiz's start screen left alone for 10 s of real time, on the SDL2 back end (SDL's off-screen
// video driver, the real clock): the processor time the program's main loop takes in the quiz
// mode, which waits up to 10 ms for a message between passes, beside a loop that polls the same
// passes without waiting, for 10 s as well, and the back end's own 10 ms waits alone, the floor
// (SDL's off-screen driver has no blocking wait: it looks for events every millisecond). All run
// the real main window and the game on the tests' small quiz installation. The aim is near 0 %:
// at most 2 % of one core.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/registry.h"
#include "game/game.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "imaging/regioncopy.h"
#include "mainwin/orbelwin.h"
#include "platform/layer.h"
#include "platform/resource.h"
#include "platform/user/menubar_hooks.h"
#include "platform/win.h"
#include "support/game_install.h"
#include "support/mainwin_fixture.h"
#include "support/rc_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSeconds = 10.0;
constexpr double kAimPercent = 2.0;

// The process's processor time (user and system, every thread), in seconds.
double ProcessorSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

int& ErrorBoxes() {
  static int count = 0;
  return count;
}

// The main window as the quiz sees it: the client area shows the back buffer.
using QuizWindow = orbel::test::BackBufferWindow;

std::string ProgramScript() {
  std::ifstream in(ORBEL_SOURCE_DIR "/resources/orbel.rc");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The layer on the SDL2 back end, the quiz installation, the program's resources with the game's
// tables, and the main window in the quiz mode with the game on its start screen.
struct StartScreen {
  std::string dir, windowsDir;
  fs::path old;
  HINSTANCE module = nullptr;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  QuizWindow* window = nullptr;
  HBITMAP ownBackground = nullptr;
  bool ok = false;

  StartScreen() {
    // A box would wait for a click that never comes: every box is counted and answered.
    SetErrorBoxFunction([](HWND, LPCSTR text, LPCSTR, UINT) {
      std::fprintf(stderr, "error box: %s\n", text ? text : "");
      ++ErrorBoxes();
      return IDOK;
    });
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!orbel::test::StartSdl2Layer()) return;
    plat::user::InstallDialogLayer();
    RegisterObjectWindowClass();
    RegisterChildWindowClass();
    dir = "/tmp/orbel-bench-quiz-" + std::to_string(getpid());
    windowsDir = dir + "-windows";
    fs::remove_all(dir);
    fs::create_directories(windowsDir);
    if (!game_test::GameInstall::Write(dir)) return;
    real = std::make_unique<orbel::test::RealMainWindow>([] { return new QuizWindow; }, false);
    window = static_cast<QuizWindow*>(&real->get());
    window->CloseGlobeAvi();
    old = fs::current_path();
    fs::current_path(dir);
    setenv("ORBEL_WINDOWS_DIR", windowsDir.c_str(), 1);
    ResetInstallPaths();
    ResetProgramPalette();
    LoadProgramPalette();
    fs::create_directories(dir + "/res");
    const std::vector<uint8_t> archive = orbel::test::CompileRcScript(
        ProgramScript() + "\n" + game_test::GameInstall::ResourceLines(dir + "/res"), ORBEL_SOURCE_DIR "/resources");
    if (archive.empty()) return;
    module = plat::RegisterResourceArchive(archive.data(), archive.size());
    if (!module) return;
    AppInstance = module;
    RECT frame = {0, 0, 640, 480};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
    if (window->createWindow("WOBJClass", "Orbel Main Window", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                             0, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, AppInstance,
                             nullptr) != 1)
      return;
    HMENU bar = LoadMenu(AppInstance, "MENU_APPW");
    InsertMenu(bar, 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Contents");
    SetMenu(window->GetHandle(), bar);
    MainWindowHandle = window->GetHandle();
    MainWindowObject = window;
    window->modeParameters.mode = kModeQuizGame;
    ownBackground = window->backgroundBitmap;
    window->backgroundBitmap = BackgroundBitmap();
    // The game past its intro: the start screen with the table and the four choices.
    window->game = new GameObject(window);
    window->game->setGameState(CHOOSE_PLAYERS_STATE);
    for (int pass = 0; pass < 100 && window->game->gameState != WAIT_PLAYERS_STATE; ++pass) {
      window->game->gameLoopFunction();
      Drain();
    }
    ok = window->game->gameState == WAIT_PLAYERS_STATE && ErrorBoxes() == 0;
  }
  ~StartScreen() {
    if (window) {
      delete window->game;
      window->game = nullptr;
      window->CloseGlobeAvi();
      if (window->GetHandle()) window->Destroy();
      if (window->backgroundBitmap) DeleteObject(window->backgroundBitmap);
      window->backgroundBitmap = ownBackground;
    }
    MainWindowHandle = nullptr;
    MainWindowObject = nullptr;
    real.reset();
    if (module) plat::UnregisterResourceArchive(module);
    ResetProgramPalette();
    if (!old.empty()) fs::current_path(old);
    fs::remove_all(dir);
    fs::remove_all(windowsDir);
    unsetenv("ORBEL_WINDOWS_DIR");
    plat::StopLayer();
  }
  HBITMAP BackgroundBitmap() {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 640, 480);
    ReleaseDC(nullptr, screen);
    if (HGLOBAL dib = LoadDibFile("dibs\\game.bmp")) {
      auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
      CopyDIBOntoBmp(0, 0, window->GetHandle(), bitmap, nullptr, header);
      GlobalUnlock(dib);
      GlobalFree(dib);
    }
    return bitmap;
  }
  static void Drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
};

// A loop that polls: the same pass and message handling as the main loop, never waiting.
uint64_t PollingLoop(OrbelWin* window, double seconds) {
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  uint64_t passes = 0;
  while (Clock::now() < end) {
    window->LoopFunction();
    ++passes;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return passes;
}

// The waits alone: what the back end costs between passes.
void WaitsOnly(double seconds) {
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < end) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
}

void StartScreenIdle(benchmark::State& state) {
  StartScreen screen;
  if (!screen.ok) {
    state.SkipWithError("the quiz's start screen could not be set up");
    return;
  }
  double ours = 0, polling = 0, waits = 0, oursWall = 0, pollingWall = 0, waitsWall = 0;
  double pollingPasses = 0;
  for (auto _ : state) {
    // The program's loop until a timer ends it after 10 s.
    SetTimer(screen.window->GetHandle(), 79, UINT(kSeconds * 1000), [](HWND w, UINT, UINT_PTR id, DWORD) {
      KillTimer(w, id);
      PostQuitMessage(0);
    });
    const double c0 = ProcessorSeconds();
    const Clock::time_point t0 = Clock::now();
    RunMainLoop(screen.window);
    const double c1 = ProcessorSeconds();
    const Clock::time_point t1 = Clock::now();
    pollingPasses += double(PollingLoop(screen.window, kSeconds));
    const double c2 = ProcessorSeconds();
    const Clock::time_point t2 = Clock::now();
    WaitsOnly(kSeconds);
    const double c3 = ProcessorSeconds();
    const Clock::time_point t3 = Clock::now();
    waits += c3 - c2;
    waitsWall += std::chrono::duration<double>(t3 - t2).count();
    ours += c1 - c0;
    polling += c2 - c1;
    oursWall += std::chrono::duration<double>(t1 - t0).count();
    pollingWall += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  if (screen.window->game->gameState != WAIT_PLAYERS_STATE) state.SkipWithError("the game left its start screen");
  state.counters["ours_cpu_percent"] = 100 * ours / oursWall;
  state.counters["polling_cpu_percent"] = 100 * polling / pollingWall;
  state.counters["ratio"] = ours / polling;
  state.counters["aim_percent"] = kAimPercent;
  state.counters["waits_only_cpu_percent"] = 100 * waits / waitsWall;
  state.counters["polling_passes_per_s"] = pollingPasses / pollingWall;
}
BENCHMARK(StartScreenIdle)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
