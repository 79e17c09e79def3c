// The program's main loop, and the pump of the mouse messages that came in during the start-up.
#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

int PumpStartupMouseMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return 0;
    if (MainWindowObject && TranslateAccelerator(MainWindowObject->GetHandle(), AppAccelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 1;
}

namespace {
constexpr DWORD kQuizPassWaitMs = 10;
}  // namespace

WPARAM RunMainLoop(OrbelWin* mainWindow) {
  for (;;) {
    if (mainWindow) mainWindow->LoopFunction();
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return msg.wParam;
      if (mainWindow && TranslateAccelerator(mainWindow->GetHandle(), AppAccelerators, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    if (!mainWindow) continue;
    // The quiz takes its steps in the loop function, but between passes it waits up to 10 ms for
    // a message, so that its start screen and its pauses leave the processor alone; its
    // countdown's steps move by at most one such wait.
    if (mainWindow->mode == kModeQuizGame) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, kQuizPassWaitMs, QS_ALLINPUT);
      continue;
    }
    // While the left button is held on the globe the loop function animates.
    if (!mainWindow->buttonHeld) WaitMessage();
  }
}
