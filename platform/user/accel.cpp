// Accelerator tables and TranslateAccelerator.
#include "platform/user/accel.h"

#include <memory>

#include "platform/kernel.h"
#include "platform/kernel/handles.h"
#include "platform/resource.h"
#include "platform/user.h"


namespace plat::user::accel {
namespace {

using AccelTable = plat::HandleTable<std::vector<ACCEL>, plat::HandleKind::Accelerator>;

AccelTable& Tables() {
  static auto& table = *new AccelTable();  // never destroyed: see platform/layer.h
  return table;
}

}  // namespace

// Takes over the entries; callers keep only the handle. A null handle from the store becomes an
// out-of-memory error here, so both creating calls can return the result as it is.
HACCEL Add(std::vector<ACCEL> entries) {
  HACCEL h = static_cast<HACCEL>(Tables().Add(std::make_unique<std::vector<ACCEL>>(std::move(entries))));
  if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return h;
}

namespace {
// The end mark 0x80 is not among these bits, so a stored entry never carries it: 0x91 in a
// resource is kept as 0x11.
constexpr BYTE kFlagBits = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

}  // namespace

// The pointer is borrowed from the store, so don't use it after the handle is removed. A failed
// lookup sets the last error for the caller.
const std::vector<ACCEL>* Find(HACCEL table) {
  const std::vector<ACCEL>* entries = Tables().Find(table);
  if (!entries) SetLastError(ERROR_INVALID_ACCEL_HANDLE);
  return entries;
}

bool ParseResource(const void* data, size_t size, std::vector<ACCEL>* out) {
  const BYTE* p = static_cast<const BYTE*>(data);
  out->clear();
  // Stops before a partial entry: of 20 bytes, only the entries at 0 and 8 are read.
  for (size_t off = 0; off + 8 <= size; off += 8) {
    WORD flags = static_cast<WORD>(p[off] | (p[off + 1] << 8));
    ACCEL a;
    a.fVirt = static_cast<BYTE>(flags & kFlagBits);
    a.key = static_cast<WORD>(p[off + 2] | (p[off + 3] << 8));
    a.cmd = static_cast<WORD>(p[off + 4] | (p[off + 5] << 8));
    out->push_back(a);
    // Tests the raw flags, since the mask has already taken 0x80 out of a.fVirt. The marked entry
    // belongs to the table, so it is pushed first.
    if (flags & 0x80) return true;
  }
  out->clear();
  return false;
}

int Match(const std::vector<ACCEL>& entries, UINT message, WPARAM key, bool shift, bool ctrl, bool alt) {
  bool key_message = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  bool char_message = message == WM_CHAR || message == WM_SYSCHAR;
  if (!key_message && !char_message) return -1;
  // The first match wins, so the order of the entries decides between duplicates.
  for (size_t i = 0; i < entries.size(); ++i) {
    const ACCEL& a = entries[i];
    if (a.key != (key & 0xFFFF)) continue;
    if (a.fVirt & FVIRTKEY) {
      if (!key_message) continue;
      // Modifiers must be equal, not merely present: Ctrl+Shift+S does not match an entry with
      // FCONTROL alone.
      if (((a.fVirt & FSHIFT) != 0) != shift) continue;
      if (((a.fVirt & FCONTROL) != 0) != ctrl) continue;
      if (((a.fVirt & FALT) != 0) != alt) continue;
      return static_cast<int>(i);
    }
    if (!char_message) continue;
    if (((a.fVirt & FALT) != 0) != alt) continue;
    return static_cast<int>(i);
  }
  return -1;
}

}  // namespace plat::user::accel

using namespace plat::user;

HACCEL WINAPI CreateAcceleratorTable(LPACCEL paccel, int cAccel) {
  if (paccel == nullptr || cAccel <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<ACCEL> entries(paccel, paccel + cAccel);
  for (ACCEL& a : entries) a.fVirt &= accel::kFlagBits;
  return accel::Add(std::move(entries));
}

HACCEL WINAPI LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName) {
  HRSRC res = FindResource(hInstance, lpTableName, RT_ACCELERATOR);
  if (res == nullptr) return nullptr;
  HGLOBAL loaded = LoadResource(hInstance, res);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  std::vector<ACCEL> entries;
  if (data == nullptr || !accel::ParseResource(data, SizeofResource(hInstance, res), &entries)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // Each successful call adds a new table, even for a name loaded before.
  return accel::Add(std::move(entries));
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL hAccel) {
  if (accel::Find(hAccel) == nullptr) return FALSE;
  accel::Tables().Remove(hAccel);
  return TRUE;
}

int WINAPI CopyAcceleratorTable(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries) {
  const std::vector<ACCEL>* entries = accel::Find(hAccelSrc);
  if (entries == nullptr) return 0;
  // Without a buffer this is a size query, and cAccelEntries is ignored.
  if (lpAccelDst == nullptr) return static_cast<int>(entries->size());
  int n = 0;
  // Copies the smaller of the two counts: 5 entries into room for 3 gives 3, and a negative room
  // gives 0.
  for (; n < cAccelEntries && static_cast<size_t>(n) < entries->size(); ++n) lpAccelDst[n] = (*entries)[n];
  return n;
}
