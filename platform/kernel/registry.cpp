// The registry as a small text store in the Windows directory (registry.ini): one section per
// key ("[HKEY_CLASSES_ROOT\3DORBEL]"), "@" for the key's default value, other names for named
// values. Values are kept in quotes so that blanks round-trip. Only string values are held.
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/hostpath.h"
#include "platform/kernel/inifile.h"
#include "platform/kernel/profile.h"

namespace {

using plat::kernel::IniText;

// Maps registry calls onto sections of an INI text. An open handle stands for nothing but a full
// key path, held in this record; a call turns its handle into that path, appends the subkey, loads
// the store afresh and looks the path up as a section name. Changes are made in the loaded text,
// which then replaces the file, so no registry content is cached between calls. The handle table
// and the store are both worked on under one lock, taken at the entry points and in Open.
struct OpenKey {
  std::string path;
};

// Guards the handle table and each load, change and replace of the store. The helpers that touch
// them expect it to be held already, and it is not recursive, so a function holding it must not
// call a Reg function.
std::mutex g_reg_mutex;
// Owns the open keys. A handle is the address of its record, but it is looked up here before it is
// followed, so a stale or foreign value is refused without being dereferenced.
std::unordered_map<const void*, std::unique_ptr<OpenKey>> g_keys;

std::string StorePath() { return plat::kernel::WindowsDirectory() + "/registry.ini"; }

IniText LoadStore() {
  std::string bytes;
  plat::kernel::ReadWholeFile(StorePath(), &bytes);
  return IniText(bytes);
}

// The full path of an open or predefined key; false for a handle that is neither.
bool PathOf(HKEY key, std::string* path) {
  if (key == HKEY_CLASSES_ROOT) *path = "HKEY_CLASSES_ROOT";
  else if (key == HKEY_CURRENT_USER) *path = "HKEY_CURRENT_USER";
  else if (key == HKEY_LOCAL_MACHINE) *path = "HKEY_LOCAL_MACHINE";
  else if (key == HKEY_USERS) *path = "HKEY_USERS";
  else {
    auto it = g_keys.find(key);
    if (it == g_keys.end()) return false;
    *path = it->second->path;
  }
  return true;
}

// base + "\" + sub, without empty components; false when a component is not a valid name.
bool SubPath(const std::string& base, LPCSTR sub, std::string* out) {
  *out = base;
  // A null subkey means the base key itself, as does an empty one.
  if (!sub) return true;
  std::string part;
  // The closing NUL is handled as a separator too, so the last component is added before the loop
  // ends. Under HKEY_USERS, "\A\\B\" gives "HKEY_USERS\A\B".
  for (const char* p = sub;; ++p) {
    if (*p == '\\' || *p == '\0') {
      if (!part.empty()) *out += "\\" + part;
      part.clear();
      if (!*p) break;
      continue;
    }
    // The path becomes a section header on a line of its own, which a bracket or line break would
    // cut short.
    if (*p == '[' || *p == ']' || *p == '\r' || *p == '\n') return false;
    part += *p;
  }
  return true;
}

// A key exists if it has a section or if one lies below it: "HKEY_USERS\A\B" alone makes
// "HKEY_USERS\A" exist. The backslash test keeps "HKEY_USERS\AB" from counting as a child of
// "HKEY_USERS\A".
bool KeyExists(const IniText& store, const std::string& path) {
  if (path.find('\\') == std::string::npos) return true;  // a predefined root
  for (const std::string& s : store.Sections()) {
    if (plat::kernel::EqualNoCase1252(s, path)) return true;
    if (s.size() > path.size() && s[path.size()] == '\\' &&
        plat::kernel::EqualNoCase1252(std::string_view(s).substr(0, path.size()), path))
      return true;
  }
  return false;
}

// Every open gets a handle of its own, even for a path already open, and each must be closed
// separately.
HKEY NewHandle(const std::string& path) {
  auto key = std::make_unique<OpenKey>(OpenKey{path});
  HKEY h = reinterpret_cast<HKEY>(key.get());
  g_keys.emplace(h, std::move(key));
  return h;
}

LONG Open(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult, bool create) {
  std::lock_guard<std::mutex> g(g_reg_mutex);
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  std::string base, path;
  if (!PathOf(hKey, &base)) return ERROR_INVALID_HANDLE;
  if (!SubPath(base, lpSubKey, &path)) return ERROR_BADKEY;
  IniText store = LoadStore();
  if (!KeyExists(store, path)) {
    if (!create) return ERROR_FILE_NOT_FOUND;
    // A new key is stored as an empty section, so it can be found before it has any value. The
    // handle is made only once the store is written, so a failed write leaves the result null.
    store.AddSection(path);
    if (!plat::kernel::ReplaceFile(StorePath(), store.Text())) return ERROR_CANTWRITE;
  }
  *phkResult = NewHandle(path);
  return ERROR_SUCCESS;
}

// Copies a string value with its NUL; answers ERROR_MORE_DATA (and the size needed) when the
// caller's buffer is too small, and just the size when it gave none.
LONG CopyValue(const std::string& value, LPBYTE data, DWORD* size) {
  // The size counts the NUL: "abc" needs 4.
  DWORD need = static_cast<DWORD>(value.size() + 1);
  if (!data) {
    if (size) *size = need;
    return ERROR_SUCCESS;
  }
  if (!size) return ERROR_INVALID_PARAMETER;
  if (*size < need) {
    *size = need;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, value.c_str(), need);
  *size = need;
  return ERROR_SUCCESS;
}

LONG SetString(const std::string& key_path, const char* value_name, const char* value, size_t len) {
  std::string text(value, len);
  // A value takes one line of the store, so a line break inside it would start another entry.
  if (text.find_first_of("\r\n") != std::string::npos) return ERROR_INVALID_PARAMETER;
  IniText store = LoadStore();
  store.Set(key_path, value_name, "\"" + text + "\"");
  return plat::kernel::ReplaceFile(StorePath(), store.Text()) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

}  // namespace

LONG WINAPI RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) { return Open(hKey, lpSubKey, phkResult, false); }

