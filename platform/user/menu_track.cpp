// Menu bars and popup menus on the screen, and the loop that tracks them. Sections, in order:
// measuring, laying out and drawing popup items; tracking (the loop over the open menus, keys
// and the mouse); the menu bar (its layout, drawing and height, and the entries that start a
// tracking from the bar or from a popup).
#include "platform/user/menu_track.h"

#include <algorithm>
#include <string>

#include "platform/controls.h"
#include "platform/controls/common.h"
#include "platform/gdi.h"
#include "platform/kernel/check.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"

namespace plat::user::menu {
namespace {

// The layout insets the items by this much on every side, and submenus overlap their parent by the
// same amount, so changing it moves both drawing and placement.
constexpr int kBorder = 3;     // a popup's raised frame
constexpr int kSeparator = 8;  // a separator's height
constexpr const char* kPopupClass = "#32768";

// Measuring and drawing both select this font; if the two ever differed, texts would no longer fit
// the rectangles computed for them.
HGDIOBJ MenuFont() {
  HGDIOBJ f = GetStockObject(DEFAULT_GUI_FONT);
  return f ? f : GetStockObject(SYSTEM_FONT);
}

int CheckWidth() { return LOWORD(GetMenuCheckMarkDimensions()); }

int RowHeight() {
  int h = GetSystemMetrics(SM_CYMENU);
  return h > 0 ? h : 19;
}

// Strips the mnemonic marks so that the width measured is that of the text as shown. The character
// after '&' is copied unseen, so "Save && E&xit" gives "Save & Exit"; a lone '&' at the very end
// stays.
std::string Plain(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    out.push_back(s[i]);
  }
  return out;
}

int Extent(HDC dc, const std::string& s) {
  if (s.empty()) return 0;
  SIZE size{};
  // Without a DC, or when measuring fails, seven pixels a character stand in, so a layout still
  // comes out.
  if (dc == nullptr || !GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &size)) {
    return static_cast<int>(s.size()) * 7;
  }
  return size.cx;
}

// Owner-drawn items are measured once by their owner; the check mark's width is added, as the
// platform does.
void Measure(HWND owner, Item& item) {
  if (item.measured) return;
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_MENU;
  mis.itemID = item.id;
  mis.itemData = item.data;
  if (owner) SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  // Set even when there was no owner to ask; the size is then zero and the message is not sent on
  // later layouts.
  item.measured = true;
  item.measured_width = mis.itemWidth;
  item.measured_height = mis.itemHeight;
}

// Rectangles match the menu's items by index, separators included, so an item index can be used on
// both.
struct PopupLayout {
  std::vector<RECT> rects;  // client coordinates of the popup window
  std::vector<int> bar_breaks;  // x of the lines between columns
  SIZE size{};
};

// Works in two passes: the first finds each item's own size, the second stacks them into columns.
// The column pass needs all sizes first, because an item's right edge depends on the widest item
// of its column. An invalid menu gives an empty layout.
PopupLayout LayoutPopup(HWND owner, HMENU hmenu) {
  PopupLayout out;
  Menu* m = Find(hmenu);
  if (m == nullptr) return out;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = dc ? SelectObject(dc, MenuFont()) : nullptr;
  int text_h = dc ? plat::controls::LineHeight(dc) : 13;
  // With the fallback numbers, 13 + 4 = 17 and 19 - 1 = 18, so a text row is 18 pixels high.
  int item_h = std::max(text_h + 4, RowHeight() - 1);
  std::vector<SIZE> sizes;
  for (Item& item : m->items) {
    SIZE s{0, item_h};
    if (item.type & MF_OWNERDRAW) {
      Measure(owner, item);
      s.cx = static_cast<LONG>(item.measured_width) + CheckWidth();
      s.cy = static_cast<LONG>(item.measured_height);
    } else if (item.type & MF_SEPARATOR) {
      s.cy = kSeparator;
    } else if (item.type & MF_BITMAP) {
      BITMAP bm{};
      // A bitmap that cannot be read leaves the item at the default row height and zero width, so
      // it still has a rectangle.
      if (item.bitmap && GetObject(item.bitmap, sizeof bm, &bm)) {
        s.cx = CheckWidth() + 4 + bm.bmWidth;
        s.cy = bm.bmHeight;
      }
    } else {
      size_t tab = item.text.find('\t');
      std::string left = Plain(item.text.substr(0, tab));
      std::string right = tab == std::string::npos ? "" : Plain(item.text.substr(tab + 1));
      // These allowances mirror DrawPopupItem: the text starts 6 pixels after the check mark
      // column and ends 16 before the right edge, where the submenu arrow goes. The 20 keeps the
      // accelerator part clear of the label. Change both places together.
      s.cx = CheckWidth() + 6 + Extent(dc, left) + (right.empty() ? 0 : 20 + Extent(dc, right)) + 16;
    }
    sizes.push_back(s);
  }
  if (dc) {
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  // Columns: a break starts a new one; every item of a column is as wide as its widest.
  int x = kBorder, y = kBorder, col_start = 0, col_w = 0, tallest = 0;
  // Gives the items from col_start up to `end` their left and right edges, then moves x past the
  // column. It writes into out.rects, which must already have its full size, and it must run
  // before y, col_start and col_w are reset for the next column.
  auto close_column = [&](size_t end) {
    for (size_t k = static_cast<size_t>(col_start); k < end; ++k) {
      out.rects[k].left = x;
      out.rects[k].right = x + col_w;
    }
    tallest = std::max(tallest, y);
    x += col_w;
  };
  out.rects.resize(m->items.size());
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& item = m->items[i];
    if (i > 0 && (item.type & (MF_MENUBREAK | MF_MENUBARBREAK))) {
      close_column(i);
      if (item.type & MF_MENUBARBREAK) {
        // Two pixels are kept for the line. Items 50 and 70 wide before such a break fill 3 to 73,
        // the line sits at 73 and the next column starts at 75.
        out.bar_breaks.push_back(x);
        x += 2;
      }
      y = kBorder;
      col_start = static_cast<int>(i);
      col_w = 0;
    }
    out.rects[i].top = y;
    out.rects[i].bottom = y + sizes[i].cy;
    y += sizes[i].cy;
    col_w = std::max<int>(col_w, sizes[i].cx);
  }
  close_column(m->items.size());
  // The minimums keep an empty menu visible: with no items the sums are 6 by 6, and the popup
  // becomes 16 by 10.
  out.size.cx = std::max(x + kBorder, 2 * kBorder + 10);
  out.size.cy = std::max(tallest + kBorder, 2 * kBorder + 4);
  return out;
}

