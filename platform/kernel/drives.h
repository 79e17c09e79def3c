// The drive table: which host folder each drive letter stands for, and the current drive.
// C: is the host's "/" unless the settings or the entry (SetDefaultDrives) say otherwise; other
// letters exist only when named.
// Sources, later ones winning letter by letter: the section [Drives] of the layer's settings
// file (platform.ini), then $ORBEL_DRIVES ("C=/path;D=/mnt/cd,cdrom,ro"). An empty folder removes
// the letter; ",cdrom" makes GetDriveType report a CD-ROM drive; ",ro" makes the drive read-only:
// the kernel then refuses to create, write, rename or remove anything on it, whatever the process
// itself may do (a test running as root still meets a CD).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace plat::kernel {

struct Drive {
  std::string root;  // absolute host folder without a trailing slash ("/" stays "/")
  bool cdrom = false;
  bool read_only = false;
  // Names only what no other drive holds and is never preferred as the current drive's
  // (the installed program's Z: over "/").
  bool last_resort = false;
};

// The drive of a letter ('A'..'Z', any case), or null when the table lacks it.
const Drive* DriveOf(char letter);
unsigned DriveMask();  // bit 0 = A:
// Forgets the cached table so that the next query reads the settings again.
void ReloadDriveTable();
// The letters the table starts from, before [Drives] and $ORBEL_DRIVES apply over them letter by
// letter (the installed program: C: the per-user folder, D: the installation, read-only). An
// empty list is the built-in start, C: = "/". Reloads the table.
void SetDefaultDrives(const std::vector<std::pair<char, Drive>>& drives);

// Current drive, 1 = A:. Changing it moves the working folder to that drive's last folder.
int CurrentDrive();
bool ChangeDrive(int drive);
// Records that the working folder changed (after chdir) so the drive follows it.
void NoteWorkingFolderChanged();

// The Windows form ("C:\\home\\me\\x", Windows-1252) of a host path, or "" when no drive holds it.
std::string WindowsPathOf(const std::string& host_path);

// Whether a host path lies on a read-only drive (the drive holding it, the longest root first).
bool OnReadOnlyDrive(const std::string& host_path);

// The layer's settings file: platform.ini in the Windows directory; "" when there is none.
std::string LayerSettingsPath();

}  // namespace plat::kernel
