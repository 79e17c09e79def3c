// The main window's operations still to come: the menu states per mode, the picon timer, the
// context and story picons, the places list's rows and the mode controls' commands and bars.
// The road passes through the menu reset, the timer, the list's rows, the control commands and the
// selection's menu items.
#include "mainwin/orbelwin.h"
#include "support/pending_call.h"

void resetMenusForMode(OrbelWin*, int32_t) {}
void OrbelWin::StartPiconTimer() {}
void OrbelWin::StopPiconTimer() {}
int OrbelWin::DynamicControlFunctions(UINT, WPARAM, LPARAM) { return 0; }
// A selected place leaves the Edit menu's map-pin and home items as they are.
void resetMappinMenuItems(int32_t, int32_t, HWND) {}
void resetHomeLocAndDistMenuItems(int32_t, int32_t, int32_t, HWND) {}

void OrbelWin::ChangePicon(const PiconRecord*, PiconFrames*, int, int) { PendingCall("OrbelWin::ChangePicon"); }
void setupStorySpecificPicon(HWND, int32_t) { PendingCall("setupStorySpecificPicon"); }
int setUpTimeLineBar(int32_t) { PendingCall("setUpTimeLineBar"); }
int AddDateBar(int32_t, int, int, int, int) { PendingCall("AddDateBar"); }
int AddYearBar(int32_t, int, int, int, int) { PendingCall("AddYearBar"); }
void OrbelWin::PauseFramePlayer(int) { PendingCall("OrbelWin::PauseFramePlayer"); }
