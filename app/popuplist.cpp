// PopupList: the drop-down button's items, its face, the popup menu that opens over it, the
// combo box messages it answers, and CBN_SELCHANGE to its parent.
#include "app/popuplist.h"

#include <cctype>
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "app/transbmp.h"
#include "imaging/palette.h"
#include "imaging/piconbrowser.h"
#include "platform/win.h"

// ---- PopItem ----------------------------------------------------------------------------------

ClassDescriptor PopItem::classDescriptor("PopItem");

// The item keeps a duplicate of the bitmap, so the caller still owns the one passed in and may
// delete it at once.
PopItem::PopItem(const char* text_, HBITMAP bitmap_, int32_t value_) : text(text_), value(value_) {
  if (bitmap_) bitmap = DuplicateBitmap(bitmap_);
}

PopItem::~PopItem() {
  if (bitmap) DeleteObject(bitmap);
}

const ClassDescriptor& PopItem::isA() const { return classDescriptor; }
uint32_t PopItem::hash() const { return text.hash(); }

int PopItem::less(const Object& other) const {
  // Descriptors are compared by address, so an object of another class, even a derived one, never
  // orders before this item.
  if (&other.isA() != &classDescriptor) return 0;
  return text.less(static_cast<const PopItem&>(other).text);
}

void PopItem::setBitmap(HBITMAP bitmap_) {
  // The old copy is deleted before the new one is made, so `bitmap_` must not be the item's own
  // bitmap.
  if (bitmap) DeleteObject(bitmap);
  bitmap = bitmap_ ? DuplicateBitmap(bitmap_) : nullptr;
}

// ---- PopupList --------------------------------------------------------------------------------

ClassDescriptor PopupList::classDescriptor("PopupList");

namespace {

// Left out when item bitmaps are drawn, on the button's face as well as in the menu.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

bool StartsWithNoCase(const char* text, const char* prefix) {
  // A text shorter than the prefix stops the loop at its terminator, which differs from the
  // prefix's character, so nothing is read past the end. An empty prefix matches any text. The
  // casts matter because tolower is undefined for negative char values.
  for (; *prefix; ++text, ++prefix)
    if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}

// With equal lengths, a matching prefix is the whole string.
bool EqualNoCase(const char* a, const char* b) { return std::strlen(a) == std::strlen(b) && StartsWithNoCase(a, b); }

int BitmapWidth(HBITMAP bitmap, int* height = nullptr) {
  BITMAP info{};
  // On failure the width is 0 and `*height` is not written, so callers set their height to 0
  // beforehand.
  if (!GetObject(bitmap, sizeof info, &info)) return 0;
  if (height) *height = info.bmHeight;
  return info.bmWidth;
}

}  // namespace

PopupList::PopupList() { init(); }
PopupList::PopupList(int32_t id) : Control(id) { init(); }
PopupList::PopupList(int32_t id, int32_t first, int32_t second) : Control(id, first, second) { init(); }

void PopupList::init() {
  LOGFONT lf{};
  // A negative height asks for characters 10 units high, not counting the font's internal leading.
  // The zeroed structure also guarantees the terminator after the strncpy below.
  lf.lfHeight = -10;
  lf.lfWeight = 400;
  lf.lfQuality = PROOF_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH;
  std::strncpy(lf.lfFaceName, "Orbel 10", sizeof lf.lfFaceName - 1);
  font = CreateFontIndirect(&lf);
  brush = CreateSolidBrush(RGB(192, 192, 192));
}

PopupList::~PopupList() {
  if (menu) DestroyMenu(menu);
  if (font) DeleteObject(font);
  if (brush) DeleteObject(brush);
  // The list holds only pointers, so each item is unlinked first and then deleted.
  while (items.size()) {
    PopItem* first = static_cast<PopItem*>(items.first());
    items.removeFirst();
    delete first;
  }
}

const ClassDescriptor& PopupList::isA() const { return classDescriptor; }

