// The headless backend: the screen in memory, a virtual clock, injected input, a null sound
// device that consumes audio by virtual time, and an in-memory clipboard.
#include "platform/backend/headless/headless.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace plat::backend::headless {
namespace {

struct Pending {
  Event event;
  uint64_t at = 0;  // 0: due as soon as the layer looks
};

struct Audio {
  bool open = false;
  int rate = 0;
  int channels = 0;
  AudioPull pull = nullptr;
  void* user = nullptr;
  uint64_t remainder = 0;  // ms * rate not yet turned into whole frames (in thousandths of a frame)
  uint64_t frames_pulled = 0;
  size_t capture_max = 0;  // frames
  std::deque<int16_t> captured;
  std::vector<int16_t> scratch;
};

struct State {
  uint64_t now = kStartClockMs;
  std::deque<Pending> events;
  uint64_t last_stamp = 0;

  bool screen_open = false;
  int width = 0, height = 0;
  std::vector<uint32_t> image;
  uint64_t presents = 0;
  bool have_bounds = false;
  int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;

  std::string title;
  std::vector<uint32_t> cursor;
  int cursor_w = 0, cursor_h = 0, hot_x = 0, hot_y = 0;

  std::string clipboard;
  std::vector<std::string> urls;  // opened in the "browser"
  bool url_works = true;
  Audio audio;
};

State& S() {
  static auto& state = *new State();  // never destroyed: see platform/layer.h
  return state;
}

// The sound "card" runs on its own thread on a real machine; here the pull happens when the clock
// moves, so a recursive lock lets the layer hold the audio lock while it reads the clock.
std::recursive_mutex& AudioMutex() {
  static auto& m = *new std::recursive_mutex();  // never destroyed: see platform/layer.h
  return m;
}

constexpr int kPullChunk = 4096;  // frames per call of the pull function

void PullFor(uint64_t ms) {
  std::lock_guard<std::recursive_mutex> lock(AudioMutex());
  Audio& a = S().audio;
  if (!a.open || a.pull == nullptr || ms == 0) return;
  uint64_t thousandths = a.remainder + ms * static_cast<uint64_t>(a.rate);
  uint64_t frames = thousandths / 1000;
  a.remainder = thousandths % 1000;
  while (frames > 0) {
    int n = static_cast<int>(std::min<uint64_t>(frames, kPullChunk));
    a.scratch.assign(static_cast<size_t>(n) * a.channels, 0);
    a.pull(a.scratch.data(), n, a.user);
    a.frames_pulled += n;
    frames -= n;
    if (a.capture_max == 0) continue;
    a.captured.insert(a.captured.end(), a.scratch.begin(), a.scratch.end());
    size_t limit = a.capture_max * a.channels;
    if (a.captured.size() > limit) a.captured.erase(a.captured.begin(), a.captured.end() - limit);
  }
}

void MoveClock(uint64_t ms) {
  if (ms == 0) return;
  S().now += ms;
  PullFor(ms);
}

// ---- the table's functions ----------------------------------------------------------------

bool OpenScreen(int width, int height, int scale) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  State& s = S();
  s.width = width;
  s.height = height;
  s.image.assign(static_cast<size_t>(width) * height, 0);
  s.screen_open = true;
  s.presents = 0;
  s.have_bounds = false;
  return true;
}

void CloseScreen() {
  State& s = S();
  s.screen_open = false;
  s.width = s.height = 0;
  s.image.clear();
  s.have_bounds = false;
}

