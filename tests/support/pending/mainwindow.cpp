// The main window's operations still to come: the picon timer and the context and story picons.
// The road passes through the timer.
#include "mainwin/orbelwin.h"
#include "support/pending_call.h"

void OrbelWin::StartPiconTimer() {}
void OrbelWin::StopPiconTimer() {}

void OrbelWin::ChangePicon(const PiconRecord*, PiconFrames*, int, int) { PendingCall("OrbelWin::ChangePicon"); }
void setupStorySpecificPicon(HWND, int32_t) { PendingCall("setupStorySpecificPicon"); }
