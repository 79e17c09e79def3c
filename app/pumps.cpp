// The message pumps and waits of the long operations: windows painted and the user's input
// dropped, swallowed or dispatched as each loop asks.
#include "app/pumps.h"

#include "app/program.h"
#include "platform/win.h"

const UINT InputFilterListA[13] = {WM_MENUSELECT, WM_INITMENU,   WM_INITMENUPOPUP, WM_LBUTTONDOWN, WM_LBUTTONUP,
                                   WM_LBUTTONDBLCLK, WM_KEYUP,   WM_KEYDOWN,       WM_CLOSE,       WM_QUIT,
                                   WM_SYSCOMMAND, WM_DESTROY,    WM_NCLBUTTONDBLCLK};
const UINT InputFilterListB[13] = {WM_MENUSELECT,    WM_INITMENU, WM_INITMENUPOPUP, WM_LBUTTONDOWN, WM_LBUTTONUP,
                                   WM_LBUTTONDBLCLK, WM_COMMAND,  WM_KEYUP,         WM_KEYDOWN,     WM_CLOSE,
                                   WM_QUIT,          WM_SYSCOMMAND, WM_DESTROY};

namespace {

// A quit message taken during one pump call; re-posted when the call returns. Nested pumps
// share it, and the outermost one that sees it pending posts it.
struct HeldQuit {
  bool taken = false;
  int code = 0;
};

class QuitKeeper {
 public:
  // True when the message was the quit message (it is then kept, not dispatched).
  bool Keep(const MSG& msg) {
    if (msg.message != WM_QUIT) return false;
    held_.taken = true;
    held_.code = static_cast<int>(msg.wParam);
    return true;
  }
  ~QuitKeeper() {
    if (held_.taken) PostQuitMessage(held_.code);
  }

 private:
  HeldQuit held_;
};

void Dispatch(const MSG& msg) {
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

bool Reached(DWORD deadline) {
  // Unsigned: a deadline past the wrap of the tick count is reached only after the wrap.
  return GetTickCount() >= deadline;
}

}  // namespace

int PumpAllMessages() { return PumpMessages(nullptr); }

int PumpMessages(HWND window) {
  QuitKeeper quit;
  MSG msg;
  while (PeekMessage(&msg, window, 0, 0, PM_REMOVE)) {
    if (quit.Keep(msg)) continue;
    Dispatch(msg);
  }
  return 0;
}

bool IsMessageInList(const MSG* message, const UINT* list, int16_t count, HINSTANCE instance) {
  if (!message || !list || !message->hwnd) return false;
  if (!IsWindow(message->hwnd)) return false;
  if (reinterpret_cast<HINSTANCE>(GetWindowLongPtr(message->hwnd, GWLP_HINSTANCE)) != instance) return false;
  for (int i = 0; i < count; ++i)
    if (list[i] == message->message) return true;
  return false;
}

bool IsInputMessage(const MSG* message) { return IsMessageInList(message, InputFilterListA, 13, GetAppInstance()); }

bool IsInputOrCommandMessage(const MSG* message) {
  return IsMessageInList(message, InputFilterListB, 13, GetAppInstance());
}

void PumpMessagesFiltered(const UINT* list, int16_t count, HINSTANCE instance) {
  QuitKeeper quit;
  MSG held{};
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (quit.Keep(msg)) continue;
    if (msg.message == WM_COMMAND) {
      if (!held.hwnd) held = msg;
      continue;
    }
    if (IsMessageInList(&msg, list, count, instance)) continue;
    Dispatch(msg);
  }
  // The first command given during the operation runs after it; the later ones are lost.
  if (held.hwnd) PostMessage(held.hwnd, WM_COMMAND, held.wParam, held.lParam);
}

void PumpMessagesFiltered(const UINT* list, int16_t count) { PumpMessagesFiltered(list, count, GetAppInstance()); }

void FlushUserInput() { PumpMessagesFiltered(InputFilterListA, 13, GetAppInstance()); }

