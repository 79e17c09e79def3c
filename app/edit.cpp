// EditWindow (single- and multi-line edits, their text and colour) and SearchEdit, which selects
// and moves through the place list as the user types.
#include "app/edit.h"

#include <cstring>
#include <vector>

#include "app/errors.h"
#include "app/listbox.h"
#include "app/placelist.h"
#include "platform/win.h"

// ---- EditWindow ---------------------------------------------------------------------------------

EditWindow::EditWindow() : Control() {}
EditWindow::EditWindow(int32_t id) : Control(id) {}

// Answers the brush the edit's background is painted with and sets the DC's colours to match it.
HBRUSH EditWindow::CtlColor(UINT, HDC dc, LPARAM) {
  HBRUSH brush = GetBrush();
#ifdef ORBEL_WIN16
  if (!IsGDIObject(brush)) {
    ReportError(kErrorOwnText, 0, "EditWindow() : BRUSH IS NOT A GDI OBJECT");
    return nullptr;
  }
#endif
  LOGBRUSH lb{};
  // The text background takes the brush's own colour, so the cells behind the characters do not
  // stand out. GetObject must fill the whole LOGBRUSH; otherwise the DC keeps the background
  // colour it has.
  if (brush && GetObject(brush, sizeof lb, &lb) == sizeof lb) SetBkColor(dc, lb.lbColor);
  SetTextColor(dc, GetTextColour());
  return brush;
}

int EditWindow::CreateW(HWND parent, HFONT font) {
  return ChildWindow::CreateW(parent, font, "edit", "Edit", WS_CHILD | WS_BORDER, Rect(10, 10, 30, 30));
}

int EditWindow::CreateMultiLine(HWND parent, HFONT font, const char* title, DWORD style, Rect rect) {
  // Set before the window is made, so the flag tells which form was last asked for even when
  // creation fails.
  singleLine = 0;
  return ChildWindow::CreateW(parent, font, "edit", title,
                              style | WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                  ES_AUTOHSCROLL,
                              rect);
}

int EditWindow::CreateSingleLine(HWND parent, HFONT font, const char* title, DWORD style, Rect rect) {
  singleLine = 1;
  return ChildWindow::CreateW(parent, font, "edit", title, style | WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, rect);
}

BOOL EditWindow::SetEditText(const char* text) { return SetText(text); }

String EditWindow::GetTextString() {
  const int length = GetWindowTextLength(GetHandle());
  if (length <= 0) return String("");
  // One more character than the reported length, for the terminator. The buffer starts zeroed, so
  // it reads as an empty string if nothing is copied.
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  GetWindowText(GetHandle(), text.data(), length + 1);
  return String(text.data());
}

void EditWindow::GetLine(int line, char* out) {
  if (!out) return;
  // EM_GETLINE takes the buffer's size in characters in its first word.
  const WORD max = 127;
  // Copied as bytes because `out` is a char buffer that need not be aligned for a WORD.
  std::memcpy(out, &max, sizeof max);
  LRESULT copied = SendMessage(GetHandle(), EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(out));
  if (copied < 0) copied = 0;
  if (copied > 127) copied = 127;
  // EM_GETLINE does not terminate what it copies. The count is held to 0 to 127 first, so the
  // terminator stays inside the 128 bytes; a line that does not exist copies 0 and gives an empty
  // string.
  out[copied] = '\0';
}

// ---- SearchEdit ---------------------------------------------------------------------------------

namespace {
bool IsNavigationKey(WPARAM key) {
  // The key codes for Page Up, Page Down, End and Home are consecutive, so one range covers them.
  // Left and Right are left out and go on moving the caret in the edit.
  return (key >= VK_PRIOR && key <= VK_HOME) || key == VK_UP || key == VK_DOWN;
}
}  // namespace

SearchEdit::SearchEdit(PlaceList* l) : EditWindow(), list(l) {}

void SearchEdit::searchList(const char* text) {
  list->editFollowsSelection = 0;
  list->selectMatchingRow(text);
  // The flag is set to 1, not put back to its earlier value, so it is on after each search.
  list->editFollowsSelection = 1;
}

LRESULT SearchEdit::Process_KEYDOWN(UINT message, WPARAM key, LPARAM lParam) {
  if (IsNavigationKey(key)) {
    // Handing the key on and returning 0 keeps the edit from moving its own caret. ProcessKeyUp
    // forwards the matching release, so the list receives both halves of the keystroke.
    PostMessage(list->GetHandle(), message, key, lParam);
    return 0;
  }
  if (key == VK_CONTROL) return 0;
  return DefProc(message, key, lParam);
}

LRESULT SearchEdit::ProcessKeyUp(UINT message, WPARAM key, LPARAM lParam) {
  char typed[128];
  GetText(typed, sizeof typed);
  if (key == VK_RETURN) {
    HWND listWindow = list->GetHandle();
    // Posted, not sent: the parent handles the selection change after this method has returned,
    // when the search below may have selected a row and the edit has its final text.
    PostMessage(GetParent(listWindow), WM_COMMAND, MAKEWPARAM(list->GetControlId(), LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(listWindow));
    const LRESULT row = SendMessage(listWindow, LB_GETCURSEL, 0, 0);
    char whole[260] = "";
    char rowText[128] = "";
    const char* shown = whole;
    // Without a selected row the edit keeps what the user typed, up to 259 characters, and the
    // list is searched for it. With a selected row, that row's text replaces the typed text.
    if (row == LB_ERR) {
      const LRESULT length = SendMessage(GetHandle(), WM_GETTEXTLENGTH, 0, 0);
      if (length > 0) {
        SendMessage(GetHandle(), WM_GETTEXT, sizeof whole, reinterpret_cast<LPARAM>(whole));
        whole[sizeof whole - 1] = '\0';
      }
      if (whole[0]) searchList(typed);
    } else {
      ReadListBoxText(listWindow, static_cast<int>(row), rowText, sizeof rowText);
      shown = rowText;
    }
    SetEditText(shown);
    // Selects the whole text, so the next character typed replaces it.
    SendMessage(GetHandle(), EM_SETSEL, 0, -1);
    return 0;
  }
  if (key == VK_CONTROL) return 0;
  if (IsNavigationKey(key)) {
    PostMessage(list->GetHandle(), message, key, lParam);
    return 0;
  }
  // The search waits for the key's release because the typed character is in the edit's text by
  // then; at key down the text would still lack it.
  searchList(typed);
  return DefProc(message, key, lParam);
}

LRESULT SearchEdit::Process_ERASEBKGND(UINT, WPARAM wParam, LPARAM) {
  if (HBRUSH brush = list->GetBrush()) {
    RECT client{0, 0, 0, 0};
    GetClientRect(GetHandle(), &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
  }
  // Answers 1 even when the list has no brush, so the background counts as erased and no default
  // erasing follows.
  return 1;
}

HBRUSH SearchEdit::CtlColor(UINT, HDC dc, LPARAM) {
  SetTextColor(dc, GetTextColour());
  // The text is drawn without a background of its own, so the brush shows between the letters.
  SetBkMode(dc, TRANSPARENT);
  HBRUSH brush = GetBrush();
  // The edit's own brush comes first, then the list's, so that the two look alike, and stock white
  // last; the answer is therefore not left null for want of a control brush.
  if (!brush) brush = list->GetBrush();
  if (!brush) brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // On 16-bit Windows this makes the brush's origin be set anew at the next selection, so it has
  // to come before SelectObject. Later Windows does nothing here for a brush.
  UnrealizeObject(brush);
  SelectObject(dc, brush);
  return brush;
}