// The options and access rights are ignored; a handle opened here can also be used to set values.
LONG WINAPI RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  return Open(hKey, lpSubKey, phkResult, false);
}

LONG WINAPI RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) { return Open(hKey, lpSubKey, phkResult, true); }

LONG WINAPI RegCloseKey(HKEY hKey) {
  std::lock_guard<std::mutex> g(g_reg_mutex);
  // Fetched only to check the handle; the path itself is not used.
  std::string path;
  if (!PathOf(hKey, &path)) return ERROR_INVALID_HANDLE;
  g_keys.erase(hKey);  // the predefined roots are never in the table and stay open
  return ERROR_SUCCESS;
}

// The default value of a subkey. A key without one answers an empty string.
LONG WINAPI RegQueryValue(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, LPLONG lpcbData) {
  std::lock_guard<std::mutex> g(g_reg_mutex);
  std::string base, path;
  if (!PathOf(hKey, &base)) return ERROR_INVALID_HANDLE;
  if (!SubPath(base, lpSubKey, &path)) return ERROR_BADKEY;
  IniText store = LoadStore();
  if (!KeyExists(store, path)) return ERROR_FILE_NOT_FOUND;
  std::string value = store.Value(path, "@").value_or("");
  // The caller's size is signed, and a negative one would turn into a huge unsigned buffer size.
  if (lpcbData && *lpcbData < 0) return ERROR_INVALID_PARAMETER;
  DWORD size = lpcbData ? static_cast<DWORD>(*lpcbData) : 0;
  LONG r = CopyValue(value, reinterpret_cast<LPBYTE>(lpData), lpcbData ? &size : nullptr);
  // Written back on ERROR_MORE_DATA too, so the caller learns how much to allocate.
  if (lpcbData) *lpcbData = static_cast<LONG>(size);
  return r;
}

LONG WINAPI RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                            LPDWORD lpcbData) {
  std::lock_guard<std::mutex> g(g_reg_mutex);
  std::string path;
  if (!PathOf(hKey, &path)) return ERROR_INVALID_HANDLE;
  if (lpReserved) return ERROR_INVALID_PARAMETER;
  IniText store = LoadStore();
  const char* name = lpValueName && *lpValueName ? lpValueName : "@";
  std::optional<std::string> value = store.Value(path, name);
  // A default value that was never set is an error here, while RegQueryValue answers it with an
  // empty string.
  if (!value) return ERROR_FILE_NOT_FOUND;
  // The store keeps no types, so a value set as REG_EXPAND_SZ is also reported as REG_SZ.
  if (lpType) *lpType = REG_SZ;
  return CopyValue(*value, lpData, lpcbData);
}

LONG WINAPI RegSetValue(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData) {
  std::lock_guard<std::mutex> g(g_reg_mutex);
  if (dwType != REG_SZ || !lpData) return ERROR_INVALID_PARAMETER;
  std::string base, path;
  if (!PathOf(hKey, &base)) return ERROR_INVALID_HANDLE;
  // A path without a backslash is a predefined root, which cannot hold a value here.
  if (!SubPath(base, lpSubKey, &path) || path.find('\\') == std::string::npos) return ERROR_BADKEY;
  // The text runs to its NUL; cbData is not consulted.
  return SetString(path, "@", lpData, std::strlen(lpData));
}

LONG WINAPI RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  std::lock_guard<std::mutex> g(g_reg_mutex);
  if ((dwType != REG_SZ && dwType != REG_EXPAND_SZ) || (!lpData && cbData)) return ERROR_INVALID_PARAMETER;
  std::string path;
  if (!PathOf(hKey, &path)) return ERROR_INVALID_HANDLE;
  if (path.find('\\') == std::string::npos) return ERROR_BADKEY;
  const char* text = reinterpret_cast<const char*>(lpData);
  // Stops at the first NUL or after cbData bytes, so "abc" is stored alike whether the caller
  // counted 3 bytes or 4 with the NUL.
  size_t len = text ? strnlen(text, cbData) : 0;
  return SetString(path, lpValueName && *lpValueName ? lpValueName : "@", text ? text : "", len);
}

// Deletes a key with everything below it.
LONG WINAPI RegDeleteKey(HKEY hKey, LPCSTR lpSubKey) {
  std::lock_guard<std::mutex> g(g_reg_mutex);
  std::string base, path;
  if (!PathOf(hKey, &base)) return ERROR_INVALID_HANDLE;
  // A null or empty subkey deletes the key behind the handle itself; the roots are refused.
  if (!SubPath(base, lpSubKey, &path) || path.find('\\') == std::string::npos) return ERROR_BADKEY;
  IniText store = LoadStore();
  if (!KeyExists(store, path)) return ERROR_FILE_NOT_FOUND;
  for (const std::string& s : store.Sections()) {
    bool below = s.size() > path.size() && s[path.size()] == '\\' &&
                 plat::kernel::EqualNoCase1252(std::string_view(s).substr(0, path.size()), path);
    // The same section may stand in the file more than once, so it is deleted until none is left.
    // Open handles to a deleted key stay in the table until they are closed.
    if (below || plat::kernel::EqualNoCase1252(s, path))
      while (store.DeleteSection(s)) {
      }
  }
  return plat::kernel::ReplaceFile(StorePath(), store.Text()) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}
