// Windows paths as the program writes them, mapped onto the host's file system.
#pragma once

#include <string>

namespace plat::kernel {

// Maps a path the program wrote ("C:\\ORBEL\\dibs\\Foo.BMP", ".\\orbel.ini", "credits.") to a host
// path: backslashes become slashes, ".\\" and relative paths start at the working folder, drive
// letters go through the layer's drive table, each existing component is matched without regard
// to case, and a trailing dot is dropped. Components that do not exist yet keep their spelling,
// so the answer also names a file about to be created.
std::string HostPath(const char* windows_path);

// The Windows directory: a per-user folder (XDG data home) that holds orbelhi.ini and the
// registry store. Created on first use.
std::string WindowsDirectory();

}  // namespace plat::kernel