// Grayed and disabled items count as selectable: the highlight can rest on them, and Choose is
// what refuses them.
bool Selectable(const Item& item) { return !(item.type & MF_SEPARATOR); }
bool Enabled(const Item& item) { return !(item.state & (MF_GRAYED | MF_DISABLED)); }

void DrawCheck(HDC dc, const RECT& r, COLORREF c) {
  int x = r.left + (CheckWidth() - 7) / 2 + 2, y = (r.top + r.bottom) / 2 - 3;
  for (int i = 0; i < 7; ++i) {
    // The offsets run 0, 1, 2, 1, 0, -1, -2, each a bar three pixels high: a short stroke down,
    // then a longer one up.
    int dy = i < 3 ? i : 4 - i;
    plat::controls::Fill(dc, RECT{x + i, y + dy + 1, x + i + 1, y + dy + 4}, c);
  }
}

// Paints one item over its whole rectangle, background included, so it serves both a full repaint
// and a selection change. `action` matters to owner-drawn items alone, whose owner is told why it
// must draw; the other kinds look the same either way.
void DrawPopupItem(HWND owner, HMENU hmenu, HDC dc, const Item& item, const RECT& r, bool selected, UINT action) {
  using namespace plat::controls;
  if (item.type & MF_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = item.id;
    dis.itemAction = action;
    dis.itemState = (selected ? ODS_SELECTED : 0) | ((item.state & MF_CHECKED) ? ODS_CHECKED : 0) |
                    ((item.state & MF_GRAYED) ? ODS_GRAYED : 0) | ((item.state & MF_DISABLED) ? ODS_DISABLED : 0);
    // For menus, WM_DRAWITEM carries the menu handle in the window field.
    dis.hwndItem = reinterpret_cast<HWND>(hmenu);
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = item.data;
    if (owner) SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (item.type & MF_BITMAP) {
    FillSys(dc, r, selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    BITMAP bm{};
    if (item.bitmap && GetObject(item.bitmap, sizeof bm, &bm)) {
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, item.bitmap);
      BitBlt(dc, r.left + CheckWidth() + 2, r.top, bm.bmWidth, bm.bmHeight, mem, 0, 0, selected ? NOTSRCCOPY : SRCCOPY);
      // The item's bitmap has to leave the memory DC before the DC is deleted, since the bitmap
      // belongs to the menu and is used again.
      SelectObject(mem, old);
      DeleteDC(mem);
    }
    return;
  }
  if (item.type & MF_SEPARATOR) {
    FillSys(dc, r, COLOR_MENU);
    int mid = (r.top + r.bottom) / 2 - 1;
    // A dark row directly above a light one makes the separator look engraved.
    Fill(dc, RECT{r.left + 1, mid, r.right - 1, mid + 1}, Sys(COLOR_3DSHADOW));
    Fill(dc, RECT{r.left + 1, mid + 1, r.right - 1, mid + 2}, Sys(COLOR_3DHILIGHT));
    return;
  }
  FillSys(dc, r, selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  COLORREF text = Sys(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  bool enabled = Enabled(item);
  if (!enabled) text = Sys(COLOR_GRAYTEXT);
  if (item.state & MF_CHECKED) DrawCheck(dc, r, text);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  size_t tab = item.text.find('\t');
  std::string left = item.text.substr(0, tab);
  std::string right = tab == std::string::npos ? "" : item.text.substr(tab + 1);
  RECT lr{r.left + CheckWidth() + 6, r.top, r.right - 16, r.bottom};
  RECT rr{r.left, r.top, r.right - 16, r.bottom};
  auto draw = [&](const std::string& s, RECT box, UINT align) {
    // The grayed look is used on the plain menu background; a disabled item under the highlight is
    // drawn as ordinary text in the gray colour instead.
    if (!enabled && !selected) {
      DrawGrayText(dc, s.c_str(), box, align | DT_SINGLELINE | DT_VCENTER);
      return;
    }
    SetTextColor(dc, text);
    DrawText(dc, s.c_str(), -1, &box, align | DT_SINGLELINE | DT_VCENTER);
  };
  draw(left, lr, DT_LEFT);
  if (!right.empty()) draw(right, rr, DT_RIGHT);
  if (item.type & MF_POPUP) {
    // The arrow of a submenu.
    int cx = r.right - 9, cy = (r.top + r.bottom) / 2;
    // Four columns 7, 5, 3 and 1 pixels high form a triangle that points right, inside the 16
    // pixels the texts leave free.
    for (int i = 0; i < 4; ++i) Fill(dc, RECT{cx + i, cy - 3 + i, cx + i + 1, cy + 4 - i}, text);
  }
  SelectObject(dc, old);
}

// ---- tracking ---------------------------------------------------------------------------------

struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;  // the popup window; null for the menu bar
  std::vector<RECT> rects;  // popups: client coordinates; the bar: screen coordinates
  std::vector<int> bar_breaks;
  POINT origin{};  // screen position of the popup's client area
  int sel = -1;
  int parent_index = -1;  // the item of the level above that opened this one
};

// State of one tracking. levels[0] is the bar or the root popup and each later level was opened
// from the one before it; keys go to the last level. Handlers do not leave the loop themselves:
// they set `done`, and Loop stops at its next check.
struct Tracker {
  HWND owner = nullptr;
  bool bar = false;
  bool sys = false;
  UINT flags = 0;
  std::vector<Level> levels;
  UINT result = 0;
  // Kept apart from `result` because zero can be an item's id: this flag, not the number, decides
  // whether a command is posted.
  bool chosen = false;
  bool done = false;
  // A button release chooses an item only once this is set, by a press inside a popup or by the
  // mouse reaching an unselected popup item. So the release that ends the click which opened the
  // menu does not pick something by itself.
  bool armed = false;
  // The window that holds the mouse during the loop: the owner for a bar, the popup's own window
  // otherwise. Loop ends when it finds the capture elsewhere.
  HWND capture = nullptr;
};

// The menu being tracked, innermost first: a Tracker lives on the stack of the call that tracks
// it and is named here only while that call runs.
struct TrackState {
  Tracker* tracker = nullptr;
};

TrackState& Track() {
  static auto& state = *new TrackState();  // never destroyed: see platform/layer.h
  return state;
}

void Notify(Tracker& t, UINT msg, WPARAM wp, LPARAM lp) {
  // The owner is looked up again for each message, because an earlier handler may have destroyed
  // it.
  if (!(t.flags & TPM_NONOTIFY) && IsWindow(t.owner)) SendMessage(t.owner, msg, wp, lp);
}

void RedrawBar(Tracker& t);

// Draws straight to the popup's window without waiting for WM_PAINT. Bar items have no drawing of
// their own here, so the whole bar is redrawn. Whether the item shows as selected comes from
// l.sel, which must be up to date before the call.
void RedrawItem(Tracker& t, size_t level, int index, UINT action) {
  Level& l = t.levels[level];
  if (l.wnd == nullptr) {
    RedrawBar(t);
    return;
  }
  Menu* m = Find(l.menu);
  if (m == nullptr || index < 0 || static_cast<size_t>(index) >= m->items.size()) return;
  HDC dc = GetDC(l.wnd);
  if (dc == nullptr) return;
  DrawPopupItem(t.owner, l.menu, dc, m->items[static_cast<size_t>(index)], l.rects[static_cast<size_t>(index)],
                index == l.sel, action);
  ReleaseDC(l.wnd, dc);
}

void Select(Tracker& t, size_t level, int index, bool by_mouse) {
  Level& l = t.levels[level];
  // Returning early when nothing changes keeps mouse moves within one item from flickering and
  // from repeating WM_MENUSELECT.
  if (l.sel == index) return;
  int old = l.sel;
  // Stored before either redraw: RedrawItem compares with it, so the old item loses its highlight
  // and the new one gains it.
  l.sel = index;
  if (old >= 0) RedrawItem(t, level, old, ODA_SELECT);
  if (index >= 0) RedrawItem(t, level, index, ODA_SELECT);
  Menu* m = Find(l.menu);
  if (m == nullptr || index < 0) return;
  const Item& item = m->items[static_cast<size_t>(index)];
  UINT flags = item.type | item.state | MF_HILITE | (by_mouse ? MF_MOUSESELECT : 0) | (t.sys ? MF_SYSMENU : 0);
  // WM_MENUSELECT names a popup item by its position and a command by its id. An index of -1
  // returned above, so clearing the selection sends nothing.
  UINT id = (item.type & MF_POPUP) ? static_cast<UINT>(index) : item.id;
  Notify(t, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(l.menu));
}

// Leaves at most `level` levels open, destroying the innermost window first. CloseFrom(t, 1) keeps
// the bar or root popup, and CloseFrom(t, 0) closes everything.
void CloseFrom(Tracker& t, size_t level) {
  while (t.levels.size() > level) {
    Level& l = t.levels.back();
    if (l.wnd) DestroyWindow(l.wnd);
    t.levels.pop_back();
  }
}

// Opens the popup of item `index` of `level`; answers false when the item opens nothing.
bool Open(Tracker& t, size_t level, int index, bool select_first) {
  CloseFrom(t, level + 1);
  Level& parent = t.levels[level];
  Menu* m = Find(parent.menu);
  if (m == nullptr || index < 0 || static_cast<size_t>(index) >= m->items.size()) return false;
  Item& item = m->items[static_cast<size_t>(index)];
  if (!(item.type & MF_POPUP) || !Enabled(item) || Find(item.popup) == nullptr) return false;
  HMENU sub = item.popup;
  // Sent before the layout because programs commonly fill or gray the submenu's items in answer to
  // it; the sizes computed below must see the result.
  Notify(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(index, t.sys ? TRUE : FALSE));
  // The handler ran program code. If this tracking was ended, or is no longer the one Track()
  // names, nothing more may be opened for it.
  if (Track().tracker != &t || t.done) return false;
  PopupLayout layout = LayoutPopup(t.owner, sub);
  int x, y;
  if (parent.wnd == nullptr) {
    const RECT& r = parent.rects[static_cast<size_t>(index)];
    x = r.left;
    y = r.bottom;
  } else {
    const RECT& r = parent.rects[static_cast<size_t>(index)];
    // The submenu overlaps its parent's frame and its first row lines up with the item. With the
    // parent at (100, 100) and an item ending at 153 with top 21, the submenu goes to (250, 118),
    // and its first row, 3 pixels down, starts at 121, level with the item.
    x = parent.origin.x + r.right - kBorder;
    y = parent.origin.y + r.top - kBorder;
  }
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  if (x + layout.size.cx > sw) {
    // Past the right edge, a submenu flips to the left side of its parent, while a popup of the
    // bar is just pushed back until it fits.
    x = parent.wnd ? parent.origin.x - layout.size.cx + kBorder : sw - layout.size.cx;
  }
  if (y + layout.size.cy > sh) y = std::max(0, sh - static_cast<int>(layout.size.cy));
  x = std::max(0, x);
  Level l;
  l.menu = sub;
  l.rects = layout.rects;
  l.bar_breaks = layout.bar_breaks;
  l.origin = POINT{x, y};
  l.parent_index = index;
  t.levels.push_back(l);
  HWND w = CreateWindowEx(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP, x, y, layout.size.cx, layout.size.cy, t.owner,
                          nullptr, nullptr, nullptr);
  // Must be stored before the window is shown and updated: PopupProc finds what to paint by
  // looking for the level with this handle.
  t.levels.back().wnd = w;
  if (w) {
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
  }
  // Keyboard openings ask for this so that the arrow keys have a starting point; the mouse paths
  // leave the new popup without a selection.
  if (select_first) {
    Menu* sm = Find(sub);
    for (size_t i = 0; sm && i < sm->items.size(); ++i) {
      if (Selectable(sm->items[i])) {
        Select(t, t.levels.size() - 1, static_cast<int>(i), false);
        break;
      }
    }
  }
  return true;
}

// Which level and item lie under a screen point: the deepest popup first.
bool Hit(Tracker& t, POINT pt, size_t* level, int* index) {
  // Submenus overlap their parents, so the search runs from the innermost level outwards. A point
  // on a popup but on none of its items, such as its frame, answers true with index -1. On the bar
  // only the items count, and empty bar space is a miss.
  for (size_t k = t.levels.size(); k-- > 0;) {
    Level& l = t.levels[k];
    if (l.wnd) {
      RECT wr;
      GetWindowRect(l.wnd, &wr);
      if (!PtInRect(&wr, pt)) continue;
      POINT c{pt.x - l.origin.x, pt.y - l.origin.y};
      *level = k;
      *index = -1;
      for (size_t i = 0; i < l.rects.size(); ++i) {
        if (PtInRect(&l.rects[i], c)) *index = static_cast<int>(i);
      }
      return true;
    }
    for (size_t i = 0; i < l.rects.size(); ++i) {
      if (PtInRect(&l.rects[i], pt)) {
        *level = k;
        *index = static_cast<int>(i);
        return true;
      }
    }
  }
  return false;
}

// Records the command and ends the loop; it closes and posts nothing. Loop closes the windows and
// the caller posts the command afterwards, so the program gets it once the menu is gone.
void Choose(Tracker& t, size_t level, int index) {
  Menu* m = Find(t.levels[level].menu);
  if (m == nullptr || index < 0) return;
  const Item& item = m->items[static_cast<size_t>(index)];
  if (item.type & (MF_SEPARATOR | MF_POPUP)) return;
  if (!Enabled(item)) return;  // a grayed item keeps the menu open
  t.result = item.id;
  t.chosen = true;
  t.done = true;
}

// Finds the next selectable item in direction `dir`, wrapping at both ends and skipping
// separators. With items A, separator, C, a step of 1 from 0 passes 1 and gives 2, and from 2 it
// wraps to 0. An empty menu gives -1; a menu of separators alone gives `from` back.
int StepSelection(const Menu& m, int from, int dir) {
  int n = static_cast<int>(m.items.size());
  if (n == 0) return -1;
  int i = from;
  for (int step = 0; step < n; ++step) {
    // Adding n before the second remainder handles steps below zero: with 5 items, -1 % 5 is -1 in
    // C++, and (-1 + 5) % 5 is 4.
    i = ((i + dir) % n + n) % n;
    if (from < 0 && dir > 0 && step == 0) i = 0;
    if (Selectable(m.items[static_cast<size_t>(i)])) return i;
  }
  return from;
}

// A bar item moved by the keyboard while its popup shows: the next one opens in its place.
void MoveOnBar(Tracker& t, int dir) {
  Menu* bar = Find(t.levels[0].menu);
  if (bar == nullptr || bar->items.empty()) return;
  // Read before CloseFrom, which removes the very level that tells whether a popup was showing.
  bool was_open = t.levels.size() > 1;
  int next = StepSelection(*bar, t.levels[0].sel, dir);
  CloseFrom(t, 1);
  Select(t, 0, next, false);
  if (was_open) Open(t, 0, next, true);
}

// Handles a typed character for the innermost menu. One match is acted on at once, several only
// move the selection, and none leaves the decision to the owner through WM_MENUCHAR.
void MnemonicKey(Tracker& t, WPARAM ch) {
  size_t level = t.levels.size() - 1;
  Level& l = t.levels[level];
  Menu* m = Find(l.menu);
  if (m == nullptr) return;
  unsigned char key = static_cast<unsigned char>(ch);
  // Mnemonic answers upper case, so the typed letter is folded the same way before comparing.
  if (key >= 'a' && key <= 'z') key = static_cast<unsigned char>(key - 'a' + 'A');
  std::vector<int> hits;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& item = m->items[i];
    if (!(item.type & (MF_OWNERDRAW | MF_SEPARATOR | MF_BITMAP)) && Mnemonic(item.text) == key) hits.push_back(static_cast<int>(i));
  }
  auto act = [&](int index) {
    const Item& item = m->items[static_cast<size_t>(index)];
    Select(t, level, index, false);
    if (item.type & MF_POPUP) {
      Open(t, level, index, true);
    } else {
      Choose(t, level, index);
    }
  };
  if (hits.size() == 1) {
    act(hits[0]);
    return;
  }
  if (hits.size() > 1) {
    // Several items share the letter: each press moves on to the next.
    auto next = std::upper_bound(hits.begin(), hits.end(), l.sel);
    Select(t, level, next == hits.end() ? hits[0] : *next, false);
    return;
  }
  UINT kind = (l.wnd ? MF_POPUP : 0) | (t.sys ? MF_SYSMENU : 0);
  LRESULT answer = IsWindow(t.owner) ? SendMessage(t.owner, WM_MENUCHAR, MAKEWPARAM(ch, kind), reinterpret_cast<LPARAM>(l.menu)) : 0;
  // The owner's answer holds an item position in its low word and the action in its high word. A
  // position past the last item is ignored. An owner that is gone counts as 0, which ends in the
  // beep.
  int pos = LOWORD(answer);
  switch (HIWORD(answer)) {
    case MNC_EXECUTE:
      if (pos < static_cast<int>(m->items.size())) act(pos);
      break;
    case MNC_SELECT:
      if (pos < static_cast<int>(m->items.size())) Select(t, level, pos, false);
      break;
    case MNC_CLOSE:
      t.done = true;
      break;
    default:
      MessageBeep(0);
      break;
  }
}

// Moves through the menus from the innermost level. What a key does depends on whether that level
// is the bar, the first popup or a deeper submenu.
void KeyDown(Tracker& t, WPARAM key) {
  size_t level = t.levels.size() - 1;
  Level& l = t.levels[level];
  Menu* m = Find(l.menu);
  if (m == nullptr) {
    t.done = true;
    return;
  }
  bool at_bar = l.wnd == nullptr;
  // The level of the outermost popup. Left closes a submenu deeper than this, but on this one it
  // moves along the bar, if there is a bar.
  size_t first_popup = t.bar ? 1 : 0;
  switch (key) {
    case VK_ESCAPE:
      if (at_bar || level == 0) {
        t.done = true;
      } else if (t.bar && level == 1) {
        CloseFrom(t, 1);  // back to the bar, still in the menu
      } else {
        CloseFrom(t, level);
      }
      return;
    case VK_MENU:
    case VK_F10:
      if (t.bar) t.done = true;
      return;
    case VK_LEFT:
      if (at_bar) {
        MoveOnBar(t, -1);
      } else if (level > first_popup) {
        CloseFrom(t, level);
      } else if (t.bar) {
        MoveOnBar(t, -1);
      }
      return;
    case VK_RIGHT:
      if (at_bar) {
        MoveOnBar(t, 1);
        return;
      }
      if (l.sel >= 0 && (m->items[static_cast<size_t>(l.sel)].type & MF_POPUP)) {
        Open(t, level, l.sel, true);
      } else if (t.bar) {
        MoveOnBar(t, 1);
      }
      return;
    case VK_UP:
    case VK_DOWN:
      if (at_bar) {
        if (l.sel >= 0) Open(t, level, l.sel, true);
        return;
      }
      Select(t, level, StepSelection(*m, l.sel, key == VK_DOWN ? 1 : -1), false);
      return;
    case VK_RETURN:
      if (l.sel < 0) return;
      if (m->items[static_cast<size_t>(l.sel)].type & MF_POPUP) {
        Open(t, level, l.sel, true);
      } else {
        Choose(t, level, l.sel);
      }
      return;
    default:
      return;
  }
}

POINT ScreenPoint(const MSG& msg) {
  POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  // Client-area mouse messages carry client coordinates of their window, while the non-client ones
  // lie outside this range and already carry screen coordinates.
  if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.hwnd) ClientToScreen(msg.hwnd, &pt);
  return pt;
}

