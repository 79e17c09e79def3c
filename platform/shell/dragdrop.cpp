// Files dropped on the program: the backend's drop goes to the window under its point when that
// window accepts files, else to its nearest ancestor that does; a disabled receiver, or none,
// means the drop is discarded. Each name is given in the program's form; a host name that
// Windows-1252 cannot spell, or a path longer than the platform's 259 characters, is left out
// with a line on the error stream, and a drop with nothing left is not delivered.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/drives.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "platform/user/queue.h"

namespace plat::shell {
namespace {

constexpr size_t kMaxName = 259;
constexpr DWORD kErrInvalidHandle = 6;

struct Drop {
  std::vector<std::string> names;
  POINT point{0, 0};
  bool in_client = false;
};

// Handles count up and are never given twice, so a finished drop's handle stays unknown.
struct Drops {
  std::map<uintptr_t, Drop> open;
  uintptr_t next = 0x0D000001;
};

Drops& TheDrops() {
  static auto& d = *new Drops();  // never destroyed: see platform/layer.h
  return d;
}

Drop* Find(HDROP h) {
  auto it = TheDrops().open.find(reinterpret_cast<uintptr_t>(h));
  if (it == TheDrops().open.end()) {
    SetLastError(kErrInvalidHandle);
    return nullptr;
  }
  return &it->second;
}

bool Accepts(HWND w) { return (GetWindowLong(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; }

void Deliver(const backend::Event& e) {
  std::vector<std::string> names;
  for (const std::string& host : e.files) {
    std::string name = kernel::WindowsPathOf(host);
    if (name.empty() || kernel::Cp1252ToUtf8(kernel::Utf8ToCp1252(host)) != host) {
      std::fprintf(stderr, "orbel: a dropped file is left out: the program cannot spell its name: %s\n", host.c_str());
      continue;
    }
    if (name.size() > kMaxName) {
      std::fprintf(stderr, "orbel: a dropped file is left out: its path is longer than %zu characters: %s\n", kMaxName,
                   host.c_str());
      continue;
    }
    names.push_back(name);
  }
  if (names.empty()) return;
  POINT screen{e.x, e.y};
  HWND w = WindowFromPoint(screen);
  while (w && !Accepts(w)) w = (GetWindowLong(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr;
  if (!w || !IsWindowEnabled(w)) return;
  Drop d;
  d.names = std::move(names);
  d.point = screen;
  ScreenToClient(w, &d.point);
  RECT client;
  GetClientRect(w, &client);
  d.in_client = PtInRect(&client, d.point) != FALSE;
  Drops& all = TheDrops();
  uintptr_t h = all.next++;
  all.open.emplace(h, std::move(d));
  PostMessage(w, WM_DROPFILES, static_cast<WPARAM>(h), 0);
}

}  // namespace

void InstallDropHandler() { user::SetDropFilesHandler(Deliver); }

int OpenDrops() { return static_cast<int>(TheDrops().open.size()); }

}  // namespace plat::shell

void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept) {
  if (!IsWindow(hwnd)) return;
  LONG ex = GetWindowLong(hwnd, GWL_EXSTYLE);
  SetWindowLong(hwnd, GWL_EXSTYLE, accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES));
}

UINT WINAPI DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  plat::shell::Drop* d = plat::shell::Find(drop);
  if (!d) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(d->names.size());
  if (index >= d->names.size()) return 0;
  const std::string& name = d->names[index];
  if (!buffer) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  size_t n = std::min<size_t>(name.size(), size - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return static_cast<UINT>(n);
}

BOOL WINAPI DragQueryPoint(HDROP drop, LPPOINT point) {
  plat::shell::Drop* d = plat::shell::Find(drop);
  if (!d || !point) return FALSE;
  *point = d->point;
  return d->in_client ? TRUE : FALSE;
}

void WINAPI DragFinish(HDROP drop) {
  if (plat::shell::Find(drop)) plat::shell::TheDrops().open.erase(reinterpret_cast<uintptr_t>(drop));
}
