// The message queue: posted messages, the order in which input, WM_QUIT, WM_PAINT and WM_TIMER
// come out, sending and dispatching, timers, and waiting on the backend.
#include "platform/user/queue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/backend/backend.h"
#include "platform/user/deps.h"
#include "platform/user/internal.h"
#include "platform/user/wake.h"

namespace plat::user {

namespace {

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  uint32_t elapse = 0;
  uint64_t due = 0;
  TIMERPROC proc = nullptr;
  void (*system_fn)() = nullptr;  // an internal timer: called, never posted
  int system_id = 0;
};

// The message queue's state: posted messages, the quit request, timers and what the last message
// taken said. ResetQueue starts a fresh one.
struct QueueState {
  std::deque<MSG> posted;
  uint64_t posted_serial = 0;
  bool quit = false;
  int quit_code = 0;
  std::vector<Timer> timers;
  UINT_PTR next_thread_timer = 0x7000;
  int next_system_timer = 1;
  DWORD msg_time = 0;
  POINT msg_pos{0, 0};
  std::function<bool()> idle_hook;
  std::function<bool()> wait_hook;
  std::function<void(const plat::backend::Event&)> drop_handler;
};

QueueState& Q() {
  static auto& state = *new QueueState();  // never destroyed: see platform/layer.h
  return state;
}

constexpr uint32_t kTimerMin = 10;  // USER_TIMER_MINIMUM
constexpr uint32_t kTimerMax = 0x7FFFFFFF;

bool InRange(UINT msg, UINT lo, UINT hi) {
  if (lo == 0 && hi == 0) return true;
  return msg >= lo && msg <= hi;
}

bool MatchesWindow(HWND msg_hwnd, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return msg_hwnd == nullptr;
  return msg_hwnd == filter || IsChild(filter, msg_hwnd);
}

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wparam;
  m.lParam = lparam;
  m.time = static_cast<DWORD>(Now());
  m.pt = CursorPos();
  return m;
}

void RunSystemTimers() {
  uint64_t now = Now();
  for (size_t i = 0; i < Q().timers.size(); ++i) {
    Timer& t = Q().timers[i];
    if (!t.system_fn || t.due > now) continue;
    t.due = now + t.elapse;
    void (*fn)() = t.system_fn;
    fn();  // may add or remove timers: stop here and let the next look continue
    break;
  }
}

// Frames whose only damage is in the non-client area are repainted at once: no WM_PAINT is
// owed for them.
void PaintDirtyFrames() {
  for (Window* w : AllWindows())
    if (w->frame_dirty && w->update.Empty() && !w->internal_paint && IsShownOnScreen(w)) SendNcPaintIfDirty(w);
}

// The earliest due timer or wake source; internal timers (the caret's blink) count only with
// `internal`, the ends of sounds only with `sounds`.
uint64_t NextDue(HWND filter, UINT lo, UINT hi, bool internal = true, bool sounds = true) {
  uint64_t due = UINT64_MAX;
  for (const Timer& t : Q().timers) {
    if (t.system_fn && !internal) continue;
    if (!t.system_fn && (!InRange(WM_TIMER, lo, hi) || !MatchesWindow(t.hwnd, filter))) continue;
    due = std::min(due, t.due);
  }
  return std::min(due, NextWakeDue(sounds));
}

// On the virtual clock, a program with nothing due but the ends of its sounds waits for its user
// as much as one with nothing due at all: the idle hook is given its turn first. Answers whether
// the hook gave the program something to do; when it gave nothing, the clock moves on to the
// sounds as before.
bool AskIdleHookBeforeSounds(HWND filter, UINT lo, UINT hi) {
  if (!Q().idle_hook || !plat::backend::Current().is_virtual_clock) return false;
  if (NextDue(filter, lo, hi, false, false) != UINT64_MAX || NextWakeDue() == UINT64_MAX) return false;
  return Q().idle_hook();
}

