// The owner-drawn lists: OrbelZRW with its fixed row height, row drawing and background picture,
// and the grey list box.
#include "app/listbox.h"

#include <cstring>
#include <string>

#include "app/errors.h"
#include "app/program.h"
#include "app/textconv.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

// Draws list box rows on the system's request and supplies their colours, height and background.
// Drawing starts in OrbelZRW::OREDrawImage, which passes whole-row and selection requests to the
// DrawListItem of the derived class. That method fills the row, lets PaintItemBackground lay the
// picture under unselected rows, fetches the text through ReadListBoxText and writes it in the
// program's font. The bitmap belongs to its owner and is only borrowed while a row is painted. Two
// flags shared by the lists keep mouse presses and releases from being handled inside one another.
bool ReadListBoxText(HWND listBox, int index, char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  // Emptied first so that a failure still leaves a valid, empty string; FlagList draws its row
  // without looking at the result.
  buffer[0] = '\0';
  const LRESULT length = SendMessage(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR || length < 0) return false;
  // LB_GETTEXT writes the whole row: read it where it fits, then keep what the buffer holds.
  std::string row(static_cast<size_t>(length) + 1, '\0');
  if (SendMessage(listBox, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(row.data())) == LB_ERR)
    return false;
  // One place is kept for the terminator: with size 256, a row of 300 characters is cut to 255.
  // With size 1 the result is the empty string.
  const size_t n = strnlen(row.c_str(), size - 1);
  std::memcpy(buffer, row.c_str(), n);
  buffer[n] = '\0';
  return true;
}

// ---- OrbelZRW -----------------------------------------------------------------------------------

namespace {
// Shared by every list of the program.
bool listPressBusy = false;
// Separate from the press flag, so a release that arrives while a press is still being handled
// gets through.
bool listReleaseBusy = false;

template <typename Handler>
LRESULT OnceAtATime(bool& busy, Handler handler) {
  // A message that arrives while the same kind is being handled, for this list or another, is
  // dropped with 0 rather than queued. The flag is a plain bool, so this guards against nested
  // calls on one thread, not against several threads.
  if (busy) return 0;
  busy = true;
  const LRESULT result = handler();
  busy = false;
  return result;
}
}  // namespace

OrbelZRW::OrbelZRW() : Control() {}
OrbelZRW::OrbelZRW(int32_t id) : Control(id) {}

LRESULT OrbelZRW::ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) {
  return OnceAtATime(listPressBusy, [&] { return DefProc(message, wParam, lParam); });
}

LRESULT OrbelZRW::ProcessLeftUp(UINT message, WPARAM wParam, LPARAM lParam) {
  return OnceAtATime(listReleaseBusy, [&] { return DefProc(message, wParam, lParam); });
}

// Answering 1 tells the system that the background is done, so it is not cleared before the rows
// are painted over it, which would flicker.
LRESULT OrbelZRW::Process_ERASEBKGND(UINT, WPARAM, LPARAM) { return 1; }

int OrbelZRW::OREDrawImage(DRAWITEMSTRUCT* item) {
  // An itemID of -1 stands for no row, as when an empty list gets the focus, so there is nothing
  // to draw.
  if (item && item->itemID != static_cast<UINT>(-1) &&
      (item->itemAction == ODA_DRAWENTIRE || item->itemAction == ODA_SELECT))
    DrawListItem(item);
  return 1;
}

HBRUSH OrbelZRW::CtlColor(UINT, HDC dc, LPARAM) {
  SetTextColor(dc, GetTextColour());
  HBRUSH brush = GetBrush();
#ifdef ORBEL_WIN16
  if (!IsGDIObject(brush)) {
    ReportError(kErrorOwnText, 1, "OrbelZRW() : BRUSH IS NOT A GDI OBJECT");
    return nullptr;  // the list is painted with the system's brush
  }
#endif
  LOGBRUSH lb{};
  // The text background takes the brush's own colour, so the cells behind the letters match the
  // surface around them. Without a readable brush the device context keeps the colour it had.
  if (brush && GetObject(brush, sizeof lb, &lb) == sizeof lb) SetBkColor(dc, lb.lbColor);
  return brush;
}

LRESULT OrbelZRW::MeasureItem(UINT, WPARAM, MEASUREITEMSTRUCT* measure) {
  // A list box with LBS_OWNERDRAWFIXED asks once, while it is being created, and uses the answer
  // for all its rows.
  if (measure) measure->itemHeight = 16;
  return 1;
}

int OrbelZRW::CreateW(HWND parent, Rect rect) {
  // LBS_HASSTRINGS makes the list box store the row texts, which ReadListBoxText depends on.
  // LBS_DISABLENOSCROLL keeps the scroll bar visible but disabled when the rows fit.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_GROUP | WS_TABSTOP | LBS_NOTIFY |
                      LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_DISABLENOSCROLL;
  return ChildWindow::CreateW(parent, nullptr, "listbox", "Orbel List Box", style, rect);
}

