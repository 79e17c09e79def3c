// The menu, dialog and control code plugged into the window manager: the system window classes,
// the dialog class, and the non-client hooks (menu bar, system menu, window scroll bars). The
// layer calls InstallDialogLayer once the window manager is up (StartLayer); calling it again
// does nothing more.
#pragma once

namespace plat::user {

void InstallDialogLayer();

}  // namespace plat::user
