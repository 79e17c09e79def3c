// The program's drop-down list: an owner-drawn push button whose face shows the selected item
// (an optional small bitmap and its text) with a small arrow, and a popup menu of every item that
// opens over the button so that the selected row lies on it. It answers the combo box messages
// itself and tells its parent of a new choice with CBN_SELCHANGE.
#pragma once

#include <cstdint>

#include "app/controls.h"
#include "classlib/sequential.h"
#include "classlib/values.h"
#include "platform/gdi.h"

class PopItem : public Object {
 public:
  PopItem(const char* text, HBITMAP bitmap, int32_t value);  // keeps a copy of the bitmap
  ~PopItem() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;

  void setBitmap(HBITMAP bitmap);

  String text;
  int32_t value;
  HBITMAP bitmap = nullptr;
};

class PopupList : public Control {
 public:
  PopupList();
  explicit PopupList(int32_t id);
  PopupList(int32_t id, int32_t first, int32_t second);
  ~PopupList() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;

  LRESULT Paint(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_DRAWITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MEASUREITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;
  void ClearText() override;
  // The button window at `rect`; 0 when the object has a window already or it cannot be made.
  virtual int CreateW(HWND parent, Rect rect);
  using ChildWindow::CreateW;

  // The combo box messages, one operation each.
  virtual LRESULT CbAddString(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbDeleteString(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbGetCount(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbGetCurSel(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbGetLBText(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbGetLBTextLen(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbInsertString(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbResetContent(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbFindString(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbFindStringExact(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbSelectString(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbSetCurSel(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbShowDropDown(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbGetItemData(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbSetItemData(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CbGetDroppedState(UINT message, WPARAM wParam, LPARAM lParam);

  void addItem(const char* text, HBITMAP bitmap, int32_t value);
  // Inserted before the item at `index`, which must be below the number of items.
  void insertItem(int32_t index, const char* text, HBITMAP bitmap, int32_t value);
  void setCurSel(int32_t index);
  int32_t getCurSel() const { return selection; }
  const char* selectedText() const;
  void setFaceFont(const LOGFONT& description);
  void setFaceBrush(const LOGBRUSH& description);
  // The item at `index` (-1: the first); theUndefined past the end.
  Object* itemAt(int32_t index) const;
  int32_t itemCount() const { return static_cast<int32_t>(items.size()); }

  // What it paints behind its face: the owner's bitmap (not owned) in the palette, or none.
  void setBackground(HBITMAP bitmap, HPALETTE palette) {
    background = bitmap;
    backgroundPalette = palette;
  }

  HPALETTE backgroundPalette = nullptr;
  HBITMAP background = nullptr;  // the owner's, not owned
  int32_t itemsPerColumn = 0;

 protected:
  PopItem* item(int32_t index) const;  // null when there is none
  void init();
  void notify(int code, bool post);
  void drawBackground(HDC dc, const RECT& r);
  int32_t find(WPARAM start, const char* text, bool exact) const;
  void removeAt(int32_t index);

  List items;
  int32_t selection = 0;
  HFONT font = nullptr;
  HBRUSH brush = nullptr;
  HMENU menu = nullptr;
};
