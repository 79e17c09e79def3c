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
    // While the left button is held on the globe or the quiz runs, the loop function animates.
    if (mainWindow && !mainWindow->buttonHeld && mainWindow->mode != kModeQuizGame) WaitMessage();
  }
}