void Mouse(Tracker& t, const MSG& msg) {
  POINT pt = ScreenPoint(msg);
  size_t level = 0;
  int index = -1;
  bool hit = Hit(t, pt, &level, &index);
  bool right = (t.flags & TPM_RIGHTBUTTON) != 0;
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      if (!hit || index < 0) {
        // Off every item: the deepest popup shows nothing selected unless its selection opened a submenu.
        Level& deepest = t.levels.back();
        // The bar has no window, so its highlight stays when the mouse wanders off.
        if (deepest.wnd && deepest.sel >= 0 && !(hit && level + 1 < t.levels.size())) Select(t, t.levels.size() - 1, -1, true);
        return;
      }
      Level& l = t.levels[level];
      Menu* m = Find(l.menu);
      if (m == nullptr) return;
      if (l.wnd == nullptr) {
        // Along the bar, the open popup follows the mouse.
        if (t.levels.size() > 1 && l.sel != index) {
          CloseFrom(t, 1);
          Select(t, 0, index, true);
          Open(t, 0, index, false);
        }
        return;
      }
      if (l.sel != index) t.armed = true;
      // On the item already selected, its submenu stays and only deeper levels close; on another
      // item everything below this level closes. With levels 0, 1 and 2 open and the mouse back on
      // the selected item of level 0, level 1 stays and 2 goes.
      CloseFrom(t, l.sel == index && t.levels.size() > level + 1 ? level + 2 : level + 1);
      Select(t, level, index, true);
      if (m->items[static_cast<size_t>(index)].type & MF_POPUP) {
        // True only when no submenu survived the close above, so resting on a popup item does not
        // reopen it at each move.
        if (t.levels.size() == level + 1) Open(t, level, index, false);
      }
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK: {
      if (!hit) {
        t.done = true;  // a press outside the menus closes them
        return;
      }
      Level& l = t.levels[level];
      if (l.wnd == nullptr) {
        if (index < 0) return;
        if (t.levels.size() > 1 && l.sel == index) {
          t.done = true;  // a press on the open item closes the menu
          return;
        }
        Select(t, 0, index, true);
        Open(t, 0, index, false);
        return;
      }
      t.armed = true;
      if (index >= 0) {
        Select(t, level, index, true);
        Menu* m = Find(l.menu);
        if (m && (m->items[static_cast<size_t>(index)].type & MF_POPUP)) Open(t, level, index, false);
      }
      return;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP: {
      bool is_right = msg.message == WM_RBUTTONUP || msg.message == WM_NCRBUTTONUP;
      // The right button chooses only if the caller passed TPM_RIGHTBUTTON.
      if (is_right && !right) return;
      if (!hit || index < 0 || !t.armed) return;
      // A release over the bar leaves the popup that the press opened on the screen.
      if (t.levels[level].wnd == nullptr) return;
      Choose(t, level, index);
      return;
    }
    default:
      return;
  }
}

