// The caret: one per program, owned by a window, drawn by inverting its rectangle on the
// window's DC. Shown, it blinks every GetCaretBlinkTime milliseconds on whichever clock the
// backend keeps; on the virtual clock the blink alone never keeps a waiting program awake (the
// queue does not count it as something to wait for).
#include "platform/backend/backend.h"
#include "platform/user/deps.h"
#include "platform/user/internal.h"

namespace plat::user {
namespace {

struct Caret {
  Window* owner = nullptr;
  int w = 0, h = 0;
  POINT pos{0, 0};
  int hide_level = 1;  // a new caret is hidden until ShowCaret
  bool drawn = false;  // currently inverted on the screen
  int timer = 0;
} g_caret;
UINT g_blink_ms = 530;

bool Alive(Window* w) { return w && FromHandle(w->handle) == w; }

void Invert() {
  if (!Alive(g_caret.owner) || !HaveScreen()) return;
  HDC dc = GetDC(g_caret.owner->handle);
  if (!dc) return;
  PatBlt(dc, g_caret.pos.x, g_caret.pos.y, g_caret.w, g_caret.h, 0x00550009 /*DSTINVERT*/);
  ReleaseDC(g_caret.owner->handle, dc);
}

void SetDrawn(bool on) {
  if (g_caret.drawn == on) return;
  Invert();
  g_caret.drawn = on;
}

void Blink() {
  if (g_caret.hide_level == 0) SetDrawn(!g_caret.drawn);
}

void StartBlink() {
  if (g_caret.timer) RemoveSystemTimer(g_caret.timer);
  g_caret.timer = 0;
  g_caret.timer = AddSystemTimer(g_blink_ms, Blink);
}

}  // namespace

void DrawCaretIfShown(Window* w, bool show) {
  if (g_caret.owner != w || g_caret.hide_level != 0) return;
  SetDrawn(show);
}

void DestroyCaretOf(Window* w) {
  if (g_caret.owner && (g_caret.owner == w || IsDescendant(w, g_caret.owner))) DestroyCaret();
}

void ResetCaret() {
  if (g_caret.timer) RemoveSystemTimer(g_caret.timer);
  g_caret = Caret{};
  g_blink_ms = 530;
}

}  // namespace plat::user

using namespace plat::user;

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DestroyCaret();
  BITMAP bm{};
  if (bitmap && reinterpret_cast<uintptr_t>(bitmap) > 1 &&
      GetObject(bitmap, sizeof(bm), &bm)) {
    width = bm.bmWidth;
    height = bm.bmHeight;
  }
  g_caret.owner = w;
  g_caret.w = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  g_caret.h = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  g_caret.pos = POINT{0, 0};
  g_caret.hide_level = 1;
  g_caret.drawn = false;
  return TRUE;
}

BOOL DestroyCaret() {
  if (!g_caret.owner) return FALSE;
  if (Alive(g_caret.owner)) SetDrawn(false);
  if (g_caret.timer) RemoveSystemTimer(g_caret.timer);
  g_caret = Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!g_caret.owner || (hwnd && g_caret.owner->handle != hwnd)) return FALSE;
  if (g_caret.hide_level == 0) return TRUE;
  if (--g_caret.hide_level == 0) {
    SetDrawn(true);
    StartBlink();
  }
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!g_caret.owner || (hwnd && g_caret.owner->handle != hwnd)) return FALSE;
  if (g_caret.hide_level++ == 0) SetDrawn(false);
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!g_caret.owner) return FALSE;
  bool was = g_caret.drawn;
  SetDrawn(false);
  g_caret.pos = POINT{x, y};
  if (was || g_caret.hide_level == 0) SetDrawn(g_caret.hide_level == 0);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT pt) {
  if (!pt || !g_caret.owner) return FALSE;
  *pt = g_caret.pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return g_blink_ms; }

BOOL SetCaretBlinkTime(UINT ms) {
  g_blink_ms = ms ? ms : 530;
  if (g_caret.timer) StartBlink();
  return TRUE;
}
