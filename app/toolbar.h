// The tool bar: a strip along the top of a frame window's client area holding a row of controls
// (the tools) side by side from the left. The strip is the parent of the tools' windows, so it
// receives their commands, owner-draw and colour messages; it hands them to the tools and passes
// commands on to the frame window. Tools can be added at either end, hidden, shown and removed;
// the tools behind them shift to close or open the gap.
#pragma once

#include <cstdint>

#include "app/controls.h"
#include "classlib/sequential.h"

struct Size {
  int32_t width = 0;
  int32_t height = 0;
  Size(int32_t w, int32_t h) : width(w), height(h) {}
  // A 4:3 shape: the height is width / 1.3333333333333333, truncated toward zero.
  explicit Size(int32_t w) : width(w), height(static_cast<int32_t>(w / 1.3333333333333333)) {}
  Size(const Size&) = default;
  Size& operator=(const Size&) = default;
};

class Tool : public Object {
 public:
  Tool(Control* control, Size size, int32_t keepControl);
  // Deletes the control unless it is kept.
  ~Tool() override;
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;

  Control* control;
  Size size;
  int32_t keepControl;
  int32_t shown = 1;
};

class ToolBar : public ChildWindow {
 public:
  explicit ToolBar(WindowObject* owner);
  // Deletes every tool (and through them the controls they do not keep).
  ~ToolBar() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  LRESULT Process_DRAWITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The tool's control first, then the owner; answers the owner's result.
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_CTLCOLOR(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The strip is a static, which lets the mouse through to what lies below it, and with it past
  // the tools it holds: the strip takes the mouse as any window does.
  LRESULT Process_NCHITTEST(UINT message, WPARAM wParam, LPARAM lParam) override;
  // A private copy for the strip, shared with every tool, when it differs from the current one.
  HBRUSH SetBrush(HBRUSH brush) override;

  // Makes the strip across the owner's client area and a window for every tool; 0 on failure.
  virtual int CreateW(HBRUSH brush);

  // where: 0 at the left end, 1 at the right end; other values and null tools do nothing.
  void addTool(Tool* tool, int where);
  void hideTool(Tool* tool);
  void showTool(Tool* tool);
  // Takes the tool off the strip and deletes it; a control the tool does not keep loses its
  // window with it.
  void removeTool(Tool* tool);
  void setWidth(int32_t width);
  uint32_t count() const;
  // The first tool whose control has that id, else theUndefined.
  Object* findTool(int32_t id) const;

 private:
  void addFirst(Tool* tool);
  void addLast(Tool* tool);
  // Creates the tool's control at x on the strip; 0 on failure.
  int createToolWindow(Tool* tool, int32_t x);
  // Moves every tool after `from` in the list by dx (hide, show, remove).
  void shiftToolsAfter(Tool* from, int32_t dx);
  Tool* toolAt(uint32_t i) const;
  bool holds(const Tool* tool) const;

  WindowObject* owner;
  List tools;
};
