// Painting: update regions, invalidation and validation, BeginPaint/EndPaint, the window DCs and
// the visible regions they draw through (the classic screen model: windows paint straight into
// the screen image, clipped to what of them shows).
#include <algorithm>

#include "platform/gdi/objects.h"
#include "platform/user/deps.h"
#include "platform/user/internal.h"

namespace plat::user {

namespace {

// Window damage is kept on each window as an update region in its client coordinates, plus flags
// for erasing, the frame and a requested paint without damage. Invalidation and validation only
// change these marks. The paint search or an immediate update then turns them into messages, and
// BeginPaint takes the region over as the clip of the DC it hands out. Each handed-out window DC
// has a record in one shared table, from which its origin and visible region can be worked out
// again when windows change. Records hold plain window pointers, so ForgetDCsOf has to run before
// a window is freed.
struct DcRecord {
  HDC dc = nullptr;
  Window* w = nullptr;  // the desktop for the screen DC
  bool whole = false;   // a window DC (frame included)
  bool clip_children = false;
  bool clip_siblings = false;
  bool screen = false;  // GetDC(NULL): the whole screen, nothing clipped away
  bool painting = false;
  Region paint_clip;  // screen coordinates, while painting
  bool own = false;   // the CS_OWNDC of its window
  bool released = false;
};

// The window DCs handed out and not yet released.
struct PaintState {
  std::vector<DcRecord> dcs;
};

PaintState& Paint() {
  static auto& state = *new PaintState();  // never destroyed: see platform/layer.h
  return state;
}

RECT ScreenRect() { return RECT{0, 0, ScreenW(), ScreenH()}; }

// Worked out afresh from the window tree on each call, in screen coordinates. The painting clip
// can only narrow what shows.
Region VisibleFor(const DcRecord& d) {
  if (d.screen) return Region(ScreenRect());
  Region vis = VisibleRegion(d.w, d.whole, d.clip_children, d.clip_siblings);
  if (d.painting) vis.Intersect(d.paint_clip);
  return vis;
}

// The screen position of the DC's point (0,0). With a window at (100,50) whose client area starts
// at (104,70), a window DC gets (100,50) and a client DC gets (104,70).
POINT OriginFor(const DcRecord& d) {
  if (d.screen) return POINT{0, 0};
  if (d.whole) {
    RECT r = WindowRectOnScreen(d.w);
    return POINT{r.left, r.top};
  }
  return ClientOrigin(d.w);
}

// The pointer leads into the table's vector, so MakeDC and DropRecord can invalidate it. Use it
// before calling either.
DcRecord* FindRecord(HDC dc) {
  for (DcRecord& d : Paint().dcs)
    if (d.dc == dc) return &d;
  return nullptr;
}

// The record needs its window set, even for the screen DC, because the handle is read from it. It
// joins the table only once the DC exists, so a failure leaves nothing to undo.
HDC MakeDC(DcRecord rec) {
  if (!HaveScreen()) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Region vis = VisibleFor(rec);
  HRGN h = MakeHrgn(vis);
  POINT o = OriginFor(rec);
  rec.dc = plat::gdi::CreateWindowDC(rec.w->handle, o.x, o.y, h);
  if (h) DeleteObject(h);
  if (!rec.dc) return nullptr;
  Paint().dcs.push_back(rec);
  return rec.dc;
}

// Region and origin are renewed together, since a window that moved changes both.
void ApplyVisible(DcRecord& d) {
  Region vis = VisibleFor(d);
  HRGN h = MakeHrgn(vis);
  POINT o = OriginFor(d);
  plat::gdi::SetWindowDCVisible(d.dc, o.x, o.y, h);
  if (h) DeleteObject(h);
}

// A DC without a record is left alone, so a second drop of the same handle does nothing.
void DropRecord(HDC dc) {
  for (size_t i = 0; i < Paint().dcs.size(); ++i)
    if (Paint().dcs[i].dc == dc) {
      plat::gdi::DeleteWindowDC(dc);
      Paint().dcs.erase(Paint().dcs.begin() + static_cast<long>(i));
      return;
    }
}

// The explicit flags win, RDW_ALLCHILDREN first. Without either, children are included when the
// parent lacks WS_CLIPCHILDREN, because its drawing then runs over them.
bool IncludesChildren(const Window* w, UINT flags) {
  if (flags & RDW_ALLCHILDREN) return true;
  if (flags & RDW_NOCHILDREN) return false;
  return !(w->style & WS_CLIPCHILDREN);
}

RECT LocalClient(const Window* w) {
  return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

// Applies RedrawWindow's invalidation or validation to one window and, as the flags say, its
// children. `area` is in the window's client coordinates; null means the whole window.
void RedrawOne(Window* w, const Region* area, UINT flags) {
  Region part = area ? *area : Region(LocalClient(w));
  // Cutting to the client area keeps anything outside it from entering the update region, where
  // drawing could not reach it.
  part.Intersect(LocalClient(w));
  if (flags & RDW_INVALIDATE) {
    if (!part.Empty()) {
      w->update.Add(part);
      if (flags & RDW_ERASE) w->erase = true;
    }
    // The frame lies outside client coordinates, so here it is marked only when the whole window
    // is meant.
    if ((flags & RDW_FRAME) && !area) w->frame_dirty = true;
    if (flags & RDW_INTERNALPAINT) w->internal_paint = true;
  } else if (flags & RDW_VALIDATE) {
    w->update.Subtract(part);
    // The pending erase ends when no damage is left, or earlier on request. After a partial
    // validation the rest still needs its background.
    if (w->update.Empty() || (flags & RDW_NOERASE)) w->erase = false;
    if ((flags & RDW_NOFRAME) || (!area && w->update.Empty())) {
      if (flags & RDW_NOFRAME) w->frame_dirty = false;
    }
    if (flags & RDW_NOINTERNALPAINT) w->internal_paint = false;
  }
  if (!IncludesChildren(w, flags)) return;
  for (Window* c : w->children) {
    if (!(c->style & WS_VISIBLE)) continue;
    // The child's piece of the area, in its own client coordinates; the frame goes with it.
    Region cp = part;
    cp.Intersect(c->window);
    if (cp.Empty()) continue;
    // Whatever part of the piece falls outside the child's client area touches its frame.
    // Validation leaves the frame mark as it is.
    if ((flags & RDW_INVALIDATE)) {
      Region frame = cp;
      frame.Subtract(c->client);
      if (!frame.Empty()) c->frame_dirty = true;
    }
    // From the parent's client coordinates to the child's: with the child's client area at
    // (10,20), a piece (15,25)-(30,40) becomes (5,5)-(20,20).
    cp.Offset(-c->client.left, -c->client.top);
    UINT child_flags = flags & ~static_cast<UINT>(RDW_FRAME);
    RedrawOne(c, &cp, child_flags);
  }
}

// Erases ahead of WM_PAINT through a temporary DC clipped to the damage. The update region stays,
// so the paint is still owed, but BeginPaint will not erase again unless new damage asks for it.
void EraseNow(Window* w) {
  if (!w->erase) return;
  w->erase = false;
  if (!HaveScreen()) return;
  DcRecord rec;
  rec.w = w;
  rec.clip_children = w == Desktop() || (w->style & WS_CLIPCHILDREN);
  rec.clip_siblings = (w->style & WS_CLIPSIBLINGS) != 0;
  rec.painting = true;
  rec.paint_clip = w->update;
  POINT o = ClientOrigin(w);
  rec.paint_clip.Offset(o.x, o.y);
  HDC dc = MakeDC(rec);
  if (!dc) return;
  Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  // Dropped by handle, without touching the window, which the handler may have destroyed along
  // with its DCs.
  DropRecord(dc);
}

// Each send runs program code that may destroy windows, so the handle is looked up again before
// the window is used further. With both flags given, RDW_UPDATENOW wins, as painting includes the
// erase.
void UpdateNow(Window* w, UINT flags) {
  if (!IsShownOnScreen(w)) return;
  HWND h = w->handle;
  SendNcPaintIfDirty(w);
  if (!FromHandle(h)) return;
  if (flags & RDW_UPDATENOW) {
    if (!w->update.Empty() || w->internal_paint) Send(w, WM_PAINT, 0, 0);
  } else if (flags & RDW_ERASENOW) {
    EraseNow(w);
  }
  if (!FromHandle(h) || !IncludesChildren(w, flags)) return;
  // Handles are copied first because a child's handler can change the list of children during the
  // walk.
  std::vector<HWND> kids;
  for (Window* c : w->children) kids.push_back(c->handle);
  for (HWND k : kids)
    if (Window* c = FromHandle(k)) UpdateNow(c, flags);
}

// Depth first, the parent before its children. A hidden window ends the search of its whole
// branch.
Window* FindPaintIn(Window* w) {
  if (!(w->style & WS_VISIBLE)) return nullptr;
  if (NeedsPaint(w)) return w;
  for (Window* c : w->children)
    if (Window* p = FindPaintIn(c)) return p;
  return nullptr;
}

}  // namespace

// The caller owns the result and must delete it. An empty region gives a valid empty HRGN, so null
// means only that creation failed.
HRGN MakeHrgn(const Region& r) {
  HRGN h = CreateRectRgn(0, 0, 0, 0);
  if (!h) return nullptr;
  for (const RECT& x : r.Rects()) {
    HRGN t = CreateRectRgn(x.left, x.top, x.right, x.bottom);
    if (!t) continue;
    CombineRgn(h, h, t, RGN_OR);
    DeleteObject(t);
  }
  return h;
}

Region RegionOfHrgn(HRGN h) {
  Region out;
  plat::gdi::RegionObj* ro = plat::gdi::PeekRegion(h);
  if (!ro) return out;
  // The box is 2 * 0x3fffffff = 0x7ffffffe wide, which still fits a signed 32-bit int.
  RECT all{-0x3fffffff, -0x3fffffff, 0x3fffffff, 0x3fffffff};
  ro->rgn.ForEachRect(all, [&](int l, int t, int r, int b) { out.Add(RECT{l, t, r, b}); });
  return out;
}

// Starts from the window's rectangle, cuts it to the screen and to the client area of each
// ancestor, then takes away the windows above and, if asked, the children. The result is in screen
// coordinates.
Region VisibleRegion(const Window* w, bool whole_window, bool clip_children, bool clip_siblings) {
  if (!IsShownOnScreen(w)) return Region{};
  if (!w->parent) {
    Region r(ScreenRect());
    if (clip_children)
      for (Window* t : w->children)
        if (t->style & WS_VISIBLE) r.Subtract(WindowRectOnScreen(t));
    return r;
  }
  Region r(whole_window ? WindowRectOnScreen(w) : ClientRectOnScreen(w));
  r.Intersect(ScreenRect());
  // Stops before the desktop, whose area the screen rectangle has already applied.
  for (const Window* a = w->parent; a && a->parent; a = a->parent) r.Intersect(ClientRectOnScreen(a));
  // Top-level windows above always clip; sibling children only with WS_CLIPSIBLINGS.
  for (const Window* x = w; x->parent && !r.Empty(); x = x->parent) {
    // The caller's choice counts for the window itself. Its ancestors go by their own style, since
    // a window covering an ancestor covers this one too.
    bool clip = IsTopLevel(x) || (x == w ? clip_siblings : (x->style & WS_CLIPSIBLINGS) != 0);
    if (!clip) continue;
    for (Window* s : x->parent->children) {
      // Children are listed from the top of the z-order down, so those before x lie above it. If x
      // is second of three, only the first is subtracted.
      if (s == x) break;
      if (s->style & WS_VISIBLE) r.Subtract(WindowRectOnScreen(s));
    }
  }
  if (clip_children)
    for (Window* c : w->children)
      if (c->style & WS_VISIBLE) r.Subtract(WindowRectOnScreen(c));
  return r;
}

// Splits screen damage into a frame mark and client damage. With the client area at (100,50),
// damage (110,60)-(120,70) is stored as (10,10)-(20,20). Client damage also requests an erase, so
// a caller that wants none has to clear the flag afterwards.
void InvalidateScreenArea(Window* w, const Region& screen_area, bool children) {
  Region a = screen_area;
  a.Intersect(WindowRectOnScreen(w));
  if (a.Empty()) return;
  RECT cr = ClientRectOnScreen(w);
  Region frame = a;
  frame.Subtract(cr);
  if (!frame.Empty()) w->frame_dirty = true;
  Region c = a;
  c.Intersect(cr);
  if (!c.Empty()) {
    Region local = c;
    local.Offset(-cr.left, -cr.top);
    w->update.Add(local);
    w->erase = true;
  }
  if (!children) return;
  // Children get only the client part, as they show nowhere else in their parent.
  for (Window* k : w->children)
    if (k->style & WS_VISIBLE) InvalidateScreenArea(k, c, true);
}

void RedrawTree(Window* w, const Region* client_area, UINT flags) { RedrawOne(w, client_area, flags); }

// A dirty frame alone does not count, as it is settled by WM_NCPAINT and owes no WM_PAINT.
bool NeedsPaint(const Window* w) { return !w->update.Empty() || w->internal_paint; }

// Nothing is marked as painted here: the same window is found again until its update region and
// internal paint request are cleared.
Window* FindWindowToPaint(Window* filter) {
  // Parents before children, top of the z-order first; the desktop last.
  Window* d = Desktop();
  if (filter) {
    if (!IsShownOnScreen(filter)) return nullptr;
    return FindPaintIn(filter);
  }
  // The search starts at the top-level windows because FindPaintIn on the desktop would return the
  // desktop before them.
  for (Window* t : d->children)
    if (Window* p = FindPaintIn(t)) return p;
  if (NeedsPaint(d)) return d;
  return nullptr;
}

void SendNcPaintIfDirty(Window* w) {
  if (!w->frame_dirty) return;
  // Cleared before the send, so a nested call returns at once and a frame dirtied again by the
  // handler stays marked.
  w->frame_dirty = false;
  if (!IsShownOnScreen(w) || w == Desktop()) return;
  Send(w, WM_NCPAINT, 1, 0);
}

void RefreshWindowDCs() {
  for (DcRecord& d : Paint().dcs)
    if (FromHandle(d.w->handle) || d.screen) ApplyVisible(d);
}

void ForgetDCsOf(Window* w) {
  // Runs backwards because erasing shifts the later records down, and those have already been
  // looked at.
  for (size_t i = Paint().dcs.size(); i-- > 0;)
    if (Paint().dcs[i].w == w) {
      plat::gdi::DeleteWindowDC(Paint().dcs[i].dc);
      Paint().dcs.erase(Paint().dcs.begin() + static_cast<long>(i));
    }
  w->own_dc = nullptr;
}

void ResetPaint() {
  for (DcRecord& d : Paint().dcs) plat::gdi::DeleteWindowDC(d.dc);
  Paint() = PaintState{};
}

}  // namespace plat::user

using namespace plat::user;

// ---- DCs ----------------------------------------------------------------------------------------

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  Window* w = hwnd ? FromHandle(hwnd) : Desktop();
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  DcRecord rec;
  rec.w = w;
  rec.screen = !hwnd || w == Desktop();
  rec.whole = (flags & DCX_WINDOW) != 0;
  rec.clip_children = (flags & DCX_CLIPCHILDREN) || (w->style & WS_CLIPCHILDREN);
  rec.clip_siblings = (flags & DCX_CLIPSIBLINGS) || (w->style & WS_CLIPSIBLINGS);
  if ((flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) && clip) {
    // The extra region is in the DC's own coordinates; keep it as a painting clip.
    Region extra = RegionOfHrgn(clip);
    DcRecord probe = rec;
    POINT o = OriginFor(probe);
    extra.Offset(o.x, o.y);
    // An excluded region becomes a clip by subtracting it from a box far larger than the screen.
    Region whole(RECT{-0x3fffffff, -0x3fffffff, 0x3fffffff, 0x3fffffff});
    if (flags & DCX_EXCLUDERGN) {
      whole.Subtract(extra);
      extra = whole;
    }
    rec.painting = true;
    rec.paint_clip = extra;
  }
  // Only a plain client DC can be the window's own. Requests for the whole window, the screen or
  // an extra clip get a separate DC, so the lasting one does not take on their limits.
  const bool own = w->cls && (w->cls->style & CS_OWNDC) && !rec.whole && !rec.screen && !rec.painting;
  if (own && w->own_dc) {
    // The window may have moved or been covered since the last call, so the same handle is
    // returned with a fresh visible region.
    if (DcRecord* d = FindRecord(w->own_dc)) ApplyVisible(*d);
    return w->own_dc;
  }
  rec.own = own;
  HDC dc = MakeDC(rec);
  if (own) w->own_dc = dc;
  return dc;
}

