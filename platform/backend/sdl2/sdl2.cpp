// The SDL2 backend: one window that shows the layer's screen image at an integer scale, SDL's
// events turned into the layer's input events, SDL's clock, an SDL audio device fed by the
// layer's mixer, and the desktop's clipboard.
#include "platform/backend/sdl2/sdl2.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/png.h"

namespace plat::backend::sdl2 {

const char* const kWindowClass = "orbel";
const char* const kClassVariable = "SDL_VIDEO_X11_WMCLASS";

namespace {

struct State {
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0, scale = 1;
  int mouse_x = 0, mouse_y = 0;  // last known position, in screen pixels
  std::vector<std::string> dropping;
  SDL_Cursor* cursor = nullptr;
  std::vector<uint32_t> icon;  // the program's icon, 0xAARRGGBB, given again to a new window
  int icon_w = 0, icon_h = 0;
  bool icon_shown = false;     // the open window holds it

  SDL_AudioDeviceID audio = 0;
  AudioPull pull = nullptr;
  void* pull_user = nullptr;
  int channels = 0;
};

State& S() {
  static auto& state = *new State();  // never destroyed: see platform/layer.h
  return state;
}

void ShowIcon() {
  State& s = S();
  s.icon_shown = false;
  if (!s.window || s.icon.empty()) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(s.icon.data(), s.icon_w, s.icon_h, 32, s.icon_w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(s.window, surface);  // SDL keeps a copy of its own
  SDL_FreeSurface(surface);
  s.icon_shown = true;
}

bool InitVideo() {
  State& s = S();
  if (s.video) return true;
  // SDL stops the desktop's screen saver by default; a reference program left open should not.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's class (X11's WM_CLASS, Wayland's application id) is the name the desktop file
  // gives as StartupWMClass, whichever executable runs; SDL reads these when video starts and
  // would take the executable's name. A class the user set for the session stands.
  setenv(kClassVariable, kWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  SDL_EnableScreenSaver();
  s.video = true;
  return true;
}

void Redraw() {
  State& s = S();
  if (!s.renderer || !s.texture) return;
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
  SDL_RenderPresent(s.renderer);
}

int ButtonOf(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

// Window pixels to screen pixels. While a button is held SDL keeps reporting the mouse outside
// the window, with negative coordinates too, so the division rounds down rather than to zero.
int ToScreen(int v) {
  const int k = std::max(S().scale, 1);
  return v >= 0 ? v / k : -((-v + k - 1) / k);
}

// Turns one SDL event into ours; answers false for events the layer has no use for.
bool Translate(const SDL_Event& e, Event* out) {
  State& s = S();
  *out = Event{};
  switch (e.type) {
    case SDL_QUIT:
      out->kind = EventKind::Quit;
      return true;
    case SDL_WINDOWEVENT:
      // Window managers differ in which of these they follow with an exposure, and some lose
      // the window's contents on a move or a restore: after any of them the whole screen is
      // shown again and every window repaints.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Redraw();
          out->kind = EventKind::Expose;
          return true;
        case SDL_WINDOWEVENT_RESTORED:
          // The layer repaints everything after a restore as after an exposure.
          Redraw();
          out->kind = EventKind::Restored;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          out->kind = EventKind::Minimized;
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out->kind = EventKind::FocusGained;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out->kind = EventKind::FocusLost;
          return true;
        default:
          return false;
      }
    case SDL_MOUSEMOTION:
      s.mouse_x = ToScreen(e.motion.x);
      s.mouse_y = ToScreen(e.motion.y);
      out->kind = EventKind::MouseMove;
      out->x = s.mouse_x;
      out->y = s.mouse_y;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out->button = ButtonOf(e.button.button);
      if (out->button == 0) return false;
      s.mouse_x = ToScreen(e.button.x);
      s.mouse_y = ToScreen(e.button.y);
      out->kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp;
      out->x = s.mouse_x;
      out->y = s.mouse_y;
      return true;
    case SDL_MOUSEWHEEL: {
      int clicks = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) clicks = -clicks;
      if (clicks == 0) return false;
      out->kind = EventKind::MouseWheel;
      out->wheel = clicks;
      out->x = s.mouse_x;
      out->y = s.mouse_y;
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out->vkey = VirtualKeyFromSdl(e.key.keysym.sym);
      if (out->vkey == 0) return false;
      out->kind = e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
      out->scancode = e.key.keysym.scancode;
      out->repeat = e.key.repeat != 0;
      return true;
    case SDL_DROPBEGIN:
      s.dropping.clear();
      return false;
    case SDL_DROPFILE:
      if (e.drop.file) {
        s.dropping.emplace_back(e.drop.file);
        SDL_free(e.drop.file);
      }
      return false;
    case SDL_DROPCOMPLETE:
      if (s.dropping.empty()) return false;
      out->kind = EventKind::DropFiles;
      out->x = s.mouse_x;
      out->y = s.mouse_y;
      out->files.swap(s.dropping);
      return true;
    default:
      return false;
  }
}

// ---- the table's functions ----------------------------------------------------------------

void CloseScreen();

bool OpenScreen(int width, int height, int scale) {
  if (width <= 0 || height <= 0) return false;
  CloseScreen();
  if (!InitVideo()) return false;
  State& s = S();
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, width, height};
  s.scale = ChooseScale(scale, width, height, usable.w, usable.h);
  s.width = width;
  s.height = height;
  s.window = SDL_CreateWindow("3D Orbel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * s.scale,
                              height * s.scale, SDL_WINDOW_SHOWN);
  if (!s.window) return false;
  ShowIcon();
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) {
    CloseScreen();
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!s.texture) {
    CloseScreen();
    return false;
  }
  // Keys become WM_CHAR through the window manager's own translation, not SDL's text input.
  SDL_StopTextInput();
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  Redraw();
  return true;
}

void CloseScreen() {
  State& s = S();
  if (s.cursor) SDL_FreeCursor(s.cursor);
  if (s.texture) SDL_DestroyTexture(s.texture);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  s.cursor = nullptr;
  s.icon_shown = false;
  s.texture = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
  s.width = s.height = 0;
}

void Present(const uint32_t* xrgb, int pitch, int width, int height, int x0, int y0, int x1, int y1) {
  State& s = S();
  if (!s.texture || xrgb == nullptr || width != s.width || height != s.height) return;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  if (x0 >= x1 || y0 >= y1) return;
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  const uint32_t* first = xrgb + static_cast<size_t>(y0) * pitch + x0;
  SDL_UpdateTexture(s.texture, &r, first, pitch * 4);
  Redraw();
}

void SetTitle(const char* utf8) {
  if (S().window) SDL_SetWindowTitle(S().window, utf8 ? utf8 : "");
}

void SetCursor(const uint32_t* argb, int w, int h, int hot_x, int hot_y) {
  State& s = S();
  if (!s.video) return;
  if (argb == nullptr || w <= 0 || h <= 0) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  // The cursor grows with the window so that it covers the same screen pixels.
  int k = std::max(s.scale, 1);
  std::vector<uint32_t> big(static_cast<size_t>(w) * k * h * k);
  for (int y = 0; y < h * k; ++y)
    for (int x = 0; x < w * k; ++x) big[static_cast<size_t>(y) * w * k + x] = argb[(y / k) * w + x / k];
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(big.data(), w * k, h * k, 32, w * k * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hot_x * k, hot_y * k);
  SDL_FreeSurface(surface);
  if (!cursor) return;
  SDL_SetCursor(cursor);
  SDL_ShowCursor(SDL_ENABLE);
  if (s.cursor) SDL_FreeCursor(s.cursor);
  s.cursor = cursor;
}

void SetIcon(const uint32_t* argb, int w, int h) {
  if (argb == nullptr || w <= 0 || h <= 0 || w > 1024 || h > 1024) return;
  State& s = S();
  s.icon.assign(argb, argb + static_cast<size_t>(w) * h);
  s.icon_w = w;
  s.icon_h = h;
  ShowIcon();
}

bool WaitEvent(Event* out, int64_t timeout_ms) {
  if (!S().video) {
    if (timeout_ms > 0) SDL_Delay(static_cast<uint32_t>(std::min<int64_t>(timeout_ms, INT32_MAX)));
    return false;
  }
  Event local;
  Event* target = out ? out : &local;
  uint64_t deadline = timeout_ms < 0 ? 0 : SDL_GetTicks64() + static_cast<uint64_t>(timeout_ms);
  for (;;) {
    SDL_Event e;
    int got;
    if (timeout_ms < 0) {
      got = SDL_WaitEvent(&e);
    } else {
      uint64_t now = SDL_GetTicks64();
      int left = now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, INT32_MAX));
      got = left == 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, left);
    }
    if (!got) return false;
    if (Translate(e, target)) return true;
  }
}