namespace {

int PumpOne(MSG* message, bool (*drop)(const MSG*)) {
  MSG local;
  MSG* msg = message ? message : &local;
  if (!PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) return 0;
  if (msg->message == WM_QUIT) {
    // Put back for the main loop; the caller sees it in its buffer and ends its loop.
    PostQuitMessage(static_cast<int>(msg->wParam));
    return 0;
  }
  if (drop(msg)) return 1;
  Dispatch(*msg);
  return 0;
}

DWORD WaitFiltering(DWORD milliseconds, bool swallowInput, const UINT* list, int16_t count) {
  QuitKeeper quit;
  const DWORD deadline = GetTickCount() + milliseconds;
  MSG msg;
  while (!Reached(deadline)) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Nothing waiting: give the processor up for a millisecond rather than spin.
      Sleep(1);
      continue;
    }
    if (quit.Keep(msg)) continue;
    if (swallowInput && IsInputMessage(&msg)) continue;
    Dispatch(msg);
    if (list && IsMessageInList(&msg, list, count, GetAppInstance())) break;
  }
  return GetTickCount();
}

}  // namespace

int PumpOneMessage(MSG* message) { return PumpOne(message, IsInputMessage); }

int PumpOneMessageNoCommands(MSG* message) { return PumpOne(message, IsInputOrCommandMessage); }

DWORD WaitDispatching(DWORD milliseconds) { return WaitFiltering(milliseconds, false, nullptr, 0); }

DWORD WaitSwallowingInput(DWORD milliseconds) { return WaitFiltering(milliseconds, true, nullptr, 0); }

DWORD WaitUntilMessage(DWORD milliseconds, const UINT* list, int16_t count) {
  return WaitFiltering(milliseconds, true, list, count);
}

DWORD BusyWaitUntil(DWORD tick) {
  // No message is looked at: the wait sleeps on the layer's clock until the deadline rather than
  // spinning (the headless clock moves straight there).
  for (;;) {
    const DWORD now = GetTickCount();
    const int32_t left = static_cast<int32_t>(tick - now);
    if (left <= 0) return now;
    Sleep(static_cast<DWORD>(left));
  }
}

DWORD BusyWait(DWORD milliseconds) { return BusyWaitUntil(GetTickCount() + milliseconds); }

bool IsModeCommand(const MSG& message) {
  return message.message == WM_COMMAND && LOWORD(message.wParam) >= 2000 && LOWORD(message.wParam) <= 3000;
}

void RepostForMainLoop(const MSG& message) {
  if (message.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(message.wParam));
    return;
  }
  PostMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

PlayLoopAction TakePlayLoopMessage(const MSG& message, const PlayLoopWindows& windows) {
  const bool toMain = message.hwnd && message.hwnd == windows.main;
  switch (message.message) {
    case WM_COMMAND:
      if (!IsModeCommand(message)) break;
      RepostForMainLoop(message);
      return PlayLoopAction::StoppedToMain;
    case WM_CLOSE:
    case WM_DESTROY:
    case WM_QUIT:
    case WM_SYSCOMMAND:
      RepostForMainLoop(message);
      return PlayLoopAction::StoppedToMain;
    case WM_LBUTTONDOWN:
      if (toMain) return PlayLoopAction::Dropped;
      if (message.hwnd && message.hwnd == windows.stop) return PlayLoopAction::StopPressed;
      RepostForMainLoop(message);
      return PlayLoopAction::StoppedByClick;
    case WM_LBUTTONDBLCLK:
      if (message.hwnd && message.hwnd == windows.doubleClickDropped) return PlayLoopAction::Dropped;
      [[fallthrough]];
    case WM_LBUTTONUP:
      if (toMain && windows.mainReleasesDispatched) break;
      if (toMain) return PlayLoopAction::Dropped;
      RepostForMainLoop(message);
      return PlayLoopAction::StoppedByClick;
    default:
      break;
  }
  TranslateMessage(&message);
  DispatchMessage(&message);
  return PlayLoopAction::Dispatched;
}