// Runs the modal message loop until something sets `done`, the owner dies, the capture is lost or
// the program quits. Mouse and keyboard input goes to the menus instead of the windows it was
// meant for; everything else is dispatched, so painting and timers go on.
void Loop(Tracker& t) {
  Tracker* outer = Track().tracker;
  Track().tracker = &t;
  Notify(t, WM_ENTERMENULOOP, t.bar ? FALSE : TRUE, 0);
  SetCapture(t.capture);
  while (!t.done && !t.levels.empty()) {
    MSG msg;
    // Peeking instead of blocking lets the owner and the capture be checked each time the queue
    // runs dry, before waiting.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsWindow(t.owner)) break;
      if (GetCapture() != t.capture) {
        // Another window took the mouse: the menu closes.
        break;
      }
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      // Put back so that the program's own message loop also sees the quit.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    bool mouse = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                 (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK);
    if (mouse) {
      Mouse(t, msg);
      continue;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      // Turns the key into a character message where there is one; that comes back through the
      // queue and reaches MnemonicKey.
      TranslateMessage(&msg);
      KeyDown(t, msg.wParam);
      continue;
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      MnemonicKey(t, msg.wParam);
      continue;
    }
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) continue;
    DispatchMessage(&msg);
  }
  // The bar's level stays, since RedrawBar below still needs it to take the highlight away.
  CloseFrom(t, t.bar ? 1 : 0);
  if (GetCapture() == t.capture) ReleaseCapture();
  if (t.bar && !t.levels.empty()) {
    t.levels[0].sel = -1;
    RedrawBar(t);
  }
  // Flags of 0xFFFF with no menu handle are the platform's signal that the menu has closed, on
  // which programs typically clear their status text.
  Notify(t, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  Notify(t, WM_EXITMENULOOP, t.bar ? FALSE : TRUE, 0);
  PLAT_CHECK(Track().tracker == &t, "the loop that ends tracks the innermost menu");
  Track().tracker = outer;
}