void Present(const uint32_t* xrgb, int pitch, int width, int height, int x0, int y0, int x1, int y1) {
  State& s = S();
  if (!s.screen_open || xrgb == nullptr || pitch < width) return;
  // The layer's image is the truth; follow its size if it differs from what was opened.
  if (width != s.width || height != s.height) {
    if (width <= 0 || height <= 0) return;
    s.width = width;
    s.height = height;
    s.image.assign(static_cast<size_t>(width) * height, 0);
  }
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  ++s.presents;
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) {
    const uint32_t* src = xrgb + static_cast<size_t>(y) * pitch + x0;
    std::copy(src, src + (x1 - x0), s.image.begin() + static_cast<size_t>(y) * width + x0);
  }
  if (!s.have_bounds) {
    s.bx0 = x0, s.by0 = y0, s.bx1 = x1, s.by1 = y1;
    s.have_bounds = true;
    return;
  }
  s.bx0 = std::min(s.bx0, x0);
  s.by0 = std::min(s.by0, y0);
  s.bx1 = std::max(s.bx1, x1);
  s.by1 = std::max(s.by1, y1);
}

void SetTitle(const char* utf8) { S().title = utf8 ? utf8 : ""; }

void SetCursor(const uint32_t* argb, int w, int h, int hot_x, int hot_y) {
  State& s = S();
  if (argb == nullptr || w <= 0 || h <= 0) {
    s.cursor.clear();
    s.cursor_w = s.cursor_h = s.hot_x = s.hot_y = 0;
    return;
  }
  s.cursor.assign(argb, argb + static_cast<size_t>(w) * h);
  s.cursor_w = w, s.cursor_h = h, s.hot_x = hot_x, s.hot_y = hot_y;
}

// With ORBEL_HEADLESS_IDLE=close, a program that would wait forever (nothing injected, nothing
// due) is asked by the desktop to close its active window, as a person would close it, so that a
// program run on its own on this backend comes to its end. A window that refuses (a box with no
// close) is asked a few times, then the layer stops the program as it does without the setting.
bool CloseWhenIdle(Event* out) {
  static int asked = 0;
  constexpr int kMostCloses = 8;
  const char* setting = std::getenv("ORBEL_HEADLESS_IDLE");
  if (!setting || std::strcmp(setting, "close") != 0 || asked >= kMostCloses) return false;
  ++asked;
  if (out != nullptr) {
    *out = Event{};
    out->kind = EventKind::Quit;
  }
  return true;
}

bool WaitEvent(Event* out, int64_t timeout_ms) {
  State& s = S();
  if (s.events.empty()) {
    if (timeout_ms > 0) MoveClock(static_cast<uint64_t>(timeout_ms));
    return timeout_ms < 0 && CloseWhenIdle(out);
  }
  const Pending& front = s.events.front();
  if (front.at > s.now) {
    uint64_t gap = front.at - s.now;
    if (timeout_ms >= 0 && gap > static_cast<uint64_t>(timeout_ms)) {
      MoveClock(static_cast<uint64_t>(timeout_ms));
      return false;
    }
    MoveClock(gap);
  }
  if (out != nullptr) *out = s.events.front().event;
  s.events.pop_front();
  return true;
}

uint64_t ClockMs() { return S().now; }

uint64_t ClockMsPolled() {
  MoveClock(1);
  return S().now;
}

void SleepMs(uint32_t ms) { MoveClock(ms); }

bool OpenAudio(int rate, int channels, AudioPull pull, void* user) {
  if (rate <= 0 || rate > 384000 || channels < 1 || channels > 8 || pull == nullptr) return false;
  std::lock_guard<std::recursive_mutex> lock(AudioMutex());
  Audio& a = S().audio;
  a.open = true;
  a.rate = rate;
  a.channels = channels;
  a.pull = pull;
  a.user = user;
  a.remainder = 0;
  a.captured.clear();
  return true;
}

void CloseAudio() {
  std::lock_guard<std::recursive_mutex> lock(AudioMutex());
  Audio& a = S().audio;
  a.open = false;
  a.pull = nullptr;
  a.user = nullptr;
}

void LockAudio() { AudioMutex().lock(); }
void UnlockAudio() { AudioMutex().unlock(); }

bool SetClipboardText(const std::string& utf8) {
  S().clipboard = utf8;
  return true;
}

