// The quiz game's free-memory test in the 16-bit build and its warning, shown once in a run.
#include "platform/win.h"
#include "win16/win16.h"

int16_t GameShortMemoryWarned = 0;

bool GameMemoryShort() { return GetFreeSpace(0) < kGameFreeMemoryNeeded; }

void WarnOnceOfShortGameMemory(HWND owner) {
  if (!GameMemoryShort() || GameShortMemoryWarned) return;
  MessageBox(owner,
             "The game will operate with a reduced set of questions\n"
             "Please increase free Windows memory to play to the full...",
             "Warning", MB_OK | MB_ICONSTOP);
  GameShortMemoryWarned = 1;
}
