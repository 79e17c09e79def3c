// Driving the layer from tests: start and stop, input as a person gives it, and the clock.
#include "platform/testing/testing.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/kernel/filefaults.h"
#include "platform/layer.h"
#include "platform/print.h"
#include "platform/user/queue.h"
#include "platform/win.h"

namespace plat::testing {
namespace hl = plat::backend::headless;
using plat::backend::Event;
using plat::backend::EventKind;

namespace {

// True only after StartLayer has succeeded, so Stop never stops a layer that did not come up.
bool g_started = false;
bool g_auto_run = true;

constexpr int kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12;

// Injects without running anything, which lets the callers below put several events in the queue
// before the program sees the first. AfterInput then does the one run.
void Queue(EventKind kind, int x, int y, int button = 0) {
  Event e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.button = button;
  hl::Inject(e);
}

void QueueKey(EventKind kind, int vk) {
  Event e;
  e.kind = kind;
  e.vkey = vk;
  hl::Inject(e);
}

void AfterInput() {
  if (g_auto_run) RunUntilIdle();
}

}  // namespace

// Stopping first makes repeated calls work and leaves `g_started` false if the backend cannot be
// selected. The print variables are set before the printers are reloaded, and the backend is
// selected before the layer starts on it.
bool Start(const StartOptions& options) {
  Stop();
  hl::Reset();
  // A test prints to a folder of its own and leaves the desktop's CUPS alone, unless it set
  // either itself.
  setenv("ORBEL_PRINT_CUPS", "0", 0);
  // The process id keeps test programs running at the same time out of each other's folders. The
  // variable lasts as long as the process, so a second Start finds it set and keeps the same
  // folder.
  if (!std::getenv("ORBEL_PRINT_FOLDER")) {
    std::string folder = (std::filesystem::temp_directory_path() / ("orbel-prints-" + std::to_string(getpid()))).string();
    setenv("ORBEL_PRINT_FOLDER", folder.c_str(), 1);
  }
  plat::print::ReloadPrinters();
  if (!plat::backend::Select("headless")) return false;
  LayerOptions layer;
  layer.backend = "headless";
  layer.screen_width = options.width;
  layer.screen_height = options.height;
  layer.screen_bpp = options.bpp;
  layer.profile = options.profile;
  g_auto_run = true;
  g_started = StartLayer(layer);
  return g_started;
}

// The hooks go before the layer is stopped, so a function holding a finished test's state cannot
// be called during the shutdown. Auto-run is left as it is; the next Start turns it back on.
void Stop() {
  plat::kernel::ClearFileFaults();
  plat::user::SetIdleHook(nullptr);
  plat::user::SetWaitHook(nullptr);
  if (g_started) StopLayer();
  g_started = false;
  hl::Reset();
}

// ---- files ----------------------------------------------------------------------------------

void FailFileCall(FileCall call, int nth, int err) {
  // Whatever is neither Write nor Flush falls through to Rename, so a new FileCall value needs a
  // case of its own here.
  plat::kernel::FileCall kind = call == FileCall::Write   ? plat::kernel::FileCall::Write
                                : call == FileCall::Flush ? plat::kernel::FileCall::Flush
                                                          : plat::kernel::FileCall::Rename;
  plat::kernel::ArmFileFault(kind, nth, err);
}

void ClearFileFaults() { plat::kernel::ClearFileFaults(); }

// ---- input ---------------------------------------------------------------------------------

void SetAutoRun(bool run_after_input) { g_auto_run = run_after_input; }

void MoveMouse(int x, int y) {
  Queue(EventKind::MouseMove, x, y);
  AfterInput();
}

void MouseDown(int x, int y, int button) {
  Queue(EventKind::MouseDown, x, y, button);
  AfterInput();
}

void MouseUp(int x, int y, int button) {
  Queue(EventKind::MouseUp, x, y, button);
  AfterInput();
}

// The move goes first, so the pointer is already at the point when the button goes down. All three
// events are queued before the program runs.
void Click(int x, int y, int button) {
  Queue(EventKind::MouseMove, x, y);
  Queue(EventKind::MouseDown, x, y, button);
  Queue(EventKind::MouseUp, x, y, button);
  AfterInput();
}

void DoubleClick(int x, int y, int button) {
  Queue(EventKind::MouseMove, x, y);
  // The clock is not moved between the two presses, and the program does not run until both clicks
  // are queued.
  for (int i = 0; i < 2; ++i) {
    Queue(EventKind::MouseDown, x, y, button);
    Queue(EventKind::MouseUp, x, y, button);
  }
  AfterInput();
}

void Drag(int x0, int y0, int x1, int y1, int steps, int button) {
  // The queue keeps only the newest of several waiting mouse moves, as the platform does, so a
  // person's drag is given one step at a time with the program running in between.
  steps = std::max(steps, 1);
  Queue(EventKind::MouseMove, x0, y0);
  Queue(EventKind::MouseDown, x0, y0, button);
  AfterInput();
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing keeps the rounding from adding up and makes the last step land
    // exactly on the end point. From 10 to 20 in 4 steps, x goes 12, 15, 17, 20.
    Queue(EventKind::MouseMove, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    AfterInput();
  }
  Queue(EventKind::MouseUp, x1, y1, button);
  AfterInput();
}

void Wheel(int x, int y, int clicks) {
  Event e;
  e.kind = EventKind::MouseWheel;
  e.x = x;
  e.y = y;
  e.wheel = clicks;
  hl::Inject(e);
  AfterInput();
}

void KeyDown(int vk) {
  QueueKey(EventKind::KeyDown, vk);
  AfterInput();
}

void KeyUp(int vk) {
  QueueKey(EventKind::KeyUp, vk);
  AfterInput();
}

// The modifiers go down before the key and come up after it in reverse order, as nested presses
// would. Everything is queued before the single run, so the key is never handled with a modifier
// missing.
void PressKey(int vk, bool shift, bool ctrl, bool alt) {
  if (shift) QueueKey(EventKind::KeyDown, kVkShift);
  if (ctrl) QueueKey(EventKind::KeyDown, kVkControl);
  if (alt) QueueKey(EventKind::KeyDown, kVkMenu);
  QueueKey(EventKind::KeyDown, vk);
  QueueKey(EventKind::KeyUp, vk);
  if (alt) QueueKey(EventKind::KeyUp, kVkMenu);
  if (ctrl) QueueKey(EventKind::KeyUp, kVkControl);
  if (shift) QueueKey(EventKind::KeyUp, kVkShift);
  AfterInput();
}

// The text is translated completely before any key is queued; that is what lets a false answer
// mean that nothing was typed. "Ab" becomes Shift down, A down, A up, Shift up, B down, B up.
bool TypeText(const std::string& text) {
  std::vector<std::pair<int, bool>> strokes;
  for (char c : text) {
    int vk;
    bool shift;
    if (!KeyForChar(c, &vk, &shift)) return false;
    strokes.emplace_back(vk, shift);
  }
  for (auto [vk, shift] : strokes) {
    if (shift) QueueKey(EventKind::KeyDown, kVkShift);
    QueueKey(EventKind::KeyDown, vk);
    QueueKey(EventKind::KeyUp, vk);
    if (shift) QueueKey(EventKind::KeyUp, kVkShift);
  }
  AfterInput();
  return true;
}

void DropFiles(int x, int y, const std::vector<std::string>& host_paths) {
  Event e;
  e.kind = EventKind::DropFiles;
  e.x = x;
  e.y = y;
  // All the paths travel in one event, so the program gets them as a single drop. They are host
  // paths, not names in the program's form.
  e.files = host_paths;
  hl::Inject(e);
  AfterInput();
}

void RequestQuit() {
  Event e;
  e.kind = EventKind::Quit;
  hl::Inject(e);
  AfterInput();
}

// ---- time and the queue --------------------------------------------------------------------

uint64_t Now() { return hl::Now(); }

void RunUntilIdle() { plat::user::RunUntilIdle(); }

void SetIdleHook(std::function<bool()> hook) { plat::user::SetIdleHook(std::move(hook)); }
void SetWaitHook(std::function<bool()> hook) { plat::user::SetWaitHook(std::move(hook)); }

namespace {

// The next time something is due: a timer, a wake source or an injected event with a stamp.
uint64_t NextDue() {
  // A stamp of 0 is read as due now, so AdvanceClock handles it like any other event that is
  // ready.
  uint64_t event = hl::NextEventTime();
  return std::min(plat::user::NextDueTime(), event == 0 ? hl::Now() : event);
}

}  // namespace

// Runs the queue, then jumps to the next due time, until nothing is due up to the target. From 100
// with `ms` 50 the target is 150: a timer at 120 stops the clock there and runs, and the clock
// then goes on to 150. The due time is read afresh each round, so a timer set again on the way is
// met too.
void AdvanceClock(uint64_t ms) {
  const uint64_t target = hl::Now() + ms;
  for (;;) {
    plat::user::RunUntilIdle();
    uint64_t due = NextDue();
    // Strictly greater, so something due exactly at the target is still reached inside the loop.
    if (due > target) break;
    // Something due now that the queue did not take (it may wait for the program): step past it
    // rather than spin.
    if (due <= hl::Now()) {
      // At the target there is no room for another one-millisecond step, so work that is still not
      // taken is left waiting.
      if (hl::Now() >= target) break;
      hl::Advance(1);
      continue;
    }
    hl::AdvanceTo(due);
  }
  // The loop usually ends with the clock short of the target; this covers the rest, and the last
  // run takes whatever became ready.
  hl::AdvanceTo(target);
  plat::user::RunUntilIdle();
}

// ---- sound ---------------------------------------------------------------------------------

void CaptureAudio(size_t max_frames) { hl::SetAudioCapture(max_frames); }
std::vector<std::string> OpenedUrls() { return hl::OpenedUrls(); }
std::vector<int16_t> TakeCapturedAudio() { return hl::TakeCapturedAudio(); }
bool AudioDeviceOpen(int* rate, int* channels) { return hl::AudioOpen(rate, channels); }

}  // namespace plat::testing
