// The main window's operations still to come: the menu states per mode, the picon timer, the
// context and story picons, the places list's rows and the mode controls' commands and bars.
// The road passes through the menu reset, the timer, the list's rows and the control commands.
#include "mainwin/orbelwin.h"
#include "support/pending_call.h"

void resetMenusForMode(OrbelWin*, int32_t) {}
void OrbelWin::StartPiconTimer() {}
void OrbelWin::StopPiconTimer() {}
void OrbelWin::ShowPlaceListForSubmode() {}
int OrbelWin::DynamicControlFunctions(UINT, WPARAM, LPARAM) { return 0; }

void OrbelWin::ChangePicon(const PiconRecord*, PiconFrames*, int, int) { PendingCall("OrbelWin::ChangePicon"); }
void setupStorySpecificPicon(HWND, int32_t) { PendingCall("setupStorySpecificPicon"); }
void resetMappinMenuItems(int32_t, int32_t, HWND) { PendingCall("resetMappinMenuItems"); }
void resetHomeLocAndDistMenuItems(int32_t, int32_t, int32_t, HWND) { PendingCall("resetHomeLocAndDistMenuItems"); }
int AddListBoxString(HWND, HWND, const char*) { PendingCall("AddListBoxString"); }
int setUpTimeLineBar(int32_t) { PendingCall("setUpTimeLineBar"); }
int AddDateBar(int32_t, int, int, int, int) { PendingCall("AddDateBar"); }
int AddYearBar(int32_t, int, int, int, int) { PendingCall("AddYearBar"); }
void OrbelWin::PauseFramePlayer(int) { PendingCall("OrbelWin::PauseFramePlayer"); }
