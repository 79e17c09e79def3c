// The window of the SDL2 back end on SDL's off-screen driver: the desktop taking the focus away
// and giving it back, and minimising and restoring the window, reach the program's windows as
// the platform's deactivation and activation, system commands and sizes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/layer.h"
#include "platform/win.h"

namespace {

// Pushes SDL window events and checks which messages a recording window procedure then hears. The
// fixture starts the layer on the sdl2 backend, opens one visible window and empties the log; a
// test pushes its events, calls Pump to have them translated and dispatched, and compares the log.
// The procedure and the tests share that one static log, so it must be cleared between steps whose
// messages are to be told apart.
struct Seen {
  UINT message;
  WPARAM wParam;
  bool operator==(const Seen& o) const { return message == o.message && wParam == o.wParam; }
};

std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATEAPP:
    case WM_SIZE:
      Log().push_back({message, wParam});
      break;
    case WM_ACTIVATE:
      // WA_ACTIVE and WA_CLICKACTIVE are both logged as 1, and the minimised flag in the high word
      // is dropped.
      Log().push_back({message, LOWORD(wParam) == WA_INACTIVE ? 0u : 1u});
      break;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved for the system, so 0xF022 is logged as
      // 0xF020, SC_MINIMIZE.
      Log().push_back({message, wParam & 0xFFF0});
      break;
    default:
      break;
  }
  // Still handed on after logging, because the default handling is what carries out a system
  // command.
  return DefWindowProc(window, message, wParam, lParam);
}

// Lets a failed comparison print an entry in hexadecimal, such as 1c:0 for WM_ACTIVATEAPP with
// FALSE.
std::ostream& operator<<(std::ostream& out, const Seen& s) { return out << std::hex << s.message << ":" << s.wParam; }

class Sdl2Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL reads these when its video and audio start, so they must be set before the first
    // StartLayer.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    plat::LayerOptions options;
    options.backend = "sdl2";
    options.screen_width = 320;
    options.screen_height = 240;
    options.screen_bpp = 32;
    ASSERT_TRUE(plat::StartLayer(options)) << SDL_GetError();
    WNDCLASS wc{};
    wc.lpfnWndProc = Recorder;
    wc.lpszClassName = "Sdl2WindowRecorder";
    RegisterClass(&wc);
    window = CreateWindowEx(0, "Sdl2WindowRecorder", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150,
                            nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Creating the window brings messages of its own; they are handled here and then cleared from
    // the log, so that a test sees only what it causes.
    Pump();
    ASSERT_EQ(GetActiveWindow(), window);
    Log().clear();
  }
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    plat::StopLayer();
    // The backend choice outlives the layer, so headless is put back for the tests that follow.
    plat::backend::Select("headless");
  }
  static void Push(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Everything that waits is handled, what SDL's driver adds of its own among it.
  static void Pump() {
    MSG msg;
    // An empty queue ends the inner loop; the further rounds pick up messages that arrive only
    // afterwards.
    for (int round = 0; round < 3; ++round)
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
  }
  // What the window heard of one kind of message, in order.
  static std::vector<Seen> Only(UINT message) {
    std::vector<Seen> out;
    for (const Seen& s : Log())
      if (s.message == message) out.push_back(s);
    return out;
  }

  HWND window = nullptr;
};

TEST_F(Sdl2Window, TheDesktopTakingTheFocusDeactivatesTheProgramAndGivingItBackActivatesIt) {
  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // The order matters: the window hears first when focus goes, the application first when it comes
  // back.
  EXPECT_EQ(Log(), (std::vector<Seen>{{WM_ACTIVATE, 0}, {WM_ACTIVATEAPP, FALSE}}));
  Log().clear();
  Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_EQ(GetActiveWindow(), window);
  EXPECT_EQ(Log(), (std::vector<Seen>{{WM_ACTIVATEAPP, TRUE}, {WM_ACTIVATE, 1}}));
  // A focus the program has already is no news.
  Log().clear();
  Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_TRUE(Log().empty());
}

TEST_F(Sdl2Window, MinimisingAndRestoringTheDesktopWindowMinimisesAndRestoresTheProgramsWindow) {
  // The focus goes before the window is minimised, yet WM_ACTIVATEAPP may be logged only once for
  // the pair.
  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  Push(SDL_WINDOWEVENT_MINIMIZED);
  Pump();
  EXPECT_TRUE(IsIconic(window));
  EXPECT_EQ(Only(WM_SYSCOMMAND), (std::vector<Seen>{{WM_SYSCOMMAND, SC_MINIMIZE}}));
  EXPECT_EQ(Only(WM_SIZE), (std::vector<Seen>{{WM_SIZE, SIZE_MINIMIZED}}));
  EXPECT_EQ(Only(WM_ACTIVATEAPP), (std::vector<Seen>{{WM_ACTIVATEAPP, FALSE}}));
  Log().clear();
  Push(SDL_WINDOWEVENT_RESTORED);
  Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_FALSE(IsIconic(window));
  EXPECT_EQ(GetActiveWindow(), window);
  EXPECT_EQ(Only(WM_SYSCOMMAND), (std::vector<Seen>{{WM_SYSCOMMAND, SC_RESTORE}}));
  EXPECT_EQ(Only(WM_SIZE), (std::vector<Seen>{{WM_SIZE, SIZE_RESTORED}}));
  EXPECT_EQ(Only(WM_ACTIVATEAPP), (std::vector<Seen>{{WM_ACTIVATEAPP, TRUE}}));
}

TEST_F(Sdl2Window, TheDesktopsRestoreLeavesAWindowTheProgramMinimisedItself) {
  ShowWindow(window, SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(IsIconic(window));
  // The window is iconic already, so the desktop's minimise has nothing to do and its restore must
  // not undo the program's own choice.
  Push(SDL_WINDOWEVENT_MINIMIZED);
  Push(SDL_WINDOWEVENT_RESTORED);
  Pump();
  EXPECT_TRUE(IsIconic(window));
  EXPECT_TRUE(Only(WM_SYSCOMMAND).empty());
}

}  // namespace
