// Bringing the whole layer up and down: the backend, the screen, the window manager's state.
// The layer's own main calls these around the program's WinMain; tests call them through
// platform/testing.
//
// The layer's state lives to the very end of the process. Its tables are made on first use, most of
// them after main registered StopLayer with atexit and after the program registered exit routines
// of its own, and a function-local static made then would be destroyed before those handlers run;
// yet they still use it (StopLayer empties every table, a program's exit routine destroys its
// windows and closes its devices). So each table is made once on the heap and never destroyed:
// StopLayer gives back what it holds, and the process's end the rest.
#pragma once

namespace plat {

struct LayerOptions {
  const char* backend = nullptr;  // "headless" or "sdl2"; null: ORBEL_BACKEND, else sdl2 with a display
  int screen_width = 0;           // 0: from the settings (default 800 x 600 x 32)
  int screen_height = 0;
  int screen_bpp = 0;             // 4, 8, 15, 16, 24 or 32
  const char* profile = nullptr;  // "win32" or "win16"; null: the build's own
};

bool StartLayer(const LayerOptions& options);
void StopLayer();

}  // namespace plat
