// The menu, dialog and control code plugged into the window manager: the system window classes,
// the dialog class, and the non-client hooks (menu bar, system menu, window scroll bars). The
// layer calls InstallDialogLayer once the window manager is up (StartLayer); calling it again
// does nothing more.
#pragma once

namespace plat::user {

void InstallDialogLayer();
// Installs it when the window manager does not have it (a layer started without it).
void EnsureDialogLayer();

}  // namespace plat::user
