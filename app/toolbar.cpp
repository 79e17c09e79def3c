// ToolBar: its row of tools laid out from the left, added at either end, hidden, shown and
// removed, and the tools' messages passed on to them and to the frame window.
#include "app/toolbar.h"

#include <cstdlib>

#include "platform/win.h"

// ---- Tool ---------------------------------------------------------------------------------------

ClassDescriptor Tool::classDescriptor("Tool");

Tool::Tool(Control* c, Size s, int32_t keep) : control(c), size(s), keepControl(keep) {}

// A kept control belongs to someone else and outlives the tool; otherwise the tool is the owner
// and the control goes with it.
Tool::~Tool() {
  if (!keepControl && control) delete control;
}

const ClassDescriptor& Tool::isA() const { return classDescriptor; }

// Hash and order both come from the control, so two tools compare as their controls do. A tool
// without a control hashes to 0.
uint32_t Tool::hash() const { return control ? control->hash() : 0; }

// Answers 0 for an object of another class and whenever either control is null, so the cast and
// the call below are reached with two real tools.
int Tool::less(const Object& other) const {
  if (&other.isA() != &classDescriptor) return 0;
  const Tool& o = static_cast<const Tool&>(other);
  if (!control || !o.control) return 0;
  return control->less(*o.control) ? 1 : 0;
}

// ---- ToolBar ------------------------------------------------------------------------------------

ClassDescriptor ToolBar::classDescriptor("ToolBar");

ToolBar::ToolBar(WindowObject* o) : ChildWindow(0), owner(o) {}

ToolBar::~ToolBar() {
  while (tools.size() > 0) {
    Object* first = tools.first();
    // The entry leaves the list before its tool is deleted, so the list never holds a pointer to a
    // dead tool.
    tools.removeFirst();
    if (!IsUndefined(first)) delete static_cast<Tool*>(first);
  }
}

const ClassDescriptor& ToolBar::isA() const { return classDescriptor; }

Tool* ToolBar::toolAt(uint32_t i) const {
  Object* o = tools.elementAt(i);
  // The list answers the undefined object where it has nothing to give; that becomes null here,
  // and callers can test the pointer.
  return IsUndefined(o) ? nullptr : static_cast<Tool*>(o);
}

// Compares addresses without reading through the pointer, which is why hideTool and showTool ask
// this before they look at the tool's shown flag. Null must be ruled out first, since an undefined
// entry also reads as null.
bool ToolBar::holds(const Tool* tool) const {
  for (uint32_t i = 0; i < tools.size(); ++i)
    if (toolAt(i) == tool) return true;
  return false;
}

uint32_t ToolBar::count() const { return tools.size(); }

Object* ToolBar::findTool(int32_t id) const {
  for (uint32_t i = 0; i < tools.size(); ++i) {
    Tool* t = toolAt(i);
    if (t && t->control && t->control->GetControlId() == id) return t;
  }
  return &theUndefined;
}

int ToolBar::createToolWindow(Tool* tool, int32_t x) {
  HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  const Rect at(x, 0, tool->size.width, tool->size.height);
  Control* c = tool->control;
  // The qualified call bypasses any override of CreateW in the control's own class. With
  // BS_OWNERDRAW Windows sends WM_DRAWITEM to the strip, and Process_DRAWITEM hands it back to the
  // control.
  if (c->IsOwnerDrawn()) return c->ChildWindow::CreateW(GetHandle(), system, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, at);
  return c->ChildWindow::CreateW(GetHandle(), system, "button", "Tool", WS_CHILD | WS_VISIBLE, at);
}