void RedrawBar(Tracker& t) {
  if (!t.bar || !IsWindowVisible(t.owner)) return;
  HMENU bar = GetMenu(t.owner);
  // The bar lies outside the client area, so a window DC is needed, and BarRectOf answers in the
  // matching window coordinates.
  HDC dc = GetWindowDC(t.owner);
  if (dc == nullptr) return;
  RECT bar_rect = BarRectOf(t.owner);
  DrawBar(t.owner, bar, dc, bar_rect, t.levels.empty() ? -1 : t.levels[0].sel);
  ReleaseDC(t.owner, dc);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      // Keeps a click on a popup from activating it, so the owner remains the active window.
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      // WM_PAINT fills the whole client area itself; erasing first would only flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc && Track().tracker) {
        // The window stores nothing about its menu: it looks for its own handle among the levels
        // of the current tracker. Without a match nothing is drawn, so a tracker must be named in
        // Track() whenever a popup is updated.
        for (Level& l : Track().tracker->levels) {
          if (l.wnd != hwnd) continue;
          RECT rc;
          GetClientRect(hwnd, &rc);
          plat::controls::FillSys(dc, rc, COLOR_MENU);
          plat::controls::DrawRaised(dc, rc);
          Menu* m = Find(l.menu);
          for (size_t i = 0; m && i < m->items.size(); ++i) {
            DrawPopupItem(Track().tracker->owner, l.menu, dc, m->items[i], l.rects[i], static_cast<int>(i) == l.sel, ODA_DRAWENTIRE);
          }
          for (int x : l.bar_breaks) {
            plat::controls::Fill(dc, RECT{x, kBorder, x + 1, rc.bottom - kBorder}, plat::controls::Sys(COLOR_3DSHADOW));
            plat::controls::Fill(dc, RECT{x + 1, kBorder, x + 2, rc.bottom - kBorder}, plat::controls::Sys(COLOR_3DHILIGHT));
          }
        }
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

void RegisterPopupClass() {
  WNDCLASS wc{};
  // Each tracking calls this; a class that already exists is left as it is.
  if (GetClassInfo(nullptr, kPopupClass, &wc)) return;
  wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = PopupProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kPopupClass;
  RegisterClass(&wc);
}

// Builds level 0 for a bar. LayoutBar works in window coordinates, and the shift by the window's
// position turns them into the screen coordinates that Hit expects of a level without a window.
Level BarLevel(HWND owner) {
  Level l;
  l.menu = GetMenu(owner);
  RECT bar = BarRectOf(owner);
  RECT wr;
  GetWindowRect(owner, &wr);
  int h = 0;
  l.rects = LayoutBar(owner, l.menu, POINT{bar.left, bar.top}, bar.right - bar.left, &h);
  for (RECT& r : l.rects) OffsetRect(&r, wr.left, wr.top);
  return l;
}

}  // namespace