int PopupList::CreateW(HWND parent, Rect rect) {
  // A second call while the window exists answers 0 without an error report and leaves that window
  // as it is.
  if (GetHandle()) return 0;
  if (!ChildWindow::CreateW(parent, nullptr, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect)) {
    ReportError(kErrorOwnText, 1, "Cannot create popup list");
    return 0;
  }
  return 1;
}

// ---- items ----

Object* PopupList::itemAt(int32_t index) const {
  // Index -1, the value for no selection, gives the first item. Paint relies on this to show the
  // first item before anything is chosen; callers that must treat -1 as an error test the index
  // themselves.
  if (index == -1) return items.first();
  if (index < 0) return &theUndefined;
  return items.elementAt(static_cast<uint32_t>(index));
}

PopItem* PopupList::item(int32_t index) const {
  Object* o = itemAt(index);
  // The container answers a missing element with an undefined object rather than null. Here it
  // becomes null, so callers need only one test.
  return IsUndefined(o) ? nullptr : static_cast<PopItem*>(o);
}

void PopupList::addItem(const char* text, HBITMAP bitmap, int32_t value) {
  items.addLast(new PopItem(text, bitmap, value));
}

void PopupList::insertItem(int32_t index, const char* text, HBITMAP bitmap, int32_t value) {
  // Adding at the end is not an insertion: an index equal to the count is ignored here, and
  // CbInsertString sends that case to addItem.
  if (index < 0 || index >= itemCount()) return;
  items.addbefore(static_cast<uint32_t>(index), new PopItem(text, bitmap, value));
}

// The list removes by equality, and two items of the same text are equal: the item is taken out
// by position instead, the items before it set aside and put back in order.
void PopupList::removeAt(int32_t index) {
  // `index` must name an existing item, which CbDeleteString checks. With A, B, C, D and index 2,
  // A and B are set aside, C is removed, then B and A go back in front, giving A, B, D.
  std::vector<Object*> before;
  for (int32_t i = 0; i < index; ++i) {
    before.push_back(items.first());
    items.removeFirst();
  }
  PopItem* gone = static_cast<PopItem*>(items.first());
  items.removeFirst();
  // Walks backwards because each addFirst puts its item ahead of the one before; going forwards
  // would reverse their order.
  for (auto it = before.rbegin(); it != before.rend(); ++it) items.addFirst(*it);
  delete gone;
}

void PopupList::setCurSel(int32_t index) {
  // An index of -1 does not clear the selection, it leaves it as it was. ClearText and
  // CbDeleteString write -1 to the field themselves.
  if (index == -1 || index >= itemCount()) return;
  selection = index;
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
}

const char* PopupList::selectedText() const {
  // The sign test keeps "no selection" from being answered with the first item's text, which
  // item(-1) would give.
  PopItem* p = selection >= 0 ? item(selection) : nullptr;
  return p ? p->text.str() : nullptr;
}

void PopupList::ClearText() {
  while (items.size()) {
    PopItem* first = static_cast<PopItem*>(items.first());
    items.removeFirst();
    delete first;
  }
  // The old index would point into an empty or newly filled list.
  selection = -1;
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
}

void PopupList::setFaceFont(const LOGFONT& description) {
  // The button is not invalidated here, so a new font shows at the next paint or the next opening
  // of the menu.
  if (font) DeleteObject(font);
  font = CreateFontIndirect(&description);
}

void PopupList::setFaceBrush(const LOGBRUSH& description) {
  if (brush) DeleteObject(brush);
  brush = CreateBrushIndirect(&description);
}

// ---- combo box messages ----

