// Data file names to installed paths. Every data file is named by its bare name ("gphys.avi") or
// with a "postcard\" or "game\" prefix; the installation may move each category of file to a
// folder of its own (section InstallPaths of .\orbel.ini) and point any one file elsewhere
// (section Specific Files).
#pragma once

// path: the caller's buffer of 260 characters. Answers path.
char* FileName(const char* name, char* path);
void LoadInstallPaths();
// On a hit (key names compared exactly), copies the file's own path into path and answers 1.
int FindSpecificFile(const char* name, char* path);
// Forgets what LoadInstallPaths read, so the next FileName reads the settings again (tests).
void ResetInstallPaths();
