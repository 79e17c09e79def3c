// Answering dialogs, message boxes and menus as a person would. A modal dialog, a message box and
// an open menu each run a loop of their own, so a test cannot act on them from its own code: it
// gives the steps beforehand, and each time such a loop has nothing left to do the next step runs
// (its input is queued, and the loop then takes it). The actions click at the middle of a control
// or a menu item, or press keys; the readers give what the box shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win.h"

namespace plat::testing {

// Runs one step each time the program waits with nothing to do, in order; once the steps are
// used up the hook is removed (a further wait is then a test bug and stops the test).
void RunStepsWhenIdle(std::vector<std::function<void()>> steps);
// Whether steps are still waiting to run.
int StepsLeft();

// The dialog or message box the user sees now: the innermost modal one, else the active window
// when it is a dialog; null when none is open.
HWND OpenDialog();
std::string Caption(HWND dialog);
// The text a message box shows (or, for any dialog, its static texts joined by newlines).
std::string BoxText(HWND dialog);
std::string ControlText(HWND dialog, int id);
// The ids of the push buttons of a dialog, in their order, and their captions without '&'.
std::vector<int> ButtonIds(HWND dialog);
std::string ButtonCaption(HWND dialog, int id);

// Clicks the middle of a control (false when the dialog has no such visible control).
bool PressButton(HWND dialog, int id);
// The same for the button whose caption (compared without '&' and case) is `caption`.
bool PressButtonByCaption(HWND dialog, const char* caption);
// Clicks into a field and types the text (see TypeText for the characters it can type).
bool TypeInto(HWND dialog, int id, const std::string& text);

// While a menu is open: clicks an item of the menu at `level` (0 is the menu bar when the bar is
// being tracked, else the popup), or answers where it lies.
bool ClickMenuItem(int level, int index);
bool MenuItemCenter(int level, int index, POINT* screen);
int OpenMenuLevels();

// The middle of a window on the screen.
POINT CenterOf(HWND hwnd);

}  // namespace plat::testing
