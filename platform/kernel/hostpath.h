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

// A file the program names without a folder ("orbelft.fon") where the platform finds it: in the
// working folder, else in the program's own folder (the installed program starts in its per-user
// folder while its files stay in the installation). Other names are HostPath's answer.
std::string FindProgramFile(const char* windows_name);
// The program's own folder, the installation ("" forgets it).
void SetProgramFolder(const std::string& host_folder);

// The Windows directory: a per-user folder that holds orbelhi.ini, the registry store and the
// layer's platform.ini. $ORBEL_WINDOWS_DIR, else the folder the entry set (SetDefaultWindowsDirectory),
// else ${XDG_DATA_HOME:-~/.local/share}/orbel/windows; with neither HOME nor XDG_DATA_HOME the
// system's temporary folder holds it. Created on first use.
std::string WindowsDirectory();
// The same folder without making it, and "" where WindowsDirectory falls back to the temporary
// folder.
std::string WindowsDirectoryPath();
// The folder the Windows directory is when $ORBEL_WINDOWS_DIR does not say otherwise ("" forgets it).
void SetDefaultWindowsDirectory(const std::string& host_folder);

// Makes a host folder and every missing one on the way; answers 0, or the error that stopped it
// (ENOTDIR when something else stands in its place), with the folder it stopped at in *failed.
int MakeFolders(const std::string& host_folder, std::string* failed = nullptr);

}  // namespace plat::kernel
