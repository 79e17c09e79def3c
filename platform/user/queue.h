// The message queue as the rest of the layer drives it (internal; platform/testing and the
// layer's own tests use it).
//
// What the queue hands out, in order: posted messages; input (backend events turned into mouse
// and key messages at the moment they are taken, so capture and focus changes made by earlier
// messages apply); WM_QUIT once PostQuitMessage was called and nothing of the above is left;
// WM_PAINT for a window with a non-empty update region (parents before children, the top of the
// z-order first); WM_TIMER for a due timer (at most one pending per timer). WM_PAINT and WM_TIMER
// are made up when asked for, never stored.
//
// Waiting. When GetMessage or WaitMessage has nothing to hand out it presents the screen
// (plat::gdi::FlushScreen) and waits in the backend's wait_event with the time to the next due
// timer or wake source as its time-out; idle, it uses no processor time. On the headless backend
// that wait returns at once: a time-out moves the virtual clock there; with nothing injected and
// nothing due at all, the program can never be given a message again. The queue then calls the
// idle hook (an end-to-end test sets one to inject the next input or post WM_QUIT); when there
// is no hook, or the hook answers false, the process aborts with a message saying so: a test
// that forgot to feed its program is a test bug, and spinning would hide it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/backend/backend.h"

namespace plat::user {

// Takes the next message that is waiting now (as GetMessage would, but never waiting), then
// translates and dispatches it. Answers false when nothing was waiting. WM_QUIT is not
// dispatched: it is left waiting and PumpOnce answers false, with *quit set when given.
bool PumpOnce(bool* quit = nullptr);
// Pumps until nothing is waiting now (posted messages, input, paints, timers and wake sources
// due at the present clock). Never moves the clock. Stops early at WM_QUIT, which it leaves
// waiting. Answers the number of messages dispatched.
int RunUntilIdle();
// The earliest clock time at which a timer or wake source is due (UINT64_MAX: none).
uint64_t NextDueTime();
// Whether PostQuitMessage was called and its WM_QUIT not taken yet.
bool QuitPending(int* exit_code = nullptr);

// Called when a blocking wait on the virtual clock could never end (see above). Answers true
// when it gave the program something to do. An empty function removes the hook.
void SetIdleHook(std::function<bool()> hook);
// Called, on either clock, whenever a message loop that waits (GetMessage, WaitMessage,
// MsgWaitForMultipleObjects) finds nothing to take and is about to block. Answers true when it
// gave the program something to do; the wait then looks again. An empty function removes it.
void SetWaitHook(std::function<bool()> hook);

// What the desktop's quit (the close box of the real backend's window) does: the active top-level
// window, else the first visible one, is sent WM_CLOSE, unless its Close is greyed now.
void AskProgramToClose();

// Backend events the window manager does not turn into messages itself (dropped files) go here.
void SetDropFilesHandler(std::function<void(const plat::backend::Event&)> handler);

}  // namespace plat::user
