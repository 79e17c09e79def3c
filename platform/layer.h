// Bringing the whole layer up and down: the backend, the screen, the window manager's state.
// The layer's own main calls these around the program's WinMain; tests call them through
// platform/testing.
#pragma once

namespace plat {

struct LayerOptions {
  const char* backend = nullptr;  // "headless" or "sdl2"; null: ORBEL_BACKEND, else sdl2 with a display
  int screen_width = 0;           // 0: from the settings (default 800 x 600 x 32)
  int screen_height = 0;
  int screen_bpp = 0;             // 8 or 32
  const char* profile = nullptr;  // "win32" or "win16"; null: the build's own
};

bool StartLayer(const LayerOptions& options);
void StopLayer();

}  // namespace plat
