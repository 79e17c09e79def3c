// FileName: a data file's bare or prefixed name turned into its installed path through the
// InstallPaths and Specific Files sections of orbel.ini.
#include "media/filename.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/errors.h"
#include "platform/win.h"

namespace {

constexpr int kPathSize = 260;
constexpr const char* kSettingsFile = ".\\orbel.ini";

struct Category {
  const char* extension;  // null for the prefix rows
  const char* key;
  const char* defaultFolder;
};

// Rows 0-6 are chosen by extension, 7 and 8 by prefix.
constexpr Category kCategories[9] = {
    {"bmp", "bitmaps", "dibs"}, {"jpg", "jpegs", "dibs"}, {"wav", "sounds", "sounds"},
    {"sts", "stats", "stats"},  {"avi", "avi", "avi"},    {"pin", "pins", "pins"},
    {"hlp", "help", "help"},    {nullptr, "postcard", "."}, {nullptr, "game", "."},
};
// The order in which the folder keys are read.
constexpr int kReadOrder[9] = {2, 0, 1, 3, 4, 5, 6, 7, 8};

bool loaded = false;
char folders[9][kPathSize];
std::vector<char> specificKeys;         // consecutive zero-terminated names, in file order
std::vector<std::string> specificValues;  // parallel to the names

void CopyBounded(char* out, const char* text) {
  size_t n = std::strlen(text);
  if (n > kPathSize - 1) n = kPathSize - 1;
  std::memcpy(out, text, n);
  out[n] = '\0';
}

bool HasPrefix(const char* name, const char* prefix) { return strncasecmp(name, prefix, std::strlen(prefix)) == 0; }

}  // namespace

void ResetInstallPaths() {
  loaded = false;
  specificKeys.clear();
  specificValues.clear();
}

void LoadInstallPaths() {
  if (loaded) return;
  loaded = true;

  for (int row : kReadOrder) {
    char value[kPathSize];
    GetPrivateProfileString("InstallPaths", kCategories[row].key, "", value, kPathSize, kSettingsFile);
    if (value[0] == '\0') {
      CopyBounded(folders[row], kCategories[row].defaultFolder);
      continue;
    }
    size_t n = std::strlen(value);
    if (value[n - 1] == '\\') value[n - 1] = '\0';
    CopyBounded(folders[row], value);
  }

  // The key list grows in 2048-byte steps until it fits (a cut list answers size - 2).
  std::vector<char> block;
  DWORD got = 0;
  for (DWORD size = 2048;; size += 2048) {
    try {
      block.assign(size, '\0');
    } catch (const std::bad_alloc&) {
      ReportError(6, 1, "Couldn't allocate install file memory (%dK)\nWhich is bad news!", int(size / 1024));
      return;
    }
    got = GetPrivateProfileString("Specific Files", NULL, "", block.data(), size, kSettingsFile);
    if (got != size - 2) break;
  }
  if (got == 0) return;
  block.resize(got + 1);
  specificKeys = std::move(block);
  for (const char* key = specificKeys.data(); *key; key += std::strlen(key) + 1) {
    char value[kPathSize];
    GetPrivateProfileString("Specific Files", key, "", value, kPathSize, kSettingsFile);
    specificValues.emplace_back(value);
  }
}

int FindSpecificFile(const char* name, char* path) {
  if (specificKeys.empty()) return 0;
  size_t i = 0;
  for (const char* key = specificKeys.data(); *key; key += std::strlen(key) + 1, ++i) {
    if (std::strcmp(key, name) != 0) continue;
    CopyBounded(path, specificValues[i].c_str());
    return 1;
  }
  return 0;
}

char* FileName(const char* name, char* path) {
  if (!name || !path) {
    ReportError(6, 0, "Failure to pass valid pointers to FileName(%p, %p)", static_cast<const void*>(name),
                static_cast<void*>(path));
    return path;
  }
  LoadInstallPaths();
  if (FindSpecificFile(name, path)) return path;

  int row = -1;
  if (HasPrefix(name, "postcard\\")) {
    row = 7;
  } else if (HasPrefix(name, "game\\")) {
    row = 8;
  } else {
    const char* dot = std::strchr(name, '.');
    if (!dot) {
      ReportError(6, 0, "Missing file extension in name : FileName(%s);", name);
      CopyBounded(path, name);
      return path;
    }
    for (int r = 0; r < 7 && row < 0; ++r)
      if (strcasecmp(dot + 1, kCategories[r].extension) == 0) row = r;
    if (row < 0) {
      ReportError(6, 1, "Could not determine file category of %s", name);
      // The caller opens the bare name, fails and reports it.
      CopyBounded(path, name);
      return path;
    }
  }
  // A path longer than the buffer is cut; opening it then fails and the caller reports that.
  std::string full = std::string(folders[row]) + "\\" + name;
  CopyBounded(path, full.c_str());
  return path;
}