int ToolBar::CreateW(HBRUSH brush) {
  RECT client{0, 0, 0, 0};
  HWND ownerWindow = owner ? owner->GetHandle() : nullptr;
  GetClientRect(ownerWindow, &client);
  int32_t tallest = 0;
  for (uint32_t i = 0; i < tools.size(); ++i)
    if (Tool* t = toolAt(i); t && t->size.height > tallest) tallest = t->size.height;
  // The strip must exist before the tools because its handle is their parent. The 2 makes room for
  // the one-pixel border above and below: a tallest tool of 24 gives a window of 26 with a client
  // height of 24.
  if (!ChildWindow::CreateW(ownerWindow, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), "static", "",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER,
                            Rect(0, 0, client.right - client.left, tallest + 2)))
    return 0;
  int result = 1;
  int32_t x = 0;
  for (uint32_t i = 0; i < tools.size(); ++i) {
    Tool* t = toolAt(i);
    if (!t || !t->control) {
      MessageBox(GetHandle(), "A tool in the list is undefined.", "Error in ToolBar::CreateW(WindowHandle)", MB_ICONERROR);
      std::exit(-1);
    }
    result = createToolWindow(t, x);
    if (!result) return 0;
    // Tools stand edge to edge: widths 30, 40 and 20 put them at x 0, 30 and 70.
    x += t->size.width;
  }
  // Set after the tools have their windows, so that the brush is shared with each control and the
  // strip is repainted. A null brush means light grey.
  SetBrush(brush ? brush : static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  return result;
}

void ToolBar::addTool(Tool* tool, int where) {
  // Both helpers read tool->control without a test of their own, so a tool without one is turned
  // away here.
  if (!tool || !tool->control) return;
  if (where == 0) addFirst(tool);
  if (where == 1) addLast(tool);
}

void ToolBar::addFirst(Tool* tool) {
  // A control that already has a window is not taken in. Before the strip itself exists the tool
  // is just listed, and CreateW makes its window later.
  if (tool->control->GetHandle()) return;
  if (GetHandle()) {
    for (uint32_t i = 0; i < tools.size(); ++i) {
      Control* c = toolAt(i)->control;
      Rect r = c->GetRect();
      r.x += tool->size.width;
      c->Move(r, TRUE);
    }
    createToolWindow(tool, 0);
  }
  // Listed only after the loop above, which would otherwise move the new tool by its own width
  // too.
  tools.addFirst(tool);
}

void ToolBar::addLast(Tool* tool) {
  if (tool->control->GetHandle()) return;
  if (GetHandle()) {
    int32_t x = 0;
    if (tools.size() > 0) {
      // The new place is read from the last control's actual rectangle, not summed from widths: a
      // last tool at x 70 and 20 wide puts the new one at 90.
      Rect last = toolAt(tools.size() - 1)->control->GetRect();
      x = last.x + last.width;
    }
    createToolWindow(tool, x);
  }
  tools.addLast(tool);
}

// Tools before `from`, and `from` itself, stay where they are. Position in the list decides, so
// `from` must still be listed when this runs; if it is not found, nothing moves.
void ToolBar::shiftToolsAfter(Tool* from, int32_t dx) {
  bool after = false;
  for (uint32_t i = 0; i < tools.size(); ++i) {
    Tool* t = toolAt(i);
    if (t == from) {
      after = true;
      continue;
    }
    if (!after || !t->control || !t->control->GetHandle()) continue;
    HWND w = t->control->GetHandle();
    // Wipe where the control stood, then move it without painting and let it paint anew.
    RECT old{0, 0, 0, 0};
    GetWindowRect(w, &old);
    // The two corners of the rectangle are converted as two points, from screen coordinates to the
    // strip's, which InvalidateRect expects.
    MapWindowPoints(nullptr, GetHandle(), reinterpret_cast<POINT*>(&old), 2);
    InvalidateRect(GetHandle(), &old, TRUE);
    Rect r = t->control->GetRect();
    r.x += dx;
    t->control->Move(r, FALSE);
    InvalidateRect(w, nullptr, TRUE);
  }
}

void ToolBar::hideTool(Tool* tool) {
  // Hiding a tool twice would shift its neighbours twice, hence the test of the flag. The tool
  // keeps its place in the list and its own x: with tools at 0, 30 and 70, hiding the middle one,
  // 40 wide, moves the third to 30, and showTool moves it back to 70.
  if (!tool || !holds(tool) || !tool->shown) return;
  tool->shown = 0;
  if (tool->control->GetHandle()) ShowWindow(tool->control->GetHandle(), SW_HIDE);
  shiftToolsAfter(tool, -tool->size.width);
}

