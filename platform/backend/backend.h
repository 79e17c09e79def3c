// The seam between the layer and what shows it: one table of functions per backend.
// headless/ keeps everything in memory on a virtual clock (every test uses it); sdl2/ shows the
// screen in a real window, plays sound and reads the real clock. ORBEL_BACKEND=headless|sdl2 picks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat::backend {

// FocusGained and FocusLost: the desktop's keyboard focus came to or left the window that shows
// the screen (another program was chosen); Minimized and Restored: that window went to the
// desktop's task bar and came back.
enum class EventKind {
  None,
  MouseMove,
  MouseDown,
  MouseUp,
  MouseWheel,
  KeyDown,
  KeyUp,
  Quit,
  Expose,
  DropFiles,
  FocusGained,
  FocusLost,
  Minimized,
  Restored,
};

struct Event {
  EventKind kind = EventKind::None;
  int x = 0, y = 0;          // screen pixels (mouse events, drop point)
  int button = 0;            // 1 left, 2 right, 3 middle
  int wheel = 0;             // wheel clicks, positive away from the user
  int vkey = 0;              // virtual-key code (key events)
  int scancode = 0;
  bool repeat = false;
  std::vector<std::string> files;  // host paths (DropFiles)
};

// Audio: the backend pulls interleaved signed 16-bit frames from the layer's mixer.
using AudioPull = void (*)(int16_t* out, int frames, void* user);

// A backend fills its table by field name. The layer checks the screen, title, cursor, event,
// clipboard, icon and URL entries before a call, so a backend without one of those may leave it null;
// the clock, sleep and audio entries are always called.
struct Backend {
  const char* name;
  bool is_virtual_clock;  // true for headless: time moves only when the layer waits or a test says so

  bool (*open_screen)(int width, int height, int scale);  // scale 0 = choose for the display
  void (*close_screen)();
  // Shows the given rectangle of the layer's screen image (0x00RRGGBB pixels, pitch in pixels).
  void (*present)(const uint32_t* xrgb, int pitch, int width, int height, int x0, int y0, int x1, int y1);
  void (*set_title)(const char* utf8);
  // Cursor image (0xAARRGGBB), or null pixels to hide it.
  void (*set_cursor)(const uint32_t* argb, int w, int h, int hot_x, int hot_y);
  // The picture the desktop shows for the window (task bar, switcher), 0xAARRGGBB. Only a
  // backend with a real window has one (null in the headless table).
  void (*set_icon)(const uint32_t* argb, int w, int h);

  // Waits up to timeout_ms (-1 forever, 0 poll) for an input event. On the virtual clock a wait
  // with nothing injected moves the clock by the whole timeout and returns false at once; a
  // wait forever with nothing to do also returns false (the program is idle).
  bool (*wait_event)(Event* out, int64_t timeout_ms);

  uint64_t (*clock_ms)();         // the layer's clock, without side effects
  uint64_t (*clock_ms_polled)();  // GetTickCount/timeGetTime: on the virtual clock a read moves it 1 ms
  void (*sleep_ms)(uint32_t ms);  // on the virtual clock: moves it

  bool (*audio_open)(int rate, int channels, AudioPull pull, void* user);
  void (*audio_close)();
  void (*audio_lock)();
  void (*audio_unlock)();

  bool (*set_clipboard_text)(const std::string& utf8);
  std::string (*get_clipboard_text)();

  // Opens a URL in the desktop's browser (help pages); false when nothing could be started.
  bool (*open_url)(const char* url);
};

// The table of a backend that gives every entry, from functions of its own with these names
// (OpenScreen ... OpenUrl); backends differ in their name, their kind of clock and the clock a
// poll reads. Every entry still names its field, so a field added above cannot shift the others.
#define PLAT_BACKEND_TABLE(backend_name, virtual_clock, polled_clock) \
  ::plat::backend::Backend {                                            \
    .name = backend_name,                                               \
    .is_virtual_clock = virtual_clock,                                  \
    .open_screen = OpenScreen,                                          \
    .close_screen = CloseScreen,                                        \
    .present = Present,                                                 \
    .set_title = SetTitle,                                              \
    .set_cursor = SetCursor,                                            \
    .wait_event = WaitEvent,                                            \
    .clock_ms = ClockMs,                                                \
    .clock_ms_polled = polled_clock,                                    \
    .sleep_ms = SleepMs,                                                \
    .audio_open = OpenAudio,                                            \
    .audio_close = CloseAudio,                                          \
    .audio_lock = LockAudio,                                            \
    .audio_unlock = UnlockAudio,                                        \
    .set_clipboard_text = SetClipboardText,                             \
    .get_clipboard_text = GetClipboardText,                             \
    .open_url = OpenUrl,                                                \
  }

// The backend in use (chosen on first call from ORBEL_BACKEND; headless when unset and no display).
const Backend& Current();
// Forces a backend by name ("headless" or "sdl2"); answers false for an unknown name.
bool Select(const char* name);

// The two tables, for a caller that wants one by name without changing the current one.
const Backend& Headless();
const Backend& Sdl2();

// The screen the layer opens, from the settings: ORBEL_SCREEN ("800x600", "640x480x8") and
// ORBEL_SCALE (1 or 2) in the environment win over the keys Screen= and Scale= of the section
// [Layer] in platform.ini (in $ORBEL_WINDOWS_DIR, else $XDG_DATA_HOME/orbel, else
// ~/.local/share/orbel). Default 800 x 600 at 32 bits, scale 0 (chosen for the display).
// Sizes run from 16 to 8192 pixels a side; depths are 4 (the 16 fixed colours), 8, 15 (5-5-5), 16 (5-6-5), 24 and 32.
// A malformed value is ignored and
// named in `error`; the rest keeps its default. The same section's Backend= key is the fallback
// for ORBEL_BACKEND.
struct ScreenConfig {
  int width = 800;
  int height = 600;
  int bpp = 32;   // 4 (16 colours), 8 (palette device), 15, 16, 24 or 32
  int scale = 0;  // 0 = choose for the display, else 1 or 2
  std::string error;  // empty when every value that was set was understood
};
ScreenConfig ScreenSettings();

// Parses one screen value ("800x600" or "800x600x8"); answers false and leaves `out` alone when
// the text is not a size this layer can show.
bool ParseScreenValue(const std::string& text, ScreenConfig* out);

}  // namespace plat::backend