void OrbelZRW::PaintItemBackground(HDC dc, const RECT& rect) {
  if (!backgroundBitmap) return;
  if (GetDisplayBitsPerPixel() == 8 && TheProgramPalette.handle) {
    // Needed only on 256-colour displays, where colours come from a palette: realizing it loads
    // the program's colours before the bitmap is copied.
    HPALETTE old = SelectPalette(dc, TheProgramPalette.handle, FALSE);
    RealizePalette(dc);
    SelectPalette(dc, old, FALSE);
  }
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, backgroundBitmap);
  // Both contexts must use the same mapping mode, or the bitmap size and the row size below would
  // be in different units.
  SetMapMode(memory, GetMapMode(dc));
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  // BitBlt takes logical units, so the row's corners are converted before its width and height are
  // worked out.
  DPtoLP(dc, corners, 2);
  const int rowWidth = corners[1].x - corners[0].x;
  const int rowHeight = corners[1].y - corners[0].y;
  BITMAP info{};
  GetObject(backgroundBitmap, sizeof info, &info);
  POINT size{info.bmWidth, info.bmHeight};
  DPtoLP(memory, &size, 1);
  POINT origin{0, 0};
  GetWindowOrgEx(memory, &origin);
  // Nothing is stretched or tiled: a bitmap 200 wide in a row 300 wide covers the first 200, and
  // the rest keeps what was painted before.
  BitBlt(dc, corners[0].x, corners[0].y, size.x < rowWidth ? size.x : rowWidth, size.y < rowHeight ? size.y : rowHeight,
         memory, origin.x, origin.y, SRCCOPY);
  // The bitmap has to leave the memory context before that is deleted, because it belongs to the
  // owner and can be selected into only one context at a time.
  SelectObject(memory, old);
  DeleteDC(memory);
}

// ---- GreyListBox --------------------------------------------------------------------------------

GreyListBox::GreyListBox() : OrbelZRW() { backgroundBitmap = nullptr; }
GreyListBox::GreyListBox(int32_t id) : OrbelZRW(id) { backgroundBitmap = nullptr; }

HBRUSH GreyListBox::CtlColor(UINT, HDC dc, LPARAM) {
  SetTextColor(dc, GetTextColour());
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, GetBackColour());
  return GetBrush();
}

LRESULT GreyListBox::MeasureItem(UINT, WPARAM, MEASUREITEMSTRUCT* measure) {
  if (!measure) return 1;
  HDC dc = GetDC(GetHandle());
  if (!dc) {
    measure->itemHeight = 13;
    return 1;
  }
  HGDIOBJ old = nullptr;
  // A fresh device context holds the system font, so the list's own font has to be selected for
  // the measurement to fit the rows drawn later.
  if (HFONT font = GetOrbel10Font()) old = SelectObject(dc, font);
  static const char kSample[] = "The quick brown fox jumps over the lazy dog.";
  // Starts at 13 so that a failed measurement still gives a usable row height.
  SIZE extent{0, 13};
  GetTextExtentPoint32(dc, kSample, static_cast<int>(sizeof kSample - 1), &extent);
  if (old) SelectObject(dc, old);
  ReleaseDC(GetHandle(), dc);
  measure->itemHeight = static_cast<UINT>(extent.cy > 0 ? extent.cy : 13);
  return 1;
}

void GreyListBox::DrawListItem(DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  if (item->itemState & ODS_SELECTED) {
    FillRect(dc, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(255, 255, 255));
  } else {
    // The grey goes first because the background picture may be missing or smaller than the row.
    FillRect(dc, &item->rcItem, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    PaintItemBackground(dc, item->rcItem);
    SetTextColor(dc, RGB(0, 0, 0));
  }
  char text[256];
  if (!ReadListBoxText(item->hwndItem, static_cast<int>(item->itemID), text, sizeof text))
    std::strcpy(text, "Unknown");
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = nullptr;
  if (HFONT font = GetOrbel10Font()) oldFont = SelectObject(dc, font);
  TruncateWithEllipsis(dc, text, item->rcItem.right - item->rcItem.left, sizeof text);
  TextOut(dc, item->rcItem.left + 4, item->rcItem.top, text, static_cast<int>(std::strlen(text)));
  if (oldFont) SelectObject(dc, oldFont);
}

// ---- FlagList -----------------------------------------------------------------------------------

FlagList::FlagList() : OrbelZRW() {}
FlagList::FlagList(int32_t id) : OrbelZRW(id) {}

HBRUSH FlagList::CtlColor(UINT, HDC dc, LPARAM) {
  SetTextColor(dc, GetTextColour());
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, GetBackColour());
  return GetBrush();
}

void FlagList::DrawListItem(DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  HICON icon = LoadIcon(GetAppInstance(), "flag6");
  if (item->itemState & ODS_SELECTED) {
    FillRect(dc, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(255, 255, 255));
  } else {
    PaintItemBackground(dc, item->rcItem);
    SetTextColor(dc, RGB(0, 0, 0));
  }
  char text[128];
  // The result is not checked: a row that cannot be read leaves `text` empty, and only the icon
  // and background show.
  ReadListBoxText(item->hwndItem, static_cast<int>(item->itemID), text, sizeof text);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = nullptr;
  if (HFONT font = GetOrbel10Font()) oldFont = SelectObject(dc, font);
  // Leaves room for the icon: one 32 pixels wide drawn at 7 ends at 39, and the text begins at 50.
  TextOut(dc, item->rcItem.left + 50, item->rcItem.top + 3, text, static_cast<int>(std::strlen(text)));
  if (oldFont) SelectObject(dc, oldFont);
  if (icon) {
    DrawIcon(dc, item->rcItem.left + 7, item->rcItem.top + 6, icon);
    DestroyIcon(icon);
  }
}
