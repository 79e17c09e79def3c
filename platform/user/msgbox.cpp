// MessageBox: a small modal dialog the layer lays out itself — an icon, the text, and the buttons
// of the MB_ type — and MessageBeep.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/common.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user/dialog.h"

namespace plat::user::dlg {
namespace {

// Builds a dialog template in memory, sized in pixels around the measured text, and runs it
// modally to get the ID of the button pressed. MessageBox keeps a Box on its own stack and passes
// its address to BoxProc, which stores it at WM_INITDIALOG and reads it again on each click, so
// the Box must outlive the modal loop. BoxProc also hands the icon code to the icon window, whose
// paint handler draws the picture. Windows disabled for a task- or system-modal box are enabled
// again once the loop has ended.
constexpr int kTextId = 0xFFFF;  // the message text's static, as the platform numbers it
constexpr int kIconId = 0xFFFE;

// The request as the dialog procedure needs it: the caller's flags unchanged, and the button IDs
// from left to right. The list has at least one entry, which lets BoxProc fall back to index 0.
struct Box {
  UINT type;
  std::vector<int> buttons;
};

// The order is both the layout from left to right and the numbering that the default-button flags
// refer to. An unlisted type gets a lone OK.
std::vector<int> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

// The ampersand marks the Alt shortcut letter. OK and Cancel carry none.
const char* ButtonText(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "";
  }
}

// The four Windows 95 icons, drawn rather than loaded: a red stop sign, a question and an
// information balloon, and the yellow warning triangle.
void DrawBoxIcon(HDC dc, UINT icon, int x, int y) {
  using plat::controls::Fill;
  // The previous brush and pen go back into the DC before the new ones are deleted, because GDI
  // objects must not be deleted while selected.
  auto ellipse = [&](COLORREF fill, COLORREF edge) {
    HBRUSH b = CreateSolidBrush(fill);
    HPEN p = CreatePen(PS_SOLID, 1, edge);
    HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, p);
    Ellipse(dc, x + 1, y + 1, x + 31, y + 31);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(b);
    DeleteObject(p);
  };
  // Moving only the top edge shifts the centred text by half of dy: with 3, the middle goes from y
  // + 16 to y + 17.5, into the wide part of the triangle.
  auto glyph = [&](const char* text, COLORREF colour, int dy) {
    RECT r{x, y + dy, x + 32, y + 32};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  };
  switch (icon) {
    case MB_ICONHAND:
      ellipse(RGB(255, 0, 0), RGB(128, 0, 0));
      // Draws a white X from 2 x 2 squares along two diagonals. The first runs from (10, 10) to
      // (21, 21), the second from (20, 10) to (9, 21), relative to the icon's corner.
      for (int i = 0; i < 12; ++i) {
        Fill(dc, RECT{x + 10 + i, y + 10 + i, x + 12 + i, y + 12 + i}, RGB(255, 255, 255));
        Fill(dc, RECT{x + 20 - i, y + 10 + i, x + 22 - i, y + 12 + i}, RGB(255, 255, 255));
      }
      break;
    case MB_ICONQUESTION:
      ellipse(RGB(255, 255, 255), RGB(0, 0, 0));
      glyph("?", RGB(0, 0, 255), 0);
      break;
    case MB_ICONASTERISK:
      ellipse(RGB(255, 255, 255), RGB(0, 0, 0));
      glyph("i", RGB(0, 0, 255), 0);
      break;
    case MB_ICONEXCLAMATION: {
      POINT tri[3] = {{x + 16, y + 2}, {x + 30, y + 29}, {x + 2, y + 29}};
      HBRUSH b = CreateSolidBrush(RGB(255, 255, 0));
      HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, GetStockObject(BLACK_PEN));
      Polygon(dc, tri, 3);
      SelectObject(dc, ob);
      SelectObject(dc, op);
      DeleteObject(b);
      glyph("!", RGB(0, 0, 0), 3);
      break;
    }
    default:
      break;
  }
}

