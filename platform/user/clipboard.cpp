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

// The clipboard: who has it open and owns it, and the blocks it holds. ResetClipboard frees the
// blocks and starts afresh.
struct ClipboardState {
  bool open = false;
  HWND open_window = nullptr;
  HWND owner = nullptr;
  HGLOBAL given = nullptr;     // what the program handed over with SetClipboardData
  HGLOBAL answered = nullptr;  // what GetClipboardData answered (the clipboard keeps it)
};

ClipboardState& Clip() {
  static auto& state = *new ClipboardState();  // never destroyed: see platform/layer.h
  return state;
}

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
  FreeBlock(Clip().given);
  FreeBlock(Clip().answered);
  Clip() = ClipboardState{};
}

}  // namespace plat::user

using namespace plat::user;

BOOL OpenClipboard(HWND owner) {
  if (Clip().open) {
    SetError(ERROR_ACCESS_DENIED);  // already open
    return FALSE;
  }
  if (owner && !IsWindow(owner)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Clip().open = true;
  Clip().open_window = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!Clip().open) {
    SetError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  Clip().open = false;
  Clip().open_window = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!Clip().open) {
    SetError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  const auto& be = plat::backend::Current();
  if (Clip().owner && Clip().owner != Clip().open_window && IsWindow(Clip().owner)) SendMessage(Clip().owner, WM_DESTROYCLIPBOARD, 0, 0);
  FreeBlock(Clip().given);
  FreeBlock(Clip().answered);
  Clip().owner = Clip().open_window;
  if (be.set_clipboard_text) be.set_clipboard_text("");
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!Clip().open) {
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
  if (Clip().given != data) FreeBlock(Clip().given);
  Clip().given = data;  // the clipboard owns the block now
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!Clip().open) {
    SetError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  const auto& be = plat::backend::Current();
  if ((format != CF_TEXT && format != CF_OEMTEXT) || !be.get_clipboard_text) return nullptr;
  std::string text = be.get_clipboard_text();
  if (text.empty()) return nullptr;
  std::string cp = FromDesktop(text);
  FreeBlock(Clip().answered);
  Clip().answered = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, cp.size() + 1);
  if (!Clip().answered) return nullptr;
  char* p = static_cast<char*>(GlobalLock(Clip().answered));
  if (!p) {
    FreeBlock(Clip().answered);
    return nullptr;
  }
  memcpy(p, cp.c_str(), cp.size() + 1);
  GlobalUnlock(Clip().answered);
  return Clip().answered;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (format != CF_TEXT && format != CF_OEMTEXT) return FALSE;
  const auto& be = plat::backend::Current();
  return be.get_clipboard_text && !be.get_clipboard_text().empty();
}

HWND GetClipboardOwner() { return IsWindow(Clip().owner) ? Clip().owner : nullptr; }
HWND GetOpenClipboardWindow() { return Clip().open ? Clip().open_window : nullptr; }
int CountClipboardFormats() { return IsClipboardFormatAvailable(CF_TEXT) ? 2 : 0; }
