#include "support/mainwin_double.h"

namespace {
std::function<void(OrbelWin*)> loopHook;
int loopCalls = 0;
}  // namespace

namespace mainwin_double {
void SetLoopHook(std::function<void(OrbelWin*)> hook) { loopHook = std::move(hook); }
int LoopCalls() { return loopCalls; }
void ResetLoopCalls() { loopCalls = 0; }
}  // namespace mainwin_double

OrbelWin::OrbelWin() = default;
OrbelWin::~OrbelWin() = default;

void OrbelWin::LoopFunction() {
  ++loopCalls;
  if (loopHook) loopHook(this);
}