LRESULT PopupList::ProcessOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING: return CbAddString(message, wParam, lParam);
    case CB_DELETESTRING: return CbDeleteString(message, wParam, lParam);
    case CB_GETCOUNT: return CbGetCount(message, wParam, lParam);
    case CB_GETCURSEL: return CbGetCurSel(message, wParam, lParam);
    case CB_GETLBTEXT: return CbGetLBText(message, wParam, lParam);
    case CB_GETLBTEXTLEN: return CbGetLBTextLen(message, wParam, lParam);
    case CB_INSERTSTRING: return CbInsertString(message, wParam, lParam);
    case CB_RESETCONTENT: return CbResetContent(message, wParam, lParam);
    case CB_FINDSTRING: return CbFindString(message, wParam, lParam);
    case CB_FINDSTRINGEXACT: return CbFindStringExact(message, wParam, lParam);
    case CB_SELECTSTRING: return CbSelectString(message, wParam, lParam);
    case CB_SETCURSEL: return CbSetCurSel(message, wParam, lParam);
    case CB_SHOWDROPDOWN: return CbShowDropDown(message, wParam, lParam);
    case CB_GETITEMDATA: return CbGetItemData(message, wParam, lParam);
    case CB_SETITEMDATA: return CbSetItemData(message, wParam, lParam);
    case CB_GETDROPPEDSTATE: return CbGetDroppedState(message, wParam, lParam);
    default: return DefProc(message, wParam, lParam);
  }
}

// The new item's index, as a combo box answers.
LRESULT PopupList::CbAddString(UINT, WPARAM, LPARAM lParam) {
  addItem(reinterpret_cast<const char*>(lParam), nullptr, 0);
  return itemCount() - 1;
}

LRESULT PopupList::CbDeleteString(UINT, WPARAM wParam, LPARAM) {
  const int32_t index = static_cast<int32_t>(wParam);
  // The test for negative values is needed because item(-1) finds the first item.
  if (!item(index) || index < 0) return CB_ERR;
  removeAt(index);
  // The selection stays on the item it was on; the deleted selected item leaves none.
  if (index < selection)
    --selection;
  else if (index == selection)
    selection = -1;
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
  // Answers with the number of items left, as a combo box does.
  return itemCount();
}

LRESULT PopupList::CbGetCount(UINT, WPARAM, LPARAM) { return itemCount(); }
LRESULT PopupList::CbGetCurSel(UINT, WPARAM, LPARAM) { return selection; }

LRESULT PopupList::CbGetLBText(UINT, WPARAM wParam, LPARAM lParam) {
  const int32_t index = static_cast<int32_t>(wParam);
  PopItem* p = index >= 0 ? item(index) : nullptr;
  if (!p) return CB_ERR;
  // The message carries no buffer size, so the caller must provide the length plus one, which it
  // can learn from CB_GETLBTEXTLEN. A null buffer copies nothing and gives just the length, and
  // CbGetLBTextLen is built on that.
  if (char* buffer = reinterpret_cast<char*>(lParam)) std::memcpy(buffer, p->text.str(), p->text.length() + 1);
  return p->text.length();
}

LRESULT PopupList::CbGetLBTextLen(UINT message, WPARAM wParam, LPARAM) { return CbGetLBText(message, wParam, 0); }

// The index the new item has.
LRESULT PopupList::CbInsertString(UINT, WPARAM wParam, LPARAM lParam) {
  const int32_t index = static_cast<int32_t>(wParam);
  const char* text = reinterpret_cast<const char*>(lParam);
  // An index of -1 appends, as with a combo box, and so does one equal to the count, which
  // insertItem would refuse.
  if (index == -1 || index == itemCount()) {
    addItem(text, nullptr, 0);
    return itemCount() - 1;
  }
  if (index < 0 || index > itemCount()) return CB_ERR;
  insertItem(index, text, nullptr, 0);
  if (index <= selection) ++selection;  // the selected item moved down one row
  return index;
}

LRESULT PopupList::CbResetContent(UINT, WPARAM, LPARAM) {
  ClearText();
  return 0;
}

int32_t PopupList::find(WPARAM startParam, const char* text, bool exact) const {
  if (!text) return CB_ERR;
  const int32_t n = itemCount();
  int32_t start = static_cast<int32_t>(startParam);
  // A start outside the list counts as -1, so the search begins at item 0.
  if (start < -1 || start >= n) start = -1;
  for (int32_t k = 1; k <= n; ++k) {
    // The search wraps round and looks at the start item last. With 5 items and start 3 the order
    // is 4, 0, 1, 2, 3; with start -1 it is 0 to 4. An empty list never enters the loop, so there
    // is no division by zero.
    const int32_t i = (start + k) % n;
    const char* t = item(i)->text.str();
    if (exact ? EqualNoCase(t, text) : StartsWithNoCase(t, text)) return i;
  }
  return CB_ERR;
}

