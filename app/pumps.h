// Message pumps and waits for the long operations that run inside one handler (movie play, the
// time-line and frame-player loops, the end of the start-up, the quiz game's effects): they keep
// windows painted while dropping the user's menu, click and key input to the program's windows.
//
// A quit message taken by a pump is not lost: the pump re-posts it when it returns (the single-
// message pumps at once, leaving it in the caller's buffer), so the main loop still ends.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Menu, click, key, close, quit, system-command, destroy and caption double-click messages.
extern const UINT InputFilterListA[13];
// The same with WM_COMMAND after the clicks.
extern const UINT InputFilterListB[13];

int PumpAllMessages();
int PumpMessages(HWND window);
void FlushUserInput();
void PumpMessagesFiltered(const UINT* list, int16_t count, HINSTANCE instance);
void PumpMessagesFiltered(const UINT* list, int16_t count);
bool IsMessageInList(const MSG* message, const UINT* list, int16_t count, HINSTANCE instance);
bool IsInputMessage(const MSG* message);
bool IsInputOrCommandMessage(const MSG* message);
int PumpOneMessage(MSG* message);
int PumpOneMessageNoCommands(MSG* message);
DWORD WaitDispatching(DWORD milliseconds);
DWORD WaitSwallowingInput(DWORD milliseconds);
DWORD WaitUntilMessage(DWORD milliseconds, const UINT* list, int16_t count);
DWORD BusyWaitUntil(DWORD tick);
DWORD BusyWait(DWORD milliseconds);

// What a play loop hands back to the main loop: a menu command that changes the mode (ids
// 2000-3000), and any message put back as it came (the quit message, which has no window, through
// PostQuitMessage).
bool IsModeCommand(const MSG& message);
void RepostForMainLoop(const MSG& message);
