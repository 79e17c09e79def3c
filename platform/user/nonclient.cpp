// The non-client area in the Windows 95 look: frame, caption with its boxes, the menu bar and
// scroll bar areas; their layout, drawing and hit testing; and the system colours.
#include <algorithm>
#include <cstring>

#include "platform/gdi/objects.h"
#include "platform/user/deps.h"
#include "platform/user/internal.h"

namespace plat::user {

namespace {

// Divides a window's rectangle into frame, caption, menu bar, scroll bars and client area, and
// paints and hit-tests those parts. ComputeNcLayout is the single source of the geometry:
// PaintNonClient and NonClientHitTest both call it, so what is drawn and what the mouse finds
// agree. Menu bar and scroll bars are painted through hooks, with plain fills where no hook is
// set. Colours, their brushes and the caption font live in one shared state, filled on first use,
// changed by SetSysColors and dropped by ReleaseSysObjects.
constexpr COLORREF kDefaultColours[] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};
// The table is indexed by the COLOR_ numbers, so the order of its entries is fixed. This count is
// also the bound checked before a caller's index is used.
constexpr int kColourCount = static_cast<int>(sizeof(kDefaultColours) / sizeof(kDefaultColours[0]));

// The system colours and the brushes and caption font made from them on first use.
struct SysObjects {
  COLORREF colours[kColourCount] = {};
  // Guards the copy of the defaults, so colours set by the program are not overwritten at the next
  // lookup.
  bool colours_set = false;
  // Null until a colour is first asked for; after that the same handle is given out each time.
  HBRUSH brushes[kColourCount] = {};
  HFONT caption_font = nullptr;
};

SysObjects& Sys() {
  static auto& state = *new SysObjects();  // never destroyed: see platform/layer.h
  return state;
}

void EnsureColours() {
  if (Sys().colours_set) return;
  memcpy(Sys().colours, kDefaultColours, sizeof(Sys().colours));
  Sys().colours_set = true;
}

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together. A plain nonzero test would give a
// caption to windows that have just a border.
bool HasCaption(const Window* w) { return (w->style & WS_CAPTION) == WS_CAPTION; }

// The order decides when several styles are set: a sizing frame wins over a dialog frame, and that
// over a thin border. A captioned window without WS_THICKFRAME carries the WS_DLGFRAME bit and so
// gets the dialog frame.
int FrameWidth(const Window* w) {
  if (w->style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((w->style & WS_DLGFRAME) || (w->ex_style & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (w->style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

int EdgeWidth(const Window* w) {
  if (w->ex_style & WS_EX_CLIENTEDGE) return GetSystemMetrics(SM_CXEDGE);
  if (w->ex_style & WS_EX_STATICEDGE) return 1;
  return 0;
}

// Right and bottom are exclusive. Empty or inverted rectangles draw nothing, so callers can pass
// areas the window does not have.
void Fill(HDC dc, int l, int t, int r, int b, int colour) {
  RECT rc{l, t, r, b};
  if (r > l && b > t) FillRect(dc, &rc, SysBrush(colour));
}

// A raised (or sunken) two-pixel edge around r, as 3D controls and frames have.
void Edge(HDC dc, RECT r, bool raised) {
  // Light comes from the top left: a raised edge has its light tones there and its shadows at the
  // bottom right, and a sunken one swaps them. The outer and inner rings use different shades.
  int tl_out = raised ? COLOR_3DLIGHT : COLOR_3DSHADOW, br_out = raised ? COLOR_3DDKSHADOW : COLOR_3DHILIGHT;
  int tl_in = raised ? COLOR_3DHILIGHT : COLOR_3DDKSHADOW, br_in = raised ? COLOR_3DSHADOW : COLOR_3DLIGHT;
  for (int i = 0; i < 2 && r.right - r.left > 1 && r.bottom - r.top > 1; ++i) {
    int tl = i == 0 ? tl_out : tl_in, br = i == 0 ? br_out : br_in;
    // The top and left lines stop one pixel short, and the bottom and right lines run the full
    // length, so the top right and bottom left corners take the shade of the latter.
    Fill(dc, r.left, r.top, r.right - 1, r.top + 1, tl);
    Fill(dc, r.left, r.top, r.left + 1, r.bottom - 1, tl);
    Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, br);
    Fill(dc, r.right - 1, r.top, r.right, r.bottom, br);
    InflateRect(&r, -1, -1);
  }
}

// The glyphs of the caption boxes, 8 x 7 pixels, '#' drawn in the button text colour.
constexpr const char* kCloseGlyph[] = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
constexpr const char* kMaxGlyph[] = {"#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#########"};
constexpr const char* kRestoreGlyph[] = {"..######", "..######", "..#....#", "######.#", "######.#", "#....###", "######.."};
constexpr const char* kMinGlyph[] = {"........", "........", "........", "........", "........", "######..", "######.."};

void DrawGlyph(HDC dc, const RECT& box, const char* const* rows, int nrows, int dx, int dy, int colour) {
  // The width is taken from the first row, so the rows of a glyph must be equally long. In a 16 x
  // 14 box an 8 x 7 glyph starts 4 pixels in and 3 down, as 7 / 2 rounds to 3.
  int width = static_cast<int>(strlen(rows[0]));
  int x0 = box.left + (box.right - box.left - width) / 2 + dx, y0 = box.top + (box.bottom - box.top - nrows) / 2 + dy;
  for (int y = 0; y < nrows; ++y)
    for (int x = 0; rows[y][x]; ++x)
      if (rows[y][x] == '#') Fill(dc, x0 + x, y0 + y, x0 + x + 1, y0 + y + 1, colour);
}

// A box whose command is unavailable shows its glyph etched: a highlight below right, the
// shadow over it.
void DrawCaptionBox(HDC dc, const RECT& box, const char* const* glyph, int rows, bool disabled = false) {
  // An empty rectangle is how the layout says that the window lacks this box.
  if (RectEmpty(box)) return;
  Fill(dc, box.left, box.top, box.right, box.bottom, COLOR_3DFACE);
  Edge(dc, box, true);
  if (disabled) {
    DrawGlyph(dc, box, glyph, rows, 1, 1, COLOR_3DHILIGHT);
    DrawGlyph(dc, box, glyph, rows, 0, 0, COLOR_3DSHADOW);
    return;
  }
  DrawGlyph(dc, box, glyph, rows, 0, 0, COLOR_BTNTEXT);
}

// Created once and kept for later captions; ReleaseSysObjects deletes it.
HFONT CaptionFont() {
  if (!Sys().caption_font)
    Sys().caption_font = CreateFont(-11, 0, 0, 0, 700 /*FW_BOLD*/, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  return Sys().caption_font;
}

void DrawCaptionText(HDC dc, const Window* w, const RECT& area, bool active) {
  if (w->text.empty() || RectEmpty(area)) return;
  HGDIOBJ old_font = CaptionFont() ? SelectObject(dc, CaptionFont()) : nullptr;
  SetBkMode(dc, 1 /*TRANSPARENT*/);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  // Cut the title to what fits, ending in "..." when it had to be cut.
  std::string text = w->text;
  SIZE sz{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &sz);
  const int room = area.right - area.left;
  if (sz.cx > room) {
    // Takes off one character at a time and measures again with the dots, so "Untitled" is first
    // tried as "Untitle...". The last try is "..." alone; if even that is too wide, text ends up
    // empty and nothing is drawn. On success sz holds the size of the shortened title, which the
    // vertical centring below uses.
    while (!text.empty()) {
      text.pop_back();
      std::string t = text + "...";
      GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &sz);
      if (sz.cx <= room) {
        text = t;
        break;
      }
    }
  }
  if (!text.empty())
    TextOut(dc, area.left, area.top + (area.bottom - area.top - sz.cy) / 2, text.c_str(), static_cast<int>(text.size()));
  if (old_font) SelectObject(dc, old_font);
}

}  // namespace

// The width matters because a bar wraps into more rows when its items do not fit. Without a hook,
// without a handle or with an answer of 0, the bar gets the standard height of one row.
int MenuBarHeight(const Window* w, int width) {
  if ((w->style & WS_CHILD) || !w->menu) return 0;
  int h = 0;
  if (Hooks().menu_bar_height && w->handle) h = Hooks().menu_bar_height(w->handle, w->menu, width);
  return h > 0 ? h : GetSystemMetrics(SM_CYMENU);
}

NcLayout ComputeNcLayout(const Window* w) {
  return ComputeNcLayout(w, w->window.right - w->window.left, w->window.bottom - w->window.top);
}

// Works in window coordinates, from the outside in: each part takes its strip from inner, and what
// is left becomes the client area. The order of the steps is therefore the order of the parts on
// screen, and a part the window lacks stays an empty rectangle.
NcLayout ComputeNcLayout(const Window* w, int width, int height) {
  NcLayout nc;
  const int frame = FrameWidth(w);
  nc.frame = frame;
  RECT inner{frame, frame, width - frame, height - frame};
  if (HasCaption(w)) {
    const bool tool = (w->ex_style & WS_EX_TOOLWINDOW) != 0;
    const int ch = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
    // The bar itself, with a line of the frame colour under it.
    nc.caption = RECT{inner.left, inner.top, inner.right, inner.top + ch - 1};
    const int bw = GetSystemMetrics(SM_CXSIZE), bh = GetSystemMetrics(SM_CYSIZE);
    // Centres the boxes in the bar without its bottom line: with ch 19 and bh 14 they start (18 -
    // 14) / 2 = 2 pixels down.
    const int by = nc.caption.top + (ch - 1 - bh) / 2;
    int right = nc.caption.right - 2;
    if (w->style & WS_SYSMENU) {
      // Boxes are placed from the right. With caption.right at 200 and bw 16, Close covers 182 to
      // 198, Maximize 164 to 180 and Minimize 148 to 164: a gap of two pixels after Close, none
      // between the other two.
      nc.close_box = RECT{right - bw, by, right, by + bh};
      right -= bw + 2;
      // Either style bit brings both boxes. Tool windows have neither, nor a system menu box.
      if (!tool && (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
        nc.max_box = RECT{right - bw, by, right, by + bh};
        nc.min_box = RECT{right - 2 * bw, by, right - bw, by + bh};
      }
      if (!tool) nc.sys_box = RECT{nc.caption.left + 1, nc.caption.top, nc.caption.left + 1 + 16, nc.caption.bottom};
    }
    // Takes the full ch, one more than the caption rectangle's height, which leaves the row for
    // the line under it.
    inner.top += ch;
  }
  if (!(w->style & WS_CHILD) && w->menu) {
    // Must follow the frame step, since the number of rows depends on the width inside the frame.
    int mh = MenuBarHeight(w, inner.right - inner.left);
    nc.menu_bar = RECT{inner.left, inner.top, inner.right, inner.top + mh};
    inner.top += mh;
  }
  int edge = EdgeWidth(w);
  // The edge is taken off before the scroll bars, so it encloses them together with the client
  // area.
  InflateRect(&inner, -edge, -edge);
  // A scroll bar that would not fit is left out of the layout although its style bit is set.
  if ((w->style & WS_VSCROLL) && inner.right - inner.left >= GetSystemMetrics(SM_CXVSCROLL)) {
    nc.vscroll = RECT{inner.right - GetSystemMetrics(SM_CXVSCROLL), inner.top, inner.right, inner.bottom};
    inner.right -= GetSystemMetrics(SM_CXVSCROLL);
  }
  if ((w->style & WS_HSCROLL) && inner.bottom - inner.top >= GetSystemMetrics(SM_CYHSCROLL)) {
    nc.hscroll = RECT{inner.left, inner.bottom - GetSystemMetrics(SM_CYHSCROLL), inner.right, inner.bottom};
    inner.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // Where both bars exist, the vertical one is shortened and the corner becomes the size box.
    // With inner 100 x 80 and bars of 16, the vertical bar covers x 84 to 100 and y 0 to 64, the
    // horizontal one x 0 to 84 and y 64 to 80, the corner 84, 64 to 100, 80, and the client area
    // is 84 x 64.
    if (!RectEmpty(nc.vscroll)) {
      nc.vscroll.bottom = inner.bottom;
      nc.size_box = RECT{inner.right, inner.bottom, nc.vscroll.right, nc.hscroll.bottom};
    }
  }
  // In a window smaller than its own frame the sides cross over; the client area then becomes
  // empty instead of negative.
  if (inner.right < inner.left) inner.right = inner.left;
  if (inner.bottom < inner.top) inner.bottom = inner.top;
  nc.client = inner;
  return nc;
}

// Takes a screen point and answers the HT code of the part under it. The client area is tried
// first, then the frame, and then the parts inside the frame.
LRESULT NonClientHitTest(Window* w, POINT pt) {
  RECT wr = WindowRectOnScreen(w);
  if (!PtInRect(&wr, pt)) return HTNOWHERE;
  // Any point inside a minimized window counts as caption.
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  POINT p{pt.x - wr.left, pt.y - wr.top};
  NcLayout nc = ComputeNcLayout(w);
  if (PtInRect(&nc.client, p)) return HTCLIENT;
  const int width = wr.right - wr.left, height = wr.bottom - wr.top;
  if (nc.frame > 0 && (p.x < nc.frame || p.y < nc.frame || p.x >= width - nc.frame || p.y >= height - nc.frame)) {
    // Only a sizing frame has directions to drag in; other frames answer HTBORDER.
    if (!(w->style & WS_THICKFRAME)) return HTBORDER;
    // Corners reach a caption's height along each edge.
    const int corner = GetSystemMetrics(SM_CYCAPTION) + nc.frame;
    // With a caption height of 19 and a frame of 4, corner is 23: the point (20, 2) lies on the
    // top edge within 23 of the left side and gives HTTOPLEFT, while (2, 100) in a window 200 high
    // gives HTLEFT. In a window narrower than two corners the left one wins.
    const bool left = p.x < corner, right = p.x >= width - corner;
    const bool top = p.y < corner, bottom = p.y >= height - corner;
    if (p.y < nc.frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (p.y >= height - nc.frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (p.x < nc.frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  if (PtInRect(&nc.caption, p)) {
    // The boxes lie inside the caption, so they are tested before HTCAPTION is answered. A missing
    // box is empty, contains no point, and leaves its place to the caption.
    if (PtInRect(&nc.sys_box, p)) return HTSYSMENU;
    if (PtInRect(&nc.close_box, p)) return HTCLOSE;
    if (PtInRect(&nc.max_box, p)) return HTMAXBUTTON;
    if (PtInRect(&nc.min_box, p)) return HTMINBUTTON;
    return HTCAPTION;
  }
  if (PtInRect(&nc.menu_bar, p)) return HTMENU;
  if (PtInRect(&nc.vscroll, p)) return HTVSCROLL;
  if (PtInRect(&nc.hscroll, p)) return HTHSCROLL;
  if (PtInRect(&nc.size_box, p)) return (w->style & WS_THICKFRAME) ? HTSIZE : HTNOWHERE;
  // Catches the line under the caption, which is outside the caption rectangle. What remains, such
  // as the sunken edge around the client area, counts as border.
  if (p.y >= nc.frame && p.y < nc.caption.bottom + 1 && HasCaption(w)) return HTCAPTION;
  return HTBORDER;
}

void PaintNonClient(Window* w) {
  if (!IsShownOnScreen(w) || !HaveScreen()) return;
  const int width = w->window.right - w->window.left, height = w->window.bottom - w->window.top;
  if (width <= 0 || height <= 0) return;
  NcLayout nc = ComputeNcLayout(w);
  // A window with no non-client parts needs no window DC.
  if (nc.frame == 0 && RectEmpty(nc.caption) && RectEmpty(nc.menu_bar) && RectEmpty(nc.vscroll) &&
      RectEmpty(nc.hscroll) && !EdgeWidth(w))
    return;
  // The window DC has its origin at the window's top left corner, so the layout's rectangles can
  // be used as they are.
  HDC dc = GetWindowDC(w->handle);
  if (!dc) return;
  const bool active = w->caption_active;
  // Frame.
  if (nc.frame == 1) {
    Fill(dc, 0, 0, width, 1, COLOR_WINDOWFRAME);
    Fill(dc, 0, height - 1, width, height, COLOR_WINDOWFRAME);
    Fill(dc, 0, 0, 1, height, COLOR_WINDOWFRAME);
    Fill(dc, width - 1, 0, width, height, COLOR_WINDOWFRAME);
  } else if (nc.frame > 1) {
    // Only a sizing border changes colour with activation; a dialog frame keeps the button face
    // colour. The raised edge is drawn afterwards, over the outer two pixels of the strips.
    int colour = (w->style & WS_THICKFRAME) ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER) : COLOR_3DFACE;
    Fill(dc, 0, 0, width, nc.frame, colour);
    Fill(dc, 0, height - nc.frame, width, height, colour);
    Fill(dc, 0, 0, nc.frame, height, colour);
    Fill(dc, width - nc.frame, 0, width, height, colour);
    Edge(dc, RECT{0, 0, width, height}, true);
  }
  // Caption.
  if (!RectEmpty(nc.caption)) {
    const RECT& c = nc.caption;
    Fill(dc, c.left, c.top, c.right, c.bottom, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Fill(dc, c.left, c.bottom, c.right, c.bottom + 1, COLOR_3DFACE);
    int text_left = c.left + 2;
    if (!RectEmpty(nc.sys_box)) {
      // The small class icon is preferred, then the large one. With neither, the box stays blank
      // but the title still starts to its right.
      HICON icon = w->cls ? (w->cls->icon_small ? w->cls->icon_small : w->cls->icon) : nullptr;
      if (icon) DrawIcon(dc, nc.sys_box.left, nc.sys_box.top, icon);
      text_left = nc.sys_box.right + 2;
    }
    int text_right = c.right - 2;
    // The title ends before the leftmost box, which is Minimize where there is one and otherwise
    // Close.
    if (!RectEmpty(nc.min_box)) text_right = nc.min_box.left - 2;
    else if (!RectEmpty(nc.close_box)) text_right = nc.close_box.left - 2;
    DrawCaptionText(dc, w, RECT{text_left, c.top, text_right, c.bottom}, active);
    DrawCaptionBox(dc, nc.close_box, kCloseGlyph, 7, CloseDisabled(w));
    if (w->style & WS_MAXIMIZE) DrawCaptionBox(dc, nc.max_box, kRestoreGlyph, 7);
    else DrawCaptionBox(dc, nc.max_box, kMaxGlyph, 7);
    DrawCaptionBox(dc, nc.min_box, kMinGlyph, 7);
  }
  // Menu bar: the menu code draws it; without it the bar is left in the menu colour.
  if (!RectEmpty(nc.menu_bar)) {
    Fill(dc, nc.menu_bar.left, nc.menu_bar.top, nc.menu_bar.right, nc.menu_bar.bottom, COLOR_MENU);
    if (Hooks().draw_menu_bar) Hooks().draw_menu_bar(w->handle, w->menu, dc, nc.menu_bar);
  }
  if (int e = EdgeWidth(w)) {
    // Rebuilds the edge's rectangle from the client area, which the scroll bars have made smaller,
    // so each side with a bar is moved out to the bar's far side. With the client ending at 84,
    // the bar at 100 and an edge of 2, the right side is 102 and not 86.
    RECT er{nc.client.left - e, nc.client.top - e, nc.client.right + e, nc.client.bottom + e};
    if (!RectEmpty(nc.vscroll)) er.right = nc.vscroll.right + e;
    if (!RectEmpty(nc.hscroll)) er.bottom = nc.hscroll.bottom + e;
    if (e == 1) {
      Fill(dc, er.left, er.top, er.right, er.top + 1, COLOR_3DSHADOW);
      Fill(dc, er.left, er.top, er.left + 1, er.bottom, COLOR_3DSHADOW);
      Fill(dc, er.left, er.bottom - 1, er.right, er.bottom, COLOR_3DHILIGHT);
      Fill(dc, er.right - 1, er.top, er.right, er.bottom, COLOR_3DHILIGHT);
    } else {
      Edge(dc, er, false);
    }
  }
  if (!RectEmpty(nc.vscroll) || !RectEmpty(nc.hscroll)) {
    if (Hooks().draw_scroll_bars) {
      Hooks().draw_scroll_bars(w->handle, dc, nc.vscroll, nc.hscroll);
    } else {
      Fill(dc, nc.vscroll.left, nc.vscroll.top, nc.vscroll.right, nc.vscroll.bottom, COLOR_SCROLLBAR);
      Fill(dc, nc.hscroll.left, nc.hscroll.top, nc.hscroll.right, nc.hscroll.bottom, COLOR_SCROLLBAR);
    }
    // The size box is empty unless both bars are shown, and Fill then draws nothing.
    Fill(dc, nc.size_box.left, nc.size_box.top, nc.size_box.right, nc.size_box.bottom, COLOR_3DFACE);
  }
  ReleaseDC(w->handle, dc);
}

// Answers a shared brush that stays the same for a colour index until ReleaseSysObjects; an index
// outside the table gives null.
HBRUSH SysBrush(int index) {
  EnsureColours();
  if (index < 0 || index >= kColourCount) return nullptr;
  if (!Sys().brushes[index]) {
    Sys().brushes[index] = CreateSolidBrush(Sys().colours[index]);
    // The system's brushes cannot be deleted by the program.
    if (auto* b = plat::gdi::Peek<plat::gdi::BrushObj>(Sys().brushes[index], OBJ_BRUSH)) {
      b->stock = true;
      // Records which system colour the brush stands for.
      b->sys_colour = index;
    }
  }
  return Sys().brushes[index];
}

void ResetSysColors() {
  Sys().colours_set = false;
  EnsureColours();
}

void ReleaseSysObjects() {
  for (HBRUSH b : Sys().brushes) {
    if (!b) continue;
    // The stock mark set by SysBrush protects the brush from deletion, so it has to be cleared
    // first.
    if (auto* o = plat::gdi::Peek<plat::gdi::BrushObj>(b, OBJ_BRUSH)) o->stock = false;
    DeleteObject(b);
  }
  if (Sys().caption_font) DeleteObject(Sys().caption_font);
  // Forgets the deleted handles and the colours too, so the next use starts from the defaults and
  // creates new objects.
  Sys() = SysObjects{};
}

}  // namespace plat::user

using namespace plat::user;

// Answers 0 for an unknown index, which cannot be told apart from black.
DWORD GetSysColor(int index) {
  EnsureColours();
  if (index < 0 || index >= kColourCount) return 0;
  return Sys().colours[index];
}

HBRUSH GetSysColorBrush(int index) { return SysBrush(index); }

BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colours) {
  // A count of 0 is accepted with null arrays; it changes no colour but still sends the
  // notification and the redraw.
  if (count < 0 || (count > 0 && (!indexes || !colours))) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  EnsureColours();
  for (int i = 0; i < count; ++i) {
    int ix = indexes[i];
    // An unknown index is skipped and the remaining pairs are still applied.
    if (ix < 0 || ix >= kColourCount) continue;
    Sys().colours[ix] = colours[i] & 0xFFFFFF;
    // Recolours an existing brush in place instead of replacing it, so handles already given out,
    // for example in window classes, stay valid and paint in the new colour.
    if (auto* b = plat::gdi::Peek<plat::gdi::BrushObj>(Sys().brushes[ix], OBJ_BRUSH)) b->lb.lbColor = Sys().colours[ix];
  }
  // Sent once after the whole batch, so windows see the finished set of colours. The redraw
  // includes frames and children, because captions and borders use these colours too.
  SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}