LRESULT PopupList::CbFindString(UINT, WPARAM wParam, LPARAM lParam) {
  return find(wParam, reinterpret_cast<const char*>(lParam), false);
}

LRESULT PopupList::CbFindStringExact(UINT, WPARAM wParam, LPARAM lParam) {
  return find(wParam, reinterpret_cast<const char*>(lParam), true);
}

LRESULT PopupList::CbSelectString(UINT message, WPARAM wParam, LPARAM lParam) {
  const int32_t found = static_cast<int32_t>(CbFindString(message, wParam, lParam));
  if (found < 0) return CB_ERR;
  // Changes the selection without CBN_SELCHANGE, which is sent only for a choice made in the menu.
  setCurSel(found);
  return found;
}

LRESULT PopupList::CbSetCurSel(UINT, WPARAM wParam, LPARAM) {
  // The unsigned comparison also catches negative values: -1 becomes 4294967295, which is beyond
  // any count. The old selection then stays.
  if (static_cast<uint32_t>(wParam) >= static_cast<uint32_t>(itemCount())) return CB_ERR;
  setCurSel(static_cast<int32_t>(wParam));
  return static_cast<int32_t>(wParam);
}

LRESULT PopupList::CbGetItemData(UINT, WPARAM wParam, LPARAM) {
  const int32_t index = static_cast<int32_t>(wParam);
  PopItem* p = index >= 0 ? item(index) : nullptr;
  // An item whose value is -1 gives the same answer as a missing item, because CB_ERR is -1.
  return p ? p->value : CB_ERR;
}

LRESULT PopupList::CbSetItemData(UINT, WPARAM wParam, LPARAM lParam) {
  const int32_t index = static_cast<int32_t>(wParam);
  PopItem* p = index >= 0 ? item(index) : nullptr;
  if (!p) return CB_ERR;
  p->value = static_cast<int32_t>(lParam);
  return 0;
}

// `menu` is set only while the popup is open, so the handle doubles as the dropped state.
LRESULT PopupList::CbGetDroppedState(UINT, WPARAM, LPARAM) { return menu ? 1 : 0; }

void PopupList::notify(int code, bool post) {
  HWND self = GetHandle();
  HWND parent = reinterpret_cast<HWND>(GetWindowLongPtr(self, GWLP_HWNDPARENT));
  if (!parent) parent = GetParent(self);
  const WPARAM w = MAKEWPARAM(GetControlId(), code);
  // A posted message reaches the parent after the current handler has returned; a sent one is
  // handled before notify returns. CbShowDropDown needs the latter for CBN_DROPDOWN.
  if (post)
    PostMessage(parent, WM_COMMAND, w, reinterpret_cast<LPARAM>(self));
  else
    SendMessage(parent, WM_COMMAND, w, reinterpret_cast<LPARAM>(self));
}