// Looks for the next message in the platform's order. With PM_REMOVE the message is taken.
bool TakeMessage(MSG* out, HWND filter, UINT lo, UINT hi, UINT remove) {
  RunDueWakeSources();
  RunSystemTimers();
  PullBackendEvents(0);
  const bool take = (remove & PM_REMOVE) != 0;

  // Converting input may post (the desktop's quit becomes WM_CLOSE): look at the posted
  // messages again whenever it did, before any later input or the made-up messages.
  for (;;) {
    for (auto it = Q().posted.begin(); it != Q().posted.end(); ++it) {
      if (!InRange(it->message, lo, hi) || !MatchesWindow(it->hwnd, filter)) continue;
      *out = *it;
      if (take) Q().posted.erase(it);
      return true;
    }
    const uint64_t serial = Q().posted_serial;
    if (TakeInputMessage(out, filter, lo, hi, take)) return true;
    if (Q().posted_serial == serial) break;
  }

  if (Q().quit && InRange(WM_QUIT, lo, hi)) {
    *out = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(Q().quit_code), 0);
    if (take) Q().quit = false;
    return true;
  }
  if (InRange(WM_PAINT, lo, hi)) {
    PaintDirtyFrames();
    for (int guard = 0; guard < 64; ++guard) {
      Window* w = FindWindowToPaint(filter ? FromHandle(filter) : nullptr);
      if (!w) break;
      if (w == Desktop()) {
        // The desktop belongs to the layer: it is painted here, never handed to the program.
        Send(w, WM_PAINT, 0, 0);
        continue;
      }
      *out = MakeMsg(w->handle, WM_PAINT, 0, 0);
      return true;
    }
  }
  if (InRange(WM_TIMER, lo, hi)) {
    uint64_t now = Now();
    Timer* best = nullptr;
    for (Timer& t : Q().timers) {
      if (t.system_fn || t.due > now || !MatchesWindow(t.hwnd, filter)) continue;
      if (!best || t.due < best->due) best = &t;
    }
    if (best) {
      *out = MakeMsg(best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc));
      if (take) best->due = now + best->elapse;
      return true;
    }
  }
  return false;
}

[[noreturn]] void IdleForever() {
  fprintf(stderr,
          "orbel: GetMessage/WaitMessage would wait forever on the virtual clock: no input injected, "
          "no message posted, no timer or wake source due. A test must feed the program (inject input, "
          "post WM_QUIT) or set an idle hook (plat::user::SetIdleHook).\n");
  fflush(stderr);
  abort();
}

// Blocks until something may have arrived: an input event, the time of a timer or wake source.
void WaitForWork(HWND filter, UINT lo, UINT hi) {
  if (HaveScreen()) plat::gdi::FlushScreen();
  const auto& be = plat::backend::Current();
  uint64_t due = NextDue(filter, lo, hi);
  // On the virtual clock the program waits for nothing when only the layer's own timers are
  // due: time would pass for the caret alone and the wait would never end.
  if (be.is_virtual_clock && NextDue(filter, lo, hi, false) == UINT64_MAX) due = UINT64_MAX;
  uint64_t now = Now();
  int64_t timeout = due == UINT64_MAX ? -1 : (due > now ? static_cast<int64_t>(due - now) : 0);
  if (timeout > 0 && (PullBackendEvents(0) || AskIdleHookBeforeSounds(filter, lo, hi))) return;
  if (timeout == 0) {
    RunDueWakeSources();
    RunSystemTimers();
    return;
  }
  if (Q().wait_hook && Q().wait_hook()) return;
  if (PullBackendEvents(timeout)) return;
  if (timeout > 0) {
    RunDueWakeSources();
    return;
  }
  if (!be.is_virtual_clock) return;  // a real wait that answered nothing: look again
  if (Q().idle_hook && Q().idle_hook()) return;
  IdleForever();
}

void Remember(const MSG* m) {
  Q().msg_time = m->time;
  Q().msg_pos = m->pt;
}

}  // namespace

uint64_t Now() {
  const auto& be = plat::backend::Current();
  return be.clock_ms ? be.clock_ms() : 0;
}

void PostInputFront(const MSG& m) {
  Q().posted.push_front(m);
  ++Q().posted_serial;
}

uint64_t PostedSerial() { return Q().posted_serial; }

void RemoveMessagesFor(Window* w) {
  HWND h = w->handle;
  Q().posted.erase(std::remove_if(Q().posted.begin(), Q().posted.end(), [h](const MSG& m) { return m.hwnd == h; }),
                 Q().posted.end());
  RemoveInputFor(h);
}

void KillTimersFor(Window* w) {
  HWND h = w->handle;
  Q().timers.erase(std::remove_if(Q().timers.begin(), Q().timers.end(),
                                [h](const Timer& t) { return !t.system_fn && t.hwnd == h; }),
                 Q().timers.end());
}

int AddSystemTimer(uint32_t elapse_ms, void (*fn)()) {
  Timer t;
  t.elapse = std::max<uint32_t>(elapse_ms, 1);
  t.due = Now() + t.elapse;
  t.system_fn = fn;
  t.system_id = Q().next_system_timer++;
  Q().timers.push_back(t);
  return t.system_id;
}

void RemoveSystemTimer(int id) {
  Q().timers.erase(std::remove_if(Q().timers.begin(), Q().timers.end(),
                                [id](const Timer& t) { return t.system_fn && t.system_id == id; }),
                 Q().timers.end());
}

