// A stand-in for the main window in the framework's tests: an OrbelWin whose loop function runs a
// hook the test sets. Deliverables never link it; the real main window replaces it.
#pragma once

#include <functional>

#include "mainwin/orbelwin.h"

namespace mainwin_double {
// Called by OrbelWin::LoopFunction with the window it ran for; null clears it.
void SetLoopHook(std::function<void(OrbelWin*)> hook);
int LoopCalls();
void ResetLoopCalls();
}  // namespace mainwin_double