// ---- the menu bar ---------------------------------------------------------------------------------

RECT BarRectOf(HWND owner) {
  Window* w = FromHandle(owner);
  if (w == nullptr) return RECT{};
  return ComputeNcLayout(w).menu_bar;
}

// Places the bar's items left to right in rows and answers one rectangle per item, in the
// coordinate system of `origin`. Drawing, hit testing and BarHeight all go through here, which
// keeps them in agreement.
std::vector<RECT> LayoutBar(HWND owner, HMENU hmenu, POINT origin, int width, int* height) {
  std::vector<RECT> rects;
  Menu* m = Find(hmenu);
  int row_h = RowHeight();
  *height = row_h;
  if (m == nullptr) return rects;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = dc ? SelectObject(dc, MenuFont()) : nullptr;
  int x = origin.x, y = origin.y;
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item& item = m->items[i];
    int w, h = row_h;
    if (item.type & MF_OWNERDRAW) {
      Measure(owner, item);
      w = static_cast<int>(item.measured_width);
      h = std::max<int>(row_h, static_cast<int>(item.measured_height));
    } else if (item.type & MF_SEPARATOR) {
      w = 6;
    } else {
      w = Extent(dc, Plain(item.text)) + 12;
    }
    // The first item of a row never wraps, so one wider than the bar still gets a place. With a
    // width of 100 and three items of 40, the third would end at 120 and starts a second row,
    // making the height two rows.
    bool wrap = x > origin.x && (x + w > origin.x + width || (item.type & MF_MENUBREAK));
    if (wrap) {
      x = origin.x;
      y += row_h;
    }
    rects.push_back(RECT{x, y, x + w, y + h});
    x += w;
  }
  if (dc) {
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  *height = y - origin.y + row_h;
  return rects;
}

