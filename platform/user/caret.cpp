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
};

// The caret and its blink time. ResetCaret removes its timer and starts afresh.
struct CaretState {
  Caret caret;
  UINT blink_ms = 530;
};

CaretState& Car() {
  static auto& state = *new CaretState();  // never destroyed: see platform/layer.h
  return state;
}

bool Alive(Window* w) { return w && FromHandle(w->handle) == w; }

void Invert() {
  if (!Alive(Car().caret.owner) || !HaveScreen()) return;
  HDC dc = GetDC(Car().caret.owner->handle);
  if (!dc) return;
  PatBlt(dc, Car().caret.pos.x, Car().caret.pos.y, Car().caret.w, Car().caret.h, 0x00550009 /*DSTINVERT*/);
  ReleaseDC(Car().caret.owner->handle, dc);
}

void SetDrawn(bool on) {
  if (Car().caret.drawn == on) return;
  Invert();
  Car().caret.drawn = on;
}

void Blink() {
  if (Car().caret.hide_level == 0) SetDrawn(!Car().caret.drawn);
}

void StartBlink() {
  if (Car().caret.timer) RemoveSystemTimer(Car().caret.timer);
  Car().caret.timer = 0;
  Car().caret.timer = AddSystemTimer(Car().blink_ms, Blink);
}

}  // namespace

void DrawCaretIfShown(Window* w, bool show) {
  if (Car().caret.owner != w || Car().caret.hide_level != 0) return;
  SetDrawn(show);
}

void DestroyCaretOf(Window* w) {
  if (Car().caret.owner && (Car().caret.owner == w || IsDescendant(w, Car().caret.owner))) DestroyCaret();
}

void ResetCaret() {
  if (Car().caret.timer) RemoveSystemTimer(Car().caret.timer);
  Car() = CaretState{};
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
  Car().caret.owner = w;
  Car().caret.w = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  Car().caret.h = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  Car().caret.pos = POINT{0, 0};
  Car().caret.hide_level = 1;
  Car().caret.drawn = false;
  return TRUE;
}

BOOL DestroyCaret() {
  if (!Car().caret.owner) return FALSE;
  if (Alive(Car().caret.owner)) SetDrawn(false);
  if (Car().caret.timer) RemoveSystemTimer(Car().caret.timer);
  Car().caret = Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!Car().caret.owner || (hwnd && Car().caret.owner->handle != hwnd)) return FALSE;
  if (Car().caret.hide_level == 0) return TRUE;
  if (--Car().caret.hide_level == 0) {
    SetDrawn(true);
    StartBlink();
  }
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!Car().caret.owner || (hwnd && Car().caret.owner->handle != hwnd)) return FALSE;
  if (Car().caret.hide_level++ == 0) SetDrawn(false);
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!Car().caret.owner) return FALSE;
  bool was = Car().caret.drawn;
  SetDrawn(false);
  Car().caret.pos = POINT{x, y};
  if (was || Car().caret.hide_level == 0) SetDrawn(Car().caret.hide_level == 0);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT pt) {
  if (!pt || !Car().caret.owner) return FALSE;
  *pt = Car().caret.pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return Car().blink_ms; }

BOOL SetCaretBlinkTime(UINT ms) {
  Car().blink_ms = ms ? ms : 530;
  if (Car().caret.timer) StartBlink();
  return TRUE;
}
