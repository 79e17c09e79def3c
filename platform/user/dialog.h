// The dialog manager's internals: building a dialog from a parsed template, the modal loop, and
// the hooks through which tests answer a modal dialog or message box as a person would.
#pragma once

#include <functional>
#include <vector>

#include "platform/dialogs.h"
#include "platform/user.h"
#include "platform/user/dialog_template.h"

namespace plat::user::dlg {

// Builds the dialog and its controls, sends WM_SETFONT and WM_INITDIALOG and applies the focus
// rule; with `pixels` the template's units are pixels rather than dialog units (message boxes lay
// themselves out). Answers null when the dialog or a control cannot be made (without
// DS_NOFAILCREATE).
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal, bool pixels);
// Runs a modal dialog until EndDialog: the owner is disabled meanwhile and every other window
// keeps being painted. Answers the EndDialog value.
INT_PTR RunModal(HWND dialog, HWND owner);
// Windows other than the owner that the caller disabled while the dialog runs (a task-modal
// message box's): EndDialog enables them again before the dialog disappears.
void WaitsForModal(HWND dialog, const std::vector<HWND>& windows);

// The modal dialogs open now, innermost last.
HWND InnermostModal();

// Called by a modal loop whenever it has nothing to do, before it waits; a test answers the
// dialog from here (platform/testing/dialog_driver). Answers true when it gave the dialog
// something to do.
using ModalIdleHook = std::function<bool(HWND dialog)>;
void SetModalIdleHook(ModalIdleHook hook);

// The window class of dialogs ("#32770"), registered on first use.
const char* DialogClassName();
void RegisterDialogClass();

// The dialog's base units in pixels: average character width and height of its font.
SIZE BaseUnits(HWND dialog);

}  // namespace plat::user::dlg