// Lays the bar out at (0, 0) just for its height, which depends on the width because items wrap.
// The first call may send WM_MEASUREITEM to the owner.
int BarHeight(HWND owner, HMENU menu, int width) {
  int h = 0;
  LayoutBar(owner, menu, POINT{0, 0}, width, &h);
  return h;
}

void DrawBar(HWND owner, HMENU hmenu, HDC dc, const RECT& bar, int highlighted) {
  using namespace plat::controls;
  FillSys(dc, bar, COLOR_MENU);
  Menu* m = Find(hmenu);
  if (m == nullptr) return;
  int h = 0;
  std::vector<RECT> rects = LayoutBar(owner, hmenu, POINT{bar.left, bar.top}, bar.right - bar.left, &h);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& item = m->items[i];
    RECT r = rects[i];
    bool hot = static_cast<int>(i) == highlighted;
    if (item.type & MF_OWNERDRAW) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_MENU;
      dis.itemID = item.id;
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = (hot ? ODS_SELECTED : 0) | ((item.state & MF_GRAYED) ? ODS_GRAYED : 0);
      dis.hwndItem = reinterpret_cast<HWND>(hmenu);
      dis.hDC = dc;
      dis.rcItem = r;
      dis.itemData = item.data;
      if (owner) SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (item.type & MF_SEPARATOR) continue;
    if (hot) FillSys(dc, r, COLOR_HIGHLIGHT);
    UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (!Enabled(item) && !hot) {
      DrawGrayText(dc, item.text.c_str(), r, fmt);
      continue;
    }
    SetTextColor(dc, Sys(!Enabled(item) ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    DrawText(dc, item.text.c_str(), -1, &r, fmt);
  }
  SelectObject(dc, old);
}

// Only forgets the tracker: no window is closed. Loop checks at its end that its own tracker is
// still named, so this does not belong inside a running loop.
void ResetMenuTracking() { Track() = TrackState{}; }

bool Tracking() { return Track().tracker != nullptr; }

// The bar counts as a level, so a bar with one popup open answers 2.
int OpenLevels() { return Track().tracker ? static_cast<int>(Track().tracker->levels.size()) : 0; }

HMENU OpenMenuAt(int level) {
  if (Track().tracker == nullptr || level < 0 || level >= OpenLevels()) return nullptr;
  return Track().tracker->levels[static_cast<size_t>(level)].menu;
}

bool ItemRectOnScreen(int level, int index, RECT* out) {
  if (Track().tracker == nullptr || level < 0 || level >= OpenLevels()) return false;
  const Level& l = Track().tracker->levels[static_cast<size_t>(level)];
  if (index < 0 || static_cast<size_t>(index) >= l.rects.size()) return false;
  *out = l.rects[static_cast<size_t>(index)];
  // A popup's rectangles are relative to its window; those of the bar are in screen coordinates
  // already.
  if (l.wnd) OffsetRect(out, l.origin.x, l.origin.y);
  return true;
}

// Tracks the owner's menu bar, started by a click at `screen_pt` or by the keyboard, where a `key`
// of 0 just selects the first entry. Answers the chosen id, or 0 when nothing was chosen, another
// tracking is running or there is no usable bar.
UINT TrackBar(HWND owner, POINT screen_pt, bool by_keyboard, WPARAM key) {
  if (Track().tracker != nullptr || !IsWindow(owner)) return 0;
  HMENU bar = GetMenu(owner);
  Menu* m = Find(bar);
  if (m == nullptr || m->items.empty()) return 0;
  RegisterPopupClass();
  Tracker t;
  // Room for sixteen levels up front, so opening submenus within that depth does not move the
  // Level objects that callers hold references to.
  t.levels.reserve(16);
  t.owner = owner;
  t.bar = true;
  t.capture = owner;
  SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  if (!IsWindow(owner)) return 0;
  // Laid out after WM_INITMENU, whose handler may have changed the bar's items.
  t.levels.push_back(BarLevel(owner));
  Tracker* outer = Track().tracker;
  // Open refuses to work for a tracker that is not the current one, and popups paint from it, so
  // it is named before the first Select and Open. Loop later names it again itself.
  Track().tracker = &t;
  if (!by_keyboard) {
    size_t level = 0;
    int index = -1;
    if (!Hit(t, screen_pt, &level, &index) || index < 0) {
      Track().tracker = outer;
      return 0;
    }
    Select(t, 0, index, true);
    Open(t, 0, index, false);
  } else if (key == 0) {
    Select(t, 0, StepSelection(*m, -1, 1), false);
  } else {
    Track().tracker = outer;
    // Alt+letter opens the item with that mnemonic straight away.
    Tracker* me = &t;
    Track().tracker = me;
    MnemonicKey(t, key);
    // A key that opened no popup ends the tracking without entering the loop; if it chose a
    // command straight from the bar, that is still posted below.
    if (t.levels.size() < 2 && !t.done) t.done = true;
  }
  Track().tracker = outer;
  if (!t.done) Loop(t);
  else if (!t.chosen) {
    CloseFrom(t, 1);
  }
  if (t.chosen && IsWindow(owner)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(t.result, 0), 0);
  return t.result;
}

// Tracks a free-standing popup at a screen point. Both opening messages go out before the layout
// so that the program can still fill the menu, and the owner and menu are then checked again
// because the handlers may have destroyed either.
UINT TrackPopup(HMENU popup, UINT flags, int x, int y, HWND owner, bool system_menu) {
  if (Track().tracker != nullptr || !IsWindow(owner) || Find(popup) == nullptr) return 0;
  RegisterPopupClass();
  Tracker t;
  t.levels.reserve(16);
  t.owner = owner;
  t.flags = flags;
  t.sys = system_menu;
  Notify(t, WM_INITMENU, reinterpret_cast<WPARAM>(popup), 0);
  Notify(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, system_menu ? TRUE : FALSE));
  if (!IsWindow(owner) || Find(popup) == nullptr) return 0;
  PopupLayout layout = LayoutPopup(owner, popup);
  // The flags say which part of the popup the point marks: centred at x = 400, a popup 120 wide
  // starts at 340.
  if (flags & TPM_CENTERALIGN) x -= layout.size.cx / 2;
  else if (flags & TPM_RIGHTALIGN) x -= layout.size.cx;
  if (flags & TPM_VCENTERALIGN) y -= layout.size.cy / 2;
  else if (flags & TPM_BOTTOMALIGN) y -= layout.size.cy;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // The inner max keeps the upper bound from dropping below 0 for a menu larger than the screen,
  // since std::clamp needs ordered bounds.
  x = std::clamp(x, 0, std::max(0, sw - static_cast<int>(layout.size.cx)));
  y = std::clamp(y, 0, std::max(0, sh - static_cast<int>(layout.size.cy)));
  Level l;
  l.menu = popup;
  l.rects = layout.rects;
  l.bar_breaks = layout.bar_breaks;
  l.origin = POINT{x, y};
  t.levels.push_back(l);
  Tracker* outer = Track().tracker;
  Track().tracker = &t;
  HWND w = CreateWindowEx(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP, x, y, layout.size.cx, layout.size.cy, owner,
                          nullptr, nullptr, nullptr);
  Track().tracker = outer;
  if (w == nullptr) return 0;
  t.levels[0].wnd = w;
  t.capture = w;
  SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(w, nullptr, TRUE);
  // UpdateWindow paints at once, and PopupProc finds its items only through the current tracker.
  Track().tracker = &t;
  UpdateWindow(w);
  Track().tracker = outer;
  Loop(t);
  if (IsWindow(w)) DestroyWindow(w);
  // With TPM_RETURNCMD the caller learns the choice from the return value alone. TPM_NONOTIFY does
  // not stop this message, because it is posted directly and not through Notify.
  if (t.chosen && !(flags & TPM_RETURNCMD) && IsWindow(owner)) {
    PostMessage(owner, system_menu ? WM_SYSCOMMAND : WM_COMMAND, system_menu ? t.result : MAKEWPARAM(t.result, 0), 0);
  }
  return t.result;
}

}  // namespace plat::user::menu
