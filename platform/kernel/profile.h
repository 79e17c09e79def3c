// Where a private-profile file named by the program lives on the host.
#pragma once

#include <string>

namespace plat::kernel {

// "orbelhi.ini" (no folder) is in the Windows directory; ".\orbel.ini" and other names with a
// folder go through the path mapping; NULL is win.ini in the Windows directory.
std::string ProfileFilePath(const char* file_name);

// Reads the whole file; false when it cannot be read (a missing file reads as empty text).
bool ReadWholeFile(const std::string& path, std::string* bytes);
// Replaces the file by writing a temporary file beside it and renaming it over the old one, so
// that a crash never leaves half a file. Sets the last error on failure.
bool ReplaceFile(const std::string& path, const std::string& bytes);

}  // namespace plat::kernel
