// Private-profile files: the program's settings (".\orbel.ini", "orbelhi.ini") and win.ini.
#include "platform/kernel/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/kernel.h"
#include "platform/kernel/drives.h"
#include "platform/kernel/hostpath.h"
#include "platform/kernel/inifile.h"
#include "platform/kernel/winerror.h"

namespace plat::kernel {
namespace {

// Answers and changes INI settings without keeping parsed state between calls: each read loads the
// whole file into an IniText, asks it for a value or a list and copies the answer into the
// caller's buffer. A write loads the file the same way, edits the text in memory and puts the
// whole file back through a temporary file and a rename. This lock spans that load, edit and
// replace, so that two writing threads cannot lose each other's change. Readers do not take it:
// the rename shows them either the old file or the new one.
std::mutex g_write_mutex;

// A file that cannot be written: a missing folder is a path not found, an errno the table does
// not name a write fault.
DWORD ErrorOfErrno(int e) { return e == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(e, ERROR_WRITE_FAULT); }

// A list of NUL-terminated names with one more NUL after the last; a list cut to fit the buffer
// answers nSize - 2 and still ends with two NULs.
DWORD CopyList(const std::vector<std::string>& names, char* buf, DWORD size) {
  // Two closing NULs need two bytes; size - 1 and size - 2 below rely on this check.
  if (size < 2) {
    if (size == 1) buf[0] = '\0';
    return 0;
  }
  DWORD pos = 0;
  for (const std::string& name : names) {
    if (name.empty()) continue;  // an empty name would end the list for its reader
    size_t need = name.size() + 1;
    // One byte is held back for the closing NUL. With size 8 and the names "ab" and "cdef", pos is
    // 3 and the second name needs 5, more than the 7 allowed, so "cde" is copied and the answer is
    // 6.
    if (pos + need > size - 1) {
      // The names so far may fill the buffer up to its last byte; then none of this one fits.
      size_t n = pos <= size - 2 ? size - 2 - pos : 0;
      std::memcpy(buf + pos, name.data(), n);
      buf[size - 2] = '\0';
      buf[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buf + pos, name.data(), name.size());
    buf[pos + name.size()] = '\0';
    pos += static_cast<DWORD>(need);
  }
  buf[pos] = '\0';
  if (pos == 0) buf[1] = '\0';
  return pos;
}

// The size must be at least 1, or size - 1 would wrap; callers turn zero away first. A long value
// is cut: "abcdef" into 4 bytes gives "abc" and answers 3.
DWORD CopyValue(std::string_view value, char* buf, DWORD size) {
  size_t n = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buf, value.data(), n);
  buf[n] = '\0';
  return static_cast<DWORD>(n);
}

IniText Load(const char* file_name) {
  std::string bytes;
  ReadWholeFile(ProfileFilePath(file_name), &bytes);
  return IniText(bytes);
}

}  // namespace

std::string ProfileFilePath(const char* file_name) {
  std::string windir = WindowsDirectory();
  if (!file_name) file_name = "win.ini";
  // A bare name is joined to the Windows directory in Windows form, so that it passes through
  // HostPath like a name with a folder. Only when that directory has no Windows form is the host
  // path built directly.
  if (!std::strpbrk(file_name, "\\/:")) {
    std::string win = WindowsPathOf(windir);
    if (win.empty()) return windir + "/" + file_name;
    return HostPath((win + "\\" + file_name).c_str());
  }
  return HostPath(file_name);
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  // A missing file counts as read, which lets a first write create it; other failures to open do
  // not.
  if (!f) return errno == ENOENT;
  char chunk[8192];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
  // fread answers 0 both at the end and on an error, so the stream is asked which it was before it
  // is closed.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool ReplaceFile(const std::string& path, const std::string& bytes) {
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (plat::kernel::OnReadOnlyDrive(path)) {
    SetLastError(ERROR_WRITE_PROTECT);
    return false;
  }
  // The temporary file sits in the target's own folder because rename cannot cross file systems.
  std::string tmpl = path + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) {
    SetLastError(ErrorOfErrno(errno));
    return false;
  }
  struct stat st;
  // mkstemp creates a file for its owner alone. The old file's permissions are carried over, or a
  // new file gets the usual ones: with a umask of 022, 0666 becomes 0644.
  mode_t mode = 0644;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // Saved first, as close and unlink may overwrite errno.
      int e = errno;
      close(fd);
      unlink(name.data());
      SetLastError(ErrorOfErrno(e));
      return false;
    }
    done += static_cast<size_t>(w);
  }
  // The data is synced before the rename, so the final name does not come to stand for bytes still
  // waiting to reach the disk.
  if (fsync(fd) != 0 || close(fd) != 0 || rename(name.data(), path.c_str()) != 0) {
    int e = errno;
    unlink(name.data());
    SetLastError(ErrorOfErrno(e));
    return false;
  }
  return true;
}

}  // namespace plat::kernel

