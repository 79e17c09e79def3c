// The clipboard: CF_TEXT through the backend's clipboard, converted between the program's
// Windows-1252 text with CR LF line ends and the desktop's UTF-8 with LF.
#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/kernel/cp1252.h"
#include "platform/user/deps.h"
#include "platform/user/internal.h"

namespace plat::user {
namespace {

bool g_open = false;
HWND g_open_window = nullptr;
HWND g_owner = nullptr;
HGLOBAL g_given = nullptr;     // what the program handed over with SetClipboardData
HGLOBAL g_answered = nullptr;  // what GetClipboardData answered (the clipboard keeps it)

void FreeBlock(HGLOBAL& h) {
  if (h) GlobalFree(h);
  h = nullptr;
}

std::string ToDesktop(const std::string& text) {
  std::string lf;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  return plat::kernel::Cp1252ToUtf8(lf);
}

std::string FromDesktop(const std::string& utf8) {
  std::string cp = plat::kernel::Utf8ToCp1252(utf8);
  std::string crlf;
  for (size_t i = 0; i < cp.size(); ++i) {
    if (cp[i] == '\n' && (i == 0 || cp[i - 1] != '\r')) crlf += '\r';
    crlf += cp[i];
  }
  return crlf;
}

}  // namespace

void ResetClipboard() {
  g_open = false;
  g_open_window = g_owner = nullptr;
  FreeBlock(g_given);
  FreeBlock(g_answered);
}

}  // namespace plat::user

using namespace plat::user;

BOOL OpenClipboard(HWND owner) {
  if (g_open) {
    SetError(ERROR_ACCESS_DENIED);  // already open
    return FALSE;
  }
  if (owner && !IsWindow(owner)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  g_open = true;
  g_open_window = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!g_open) {
    SetError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  g_open = false;
  g_open_window = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!g_open) {
    SetError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  const auto& be = plat::backend::Current();
  if (g_owner && g_owner != g_open_window && IsWindow(g_owner)) SendMessage(g_owner, WM_DESTROYCLIPBOARD, 0, 0);
  FreeBlock(g_given);
  FreeBlock(g_answered);
  g_owner = g_open_window;
  if (be.set_clipboard_text) be.set_clipboard_text("");
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!g_open) {
    SetError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  const auto& be = plat::backend::Current();
  if ((format != CF_TEXT && format != CF_OEMTEXT) || !data || !be.set_clipboard_text) {
    // Only text reaches the desktop's clipboard; delayed rendering (no data) is not offered.
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const char* p = static_cast<const char*>(GlobalLock(data));
  if (!p) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SIZE_T size = GlobalSize(data);
  std::string text(p, strnlen(p, size ? size : 0x7fffffff));
  GlobalUnlock(data);
  if (!be.set_clipboard_text(ToDesktop(text))) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (g_given != data) FreeBlock(g_given);
  g_given = data;  // the clipboard owns the block now
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!g_open) {
    SetError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  const auto& be = plat::backend::Current();
  if ((format != CF_TEXT && format != CF_OEMTEXT) || !be.get_clipboard_text) return nullptr;
  std::string text = be.get_clipboard_text();
  if (text.empty()) return nullptr;
  std::string cp = FromDesktop(text);
  FreeBlock(g_answered);
  g_answered = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, cp.size() + 1);
  if (!g_answered) return nullptr;
  char* p = static_cast<char*>(GlobalLock(g_answered));
  if (!p) {
    FreeBlock(g_answered);
    return nullptr;
  }
  memcpy(p, cp.c_str(), cp.size() + 1);
  GlobalUnlock(g_answered);
  return g_answered;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (format != CF_TEXT && format != CF_OEMTEXT) return FALSE;
  const auto& be = plat::backend::Current();
  return be.get_clipboard_text && !be.get_clipboard_text().empty();
}

HWND GetClipboardOwner() { return IsWindow(g_owner) ? g_owner : nullptr; }
HWND GetOpenClipboardWindow() { return g_open ? g_open_window : nullptr; }
int CountClipboardFormats() { return IsClipboardFormatAvailable(CF_TEXT) ? 2 : 0; }