void ResetQueue() {
  // The posting serial and the system timer ids keep counting across a reset, so nothing kept
  // from before can be taken for something new.
  QueueState fresh;
  fresh.posted_serial = Q().posted_serial;
  fresh.next_system_timer = Q().next_system_timer;
  Q() = std::move(fresh);
}

void HandleDropFiles(const plat::backend::Event& e) {
  if (Q().drop_handler) Q().drop_handler(e);
}

bool PumpOnce(bool* quit) {
  if (quit) *quit = false;
  MSG m;
  if (!TakeMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) return false;
  if (m.message == WM_QUIT) {
    if (quit) *quit = true;
    return false;
  }
  if (!TakeMessage(&m, nullptr, 0, 0, PM_REMOVE)) return false;
  Remember(&m);
  TranslateMessage(&m);
  DispatchMessage(&m);
  return true;
}

int RunUntilIdle() {
  int n = 0;
  while (PumpOnce()) {
    if (++n == 10000000) {
      fprintf(stderr, "orbel: the message queue never became idle (a window that never validates?)\n");
      abort();
    }
  }
  return n;
}

uint64_t NextDueTime() { return NextDue(nullptr, 0, 0); }

bool QuitPending(int* exit_code) {
  if (exit_code) *exit_code = Q().quit_code;
  if (Q().quit) return true;
  for (const MSG& m : Q().posted)
    if (m.message == WM_QUIT) return true;
  return false;
}

void SetIdleHook(std::function<bool()> hook) { Q().idle_hook = std::move(hook); }
void SetWaitHook(std::function<bool()> hook) { Q().wait_hook = std::move(hook); }

void SetDropFilesHandler(std::function<void(const plat::backend::Event&)> handler) {
  Q().drop_handler = std::move(handler);
}

}  // namespace plat::user

using namespace plat::user;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == HWND_BROADCAST) {
    for (Window* t : Desktop()->children) Q().posted.push_back(MakeMsg(t->handle, msg, wparam, lparam));
    ++Q().posted_serial;
    return TRUE;
  }
  if (hwnd && !FromHandle(hwnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Q().posted.push_back(MakeMsg(hwnd, msg, wparam, lparam));
  ++Q().posted_serial;
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == HWND_BROADCAST) {
    // Every top-level window, including hidden and disabled ones; never child windows.
    std::vector<HWND> tops;
    for (Window* t : Desktop()->children) tops.push_back(t->handle);
    for (HWND h : tops)
      if (Window* t = FromHandle(h)) Send(t, msg, wparam, lparam);
    return 1;
  }
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return Send(w, msg, wparam, lparam);
}

BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd != HWND_BROADCAST && !FromHandle(hwnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SendMessage(hwnd, msg, wparam, lparam);  // one thread: the call completes at once
  return TRUE;
}

