// The dialog manager: dialogs built from templates, the default dialog procedure, modal loops,
// keyboard navigation (IsDialogMessage) and the dialog item calls.
#include "platform/user/dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/controls/common.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/resource.h"
#include "platform/user/menu.h"
#include "platform/user/menubar_hooks.h"

namespace plat::user::dlg {
namespace {

// Builds a hidden window from a parsed template, records a DialogInfo for it in Dialogs(), adds
// the controls and sends WM_INITDIALOG before anything is shown. DefDlgProc offers each message to
// the program's procedure first and then applies the defaults from that record. A modal dialog
// also runs RunModal, which pumps messages until EndDialog sets `ended`; EndDialog only hides the
// window, and the loop destroys it. IsDialogMessage turns keys into focus moves and WM_COMMAND,
// walking the controls in z-order. The record dies in WM_NCDESTROY, so a pointer to it must be
// fetched again after any call that can run program code.
struct DialogInfo {
  HFONT font = nullptr;
  bool own_font = false;
  // Average character width and height in pixels. Four horizontal dialog units make one base.cx,
  // eight vertical units one base.cy.
  SIZE base{6, 13};
  bool modal = false;
  // Polled by RunModal between messages; setting it does not destroy the window.
  bool ended = false;
  INT_PTR result = 0;
  WORD def_id = 0;  // DM_SETDEFID; 0: the first BS_DEFPUSHBUTTON
  // The control that had the focus when the dialog was deactivated. It may be destroyed in the
  // meantime, so it is tested with IsWindow before use.
  HWND saved_focus = nullptr;
  std::vector<HWND> disabled;  // what waits for the modal dialog, enabled again as it ends
};

// Map nodes do not move when other dialogs are added, so a DialogInfo* stays good through nested
// dialogs and ends only when its own entry is erased.
std::map<HWND, DialogInfo>& Dialogs() {
  static auto& dialogs = *new std::map<HWND, DialogInfo>();  // never destroyed: see platform/layer.h
  return dialogs;
}

// Null for a window without an entry. That includes a dialog still inside its CreateWindowEx call,
// since the entry is made afterwards, so DefDlgProc has to cope with null.
DialogInfo* Info(HWND hwnd) {
  auto it = Dialogs().find(hwnd);
  return it == Dialogs().end() ? nullptr : &it->second;
}

// The dialogs whose RunModal loop is running, the innermost at the back.
std::vector<HWND>& ModalStack() {
  static auto& stack = *new std::vector<HWND>();  // never destroyed: see platform/layer.h
  return stack;
}

// Empty until SetModalIdleHook fills it, so RunModal tests it before the call.
ModalIdleHook& IdleHook() {
  static auto& hook = *new ModalIdleHook();  // never destroyed: see platform/layer.h
  return hook;
}

// The width is the mean over 52 letters, rounded to the nearest pixel: an extent of 338 gives 338
// / 26 = 13, then (13 + 1) / 2 = 7 for a mean of 6.5. Without a DC or usable metrics the answer is
// 6 by 13. A null font measures the system font.
SIZE MeasureBaseUnits(HFONT font) {
  SIZE base{6, 13};
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return base;
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  SIZE ext{};
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (GetTextMetrics(dc, &tm) && GetTextExtentPoint32(dc, kAlphabet, 52, &ext) && ext.cx > 0) {
    base.cx = (ext.cx / 26 + 1) / 2;
    base.cy = tm.tmHeight;
  }
  // The measured font must leave the DC before the DC is released, as its owner may delete it
  // later.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Neither unit may reach zero, or every converted size would collapse to nothing.
  if (base.cx < 1) base.cx = 1;
  if (base.cy < 1) base.cy = 1;
  return base;
}

// Computes a * b / c, rounded to nearest with halves away from zero, for a non-negative b and a
// positive c. 7 * 6 / 4 is (42 + 2) / 4 = 11, and -7 gives (-42 - 2) / 4 = -11. The product is
// widened first so that it cannot overflow a LONG.
LONG MulDivRound(LONG a, LONG b, LONG c) { return static_cast<LONG>((static_cast<long long>(a) * b + (a >= 0 ? c / 2 : -c / 2)) / c); }

// Reads the control's own WS_VISIBLE bit and not IsWindowVisible: CreateFromTemplate picks the
// first tab stop while the dialog is still hidden, when no control would count as visible on
// screen. WS_TABSTOP is left to the caller.
bool IsTabCandidate(HWND w) {
  LONG style = GetWindowLong(w, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// A snapshot of the direct children in z-order, which is also the tab order. Callers send messages
// while walking it, and a live walk could lose its place if a handler reorders the controls.
std::vector<HWND> Controls(HWND dlg) {
  std::vector<HWND> out;
  for (HWND w = GetWindow(dlg, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) out.push_back(w);
  return out;
}

// The control that should take the focus; edits get their whole text selected, as the platform's
// dialog focus rule does.
void SetDlgFocus(HWND ctl) {
  // Null is allowed, so a search result can be passed on without a test.
  if (ctl == nullptr) return;
  if (SendMessage(ctl, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(ctl, EM_SETSEL, 0, -1);
  SetFocus(ctl);
}

// Null when the focus is nowhere, outside the dialog, or on the dialog window itself.
HWND FocusedControl(HWND dlg) {
  HWND f = GetFocus();
  // The focus may sit in a child of a control; the control is the dialog's child.
  while (f != nullptr && GetParent(f) != dlg) {
    if (f == dlg) return nullptr;
    f = GetParent(f);
  }
  return f;
}

// An id set by DM_SETDEFID wins even when no control carries it; the search by dialog code runs
// only while no id is set.
HWND DefaultButton(HWND dlg, DialogInfo* info) {
  if (info && info->def_id) return GetDlgItem(dlg, info->def_id);
  for (HWND w : Controls(dlg)) {
    if (SendMessage(w, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return w;
  }
  return nullptr;
}

// Clicks a control as Enter, Escape or a mnemonic does: the dialog gets the command.
void Command(HWND dlg, int id, HWND ctl) {
  // A disabled button swallows the key with a beep. A null control still sends the command: Escape
  // reaches the procedure as IDCANCEL in a dialog that has no Cancel button.
  if (ctl != nullptr && !IsWindowEnabled(ctl)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(ctl));
}

std::string TextOf(HWND w) {
  char buf[256];
  int n = GetWindowText(w, buf, sizeof buf);
  return std::string(buf, static_cast<size_t>(n > 0 ? n : 0));
}

// Returns true when a control claimed the character. Only a to z are folded to upper case; other
// characters are compared as they come.
bool Mnemonic(HWND dlg, WPARAM ch) {
  unsigned char wanted = static_cast<unsigned char>(ch);
  if (wanted >= 'a' && wanted <= 'z') wanted = static_cast<unsigned char>(wanted - 'a' + 'A');
  std::vector<HWND> all = Controls(dlg);
  HWND focus = FocusedControl(dlg);
  // Search after the focus first, so that repeated presses cycle through equal mnemonics.
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    // With five controls and the focus on index 2, the search runs 3, 4, 0, 1, 2, so the focused
    // control is tried last. No focused control leaves the start at 0.
    if (all[i] == focus) start = i + 1;
  }
  for (size_t k = 0; k < all.size(); ++k) {
    HWND w = all[(start + k) % all.size()];
    if (!IsTabCandidate(w)) continue;
    LRESULT code = SendMessage(w, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_STATIC) {
      // With SS_NOPREFIX an ampersand in the label is plain text and marks no mnemonic.
      if (GetWindowLong(w, GWL_STYLE) & SS_NOPREFIX) continue;
      if (plat::user::menu::Mnemonic(TextOf(w)) != wanted) continue;
      // A label gives the focus to the control after it.
      for (HWND n = GetWindow(w, GW_HWNDNEXT); n != nullptr; n = GetWindow(n, GW_HWNDNEXT)) {
        // Further labels, hidden and disabled controls are passed over. The search does not wrap
        // to the top.
        if (IsTabCandidate(n) && !(SendMessage(n, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) {
          SetDlgFocus(n);
          break;
        }
      }
      // The label has matched, so the key is used up even if no control after it could take the
      // focus.
      return true;
    }
    if (!(code & DLGC_BUTTON)) continue;
    if (plat::user::menu::Mnemonic(TextOf(w)) != wanted) continue;
    // A push button only has its command sent to the dialog and the focus stays where it was.
    // Other buttons, such as check boxes, take the focus and a real click, which changes their
    // state.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      Command(dlg, GetDlgCtrlID(w), w);
    } else {
      SetFocus(w);
      SendMessage(w, BM_CLICK, 0, 0);
    }
    return true;
  }
  return false;
}

}  // namespace

const char* DialogClassName() { return "#32770"; }

void RegisterDialogClass() {
  WNDCLASS wc{};
  // Makes repeated calls harmless: a class already registered is left alone.
  if (GetClassInfo(nullptr, DialogClassName(), &wc)) return;
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProc;
  // The extra bytes hold the DWLP_ slots, among them the dialog procedure and the message result
  // that DefDlgProc reads.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = DialogClassName();
  RegisterClass(&wc);
}

// A window that is no known dialog gets the units of the system font.
SIZE BaseUnits(HWND dialog) {
  DialogInfo* info = Info(dialog);
  return info ? info->base : MeasureBaseUnits(nullptr);
}

// Adds windows for EndDialog to enable again. It does not disable them; that is the caller's part.
// Nothing is recorded for a window without a DialogInfo.
void WaitsForModal(HWND dialog, const std::vector<HWND>& windows) {
  DialogInfo* info = Info(dialog);
  if (!info) return;
  info->disabled.insert(info->disabled.end(), windows.begin(), windows.end());
}

HWND InnermostModal() { return ModalStack().empty() ? nullptr : ModalStack().back(); }

void SetModalIdleHook(ModalIdleHook hook) { IdleHook() = std::move(hook); }

// Returns null when the window or a required control cannot be made, and also when the procedure
// destroys the dialog during WM_INITDIALOG. With `pixels` set, the template's positions and sizes
// are taken as pixels instead of dialog units.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal, bool pixels) {
  plat::user::EnsureDialogLayer();
  // The dialog font, sized for 96 pixels to the inch.
  HFONT font = nullptr;
  bool own_font = false;
  if (t.has_font) {
    // A negative height asks for the character height without internal leading. 8 points become (8
    // * 96 + 36) / 72 = 11 pixels, passed as -11.
    font = CreateFont(-MulDivRound(t.point_size, 96, 72), 0, 0, 0, t.weight ? t.weight : FW_NORMAL, t.italic, 0, 0,
                      t.charset ? t.charset : DEFAULT_CHARSET, 0, 0, 0, 0, t.face.c_str());
    own_font = font != nullptr;
  }
  SIZE base = MeasureBaseUnits(font);
  // With base units of 6 by 13, a width of 50 becomes (300 + 2) / 4 = 75 pixels and a height of 14
  // becomes (182 + 4) / 8 = 23.
  auto px_x = [&](int v) { return pixels ? v : MulDivRound(v, base.cx, 4); };
  auto px_y = [&](int v) { return pixels ? v : MulDivRound(v, base.cy, 8); };

  DWORD style = t.style;
  DWORD ex_style = t.ex_style;
  // Must come before AdjustWindowRectEx, which needs the final styles to allow for the thicker
  // frame.
  if (style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;
  HMENU menu = nullptr;
  if (!t.menu.empty()) {
    menu = t.menu.is_ordinal ? LoadMenu(instance, MAKEINTRESOURCE(t.menu.ordinal)) : LoadMenu(instance, t.menu.text.c_str());
  }
  RECT r{0, 0, px_x(t.cx), px_y(t.cy)};
  // The template gives the client size. The frame, caption and menu are added around it, so left
  // and top turn negative and the window size is the difference of the edges.
  AdjustWindowRectEx(&r, style, menu != nullptr, ex_style);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = px_x(t.x), y = px_y(t.y);
  bool child = (style & WS_CHILD) != 0;
  if (style & DS_CENTER) {
    x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  } else if (!child && owner != nullptr && !(style & DS_ABSALIGN)) {
    // Template positions count from the owner's client area.
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    x += origin.x;
    y += origin.y;
  }
  if (!child) {
    // Keeps the whole window on the screen. The inner max keeps the upper bound from falling below
    // 0, which std::clamp does not allow: a dialog 1000 wide on a screen of 800 lands at 0. Child
    // dialogs are skipped, as their position counts from the parent.
    x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
    y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - h));
  }
  std::string cls = DialogClassName();
  if (t.window_class.is_ordinal) cls = std::string("#") + std::to_string(t.window_class.ordinal);
  else if (!t.window_class.text.empty()) cls = t.window_class.text;

  // WS_VISIBLE is held back so that the user never sees a half-built dialog; t.style still has the
  // bit for the end of this function. The program's procedure is not yet stored, so it does not
  // see the messages sent during this call.
  HWND dlg = CreateWindowEx(ex_style, cls.c_str(), t.title.c_str(), style & ~WS_VISIBLE, x, y, w, h, owner, menu,
                            instance, nullptr);
  if (dlg == nullptr) {
    // No DialogInfo exists yet, so WM_NCDESTROY could not find this font; it has to be deleted
    // here.
    if (own_font) DeleteObject(font);
    if (menu) DestroyMenu(menu);
    return nullptr;
  }
  DialogInfo& info = Dialogs()[dlg];
  info.font = font;
  info.own_font = own_font;
  info.base = base;
  info.modal = modal;
  // Stored before WM_SETFONT and the controls, so the procedure hears of both.
  SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (font) SendMessage(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);

  for (const DialogItem& item : t.items) {
    std::string title;
    if (item.title.is_ordinal) {
      title = "#" + std::to_string(item.title.ordinal);
    } else {
      title = item.title.text;
    }
    // Points into the template, so it holds only as long as the caller keeps `t`.
    const void* create_data = item.creation_data.empty() ? nullptr : item.creation_data.data();
    HWND ctl = CreateWindowEx(item.ex_style | WS_EX_NOPARENTNOTIFY, item.class_name.c_str(), title.c_str(),
                              item.style | WS_CHILD, px_x(item.x), px_y(item.y), px_x(item.cx), px_y(item.cy), dlg,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id & 0xFFFF)), instance,
                              const_cast<void*>(create_data));
    if (ctl == nullptr) {
      // DS_NOFAILCREATE leaves the control out and goes on. Without it one failed control takes
      // down the whole dialog, and WM_NCDESTROY drops the record.
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(dlg);
      return nullptr;
    }
    // Each control goes below the ones before it: the z-order is the tab order.
    SetWindowPos(ctl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (font) SendMessage(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  }

  // Null when no control is a usable tab stop; WM_INITDIALOG then gets a zero wParam.
  HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  LRESULT set_focus = SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The procedure may have destroyed the window. EndDialog does not: it leaves the window for
  // RunModal, which finds `ended` set on its first pass.
  if (!IsWindow(dlg)) return nullptr;
  // TRUE from WM_INITDIALOG: the dialog manager gives the focus to the control in wParam.
  if (set_focus && first != nullptr) SetDlgFocus(first);
  if (t.style & WS_VISIBLE) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
  }
  return dlg;
}

// Runs the dialog until it is ended, destroyed or WM_QUIT arrives, then destroys it and returns
// the value given to EndDialog. A dialog destroyed without EndDialog yields 0, and a window
// without a DialogInfo yields -1.
INT_PTR RunModal(HWND dialog, HWND owner) {
  DialogInfo* info = Info(dialog);
  if (info == nullptr) return -1;
  // An owner that was already disabled, perhaps by an outer dialog, stays disabled when this one
  // ends.
  bool owner_was_enabled = owner != nullptr && IsWindowEnabled(owner);
  if (owner_was_enabled) EnableWindow(owner, FALSE);
  if (owner_was_enabled) info->disabled.push_back(owner);
  ModalStack().push_back(dialog);
  bool quit = false;
  int quit_code = 0;
  for (;;) {
    // Looked up again on each pass, since the last message may have destroyed the dialog and
    // erased its record.
    info = Info(dialog);
    if (info == nullptr || info->ended || !IsWindow(dialog)) break;
    MSG msg;
    // No window filter: messages for the thread's other windows are handled here too, so they keep
    // working while the dialog is up.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A modal dialog shows once its queue is idle, even without WS_VISIBLE.
      if (!IsWindowVisible(dialog)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
        continue;
      }
      if (owner) SendMessage(owner, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, reinterpret_cast<LPARAM>(dialog));
      // A true answer means there may be new work, so the queue is polled again without waiting.
      if (IdleHook() && IdleHook()(dialog)) continue;
      // The owner's WM_ENTERIDLE handler or the hook may have ended the dialog. Waiting without
      // this check could block with nothing left to wake the loop.
      info = Info(dialog);
      if (info == nullptr || info->ended) break;
      WaitMessage();
      continue;
    }
    // Kept until the dialog is gone and then posted again; otherwise the program's own loop would
    // never learn that it should stop.
    if (msg.message == WM_QUIT) {
      quit = true;
      quit_code = static_cast<int>(msg.wParam);
      break;
    }
    // TRUE means the message has already been dealt with, dispatch included. Dispatching it here
    // as well would deliver it twice.
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  ModalStack().erase(std::remove(ModalStack().begin(), ModalStack().end(), dialog), ModalStack().end());
  info = Info(dialog);
  INT_PTR result = info ? info->result : 0;
  // The owner comes back before the dialog goes, so that the activation returns to it.
  if (info) info->disabled.clear();
  // EndDialog has normally enabled the owner already. This covers a loop left by WM_QUIT or by
  // direct destruction of the dialog.
  if (owner_was_enabled && IsWindow(owner) && !IsWindowEnabled(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (quit) PostQuitMessage(quit_code);
  return result;
}

}  // namespace plat::user::dlg

using namespace plat::user::dlg;

// ---- the default dialog procedure ------------------------------------------------------------------

LRESULT WINAPI DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // The slot is empty until CreateFromTemplate fills it; until then only the defaults below apply.
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hDlg, DWLP_DLGPROC));
  if (proc != nullptr) {
    // Cleared for each message, so that a procedure that returns TRUE without setting a result
    // answers 0 and not the value of an earlier message.
    SetWindowLongPtr(hDlg, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
    if (handled) {
      // These answer with the procedure's own value; every other message with DWLP_MSGRESULT.
      switch (Msg) {
        case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_CTLCOLOR:
        case WM_COMPAREITEM: case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_INITDIALOG:
          return handled;
        default:
          // Once the window is gone its slot cannot be read, so the procedure's own return value
          // has to serve.
          return IsWindow(hDlg) ? GetWindowLongPtr(hDlg, DWLP_MSGRESULT) : handled;
      }
    }
    // The procedure may destroy the dialog and return FALSE; the defaults need a live window.
    if (!IsWindow(hDlg)) return 0;
  }
  DialogInfo* info = Info(hDlg);
  switch (Msg) {
    case WM_INITDIALOG:
      return 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hDlg, IDCANCEL);
      if (cancel != nullptr && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      // Closing is only a request: the procedure gets IDCANCEL and decides whether to call
      // EndDialog. It is sent even when there is no Cancel button.
      PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Sent to the dialog itself, so the program's procedure can supply the background brush
      // before the default answers.
      auto brush = reinterpret_cast<HBRUSH>(SendMessage(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
      if (brush == nullptr) brush = GetSysColorBrush(COLOR_BTNFACE);
      RECT rc;
      GetClientRect(hDlg, &rc);
      FillRect(dc, &rc, brush);
      return 1;
    }
    // Edit and list box colours are absent on purpose of the split: they fall through to
    // DefWindowProc, which answers with the window colour instead of the button face.
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLORBTN: case WM_CTLCOLORDLG: case WM_CTLCOLORSTATIC: case WM_CTLCOLORSCROLLBAR: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETFONT:
      if (info) info->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case DM_GETDEFID: {
      HWND def = DefaultButton(hDlg, info);
      if (def == nullptr) return 0;
      // The high word tells a found button from the plain 0 above; IsDialogMessage checks it
      // before it trusts the id.
      return MAKELONG(GetDlgCtrlID(def), DC_HASDEFID);
    }
    case DM_SETDEFID: {
      // Must be found before def_id changes, because DefaultButton reads def_id.
      HWND old = DefaultButton(hDlg, info);
      if (info) info->def_id = static_cast<WORD>(wParam);
      HWND now = GetDlgItem(hDlg, static_cast<int>(wParam));
      // Only controls that report themselves as push buttons are restyled, so an id that names
      // another kind of control does not have its style overwritten.
      if (old && old != now && (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      }
      if (now && (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) {
        SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      }
      return TRUE;
    }
    case WM_NEXTDLGCTL: {
      // A nonzero low word means wParam is the control's handle. Otherwise wParam is a direction,
      // nonzero for the previous tab stop.
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(hDlg, FocusedControl(hDlg), wParam != 0);
      SetDlgFocus(target);
      return 0;
    }
    case WM_ACTIVATE:
      if (!info) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        info->saved_focus = FocusedControl(hDlg);
      } else if (info->saved_focus && IsWindow(info->saved_focus)) {
        SetFocus(info->saved_focus);
      } else {
        // Nothing has the focus yet (WM_INITDIALOG answered FALSE and set none): the dialog takes
        // it, which hands it to the first tab stop, so Enter and Esc reach the dialog manager.
        HWND focus = GetFocus();
        if (focus != hDlg && !IsChild(hDlg, focus)) SetFocus(hDlg);
      }
      return 0;
    case WM_SETFOCUS: {
      HWND target = info && info->saved_focus && IsWindow(info->saved_focus) ? info->saved_focus
                                                                             : GetNextDlgTabItem(hDlg, nullptr, FALSE);
      if (target) SetDlgFocus(target);
      return 0;
    }
    case WM_NCDESTROY: {
      if (info && info->own_font) DeleteObject(info->font);
      // `info` points into this map entry and must not be used after the erase.
      Dialogs().erase(hDlg);
      return DefWindowProc(hDlg, Msg, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProc(hDlg, Msg, wParam, lParam);
}

// ---- creating and ending ---------------------------------------------------------------------------

namespace {

// A missing resource leaves the error that FindResource set; data that cannot be loaded or parsed
// sets ERROR_INVALID_DATA. The resource's size bounds the parser.
bool LoadTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate* out) {
  HRSRC res = FindResource(instance, name, RT_DIALOG);
  if (res == nullptr) return false;
  HGLOBAL loaded = LoadResource(instance, res);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (data == nullptr || !ParseDialogTemplate(data, SizeofResource(instance, res), out)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

// A modal dialog belongs to the owner's top-level window. One owned by the desktop has no owner:
// the desktop is neither disabled while the dialog runs nor an origin for its position.
HWND TopLevelOwner(HWND parent) {
  if (parent == nullptr || !IsWindow(parent) || parent == GetDesktopWindow()) return nullptr;
  // Disabling only a child window would leave the rest of its top-level window open to input, so
  // the climb goes on to the first window without WS_CHILD.
  while (GetWindowLong(parent, GWL_STYLE) & WS_CHILD) {
    HWND up = GetParent(parent);
    if (up == nullptr) break;
    parent = up;
  }
  return parent;
}

INT_PTR Modal(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param) {
  HWND owner = TopLevelOwner(parent);
  HWND dlg = CreateFromTemplate(instance, t, owner, proc, param, true, false);
  if (dlg == nullptr) return -1;
  return RunModal(dlg, owner);
}

}  // namespace

// -1 reports failure, so a procedure that ends its dialog with -1 cannot be told apart from it.
INT_PTR WINAPI DialogBoxParam(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                              LPARAM dwInitParam) {
  DialogTemplate t;
  if (!LoadTemplate(hInstance, lpTemplateName, &t)) return -1;
  return Modal(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR WINAPI DialogBoxIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATE hDialogTemplate, HWND hWndParent,
                                      DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  DialogTemplate t;
  // The call takes no size: the bound only keeps a broken template from running away.
  if (!ParseDialogTemplate(hDialogTemplate, 1u << 20, &t)) {
    SetLastError(ERROR_INVALID_DATA);
    return -1;
  }
  return Modal(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

// Modeless: the parent is used as given and is not disabled. The program's own message loop has to
// call IsDialogMessage for keyboard navigation, and the program destroys the window itself, since
// EndDialog would only hide it.
HWND WINAPI CreateDialogParam(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                              LPARAM dwInitParam) {
  DialogTemplate t;
  if (!LoadTemplate(hInstance, lpTemplateName, &t)) return nullptr;
  return CreateFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam, false, false);
}

HWND WINAPI CreateDialogIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate, HWND hWndParent,
                                      DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  DialogTemplate t;
  if (!ParseDialogTemplate(lpTemplate, 1u << 20, &t)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return CreateFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam, false, false);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  DialogInfo* info = Info(hDlg);
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Set first, so that a modal loop stops whatever the calls below cause. RunModal returns the
  // result only after control comes back to it.
  info->ended = true;
  info->result = nResult;
  // What waited is enabled again before the dialog disappears, so that the activation passes
  // straight to the owner: hidden first, the dialog would leave no window to activate and the
  // program would hear that it went to the background and came back.
  const std::vector<HWND> waited = std::move(info->disabled);
  info->disabled.clear();
  // Walks the local copy, because EnableWindow sends messages whose handlers could destroy the
  // dialog and its record.
  for (HWND w : waited)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  // The dialog disappears at once; a modal loop destroys it when it sees the end.
  if (IsWindow(hDlg)) ShowWindow(hDlg, SW_HIDE);
  return TRUE;
}

// ---- keyboard navigation -------------------------------------------------------------------------

BOOL WINAPI IsDialogMessage(HWND hDlg, LPMSG lpMsg) {
  // FALSE means the message is not for this dialog and the caller must dispatch it. Every other
  // path returns TRUE with the message already handled or dispatched.
  if (lpMsg == nullptr || !IsWindow(hDlg)) return FALSE;
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
  UINT m = lpMsg->message;
  if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_SYSCHAR) {
    // The control gets the message itself in lParam, so it can decide key by key. A message for
    // the dialog window has no such wishes.
    LRESULT code = lpMsg->hwnd != hDlg ? SendMessage(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg)) : 0;
    if (!(code & DLGC_WANTMESSAGE)) {
      if (m == WM_KEYDOWN) {
        HWND focus = FocusedControl(hDlg);
        switch (lpMsg->wParam) {
          case VK_TAB:
            // This break leaves only the switch; the key then goes to the control through the
            // dispatch at the end.
            if (code & DLGC_WANTTAB) break;
            // A negative key state means Shift is down, which reverses the direction.
            SetDlgFocus(GetNextDlgTabItem(hDlg, focus, GetKeyState(VK_SHIFT) < 0));
            return TRUE;
          case VK_LEFT:
          case VK_UP:
          case VK_RIGHT:
          case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            bool back = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(hDlg, focus, back);
            // The arrow key is used up even when the group has nowhere else to go.
            if (next == nullptr || next == focus) return TRUE;
            LRESULT next_code = SendMessage(next, WM_GETDLGCODE, 0, 0);
            SetDlgFocus(next);
            // Moving onto an automatic radio button checks it.
            if ((next_code & DLGC_RADIOBUTTON) &&
                (static_cast<DWORD>(GetWindowLong(next, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
              SendMessage(next, BM_CLICK, 0, 0);
            }
            return TRUE;
          }
          case VK_RETURN: {
            HWND target = nullptr;
            // A focused push button takes Enter ahead of the default button. For any other focus
            // the dialog is asked through DM_GETDEFID, which its procedure may answer itself.
            if (focus && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
              target = focus;
            } else {
              LRESULT def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
              if (HIWORD(def) == DC_HASDEFID) target = GetDlgItem(hDlg, LOWORD(def));
            }
            // With neither button found, the procedure still receives IDOK.
            int id = target ? GetDlgCtrlID(target) : IDOK;
            Command(hDlg, id, target ? target : GetDlgItem(hDlg, IDOK));
            return TRUE;
          }
          case VK_ESCAPE:
            Command(hDlg, IDCANCEL, GetDlgItem(hDlg, IDCANCEL));
            return TRUE;
          default:
            break;
        }
      } else if (m == WM_SYSCHAR || !(code & DLGC_WANTCHARS)) {
        // A plain character counts as a mnemonic only if the control does not want characters, so
        // typing in an edit is left alone. With Alt held the mnemonic is tried regardless of
        // DLGC_WANTCHARS.
        if (Mnemonic(hDlg, lpMsg->wParam)) return TRUE;
        if (m == WM_SYSCHAR) {
          // Alt+key that names no control: the menu may want it.
          TranslateMessage(lpMsg);
          DispatchMessage(lpMsg);
          return TRUE;
        }
      }
    }
  }
  // Translating an unused WM_KEYDOWN produces the WM_CHAR that comes back here for the mnemonic
  // search. Keys consumed above are not translated and so produce no character.
  TranslateMessage(lpMsg);
  DispatchMessage(lpMsg);
  return TRUE;
}

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> all = Controls(hDlg);
  if (all.empty()) return nullptr;
  int n = static_cast<int>(all.size());
  int at = -1;
  for (int i = 0; i < n; ++i) {
    if (all[static_cast<size_t>(i)] == hCtl) at = i;
  }
  // An unknown or null control starts just outside the list: forward, n - 1 makes the first step
  // land on 0; backward, 0 makes it land on n - 1.
  if (at < 0) at = bPrevious ? 0 : n - 1;
  for (int step = 1; step <= n; ++step) {
    // The remainder of a negative number is negative in C++, hence the added n: with n = 4, going
    // back from 0 gives (-1 % 4 + 4) % 4 = 3. The last step returns to the starting control.
    int i = ((at + (bPrevious ? -step : step)) % n + n) % n;
    HWND w = all[static_cast<size_t>(i)];
    if (IsTabCandidate(w) && (GetWindowLong(w, GWL_STYLE) & WS_TABSTOP)) return w;
  }
  // With no tab stop anywhere, a usable control keeps the focus even though it lacks WS_TABSTOP.
  return hCtl && IsTabCandidate(hCtl) ? hCtl : nullptr;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> all = Controls(hDlg);
  if (all.empty()) return nullptr;
  int n = static_cast<int>(all.size());
  int at = 0;
  for (int i = 0; i < n; ++i) {
    if (all[static_cast<size_t>(i)] == hCtl) at = i;
  }
  // The group: from the last WS_GROUP at or before the control up to the next one.
  int first = at;
  while (first > 0 && !(GetWindowLong(all[static_cast<size_t>(first)], GWL_STYLE) & WS_GROUP)) --first;
  int last = at;
  while (last + 1 < n && !(GetWindowLong(all[static_cast<size_t>(last + 1)], GWL_STYLE) & WS_GROUP)) ++last;
  int size = last - first + 1;
  for (int step = 1; step <= size; ++step) {
    // Wraps inside the group. With groups starting at 2 and 5 and the control at 4, the size is 3
    // and one step forward gives (2 + 1) % 3 = 0, which is index 2.
    int off = ((at - first + (bPrevious ? -step : step)) % size + size) % size;
    HWND w = all[static_cast<size_t>(first + off)];
    if (IsTabCandidate(w)) return w;
  }
  return hCtl;
}

// ---- dialog items ------------------------------------------------------------------------------------

BOOL WINAPI SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  HWND w = GetDlgItem(hDlg, nIDDlgItem);
  return w ? SetWindowText(w, lpString) : FALSE;
}

UINT WINAPI GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  // A missing control then leaves an empty string and not the caller's old contents.
  if (lpString && cchMax > 0) lpString[0] = '\0';
  HWND w = GetDlgItem(hDlg, nIDDlgItem);
  if (w == nullptr) return 0;
  return static_cast<UINT>(GetWindowText(w, lpString, cchMax));
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  char buf[16];
  // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
  // not.
  if (bSigned) {
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(uValue));
  } else {
    std::snprintf(buf, sizeof buf, "%u", uValue);
  }
  return SetDlgItemText(hDlg, nIDDlgItem, buf);
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  // Every early return below reports failure through this; a 0 is a real value only when the flag
  // ends up TRUE.
  if (lpTranslated) *lpTranslated = FALSE;
  char buf[64];
  HWND w = GetDlgItem(hDlg, nIDDlgItem);
  if (w == nullptr) return 0;
  GetWindowText(w, buf, sizeof buf);
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    if (*p == '-' && !bSigned) return 0;
    negative = *p == '-';
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  long long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    // Checked after each digit, so the value never grows past what a long long holds, however long
    // the text is.
    if (value > 0xFFFFFFFFLL) return 0;
    ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Anything but blanks after the digits rejects the whole text, such as "12px".
  if (*p != '\0') return 0;
  if (negative) value = -value;
  // "3000000000" passes the digit loop and is valid unsigned, but is refused here when signed.
  if (bSigned ? (value < INT32_MIN || value > INT32_MAX) : value > 0xFFFFFFFFLL) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  return static_cast<UINT>(static_cast<long long>(value));
}

LRESULT WINAPI SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND w = GetDlgItem(hDlg, nIDDlgItem);
  return w ? SendMessage(w, Msg, wParam, lParam) : 0;
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND w = GetDlgItem(hDlg, nIDButton);
  if (w == nullptr) return FALSE;
  SendMessage(w, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND w = GetDlgItem(hDlg, nIDButton);
  return w ? static_cast<UINT>(SendMessage(w, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range are included and missing ids are skipped. A check id outside the range
// clears every button in it.
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  if (!IsWindow(hDlg)) return FALSE;
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    HWND w = GetDlgItem(hDlg, id);
    if (w) SendMessage(w, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  // BaseUnits would answer for any window with the system font's units; only real dialogs are
  // accepted here.
  if (lpRect == nullptr || Info(hDlg) == nullptr) return FALSE;
  SIZE base = BaseUnits(hDlg);
  lpRect->left = MulDivRound(lpRect->left, base.cx, 4);
  lpRect->right = MulDivRound(lpRect->right, base.cx, 4);
  lpRect->top = MulDivRound(lpRect->top, base.cy, 8);
  lpRect->bottom = MulDivRound(lpRect->bottom, base.cy, 8);
  return TRUE;
}

LONG WINAPI GetDialogBaseUnits(void) {
  SIZE base = MeasureBaseUnits(nullptr);
  // Width in the low word, height in the high word, always for the system font and not for a
  // dialog's own.
  return MAKELONG(base.cx, base.cy);
}