// The icon code sits in the window's user data, put there by BoxProc; a code DrawBoxIcon does not
// list paints nothing but the background.
LRESULT CALLBACK IconProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) DrawBoxIcon(dc, static_cast<UINT>(GetWindowLongPtr(hwnd, GWLP_USERDATA)), 0, 0);
    // EndPaint runs even without a DC, because a region left invalid would bring WM_PAINT back
    // again and again.
    EndPaint(hwnd, &ps);
    return 0;
  }
  // Lets the mouse through to the dialog beneath, so the icon never takes a click itself.
  if (msg == WM_NCHITTEST) return HTTRANSPARENT;
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Registers the class on first use, and later calls find it already there. CS_GLOBALCLASS makes it
// visible whatever module instance the dialog is created with.
const char* IconClass() {
  constexpr const char* kName = "OrbelMessageBoxIcon";
  WNDCLASS wc{};
  if (GetClassInfo(nullptr, kName, &wc)) return kName;
  wc.lpfnWndProc = IconProc;
  // A class background given as a system colour is its index plus one, so that colour 0 differs
  // from no brush at all.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = kName;
  wc.style = CS_GLOBALCLASS;
  RegisterClass(&wc);
  return kName;
}

INT_PTR CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtr(hwnd, DWLP_USER, lp);
    const Box* box = reinterpret_cast<const Box*>(lp);
    UINT icon = box->type & MB_ICONMASK;
    HWND icon_wnd = GetDlgItem(hwnd, kIconId);
    if (icon_wnd) SetWindowLongPtr(icon_wnd, GWLP_USERDATA, icon);
    // The default-button flags count in steps of 0x100, so MB_DEFBUTTON2 becomes index 1. A number
    // past the last button falls back to the first: MB_DEFBUTTON3 on a Yes/No box gives 2, which
    // is not below the size 2, so Yes is the default.
    int def = static_cast<int>((box->type & MB_DEFMASK) >> 8);
    if (def >= static_cast<int>(box->buttons.size())) def = 0;
    HWND def_button = GetDlgItem(hwnd, box->buttons[static_cast<size_t>(def)]);
    // Enter follows the default ID while Space presses the focused button, so both are set to the
    // same one.
    SendMessage(hwnd, DM_SETDEFID, box->buttons[static_cast<size_t>(def)], 0);
    SetFocus(def_button);
    return FALSE;  // the focus is set
  }
  // BN_CLICKED is 0, so a command sent without a notification code, as for Escape, passes this
  // test as well.
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    const Box* box = reinterpret_cast<const Box*>(GetWindowLongPtr(hwnd, DWLP_USER));
    int id = LOWORD(wp);
    const auto& b = box->buttons;
    bool has = std::find(b.begin(), b.end(), id) != b.end();
    if (id == IDCANCEL && !has) {
      // Escape and the close box: Cancel where there is one, OK for a lone OK, nothing otherwise.
      if (b.size() == 1 && b[0] == IDOK) EndDialog(hwnd, IDOK);
      return TRUE;
    }
    // Only the IDs of the box's own buttons end the dialog, so MessageBox never answers with a
    // button it did not show.
    if (has) EndDialog(hwnd, id);
    return TRUE;
  }
  return FALSE;
}

}  // namespace
}  // namespace plat::user::dlg

using namespace plat::user::dlg;