void PostQuitMessage(int exit_code) {
  Q().quit = true;
  Q().quit_code = exit_code;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  if (!msg) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !FromHandle(hwnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (TakeMessage(msg, hwnd, filter_min, filter_max, remove)) {
    Remember(msg);
    return TRUE;
  }
  // A loop that only peeks still shows what it drew.
  if (HaveScreen()) plat::gdi::FlushScreen();
  return FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max) {
  if (!msg) {
    SetError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !FromHandle(hwnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  for (;;) {
    if (TakeMessage(msg, hwnd, filter_min, filter_max, PM_REMOVE)) {
      Remember(msg);
      return msg->message != WM_QUIT;
    }
    WaitForWork(hwnd, filter_min, filter_max);
  }
}

BOOL WaitMessage() {
  MSG m;
  while (!TakeMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) WaitForWork(nullptr, 0, 0);
  return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD ms, DWORD wake_mask) {
  (void)handles;
  (void)wait_all;
  if (count != 0) {
    SetError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  const auto& be = plat::backend::Current();
  const uint64_t deadline = ms == INFINITE ? UINT64_MAX : Now() + ms;
  // Something of the mask is waiting now. A pending quit wakes the wait as a posted message does.
  auto waiting = [wake_mask] {
    DWORD bits = HIWORD(GetQueueStatus(wake_mask));
    if (Q().quit && (wake_mask & QS_POSTMESSAGE)) bits |= QS_POSTMESSAGE;
    return bits != 0;
  };
  for (;;) {
    RunDueWakeSources();
    RunSystemTimers();
    if (waiting()) return WAIT_OBJECT_0 + count;
    const uint64_t now = Now();
    if (now >= deadline) return WAIT_TIMEOUT;
    if (HaveScreen()) plat::gdi::FlushScreen();
    // Wake at the deadline or at the next time something becomes due; a timer already due whose
    // message the mask does not take is no reason to wake.
    uint64_t due = deadline;
    const bool program_due = deadline != UINT64_MAX || NextDue(nullptr, 0, 0, false) != UINT64_MAX;
    for (const Timer& t : Q().timers)
      if (t.due > now && (t.system_fn ? program_due || !be.is_virtual_clock : (wake_mask & QS_TIMER) != 0))
        due = std::min(due, t.due);
    if (uint64_t wake = NextWakeDue(); wake > now) due = std::min(due, wake);
    else if (wake != UINT64_MAX) continue;  // a wake source came due while the others ran
    const int64_t timeout = due == UINT64_MAX ? -1 : static_cast<int64_t>(due - now);
    if (deadline == UINT64_MAX && timeout > 0 && (PullBackendEvents(0) || AskIdleHookBeforeSounds(nullptr, 0, 0)))
      continue;
    if (Q().wait_hook && Q().wait_hook()) continue;
    if (PullBackendEvents(timeout) || timeout >= 0) continue;
    if (!be.is_virtual_clock) continue;  // a real wait that answered nothing: look again
    if (Q().idle_hook && Q().idle_hook()) continue;
    IdleForever();
  }
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // A timer with a callback: only a callback of a live timer is called.
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    for (const Timer& t : Q().timers)
      if (!t.system_fn && t.proc == proc && t.hwnd == msg->hwnd && t.id == msg->wParam) {
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(Now()));
        return 0;
      }
    return 0;
  }
  Window* w = FromHandle(msg->hwnd);
  if (!w) {
    if (msg->hwnd) SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return Send(w, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos() { return static_cast<DWORD>(MAKELONG(Q().msg_pos.x, Q().msg_pos.y)); }
LONG GetMessageTime() { return static_cast<LONG>(Q().msg_time); }
BOOL InSendMessage() { return FALSE; }  // every send comes from this one thread
BOOL SetMessageQueue(int size) { return size > 0; }

DWORD GetQueueStatus(UINT flags) {
  PullBackendEvents(0);
  DWORD bits = 0;
  if (!Q().posted.empty()) bits |= QS_POSTMESSAGE;
  bits |= InputStatusBits();
  for (Window* w : AllWindows())
    if (w != Desktop() && IsShownOnScreen(w) && NeedsPaint(w)) {
      bits |= QS_PAINT;
      break;
    }
  uint64_t now = Now();
  for (const Timer& t : Q().timers)
    if (!t.system_fn && t.due <= now) bits |= QS_TIMER;
  bits &= flags;
  return MAKELONG(bits, bits);
}

BOOL GetInputState() { return (HIWORD(GetQueueStatus(QS_INPUT)) & (QS_KEY | QS_MOUSEBUTTON)) != 0; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
  if (hwnd && !FromHandle(hwnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  uint32_t elapse = std::clamp<uint32_t>(elapse_ms, kTimerMin, kTimerMax);
  if (hwnd) {
    for (Timer& t : Q().timers)
      if (!t.system_fn && t.hwnd == hwnd && t.id == id) {
        t.elapse = elapse;
        t.due = Now() + elapse;
        t.proc = proc;
        return id ? id : 1;
      }
  } else if (id) {
    for (Timer& t : Q().timers)
      if (!t.system_fn && !t.hwnd && t.id == id) {
        t.elapse = elapse;
        t.due = Now() + elapse;
        t.proc = proc;
        return id;
      }
  }
  Timer t;
  t.hwnd = hwnd;
  if (hwnd) {
    t.id = id;
  } else {
    // Thread timers get an id of their own.
    for (;;) {
      UINT_PTR cand = Q().next_thread_timer++;
      if (Q().next_thread_timer > 0xFFFF) Q().next_thread_timer = 0x7000;
      bool used = false;
      for (const Timer& o : Q().timers)
        if (!o.system_fn && !o.hwnd && o.id == cand) used = true;
      if (!used) {
        t.id = cand;
        break;
      }
    }
  }
  t.elapse = elapse;
  t.due = Now() + elapse;
  t.proc = proc;
  Q().timers.push_back(t);
  return hwnd ? (id ? id : 1) : t.id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  for (size_t i = 0; i < Q().timers.size(); ++i) {
    const Timer& t = Q().timers[i];
    if (!t.system_fn && t.hwnd == hwnd && t.id == id) {
      Q().timers.erase(Q().timers.begin() + static_cast<long>(i));
      return TRUE;
    }
  }
  SetError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
