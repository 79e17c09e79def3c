// Modules: the program's own and the system modules it asks for by name, their procedures,
// the module file name, and the 16-bit thunk calls (which are identities here).
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/drives.h"

namespace {

HINSTANCE__ g_main_module;

// System modules by their 16- and 32-bit names; each group is one module.
struct SystemModule {
  const char* names[3];
  HINSTANCE__ handle;
};
SystemModule g_system[] = {
    {{"KERNEL", "KERNEL32", nullptr}, {}}, {{"USER", "USER32", nullptr}, {}},
    {{"GDI", "GDI32", nullptr}, {}},       {{"MMSYSTEM", "WINMM", nullptr}, {}},
    {{"SHELL", "SHELL32", nullptr}, {}},   {{"COMMDLG", "COMDLG32", nullptr}, {}},
    {{"MSVIDEO", "MSVFW32", nullptr}, {}}, {{"AVIFILE", "AVIFIL32", nullptr}, {}},
};

std::mutex g_proc_mutex;
std::map<std::pair<HMODULE, std::string>, FARPROC>& Procedures() {
  static auto& m = *new std::map<std::pair<HMODULE, std::string>, FARPROC>();  // never destroyed: see platform/layer.h
  return m;
}

// "gdi.exe", "GDI32.DLL", "gdi" all name the same module.
HMODULE ByName(const char* name) {
  std::string base = name;
  if (size_t slash = base.find_last_of("\\/:"); slash != std::string::npos) base = base.substr(slash + 1);
  if (size_t dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  for (SystemModule& m : g_system)
    for (const char* n : m.names)
      if (n && plat::kernel::EqualNoCase1252(base, n)) return &m.handle;
  return nullptr;
}

std::string ExecutablePath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = '\0';
  return buf;
}

}  // namespace

namespace plat::kernel {

HINSTANCE MainModule() { return &g_main_module; }

void RegisterProcedure(const char* module, const char* name, FARPROC proc) {
  if (!module || !name) return;
  HMODULE m = ByName(module);
  if (!m) return;
  std::lock_guard<std::mutex> g(g_proc_mutex);
  Procedures()[{m, name}] = proc;
}

}  // namespace plat::kernel

HMODULE WINAPI GetModuleHandle(LPCSTR lpModuleName) {
  if (!lpModuleName) return plat::kernel::MainModule();
  if (HMODULE m = ByName(lpModuleName)) return m;
  // The program's own executable by its name.
  std::string exe = ExecutablePath();
  std::string self = exe.substr(exe.find_last_of('/') + 1);
  std::string asked = lpModuleName;
  if (size_t slash = asked.find_last_of("\\/:"); slash != std::string::npos) asked = asked.substr(slash + 1);
  auto stem = [](std::string s) {
    if (size_t dot = s.rfind('.'); dot != std::string::npos) s.resize(dot);
    return s;
  };
  if (!self.empty() && plat::kernel::EqualNoCase1252(stem(asked), stem(self))) return plat::kernel::MainModule();
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

// The executable's path in Windows form (it maps back to the executable). Only the program's own
// module has a file here.
DWORD WINAPI GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  if (hModule && hModule != plat::kernel::MainModule()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::string win = plat::kernel::WindowsPathOf(ExecutablePath());
  if (win.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  if (!lpFilename || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (win.size() + 1 > nSize) {  // cut to fit, ended with a NUL
    std::memcpy(lpFilename, win.data(), nSize - 1);
    lpFilename[nSize - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  std::memcpy(lpFilename, win.c_str(), win.size() + 1);
  return static_cast<DWORD>(win.size());
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  if (!hModule || !lpProcName || IS_INTRESOURCE(lpProcName)) {  // no ordinals in this layer
    SetLastError(hModule ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(g_proc_mutex);
  auto it = Procedures().find({hModule, lpProcName});
  if (it == Procedures().end()) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return it->second;
}

// No segments to bind here: a procedure instance is the procedure itself. The 16-bit profile
// keeps a record of each until it is freed, so that a leaked instance can be seen; it makes one
// only for the program's own instance, as the 16-bit platform bound procedures to its data.
namespace {
std::multiset<FARPROC>& ProcInstances() {
  static auto& live = *new std::multiset<FARPROC>();  // never destroyed: see platform/layer.h
  return live;
}
}  // namespace

FARPROC WINAPI MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance) {
  if (plat::kernel::CurrentProfile() != plat::kernel::Profile::Win16) return lpProc;
  if (!lpProc || hInstance != plat::kernel::MainModule()) return nullptr;
  std::lock_guard<std::mutex> g(g_proc_mutex);
  ProcInstances().insert(lpProc);
  return lpProc;
}

void WINAPI FreeProcInstance(FARPROC lpProc) {
  std::lock_guard<std::mutex> g(g_proc_mutex);
  auto it = ProcInstances().find(lpProc);
  if (it != ProcInstances().end()) ProcInstances().erase(it);
}

namespace plat::kernel {
std::vector<FARPROC> LiveProcInstances() {
  std::lock_guard<std::mutex> g(g_proc_mutex);
  return std::vector<FARPROC>(ProcInstances().begin(), ProcInstances().end());
}
}  // namespace plat::kernel

void WINAPI OutputDebugString(LPCSTR lpOutputString) {
  if (lpOutputString) std::fputs(lpOutputString, stderr);
}