// Answers the ID of the button pressed, or 0 when the owner handle is invalid or the dialog could
// not be created.
int WINAPI MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  if (hWnd != nullptr && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  Box box{uType, ButtonsOf(uType)};
  std::string text = lpText ? lpText : "";
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  if (uType & MB_SYSTEMMODAL) t.ex_style |= WS_EX_TOPMOST;
  // Only a null caption becomes "Error"; an empty string stays an empty title.
  t.title = lpCaption ? lpCaption : "Error";
  t.has_font = true;
  t.point_size = 8;
  t.face = "MS Sans Serif";

  // Lay out in pixels with the dialog font: the text beside the icon, the buttons centred below.
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  // Text wraps at three fifths of the screen width, but not below 100 pixels: on a 640 pixel
  // screen at 384. DT_CALCRECT then sets the rectangle to the size the text really takes.
  RECT text_rect{0, 0, std::max(100, GetSystemMetrics(SM_CXSCREEN) * 3 / 5), 0};
  HDC dc = GetDC(nullptr);
  if (dc) {
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    DrawText(dc, text.c_str(), -1, &text_rect, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  if (font) DeleteObject(font);
  bool has_icon = (uType & MB_ICONMASK) != 0;
  int margin = 11, icon = 32, gap = 12;
  int text_x = margin + (has_icon ? icon + gap : 0);
  int text_w = text_rect.right - text_rect.left, text_h = std::max<int>(13, text_rect.bottom - text_rect.top);
  int body_h = std::max(text_h, has_icon ? icon : 0);
  int bw = 75, bh = 23, bgap = 6;
  int n = static_cast<int>(box.buttons.size());
  int buttons_w = n * bw + (n - 1) * bgap;
  // The wider of the text row and the button row decides. With an icon, OK and Cancel, and text of
  // 200 x 13: text_x is 11 + 32 + 12 = 55, the text row needs 55 + 200 + 11 = 266, the buttons 156
  // + 22 = 178, so the width is 266. The body is 32 high, which puts the buttons at 11 + 32 + 14 =
  // 57 and the bottom at 57 + 23 + 11 = 91.
  int width = std::max(text_x + text_w + margin, buttons_w + 2 * margin);
  int buttons_y = margin + body_h + 14;
  t.cx = static_cast<short>(width);
  t.cy = static_cast<short>(buttons_y + bh + margin);

  if (has_icon) {
    DialogItem item;
    item.class_name = IconClass();
    item.style = WS_VISIBLE;
    item.x = static_cast<short>(margin);
    item.y = static_cast<short>(margin);
    item.cx = item.cy = static_cast<short>(icon);
    item.id = kIconId;
    t.items.push_back(item);
  }
  DialogItem label;
  label.class_name = "Static";
  // SS_NOPREFIX shows ampersands as they are, matching the DT_NOPREFIX used for measuring;
  // otherwise the measured size would not fit the text drawn.
  label.style = WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP;
  label.x = static_cast<short>(text_x);
  // Centres short text beside the icon: 13 high text in a 32 high body starts 9 pixels below the
  // margin.
  label.y = static_cast<short>(margin + (body_h - text_h) / 2);
  label.cx = static_cast<short>(text_w + 1);
  label.cy = static_cast<short>(text_h);
  label.id = kTextId;
  label.title.text = text;
  t.items.push_back(label);
  int x = (width - buttons_w) / 2;
  for (int i = 0; i < n; ++i) {
    DialogItem b;
    b.class_name = "Button";
    // Only the first button opens a group, so the arrow keys move among the buttons as one set.
    b.style = WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | BS_PUSHBUTTON;
    b.x = static_cast<short>(x + i * (bw + bgap));
    b.y = static_cast<short>(buttons_y);
    b.cx = static_cast<short>(bw);
    b.cy = static_cast<short>(bh);
    b.id = static_cast<DWORD>(box.buttons[static_cast<size_t>(i)]);
    b.title.text = ButtonText(box.buttons[static_cast<size_t>(i)]);
    t.items.push_back(b);
  }

  // The owner (or, task- and system-modal without one, every window of the program) waits.
  HWND owner = hWnd;
  while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
  std::vector<HWND> disabled;
  if (owner == nullptr && (uType & (MB_TASKMODAL | MB_SYSTEMMODAL))) {
    // Collects only windows that are visible and still enabled, so one the program had disabled
    // itself is not enabled afterwards. This runs before the dialog exists, which keeps the dialog
    // out of the list.
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
          if (IsWindowVisible(w) && IsWindowEnabled(w)) {
            EnableWindow(w, FALSE);
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
  }
  HWND dlg = CreateFromTemplate(nullptr, t, owner, BoxProc, reinterpret_cast<LPARAM>(&box), true, true);
  INT_PTR result = 0;
  if (dlg != nullptr) {
    WaitsForModal(dlg, disabled);
    ShowWindow(dlg, SW_SHOWNORMAL);
    result = RunModal(dlg, owner);
  }
  // Runs even when the dialog could not be created, or the program's windows would stay disabled.
  // A window may have been destroyed while the box was up, hence the check.
  for (HWND w : disabled) {
    if (IsWindow(w)) EnableWindow(w, TRUE);
  }
  return static_cast<int>(result);
}

BOOL WINAPI MessageBeep(UINT uType) {
  // The layer has no system sounds to play; the beep is heard nowhere, which is what a machine
  // without a sound scheme does.
  (void)uType;
  return TRUE;
}