std::string GetClipboardText() { return S().clipboard; }

bool OpenUrl(const char* url) {
  if (!url || !S().url_works) return false;
  S().urls.push_back(url);
  return true;
}

}  // namespace

const Backend& Table() {
  // A read of the polled clock moves the virtual clock 1 ms.
  static const Backend table = PLAT_BACKEND_TABLE("headless", true, ClockMsPolled);
  return table;
}

// ---- controls ------------------------------------------------------------------------------

void Reset() {
  CloseAudio();
  std::lock_guard<std::recursive_mutex> lock(AudioMutex());
  State& s = S();
  s.now = kStartClockMs;
  s.events.clear();
  s.last_stamp = 0;
  CloseScreen();
  s.presents = 0;
  s.title.clear();
  SetCursor(nullptr, 0, 0, 0, 0);
  s.clipboard.clear();
  s.urls.clear();
  s.url_works = true;
  s.audio = Audio{};
}

void Inject(const Event& event, uint64_t at_ms) {
  State& s = S();
  uint64_t at = std::max(at_ms, s.last_stamp);
  s.last_stamp = at;
  s.events.push_back(Pending{event, at});
}

size_t PendingEvents() { return S().events.size(); }

uint64_t NextEventTime() { return S().events.empty() ? UINT64_MAX : S().events.front().at; }

void ClearEvents() {
  S().events.clear();
  S().last_stamp = 0;
}

uint64_t Now() { return S().now; }
void Advance(uint64_t ms) { MoveClock(ms); }

bool AdvanceTo(uint64_t ms) {
  if (ms < S().now) return false;
  MoveClock(ms - S().now);
  return true;
}

bool ScreenOpen() { return S().screen_open; }
int ScreenWidth() { return S().width; }
int ScreenHeight() { return S().height; }
const std::vector<uint32_t>& Presented() { return S().image; }
uint64_t PresentCount() { return S().presents; }

void TakePresentedBounds(int* x0, int* y0, int* x1, int* y1) {
  State& s = S();
  *x0 = s.have_bounds ? s.bx0 : 0;
  *y0 = s.have_bounds ? s.by0 : 0;
  *x1 = s.have_bounds ? s.bx1 : 0;
  *y1 = s.have_bounds ? s.by1 : 0;
  s.have_bounds = false;
}

std::string Title() { return S().title; }

const std::vector<std::string>& OpenedUrls() { return S().urls; }
void SetOpenUrlWorks(bool works) { S().url_works = works; }

const std::vector<uint32_t>& CursorImage(int* w, int* h, int* hot_x, int* hot_y) {
  State& s = S();
  if (w) *w = s.cursor_w;
  if (h) *h = s.cursor_h;
  if (hot_x) *hot_x = s.hot_x;
  if (hot_y) *hot_y = s.hot_y;
  return s.cursor;
}

bool AudioOpen(int* rate, int* channels) {
  std::lock_guard<std::recursive_mutex> lock(AudioMutex());
  const Audio& a = S().audio;
  if (rate) *rate = a.open ? a.rate : 0;
  if (channels) *channels = a.open ? a.channels : 0;
  return a.open;
}

void SetAudioCapture(size_t max_frames) {
  std::lock_guard<std::recursive_mutex> lock(AudioMutex());
  S().audio.capture_max = max_frames;
  if (max_frames == 0) S().audio.captured.clear();
}

std::vector<int16_t> TakeCapturedAudio() {
  std::lock_guard<std::recursive_mutex> lock(AudioMutex());
  std::deque<int16_t>& c = S().audio.captured;
  std::vector<int16_t> out(c.begin(), c.end());
  c.clear();
  return out;
}

uint64_t AudioFramesPulled() {
  std::lock_guard<std::recursive_mutex> lock(AudioMutex());
  return S().audio.frames_pulled;
}

}  // namespace plat::backend::headless
