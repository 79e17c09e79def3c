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

// The message rule of the play loops that run frames in a handler (the time-line bar, the time-bar
// frame player, the ozone time line). The taker dispatches or reposts the message itself and says
// what became of it.
enum class PlayLoopAction {
  Dispatched,     // translated and dispatched; the loop goes on
  Dropped,        // a click on the main window (or a double click on `doubleClickDropped`)
  StopPressed,    // a press on the stop button: the loop ends, the press is dropped
  StoppedByClick, // a click on any other window: the loop ends, the click is posted again
  StoppedToMain,  // close, destroy, quit, system or mode command: the loop ends, posted again
};

struct PlayLoopWindows {
  HWND main = nullptr;                // clicks on it do not stop the loop
  HWND stop = nullptr;                // the stop button
  HWND doubleClickDropped = nullptr;  // one more window whose double clicks are dropped
  bool mainReleasesDispatched = false;  // releases and double clicks on the main window go on to it
};

PlayLoopAction TakePlayLoopMessage(const MSG& message, const PlayLoopWindows& windows);