void ToolBar::showTool(Tool* tool) {
  if (!tool || !holds(tool) || tool->shown) return;
  tool->shown = 1;
  if (tool->control->GetHandle()) ShowWindow(tool->control->GetHandle(), SW_SHOWNORMAL);
  shiftToolsAfter(tool, tool->size.width);
}

void ToolBar::removeTool(Tool* tool) {
  if (!tool || !holds(tool)) return;
  // Must come before the list is rebuilt, because the shift finds the tools behind this one by its
  // place in the list.
  shiftToolsAfter(tool, -tool->size.width);
  // Tools compare by their controls' windows, so the list is rebuilt without this very tool.
  for (uint32_t n = tools.size(); n > 0; --n) {
    // One full turn of the list keeps the order: from A, B, C without B it goes B C A, then C A,
    // then A C.
    Object* first = tools.first();
    tools.removeFirst();
    if (first != tool) tools.addLast(first);
  }
  // The window goes first, since deleting the tool also deletes a control it does not keep.
  if (!tool->keepControl && tool->control && tool->control->GetHandle()) tool->control->Destroy();
  delete tool;
}

void ToolBar::setWidth(int32_t width) {
  if (!GetHandle()) return;
  RECT client{0, 0, 0, 0};
  GetClientRect(GetHandle(), &client);
  // The client height leaves out the border, so the 2 is added back; without it the strip would
  // lose two pixels of height at each call.
  MoveWindow(GetHandle(), 0, 0, width, client.bottom - client.top + 2, TRUE);
}

LRESULT ToolBar::ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  for (uint32_t i = 0; i < tools.size(); ++i) {
    Tool* t = toolAt(i);
    // The whole wParam is compared. A button click has notification code 0 in the high word, so
    // wParam equals the id; a message with another code matches no ordinary id and goes to the
    // owner alone.
    if (t && t->control && static_cast<WPARAM>(static_cast<uint32_t>(t->control->GetControlId())) == wParam) {
      t->control->ProcessControlCommand(message, wParam, lParam);
      break;
    }
  }
  HWND ownerWindow = owner ? owner->GetHandle() : nullptr;
  if (!ownerWindow) return 0;
  return SendMessage(ownerWindow, message, wParam, lParam);
}

LRESULT ToolBar::Process_DRAWITEM(UINT, WPARAM wParam, LPARAM lParam) {
  for (uint32_t i = 0; i < tools.size(); ++i) {
    Tool* t = toolAt(i);
    // The first control with the id gets the message, so ids on one strip need to be distinct.
    if (t && t->control && static_cast<WPARAM>(static_cast<uint32_t>(t->control->GetControlId())) == wParam)
      return t->control->OREDrawImage(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
  }
  return 0;
}

LRESULT ToolBar::Process_NCHITTEST(UINT message, WPARAM wParam, LPARAM lParam) {
  // DefWindowProc answers HTCLIENT over the client area, where a static's own procedure would
  // answer HTTRANSPARENT.
  return DefWindowProc(GetHandle(), message, wParam, lParam);
}

LRESULT ToolBar::Process_CTLCOLOR(UINT message, WPARAM wParam, LPARAM lParam) {
  for (uint32_t i = 0; i < tools.size(); ++i) {
    Tool* t = toolAt(i);
    // Colour messages carry the child's window handle in lParam, not its id, so the match is by
    // handle. Without a match the strip's own brush is the answer.
    if (t && t->control && t->control->GetHandle() && reinterpret_cast<LPARAM>(t->control->GetHandle()) == lParam)
      return reinterpret_cast<LRESULT>(t->control->CtlColor(message, reinterpret_cast<HDC>(wParam), lParam));
  }
  return reinterpret_cast<LRESULT>(GetBrush());
}

HBRUSH ToolBar::SetBrush(HBRUSH brush) {
  // An equal brush is not set or shared again, but the strip is repainted either way.
  if (!GetBrush() || !SameLogBrush(brush, GetBrush())) {
    WindowObject::SetBrush(brush);
    for (uint32_t i = 0; i < tools.size(); ++i)
      if (Tool* t = toolAt(i); t && t->control) t->control->ShareBrush(t->control->GetBrush(), brush);
  }
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
  return GetBrush();
}
