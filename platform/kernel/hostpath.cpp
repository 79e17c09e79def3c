// Windows paths mapped onto host paths: drive roots, separators, and names matched without
// regard to case folder by folder.
#include "platform/kernel/hostpath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kernel/cp1252.h"
#include "platform/kernel/drives.h"

namespace plat::kernel {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The entry of `dir` whose name equals `name` without regard to case, or "" when none does.
// Several candidates ("Foo", "FOO") resolve to the first in byte order, so the answer is stable.
std::string MatchInFolder(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return "";
  std::string want = Utf8ToCp1252(name);
  std::vector<std::string> hits;
  while (dirent* e = readdir(d)) {
    std::string entry = e->d_name;
    if (EqualNoCase1252(Utf8ToCp1252(entry), want)) hits.push_back(entry);
  }
  closedir(d);
  if (hits.empty()) return "";
  return *std::min_element(hits.begin(), hits.end());
}

// Drops what the platform ignores at the end of a name: dots and blanks ("credits." is "credits").
std::string StripTrailingDots(std::string comp) {
  if (comp == "." || comp == "..") return comp;
  while (!comp.empty() && (comp.back() == '.' || comp.back() == ' ')) comp.pop_back();
  return comp;
}

}  // namespace

std::string HostPath(const char* windows_path) {
  if (!windows_path) return "";
  std::string s = Cp1252ToUtf8(windows_path);
  std::replace(s.begin(), s.end(), '\\', '/');
  if (s.size() >= 2 && s[0] == '/' && s[1] == '/') return "";  // network names have no host folder

  std::string base;  // "" = relative to the working folder
  std::string rest = s;
  bool has_letter = s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
  if (has_letter) {
    const Drive* drive = DriveOf(s[0]);
    if (!drive) return "";
    rest = s.substr(2);
    int letter = std::toupper(static_cast<unsigned char>(s[0])) - 'A' + 1;
    // "C:name" is relative to the drive's current folder, which is the working folder on the
    // current drive and the drive's root on any other.
    if (!rest.empty() && rest[0] == '/')
      base = drive->root;
    else if (letter != CurrentDrive())
      base = drive->root;
  } else if (!s.empty() && s[0] == '/') {
    const Drive* drive = DriveOf(static_cast<char>('A' + CurrentDrive() - 1));
    base = drive ? drive->root : "/";
  }

  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= rest.size()) {
    size_t slash = rest.find('/', pos);
    std::string comp = rest.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    comp = StripTrailingDots(comp);
    if (!comp.empty() && comp != ".") parts.push_back(comp);
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }

  std::string out = base;
  bool existing = true;  // once a component is missing, the rest keep their spelling
  for (const std::string& comp : parts) {
    std::string name = comp;
    if (existing && comp != "..") {
      if (!Exists(Join(out, comp))) {
        std::string found = MatchInFolder(out, comp);
        if (found.empty())
          existing = false;
        else
          name = found;
      }
    }
    out = Join(out, name);
  }
  if (out.empty()) return ".";
  return out;
}

namespace {
std::string& DefaultWindowsDirectory() {
  static auto& dir = *new std::string();  // never destroyed: see platform/layer.h
  return dir;
}

std::string& ProgramFolderSetting() {
  static auto& dir = *new std::string();  // never destroyed: see platform/layer.h
  return dir;
}
}  // namespace

void SetProgramFolder(const std::string& host_folder) { ProgramFolderSetting() = host_folder; }

std::string FindProgramFile(const char* windows_name) {
  std::string here = HostPath(windows_name);
  if (!windows_name || !*windows_name || std::strpbrk(windows_name, "\\/:") || ProgramFolderSetting().empty() ||
      Exists(here))
    return here;
  const std::string& folder = ProgramFolderSetting();
  std::string name = Cp1252ToUtf8(windows_name);
  if (Exists(Join(folder, name))) return Join(folder, name);
  std::string found = MatchInFolder(folder, name);
  return found.empty() ? here : Join(folder, found);
}

void SetDefaultWindowsDirectory(const std::string& host_folder) { DefaultWindowsDirectory() = host_folder; }

std::string WindowsDirectoryPath() {
  std::string dir;
  if (const char* env = std::getenv("ORBEL_WINDOWS_DIR"); env && *env) {
    dir = env;
  } else if (!DefaultWindowsDirectory().empty()) {
    dir = DefaultWindowsDirectory();
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = std::string(xdg) + "/orbel/windows";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = std::string(home) + "/.local/share/orbel/windows";
  } else {
    return "";
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string WindowsDirectory() {
  std::string dir = WindowsDirectoryPath();
  if (dir.empty()) dir = "/tmp/orbel/windows";
  MakeFolders(dir);
  return dir;
}

int MakeFolders(const std::string& host_folder, std::string* failed) {
  for (size_t i = 1; i <= host_folder.size(); ++i) {
    if (i != host_folder.size() && host_folder[i] != '/') continue;
    const std::string part = host_folder.substr(0, i);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      const int err = errno;
      if (failed) *failed = part;
      return err;
    }
  }
  struct stat st;
  if (stat(host_folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  if (failed) *failed = host_folder;
  return ENOTDIR;
}

}  // namespace plat::kernel
