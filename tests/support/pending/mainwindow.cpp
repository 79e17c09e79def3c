// The main window's operations still to come: the picon timer, the context and story picons and
// the mode controls' commands and bars. The road passes through the timer and the control commands.
#include "mainwin/orbelwin.h"
#include "support/pending_call.h"

void OrbelWin::StartPiconTimer() {}
void OrbelWin::StopPiconTimer() {}
int OrbelWin::DynamicControlFunctions(UINT, WPARAM, LPARAM) { return 0; }

void OrbelWin::ChangePicon(const PiconRecord*, PiconFrames*, int, int) { PendingCall("OrbelWin::ChangePicon"); }
void setupStorySpecificPicon(HWND, int32_t) { PendingCall("setupStorySpecificPicon"); }
int setUpTimeLineBar(int32_t) { PendingCall("setUpTimeLineBar"); }
int AddDateBar(int32_t, int, int, int, int) { PendingCall("AddDateBar"); }
int AddYearBar(int32_t, int, int, int, int) { PendingCall("AddYearBar"); }
void OrbelWin::PauseFramePlayer(int) { PendingCall("OrbelWin::PauseFramePlayer"); }