uint64_t ClockMs() { return SDL_GetTicks64(); }
void SleepMs(uint32_t ms) { SDL_Delay(ms); }

void AudioCallback(void* userdata, Uint8* stream, int len) {
  State& s = S();
  int frames = len / static_cast<int>(sizeof(int16_t) * std::max(s.channels, 1));
  std::fill(stream, stream + len, 0);
  if (s.pull) s.pull(reinterpret_cast<int16_t*>(stream), frames, s.pull_user);
}

void CloseAudio();

bool OpenAudio(int rate, int channels, AudioPull pull, void* user) {
  if (rate <= 0 || channels < 1 || channels > 8 || pull == nullptr) return false;
  CloseAudio();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  State& s = S();
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 1024;
  want.callback = AudioCallback;
  s.pull = pull;
  s.pull_user = user;
  s.channels = channels;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really plays.
  s.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (s.audio == 0) {
    s.pull = nullptr;
    s.pull_user = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(s.audio, 0);
  return true;
}

void CloseAudio() {
  State& s = S();
  if (s.audio == 0) return;
  SDL_CloseAudioDevice(s.audio);
  s.audio = 0;
  s.pull = nullptr;
  s.pull_user = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void LockAudio() {
  if (S().audio) SDL_LockAudioDevice(S().audio);
}
void UnlockAudio() {
  if (S().audio) SDL_UnlockAudioDevice(S().audio);
}

bool SetClipboardText(const std::string& utf8) {
  if (!S().video) return false;
  return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::string GetClipboardText() {
  if (!S().video || !SDL_HasClipboardText()) return "";
  char* text = SDL_GetClipboardText();
  if (!text) return "";
  std::string out = text;
  SDL_free(text);
  return out;
}

// The desktop's own opener, without a shell between: SDL hands the URL to xdg-open or the portal.
bool OpenUrl(const char* url) { return url && SDL_OpenURL(url) == 0; }

}  // namespace

const Backend& Table() {
  // The real clock moves by itself: a poll reads it as it is.
  static const Backend table = [] {
    Backend t = PLAT_BACKEND_TABLE("sdl2", false, ClockMs);
    t.set_icon = SetIcon;
    return t;
  }();
  return table;
}

int ChooseScale(int requested, int width, int height, int display_w, int display_h) {
  if (requested == 1 || requested == 2) return requested;
  return display_w >= 2 * width && display_h >= 2 * height ? 2 : 1;
}

int VirtualKeyFromSdl(int k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return k;
  if (k >= SDLK_F1 && k <= SDLK_F12) return 0x70 + (k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + (k - SDLK_KP_1);
  switch (k) {
    case SDLK_BACKSPACE: return 0x08;     // VK_BACK
    case SDLK_TAB: return 0x09;           // VK_TAB
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 0x0D;      // VK_RETURN
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;        // VK_SHIFT
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;         // VK_CONTROL
    case SDLK_LALT:
    case SDLK_RALT: return 0x12;          // VK_MENU
    case SDLK_PAUSE: return 0x13;         // VK_PAUSE
    case SDLK_CAPSLOCK: return 0x14;      // VK_CAPITAL
    case SDLK_ESCAPE: return 0x1B;        // VK_ESCAPE
    case SDLK_SPACE: return 0x20;         // VK_SPACE
    case SDLK_PAGEUP: return 0x21;        // VK_PRIOR
    case SDLK_PAGEDOWN: return 0x22;      // VK_NEXT
    case SDLK_END: return 0x23;           // VK_END
    case SDLK_HOME: return 0x24;          // VK_HOME
    case SDLK_LEFT: return 0x25;          // VK_LEFT
    case SDLK_UP: return 0x26;            // VK_UP
    case SDLK_RIGHT: return 0x27;         // VK_RIGHT
    case SDLK_DOWN: return 0x28;          // VK_DOWN
    case SDLK_PRINTSCREEN: return 0x2C;   // VK_SNAPSHOT
    case SDLK_INSERT: return 0x2D;        // VK_INSERT
    case SDLK_DELETE: return 0x2E;        // VK_DELETE
    case SDLK_LGUI: return 0x5B;          // VK_LWIN
    case SDLK_RGUI: return 0x5C;          // VK_RWIN
    case SDLK_APPLICATION: return 0x5D;   // VK_APPS
    case SDLK_KP_0: return 0x60;          // VK_NUMPAD0
    case SDLK_KP_MULTIPLY: return 0x6A;   // VK_MULTIPLY
    case SDLK_KP_PLUS: return 0x6B;       // VK_ADD
    case SDLK_KP_MINUS: return 0x6D;      // VK_SUBTRACT
    case SDLK_KP_PERIOD: return 0x6E;     // VK_DECIMAL
    case SDLK_KP_DIVIDE: return 0x6F;     // VK_DIVIDE
    case SDLK_NUMLOCKCLEAR: return 0x90;  // VK_NUMLOCK
    case SDLK_SCROLLLOCK: return 0x91;    // VK_SCROLL
    case SDLK_SEMICOLON: return 0xBA;     // VK_OEM_1
    case SDLK_EQUALS: return 0xBB;        // VK_OEM_PLUS
    case SDLK_COMMA: return 0xBC;         // VK_OEM_COMMA
    case SDLK_MINUS: return 0xBD;         // VK_OEM_MINUS
    case SDLK_PERIOD: return 0xBE;        // VK_OEM_PERIOD
    case SDLK_SLASH: return 0xBF;         // VK_OEM_2
    case SDLK_BACKQUOTE: return 0xC0;     // VK_OEM_3
    case SDLK_LEFTBRACKET: return 0xDB;   // VK_OEM_4
    case SDLK_BACKSLASH: return 0xDC;     // VK_OEM_5
    case SDLK_RIGHTBRACKET: return 0xDD;  // VK_OEM_6
    case SDLK_QUOTE: return 0xDE;         // VK_OEM_7
    default: return 0;
  }
}

bool SaveWindowPng(const char* path) {
  State& s = S();
  if (!s.renderer || path == nullptr) return false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(s.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  // The back buffer is undefined after a present, so draw the frame again before reading it.
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
  int failed = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), w * 4);
  SDL_RenderPresent(s.renderer);
  if (failed != 0) return false;
  return WritePng(path, pixels.data(), w, w, h);
}

bool WindowIcon(std::vector<uint32_t>* argb, int* w, int* h) {
  const State& s = S();
  if (!s.icon_shown || !argb || !w || !h) return false;
  *argb = s.icon;
  *w = s.icon_w;
  *h = s.icon_h;
  return true;
}

}  // namespace plat::backend::sdl2
