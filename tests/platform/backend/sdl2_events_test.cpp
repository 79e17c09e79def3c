// The SDL2 backend on SDL's own off-screen video driver: SDL events become the layer's events in
// screen pixels, and what is presented is what the window shows, scaled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png.h"
#include "platform/backend/sdl2/sdl2.h"

using plat::backend::Event;
using plat::backend::EventKind;

namespace {

class Sdl2 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override { ASSERT_TRUE(b.open_screen(64, 48, 2)) << SDL_GetError(); }
  void TearDown() override { b.close_screen(); }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void PushMouse(Uint32 type, int x, int y, Uint8 button = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = button;
    }
    Push(e);
  }
  static void PushKey(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    Push(e);
  }
  static void PushDrop(Uint32 type, const char* file = nullptr) {
    SDL_Event e{};
    e.type = type;
    e.drop.file = file ? SDL_strdup(file) : nullptr;
    Push(e);
  }
  static void Drain() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  const plat::backend::Backend& b = plat::backend::sdl2::Table();
};

TEST_F(Sdl2, MouseKeysDropsAndQuitBecomeLayerEventsInScreenPixels) {
  Drain();
  PushMouse(SDL_MOUSEMOTION, 101, 51);
  PushMouse(SDL_MOUSEBUTTONDOWN, 20, 10, SDL_BUTTON_RIGHT);
  PushMouse(SDL_MOUSEBUTTONUP, 21, 11, SDL_BUTTON_MIDDLE);
  PushMouse(SDL_MOUSEMOTION, -1, -4);  // dragged off the window's top-left corner
  PushMouse(SDL_MOUSEMOTION, 21, 11);
  PushMouse(SDL_MOUSEBUTTONDOWN, 21, 11, SDL_BUTTON_X1);  // no such button on the platform: skipped
  PushKey(SDL_KEYDOWN, SDLK_F13);                          // no virtual key: skipped
  PushKey(SDL_KEYDOWN, SDLK_F5, true);
  PushDrop(SDL_DROPBEGIN);
  PushDrop(SDL_DROPFILE, "/tmp/a.bmp");
  PushDrop(SDL_DROPFILE, "/tmp/b c.avi");
  PushDrop(SDL_DROPCOMPLETE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);

  struct Want {
    EventKind kind;
    int x, y, button, vkey;
  } const want[] = {
      {EventKind::MouseMove, 50, 25, 0, 0}, {EventKind::MouseDown, 10, 5, 2, 0}, {EventKind::MouseUp, 10, 5, 3, 0},
      {EventKind::MouseMove, -1, -2, 0, 0}, {EventKind::MouseMove, 10, 5, 0, 0},
      {EventKind::KeyDown, 0, 0, 0, 0x74},  {EventKind::DropFiles, 10, 5, 0, 0}, {EventKind::Quit, 0, 0, 0, 0},
  };
  for (const Want& w : want) {
    Event e;
    ASSERT_TRUE(b.wait_event(&e, 1000)) << "expected kind " << static_cast<int>(w.kind);
    EXPECT_EQ(e.kind, w.kind);
    EXPECT_EQ(e.x, w.x);
    EXPECT_EQ(e.y, w.y);
    EXPECT_EQ(e.button, w.button);
    EXPECT_EQ(e.vkey, w.vkey);
    if (e.kind == EventKind::KeyDown) {
      EXPECT_TRUE(e.repeat);
    }
    if (e.kind == EventKind::DropFiles) {
      EXPECT_EQ(e.files, (std::vector<std::string>{"/tmp/a.bmp", "/tmp/b c.avi"}));
    }
  }
  Event e;
  EXPECT_FALSE(b.wait_event(&e, 0));
}

TEST_F(Sdl2, WindowShowsThePresentedScreenAtTwiceItsSize) {
  std::vector<uint32_t> screen(64 * 48, 0x000080);
  for (int y = 10; y < 20; ++y)
    for (int x = 30; x < 40; ++x) screen[y * 64 + x] = 0xFFFF00;
  b.present(screen.data(), 64, 64, 48, 0, 0, 64, 48);
  b.set_title("3D Orbel");

  std::string path = (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-sdl2.png")).string();
  ASSERT_TRUE(plat::backend::sdl2::SaveWindowPng(path.c_str()));
  std::vector<uint32_t> shot;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::backend::ReadPng(path, &shot, &w, &h));
  std::filesystem::remove(path);
  ASSERT_EQ(w, 128);
  ASSERT_EQ(h, 96);
  EXPECT_EQ(shot[20 * 128 + 60], 0xFFFF00u) << "screen (30,10) is window (60,20)";
  EXPECT_EQ(shot[39 * 128 + 79], 0xFFFF00u) << "screen (39,19) is window (79,39)";
  EXPECT_EQ(shot[40 * 128 + 80], 0x000080u);
  EXPECT_EQ(shot[19 * 128 + 59], 0x000080u);
}

// A window manager that loses the window's contents on a move, a restore or a resize: SDL's
// event shows the screen again and the layer hears of an exposure. The screen saver may run.
TEST_F(Sdl2, MovesRestoresAndResizesShowTheScreenAgain) {
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  std::vector<uint32_t> screen(64 * 48, 0x00C000);
  b.present(screen.data(), 64, 64, 48, 0, 0, 64, 48);
  SDL_Window* window = nullptr;  // the fixture's window: the newest one
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) window = w;
  ASSERT_NE(window, nullptr);
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  ASSERT_NE(renderer, nullptr);
  // What the window shows now, read without drawing it again.
  auto shown = [&] {
    uint32_t px[128 * 96] = {};
    SDL_Rect r{0, 0, 128, 96};
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGB888, px, 128 * 4), 0) << SDL_GetError();
    return px[10 * 128 + 10] & 0xFFFFFF;
  };
  for (Uint8 kind : {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SIZE_CHANGED,
                     SDL_WINDOWEVENT_SHOWN}) {
    SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);  // the contents lost
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    ASSERT_EQ(shown(), 0xFF0000u);
    Drain();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = SDL_GetWindowID(window);
    Push(e);
    Event got;
    ASSERT_TRUE(b.wait_event(&got, 1000)) << int(kind);
    // A restore is news of its own (the program's windows come back with it), and shows the
    // screen again as the others do.
    EXPECT_EQ(got.kind, kind == SDL_WINDOWEVENT_RESTORED ? EventKind::Restored : EventKind::Expose) << int(kind);
    EXPECT_EQ(shown(), 0x00C000u) << int(kind);
  }
}

TEST_F(Sdl2, ClipboardTextGoesThroughTheDesktop) {
  // The dummy video driver keeps SDL's own clipboard, which is enough to see the UTF-8 pass.
  ASSERT_TRUE(b.set_clipboard_text("Zürich"));
  EXPECT_EQ(b.get_clipboard_text(), "Zürich");
}

// A mixer double that counts what it was asked for.
void CountFrames(int16_t* out, int frames, void* user) {
  *static_cast<int*>(user) += frames;
  for (int i = 0; i < frames * 2; ++i) out[i] = 0;
}

TEST_F(Sdl2, AudioOpensOnADeviceAndRefusesBadFormats) {
  int frames = 0;
  EXPECT_FALSE(b.audio_open(22050, 0, CountFrames, &frames));
  EXPECT_FALSE(b.audio_open(22050, 2, nullptr, &frames));
  ASSERT_TRUE(b.audio_open(22050, 2, CountFrames, &frames)) << SDL_GetError();
  b.audio_lock();
  b.audio_unlock();
  b.audio_close();
}

}  // namespace