HDC GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, 0); }

HDC GetWindowDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_WINDOW); }

int ReleaseDC(HWND hwnd, HDC dc) {
  DcRecord* d = FindRecord(dc);
  if (!d) return 0;
  if (d->own) return 1;  // a CS_OWNDC stays with its window
  DropRecord(dc);
  return 1;
}

HWND WindowFromDC(HDC dc) {
  DcRecord* d = FindRecord(dc);
  if (!d) return nullptr;
  return d->screen ? nullptr : d->w->handle;
}

// ---- painting -----------------------------------------------------------------------------------

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window* w = FromHandleWithOut(hwnd, ps);
  if (!w) return nullptr;
  DrawCaretIfShown(w, false);
  SendNcPaintIfDirty(w);
  // The WM_NCPAINT handler may have destroyed the window.
  if (!FromHandle(hwnd)) return nullptr;
  Region area = w->update;
  const bool erase = w->erase;
  // The damage is taken before any drawing, so whatever is invalidated during painting collects
  // for the next WM_PAINT.
  w->update.Clear();
  w->erase = false;
  w->internal_paint = false;

  *ps = PAINTSTRUCT{};
  // Must precede the offset below, since rcPaint is in client coordinates. Damage (0,0)-(10,10)
  // and (50,50)-(60,60) gives (0,0)-(60,60) here, while the DC stays clipped to the two pieces.
  ps->rcPaint = area.Bounds();
  POINT o = ClientOrigin(w);
  area.Offset(o.x, o.y);
  HDC dc = nullptr;
  if (w->cls && (w->cls->style & CS_OWNDC)) {
    // Called for its effect: it creates the DC and stores it in own_dc.
    if (!w->own_dc) GetDC(hwnd);
    if (DcRecord* d = FindRecord(w->own_dc)) {
      d->painting = true;
      d->paint_clip = area;
      ApplyVisible(*d);
      dc = d->dc;
    }
  } else {
    DcRecord rec;
    rec.w = w;
    rec.clip_children = w == Desktop() || (w->style & WS_CLIPCHILDREN);
    rec.clip_siblings = (w->style & WS_CLIPSIBLINGS) != 0;
    rec.painting = true;
    rec.paint_clip = area;
    dc = MakeDC(rec);
  }
  ps->hdc = dc;
  // A nonzero answer means the background was erased, so fErase becomes FALSE. Otherwise the
  // program is told to erase it itself.
  if (erase && dc) ps->fErase = Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  else ps->fErase = erase ? TRUE : FALSE;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  Window* w = FromHandle(hwnd);
  if (!ps) return FALSE;
  if (DcRecord* d = FindRecord(ps->hdc)) {
    // The window's own DC outlives the painting. Lifting its clip lets later drawing reach all of
    // the visible client area again.
    if (d->own) {
      d->painting = false;
      d->paint_clip.Clear();
      ApplyVisible(*d);
    } else {
      DropRecord(ps->hdc);
    }
  }
  // The window may be gone by now; its DC has been dealt with above regardless.
  if (w) DrawCaretIfShown(w, true);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
  Window* w = hwnd ? FromHandle(hwnd) : Desktop();
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!IsShownOnScreen(w)) return TRUE;  // a hidden window has nothing to repaint
  Region area;
  const Region* parea = nullptr;
  // A region takes precedence over a rectangle. With neither, parea stays null and the whole
  // window is meant.
  if (rgn) {
    area = RegionOfHrgn(rgn);
    parea = &area;
  } else if (rect) {
    area = Region(*rect);
    parea = &area;
  }
  if (w == Desktop() && !hwnd && (flags & RDW_INVALIDATE)) {
    // The whole screen: every window under the area.
    Region screen = parea ? *parea : Region(RECT{0, 0, ScreenW(), ScreenH()});
    InvalidateScreenArea(w, screen, (flags & RDW_ALLCHILDREN) != 0);
    if (!(flags & RDW_ERASE))
      for (Window* x : AllWindows()) x->erase = x->erase && (flags & RDW_ERASE);
  } else if (flags & (RDW_INVALIDATE | RDW_VALIDATE)) {
    RedrawOne(w, parea, flags);
  }
  // Comes after the marking, so one call can invalidate an area and have it painted before
  // returning.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateNow(w, flags);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    // Every window is repainted.
    Region screen = rect ? Region(*rect) : Region(RECT{0, 0, ScreenW(), ScreenH()});
    for (Window* w : AllWindows()) {
      if (!IsShownOnScreen(w)) continue;
      Region a = screen;
      a.Intersect(WindowRectOnScreen(w));
      if (a.Empty()) continue;
      // The loop reaches windows one by one, so the call does not descend into children.
      InvalidateScreenArea(w, a, false);
      if (!erase) w->erase = false;
    }
    return TRUE;
  }
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  // Without a window the region is ignored and every shown window is invalidated.
  if (!hwnd) return InvalidateRect(nullptr, nullptr, erase);
  return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  // A null window repaints everything instead of validating, as Windows does.
  if (!hwnd) return InvalidateRect(nullptr, nullptr, TRUE);
  return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
  if (!hwnd) return InvalidateRect(nullptr, nullptr, TRUE);
  return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL UpdateWindow(HWND hwnd) {
  if (!FromHandle(hwnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // WM_PAINT is sent directly, past the message queue, to this window and its shown descendants
  // that have something to paint.
  return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT out, BOOL erase) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Asking for the erase sends WM_ERASEBKGND but leaves the update region in place.
  if (erase && !w->update.Empty()) EraseNow(w);
  if (out) *out = w->update.Bounds();
  return !w->update.Empty();
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  Window* w = FromHandleWithOut(hwnd, rgn);
  if (!w) return ERROR;
  if (erase && !w->update.Empty()) EraseNow(w);
  HRGN h = MakeHrgn(w->update);
  if (!h) return ERROR;
  // The caller's region is overwritten with a copy, and the result tells its kind: empty, one
  // rectangle or complex.
  int kind = CombineRgn(rgn, h, nullptr, RGN_COPY);
  DeleteObject(h);
  return kind;
}

BOOL LockWindowUpdate(HWND hwnd) {
  // Nothing else draws on our screen, so a lock has nothing to hold back.
  return hwnd == nullptr || IsWindow(hwnd);
}
