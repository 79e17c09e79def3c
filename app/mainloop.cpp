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
    // Nothing waiting: sleep until the next message, or, while the globe spins under a held
    // button, until its next step is due; the quiz takes a pass at least every 10 ms.
    const DWORD wait = mainWindow->LoopWaitMs();
    if (wait == INFINITE)
      WaitMessage();
    else if (wait > 0)
      MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
  }
}
