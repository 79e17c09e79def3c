// Child windows and controls. A ChildWindow lives inside a parent window under a control id and
// owns either a window of the framework's class "ChildClass" or a system control whose procedure
// it replaces by ChildObjectWindowProc (subclassing): the control's messages then reach the
// object's handlers, and what the object leaves unhandled goes on to the procedure the control had
// before. Control is the base of every control proper: a background brush of its own, its answer
// to the colour messages, mouse moves forwarded to the parent, and the operations through which
// the frame window hands it owner-draw, measure and colour notifications.
#pragma once

#include <cstdint>

#include "app/window.h"
#include "platform/controls.h"
#include "platform/types.h"

class ChildWindow : public WindowObject {
 public:
  explicit ChildWindow(int32_t dialogCode);
  ChildWindow(int32_t id, int32_t dialogCode);
  // Does not destroy the window. A window that outlives its object gets its own procedure back,
  // so it goes on as the plain system control (and frees what it keeps when it ends).
  ~ChildWindow() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  // The saved procedure when the window is subclassed, else DefWindowProc.
  LRESULT DefProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Unregisters the object and clears its handle. The saved procedure does not see WM_DESTROY;
  // it is put back, so the control's own end of the window (WM_NCDESTROY) still reaches it.
  LRESULT Process_DESTROY() override;
  LRESULT Process_GETDLGCODE(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The client area in the parent's client coordinates.
  Rect GetRect() override;

  // A placeholder: reports that it was called, then makes a 30 x 30 "ChildClass" child at (10, 10).
  virtual int CreateW(HWND parent, HFONT font);
  // A visible "ChildClass" child at `rect`.
  virtual int CreateW(HWND parent, HFONT font, const char* title, DWORD style, Rect rect);
  // The creation every control ends in: a window of `className` with exactly `style`, the control
  // id as child id, registered and subclassed. 0 when the object has a window already or the
  // window cannot be made.
  int CreateW(HWND parent, HFONT font, const char* className, const char* title, DWORD style, Rect rect);

  void subclass();
  void unsubclass();

  int32_t GetControlId() const { return controlId; }
  void SetControlId(int32_t id) { controlId = id; }
  WNDPROC GetSavedProcedure() const { return savedProcedure; }

 protected:
  int32_t controlId = 0;
  int32_t dialogCode = 0;
  WNDPROC savedProcedure = nullptr;
  WNDPROC ownProcedure;
};

class Control : public ChildWindow {
 public:
  Control();
  explicit Control(int32_t id);
  Control(int32_t id, int32_t first, int32_t second);

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  // Posts the move to the parent in the parent's coordinates, then lets the control see it.
  LRESULT Process_MOUSEMOVE(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Fills the client area with the control brush (1); without one, DefProc.
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The font the window reports (WM_GETFONT); null for the system font.
  HFONT GetFont() override;
  // Controls keep the font their window has: this changes nothing.
  HFONT SetFont(HFONT font) override;
  // Drops the control brush, then keeps a private copy as WindowObject does; GetBrush still
  // answers the control brush (now null).
  HBRUSH SetBrush(HBRUSH brush) override;
  HBRUSH GetBrush() override;

  virtual void ClearText();
  virtual int OREDrawImage(DRAWITEMSTRUCT* item);
  virtual int IsOwnerDrawn();
  // The answer to the colour messages routed by the frame window: the DC gets the text and
  // background colours, the control brush (possibly null) is returned.
  virtual HBRUSH CtlColor(UINT message, HDC dc, LPARAM lParam);
  virtual LRESULT MeasureItem(UINT message, WPARAM wParam, MEASUREITEMSTRUCT* measure);
  // Takes `brush` as control brush when the control has none or `like` looks like the current
  // one; the brush stays its creator's.
  virtual void ShareBrush(HBRUSH like, HBRUSH brush);
  // Takes `brush` as control brush and owns it; the previous one is deleted when `like` differs
  // from it and the control owned it.
  virtual void ReplaceBrush(HBRUSH like, HBRUSH brush);
  // Deletes the control brush (when owned and not `keep`), then destroys the window.
  virtual int DestroyAndFreeBrush(HBRUSH keep);

  int32_t GetFirstValue() const { return firstValue; }
  int32_t GetSecondValue() const { return secondValue; }
  bool OwnsControlBrush() const { return ownsBrush; }

 protected:
  int32_t firstValue = 0;
  int32_t secondValue = 0;
  HBRUSH controlBrush = nullptr;
  // Set for a brush handed over by ReplaceBrush (the frame makes one per control); a shared brush
  // stays with whoever made it and is never deleted here.
  bool ownsBrush = false;
};

// Registers "ChildClass"; answers its atom, 0 on failure.
ATOM RegisterChildWindowClass();

// 1 when two brushes have equal LOGBRUSHes (style, colour, hatch); a null or unreadable brush
// equals nothing.
int SameLogBrush(HBRUSH a, HBRUSH b);