using plat::kernel::IniText;

// A null section asks for the section names and a null key for the section's keys, both as
// NUL-separated lists; the section is tested first, so a key given without one is ignored.
DWORD WINAPI GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                                     DWORD nSize, LPCSTR lpFileName) {
  if (!lpReturnedString || nSize == 0) return 0;
  IniText ini = plat::kernel::Load(lpFileName);
  if (!lpAppName) return plat::kernel::CopyList(ini.Sections(), lpReturnedString, nSize);
  if (!lpKeyName) return plat::kernel::CopyList(ini.Keys(lpAppName), lpReturnedString, nSize);
  if (std::optional<std::string> v = ini.Value(lpAppName, lpKeyName))
    return plat::kernel::CopyValue(*v, lpReturnedString, nSize);
  // A null default counts as empty. Trailing blanks and tabs are dropped from the default only, so
  // "abc  " is answered as "abc".
  std::string_view def = lpDefault ? lpDefault : "";
  while (!def.empty() && (def.back() == ' ' || def.back() == '\t')) def.remove_suffix(1);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return plat::kernel::CopyValue(def, lpReturnedString, nSize);
}

UINT WINAPI GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  if (!lpAppName || !lpKeyName) return static_cast<UINT>(nDefault);
  std::optional<std::string> v = plat::kernel::Load(lpFileName).Value(lpAppName, lpKeyName);
  // A missing or empty value gives the default, but text without leading digits gives 0.
  if (!v || v->empty()) return static_cast<UINT>(nDefault);
  // Leading digits with an optional sign; anything else reads as 0.
  const char* p = v->c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  // Unsigned arithmetic wraps instead of overflowing: "-5" becomes 4294967291, which is -5 again
  // as an INT, and "12abc" stops at 12.
  uint32_t n = 0;
  while (*p >= '0' && *p <= '9') n = n * 10 + static_cast<uint32_t>(*p++ - '0');
  return negative ? 0u - n : n;
}

BOOL WINAPI WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
  // With nothing to write the call only flushes; every write here goes straight to the file.
  if (!lpAppName && !lpKeyName && !lpString) return TRUE;
  if (!lpAppName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(plat::kernel::g_write_mutex);
  std::string path = plat::kernel::ProfileFilePath(lpFileName);
  std::string bytes;
  // Going on after a failed read would replace the existing settings with just the new entry.
  if (!plat::kernel::ReadWholeFile(path, &bytes)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  IniText ini(bytes);
  // Only the deletions report whether they found anything; for Set this stays true, and the text
  // comparison below catches a write that alters nothing.
  bool changed = true;
  if (!lpKeyName)
    changed = ini.DeleteSection(lpAppName);
  else if (!lpString)
    changed = ini.DeleteKey(lpAppName, lpKeyName);
  else
    ini.Set(lpAppName, lpKeyName, lpString);
  // A file that would come out as it is stays as it is: no rewrite, no sync to the disk.
  if (!changed) return TRUE;
  const std::string text = ini.Text();
  if (text == bytes) return TRUE;
  return plat::kernel::ReplaceFile(path, text) ? TRUE : FALSE;
}

DWORD WINAPI GetPrivateProfileSection(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  if (!lpReturnedString || nSize == 0 || !lpAppName) return 0;
  return plat::kernel::CopyList(plat::kernel::Load(lpFileName).Entries(lpAppName), lpReturnedString, nSize);
}

DWORD WINAPI GetPrivateProfileSectionNames(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
  return GetPrivateProfileString(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

DWORD WINAPI GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                              DWORD nSize) {
  return GetPrivateProfileString(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, "win.ini");
}

UINT WINAPI GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault) {
  return GetPrivateProfileInt(lpAppName, lpKeyName, nDefault, "win.ini");
}

BOOL WINAPI WriteProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString) {
  return WritePrivateProfileString(lpAppName, lpKeyName, lpString, "win.ini");
}