LRESULT PopupList::CbShowDropDown(UINT, WPARAM wParam, LPARAM) {
  if (!wParam) {
    if (menu) {
      DestroyMenu(menu);
      menu = nullptr;
    }
    return 1;
  }
  // An open menu, or a button without a window, counts as done: no second menu is made and the
  // parent hears nothing.
  if (menu || !GetHandle()) return 1;
  // Sent before the items are counted, so a parent that fills the list in answer to CBN_DROPDOWN
  // sees its items in this very menu.
  notify(CBN_DROPDOWN, false);
  menu = CreatePopupMenu();
  if (!menu) {
    ReportError(kErrorWindowsResource, 1);
    return 0;
  }
  const int32_t n = itemCount();
  for (int32_t i = 0; i < n; ++i) {
    UINT flags = MF_OWNERDRAW;
    // With 10 items per column, items 0, 10 and 20 each start a column. Zero or less keeps
    // everything in one column.
    if (itemsPerColumn > 0 && i % itemsPerColumn == 0) flags |= MF_MENUBARBREAK;
    // The item's index serves as its command id. It comes back as itemID when the item is measured
    // or drawn, and in wParam when it is chosen.
    AppendMenu(menu, flags, static_cast<UINT_PTR>(i), nullptr);
  }
  // Offsets that put the selected row over the button, measured by this object itself.
  auto measure = [&](int32_t i) {
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_MENU;
    m.itemID = static_cast<UINT>(i);
    // Calls the same handler that answers the system, so these offsets agree with the row sizes
    // the menu asks for.
    Process_MEASUREITEM(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
    return m;
  };
  int up = 0, left = 0;
  if (selection != -1) {
    if (itemsPerColumn <= 0) {
      for (int32_t i = 0; i < selection; ++i) up += static_cast<int>(measure(i).itemHeight);
    } else {
      // Only the rows above the selected one in its own column count. With 3 items per column and
      // selection 7, the column starts at 7 - 1 = 6, so `up` is the height of item 6 alone.
      for (int32_t i = selection - selection % itemsPerColumn; i < selection; ++i)
        up += static_cast<int>(measure(i).itemHeight);
      const int32_t k = selection / itemsPerColumn;
      for (int32_t i = 0; i < k; ++i) left += static_cast<int>(measure(i).itemWidth);
    }
  }
  RECT r;
  GetWindowRect(GetHandle(), &r);
  // Returns only when the menu has closed. Until then this window goes on receiving messages,
  // among them those that measure and draw the items; the choice arrives as WM_COMMAND in
  // ProcessCommand.
  TrackPopupMenu(menu, 0, r.left - left, r.top - up, 0, GetHandle(), nullptr);
  // May be null already, when CB_SHOWDROPDOWN with 0 came in while the menu was open and destroyed
  // it.
  if (menu) DestroyMenu(menu);
  menu = nullptr;
  notify(CBN_CLOSEUP, false);
  return 1;
}

// ---- input ----

LRESULT PopupList::ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam) {
  // Opens on release of the key. The comma expression drops the answer of CbShowDropDown and
  // returns 0, so the button does not see these keys.
  if (wParam == VK_UP || wParam == VK_DOWN) return CbShowDropDown(CB_SHOWDROPDOWN, TRUE, 0), 0;
  return DefProc(message, wParam, lParam);
}

LRESULT PopupList::ProcessLeftBD(UINT, WPARAM, LPARAM) {
  CbShowDropDown(CB_SHOWDROPDOWN, TRUE, 0);
  return 0;
}

LRESULT PopupList::ProcessCommand(UINT, WPARAM wParam, LPARAM lParam) {
  const int32_t index = static_cast<int32_t>(LOWORD(wParam));
  // Menu commands have a zero lParam, while those from controls carry a window handle and are
  // ignored here. Choosing the selected item again tells the parent nothing.
  if (lParam != 0 || index == selection) return 0;
  setCurSel(index);
  // setCurSel refuses an index beyond the list, so the parent is told only when the selection
  // really changed.
  if (selection == index) notify(CBN_SELCHANGE, true);
  return 0;
}

// ---- drawing ----

void PopupList::drawBackground(HDC dc, const RECT& r) {
  if (!background) return;
  if (GetDisplayBitsPerPixel() == 8 && TheProgramPalette.handle) {
    HPALETTE old = SelectPalette(dc, TheProgramPalette.handle, FALSE);
    RealizePalette(dc);
    SelectPalette(dc, old, FALSE);
  }
  int height = 0;
  const int width = BitmapWidth(background, &height);
  const int w = std::min<int>(width, r.right - r.left), h = std::min<int>(height, r.bottom - r.top);
  // Also covers a bitmap that cannot be read, for which BitmapWidth gives 0.
  if (w <= 0 || h <= 0) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, background);
  // Copies without stretching: a picture of 100 by 20 in an area of 150 by 16 gives 100 by 16, and
  // the rest keeps its earlier fill.
  BitBlt(dc, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

LRESULT PopupList::Process_ERASEBKGND(UINT, WPARAM wParam, LPARAM) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  RECT r;
  GetClientRect(GetHandle(), &r);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // Draws the black frame and fills the face in one call. Paint only adds to this, which is why it
  // lays the background picture one pixel inside the edges.
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  return 1;
}

