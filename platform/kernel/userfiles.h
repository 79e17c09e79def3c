// The installed program's folders: where its installation is, the per-user folder that is its
// drive C:, and what the first run puts there.
//
// The installed layout: <prefix>/bin/orbelwin and <prefix>/share/orbel/ (the installation: the
// data folders, orbel.ini, orbelft.fon, help/), read-only. Each user's files live in
// ${XDG_DATA_HOME:-~/.local/share}/orbel/, drive C: of the program:
//   C:\orbel.ini   the settings, copied from the installation's on the first run with its
//                  folders made absolute on D: (".\dibs\" becomes "D:\dibs\"), never replaced
//   C:\windows\    the Windows directory (orbelhi.ini, registry.ini, platform.ini)
//   C:\3dorbel\    the user's data folder (map pin files, the pins' pictures and texts)
// D: is the installation, read-only; Z: the host's "/" (files elsewhere, e.g. a picture dropped on
// a pin). [Drives] in platform.ini and $ORBEL_DRIVES still win letter by letter;
// $ORBEL_WINDOWS_DIR still moves the Windows directory.
#pragma once

#include <string>

namespace plat::kernel {

// The installation to run: `data_option` (--data) when given, else $ORBEL_DATA, else
// ../share/orbel beside the folder of the running executable when that folder exists. "" when
// none is found (an executable of the build tree), and the program runs in the working folder.
std::string FindInstallation(const std::string& data_option);

// The per-user folder ${XDG_DATA_HOME:-$HOME/.local/share}/orbel; "" with neither set.
std::string UserRoot();

// Everything the installed entry does before the layer starts: the drive table (C: = user_root,
// D: = installation, read-only, Z: = "/"), the Windows directory (user_root/windows), the first run's
// folders, settings copy and registry value ("3DORBEL" under HKEY_CLASSES_ROOT = "C:\"), and the
// working folder C:\. Answers false, with a message naming the path at fault in *error, when
// the installation's orbel.ini cannot be read (nothing is written then) or a folder or file
// cannot be made. Safe when two processes do it at once: the settings copy is written to a
// temporary file of its own and linked into place only where no copy is yet.
bool SetUpInstalledDrives(const std::string& installation, const std::string& user_root, std::string* error = nullptr);

// The installation's orbel.ini text with the values of [InstallPaths] and [Specific Files] that
// name folders or files of the installation made absolute on `drive` ("D:\"): ".\dibs\" becomes
// "D:\dibs\", "." becomes "D:\". Values that name a drive or a network path stay; every other
// line stays byte for byte.
std::string InstalledSettings(const std::string& text, const std::string& drive);

}  // namespace plat::kernel
