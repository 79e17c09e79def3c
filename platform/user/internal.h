// Calls between the window manager's own files (not for other areas).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/user/region.h"
#include "platform/user/window.h"

namespace plat::user {

// ---- window.cpp -------------------------------------------------------------------------------
void SetDesktopSize(int width, int height);
int ScreenW();
int ScreenH();
LRESULT Send(Window* w, UINT msg, WPARAM wparam, LPARAM lparam);
// The window text of the active window's root owner goes to the backend's window title.
void UpdateTitle();
// The class icon of the active window's root owner goes to the backend as the picture the
// desktop shows for the program (task bar, switcher); a root owner without one leaves it.
void UpdateIcon();
// The deepest shown window under a screen point (the desktop when none); with hit_test, windows
// answering HTTRANSPARENT to WM_NCHITTEST let the point through.
Window* WindowFromScreenPoint(POINT pt, bool hit_test, LRESULT* hit = nullptr);

// ---- winpos.cpp -------------------------------------------------------------------------------
// Every window's exposed area (what of it shows on the screen, nothing above it), so that after
// a change the newly exposed parts can be invalidated.
using Exposure = std::unordered_map<Window*, Region>;
Exposure TakeExposure();
void InvalidateNewlyExposed(const Exposure& before);
Region ExposedArea(const Window* w);
void SetMinimizedPos(Window* w);
void MinMaximize(Window* w, int cmd, RECT* out_rect);
void GetMinMaxInfo(Window* w, MINMAXINFO* mmi);
// Set by ShowWindow around the SetWindowPos of a minimise, maximise or restore, so that the
// window gets its WM_SIZE even when its size does not change.
void ForceSizeMessage();
constexpr UINT kSwpNoClientSize = 0x0800;  // the platform's internal WINDOWPOS flags
constexpr UINT kSwpNoClientMove = 0x1000;

// ---- paint.cpp --------------------------------------------------------------------------------
// Adds a screen area to a window (and, where it shows through, to its children).
void InvalidateScreenArea(Window* w, const Region& screen_area, bool children);
void RedrawTree(Window* w, const Region* client_area, UINT flags);
bool NeedsPaint(const Window* w);
Window* FindWindowToPaint(Window* filter);
void SendNcPaintIfDirty(Window* w);
void RefreshWindowDCs();
void ForgetDCsOf(Window* w);
Region VisibleRegion(const Window* w, bool whole_window, bool clip_children, bool clip_siblings);
HRGN MakeHrgn(const Region& r);
Region RegionOfHrgn(HRGN h);
void ResetPaint();

// ---- queue.cpp --------------------------------------------------------------------------------
uint64_t Now();
void PostInputFront(const MSG& m);  // TranslateMessage's WM_CHAR comes out next
// Counts every message posted so far: input conversion watches it to hand posted messages
// (the desktop's quit turned into WM_CLOSE) out before any later input.
uint64_t PostedSerial();
void HandleDropFiles(const plat::backend::Event& e);
void RemoveMessagesFor(Window* w);
void KillTimersFor(Window* w);
// Internal timers (the caret's blink) run a callback instead of posting WM_TIMER.
int AddSystemTimer(uint32_t elapse_ms, void (*fn)());
void RemoveSystemTimer(int id);

// ---- input.cpp --------------------------------------------------------------------------------
void OnWindowHidden(Window* w);       // focus, activation and capture leave a hidden window
void OnWindowDestroying(Window* w);   // and a destroyed one
void ActivateShown(Window* w);        // a top-level window was shown without SW_*NOACTIVATE
void SetActiveWindowHow(Window* w, int how);  // WA_ACTIVE or WA_CLICKACTIVE
Window* ActiveWindow();
Window* FocusWindow();
Window* CaptureWindow();
// Waits up to timeout_ms for backend events and keeps them as raw input; true when any came.
bool PullBackendEvents(int64_t timeout_ms);
// The next input message matching the filter: raw events are turned into messages only when
// the queue reaches them (sending WM_NCHITTEST, WM_SETCURSOR and WM_MOUSEACTIVATE on the way),
// so that capture and focus changes made by earlier messages apply. Conversion stops, answering
// false, as soon as a converted event posted a message: posted messages come out first.
bool TakeInputMessage(MSG* out, HWND filter, UINT lo, UINT hi, bool take);
void RemoveInputFor(HWND hwnd);
DWORD InputStatusBits();
POINT CursorPos();
void DrawCaretIfShown(Window* w, bool show);
void DestroyCaretOf(Window* w);
void ResetCursors();
void ResetCaret();
void ResetClipboard();

// ---- wake.cpp ---------------------------------------------------------------------------------
// The earliest due wake source; the ends of sounds count only with `sounds`.
uint64_t NextWakeDue(bool sounds = true);
void ResetWakeSources();

// ---- nonclient.cpp ----------------------------------------------------------------------------
void PaintNonClient(Window* w);
LRESULT NonClientHitTest(Window* w, POINT screen_pt);
HBRUSH SysBrush(int index);
void ResetSysColors();
void ReleaseSysObjects();

// ---- winpos.cpp -------------------------------------------------------------------------------
void ResetWindowPositions();

// ---- reset.cpp --------------------------------------------------------------------------------
// Every module of the window manager back to a fresh session, each through its own reset.
void ResetWindowManager();

}  // namespace plat::user