LRESULT PopupList::Paint(UINT, WPARAM, LPARAM) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(GetHandle(), &ps);
  if (!dc) return 0;
  // The matching RestoreDC takes the object's font out of the context again, along with the pen,
  // brush and colours, so nothing of it stays selected at EndPaint.
  const int saved = SaveDC(dc);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT client;
  GetClientRect(GetHandle(), &client);
  RECT r = client;
  if (background) {
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    drawBackground(dc, inner);
  }
  r.left += 8;
  // With no selection this is the first item, so the face is blank only for an empty list or an
  // item with neither text nor bitmap.
  PopItem* p = item(selection);
  if (p && p->bitmap) {
    DrawBitmapTransparent(dc, p->bitmap, r.left, r.top, kMagenta);
    r.left += BitmapWidth(p->bitmap) + 4;
  }
  if (p && p->text.length()) {
    RECT t = r;
    // Keeps the text clear of the arrow, which takes up the strip from 14 to 6 pixels before the
    // right edge.
    t.right -= 16;
    DrawText(dc, p->text.str(), -1, &t, DT_SINGLELINE | DT_VCENTER);
  }
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // A triangle pointing down. With a client area 120 wide at top 0, its corners are (106, 6),
  // (114, 6) and (110, 10).
  POINT arrow[3] = {{client.right - 14, client.top + 6}, {client.right - 6, client.top + 6},
                    {client.right - 10, client.top + 10}};
  Polygon(dc, arrow, 3);
  RestoreDC(dc, saved);
  EndPaint(GetHandle(), &ps);
  return 0;
}

LRESULT PopupList::Process_DRAWITEM(UINT, WPARAM, LPARAM lParam) {
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  // Only menu items are drawn here; other requests are answered as handled with nothing painted.
  if (!d || d->CtlType != ODT_MENU) return 1;
  HDC dc = d->hDC;
  const int saved = SaveDC(dc);
  if (d->itemState & (ODS_SELECTED | ODS_FOCUS)) {
    FillRect(dc, &d->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(255, 255, 255));
  } else {
    // The fill comes first because the background picture may be missing or smaller than the row.
    FillRect(dc, &d->rcItem, brush);
    drawBackground(dc, d->rcItem);
    SetTextColor(dc, RGB(0, 0, 0));
  }
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, font);
  RECT r = d->rcItem;
  r.left += 8;
  PopItem* p = item(static_cast<int32_t>(d->itemID));
  if (p && p->bitmap) {
    DrawBitmapTransparent(dc, p->bitmap, r.left, r.top, kMagenta);
    r.left += BitmapWidth(p->bitmap) + 4;
  }
  // DT_NOPREFIX shows an ampersand in the text as it is instead of underlining the next letter. An
  // id with no item draws an empty row.
  DrawText(dc, p ? p->text.str() : "", -1, &r, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
  RestoreDC(dc, saved);
  return 1;
}

LRESULT PopupList::Process_MEASUREITEM(UINT, WPARAM, LPARAM lParam) {
  auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
  if (!m || m->CtlType != ODT_MENU) return 1;
  // Widths add up and the larger height wins: a bitmap of 16 by 16 beside a text of 60 by 13 gives
  // 76 by 16. An item with neither measures 0 by 0.
  int width = 0, height = 0;
  PopItem* p = item(static_cast<int32_t>(m->itemID));
  if (p && p->bitmap) {
    int h = 0;
    width += BitmapWidth(p->bitmap, &h);
    if (h > height) height = h;
  }
  if (p && p->text.length()) {
    HDC screen = GetDC(nullptr);
    // Measuring comes without a device context, so the screen's is borrowed. It needs the same
    // font that Process_DRAWITEM selects, or the text would not fit its row.
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{0, 0};
    GetTextExtentPoint32(screen, p->text.str(), static_cast<int>(p->text.length()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    width += size.cx;
    if (size.cy > height) height = size.cy;
  }
  m->itemWidth = static_cast<UINT>(width);
  m->itemHeight = static_cast<UINT>(height);
  return 1;
}
