// Appw: its dictionary of child controls, and the parent's notifications (commands, owner
// drawing, measuring, colours) handed to the control they concern.
#include "app/appw.h"

#include <iostream>
#include <vector>

#include "app/placelist.h"
#include "app/program.h"
#include "platform/win.h"

// Keeps a frame window's child controls under their ids and passes the notifications Windows sends
// to the parent on to the control concerned. The handlers turn a message into an id, look it up
// through findControl and let the control answer; an unknown id gives 0 or, for commands, goes to
// ProcessOwnCommand. The font, colour and brush setters visit the controls first, working from the
// frame's old value, and change the frame last. openDlg takes the look, creates the window,
// applies the look to the controls and then completes the menu, calling AfterCreate and AfterMenu
// on the way.
ClassDescriptor Appw::classDescriptor("Appw");

namespace {

// Takes a control's entry out of the dictionary and frees the entry and its key; the control
// itself stays with the caller.
void FreeEntry(Dictionary& controls, Association* pair) {
  // The entry is removed while it and its key are still whole, and the key pointer is copied out
  // before the pair that holds it is deleted.
  controls.remove(*pair);
  Object* key = pair->key;
  delete pair;
  delete key;
}

}  // namespace

Appw::Appw() : WindowObject_withMenu(nullptr, nullptr) {}

Appw::~Appw() {
  // The entries are gathered first, so no iterator is running over the dictionary while FreeEntry
  // takes them out.
  std::vector<Object*> entries;
  for (CollectionIterator it(controls); !it.done(); it.advance()) entries.push_back(it.current());
  for (Object* entry : entries) {
    if (IsUndefined(entry)) continue;
    FreeEntry(controls, static_cast<Association*>(entry));
  }
}

const ClassDescriptor& Appw::isA() const { return classDescriptor; }

template <typename Each>
void Appw::forEachControl(Each each) const {
  // Works from a copy of the pointers, so `each` may change the dictionary without upsetting an
  // iterator. It must not delete a control that is still to be visited, as the copy would then
  // hold a dead pointer.
  std::vector<Control*> found;
  for (CollectionIterator it(controls); !it.done(); it.advance()) {
    Object* entry = it.current();
    if (IsUndefined(entry)) continue;
    Object* value = static_cast<Association*>(entry)->value;
    if (!IsUndefined(value)) found.push_back(static_cast<Control*>(value));
  }
  for (Control* c : found) each(c);
}

Control* Appw::findControl(int32_t id) const {
  Object* found = controls.at(Integer(id));
  return IsUndefined(found) ? nullptr : static_cast<Control*>(found);
}

uint32_t Appw::CountControls() const { return controls.size(); }

void Appw::addControl(Control* control, int32_t id) {
  if (!control) return;
  // The id is set before the dictionary is asked, so a control refused as a duplicate carries the
  // new id all the same.
  control->SetControlId(id);
  Integer* key = new Integer(id);
  // The dictionary keeps the first control of an id and frees its own entry for the second;
  // the key made here is freed with it.
  if (!controls.atPut(key, control)) delete key;
}

int Appw::removeControl(int32_t id) {
  Control* control = findControl(id);
  if (!control) {
    std::cerr << "Failed to delete control in BOOL Appw:removeControl" << std::endl;
    return 0;
  }
  // The window goes first, then the entry, and the object last, so the entry is gone before the
  // control it points to is deleted.
  control->Destroy();
  Object* entry = controls.associationAt(Integer(id));
  if (!IsUndefined(entry)) FreeEntry(controls, static_cast<Association*>(entry));
  delete control;
  return 1;
}

int Appw::Destroy() {
  toolStrip.Destroy();
  return WindowObject::Destroy();
}

LRESULT Appw::ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  // A notification code in the high word changes the number looked up: id 200 with code 0 is
  // looked up as 200, with code 1 as 65736.
  if (Control* c = findControl(static_cast<int32_t>(static_cast<uint32_t>(wParam))))
    return c->ProcessControlCommand(message, wParam, lParam);
  return ProcessOwnCommand(message, wParam, lParam);
}

LRESULT Appw::Process_MEASUREITEM(UINT message, WPARAM wParam, LPARAM lParam) {
  if (Control* c = findControl(static_cast<int32_t>(static_cast<uint32_t>(wParam))))
    return c->MeasureItem(message, wParam, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
  return 0;
}

LRESULT Appw::Process_DRAWITEM(UINT, WPARAM, LPARAM lParam) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  if (!item) return 0;
  if (Control* c = findControl(static_cast<int32_t>(GetWindowLongPtr(item->hwndItem, GWLP_ID))))
    return c->OREDrawImage(item);
  return 0;
}

LRESULT Appw::Process_CTLCOLOR(UINT message, WPARAM wParam, LPARAM lParam) {
#ifdef ORBEL_WIN16
  // The 16-bit message carries the control in the low word of lParam and its kind in the high word.
  const HWND control = reinterpret_cast<HWND>(static_cast<uintptr_t>(LOWORD(lParam)));
#else
  const HWND control = reinterpret_cast<HWND>(lParam);
#endif
  const int32_t id = GetDlgCtrlID(control);
  // Id 700 is looked up as 200, while 500 itself is looked up unchanged. A control to be coloured
  // under its own id therefore needs an id of 500 or less.
  const bool offset = id > ControlIdOffset;
  Control* c = findControl(offset ? id - ControlIdOffset : id);
  if (!c) return 0;
  // The offset id is a place list's search edit, which the list colours as an edit.
  if (offset)
    if (auto* list = dynamic_cast<PlaceList*>(c))
      return reinterpret_cast<LRESULT>(list->EditCtlColor(message, reinterpret_cast<HDC>(wParam), lParam));
  return reinterpret_cast<LRESULT>(c->CtlColor(message, reinterpret_cast<HDC>(wParam), lParam));
}

HFONT Appw::SetFont(HFONT font) {
  // The old value must be read before the base call at the end replaces it, or no control could be
  // matched against it. The two colour setters follow the same order.
  const HFONT old = GetFont();
  forEachControl([&](Control* c) {
    if (c->GetFont() == old) c->SetFont(font);
  });
  return WindowObject::SetFont(font);
}

COLORREF Appw::SetTextColour(COLORREF colour) {
  const COLORREF old = GetTextColour();
  forEachControl([&](Control* c) {
    if (c->GetTextColour() == old) c->SetTextColour(colour);
  });
  return WindowObject::SetTextColour(colour);
}

COLORREF Appw::SetBackColour(COLORREF colour) {
  const COLORREF old = GetBackColour();
  forEachControl([&](Control* c) {
    if (c->GetBackColour() == old) c->SetBackColour(colour);
  });
  return WindowObject::SetBackColour(colour);
}

HBRUSH Appw::SetBrush(HBRUSH brush) {
  LOGBRUSH given{};
  const bool readable = brush && GetObject(brush, sizeof given, &given) == sizeof given;
  const HBRUSH current = GetBrush();
  // A brush that cannot be read, or one that looks like the current brush, leaves the controls as
  // they are; the frame still takes it below.
  if (readable && !(current && SameLogBrush(current, brush))) {
    UnrealizeObject(brush);
    forEachControl([&](Control* c) {
      HBRUSH like = current ? current : c->GetBrush();
      // Each control receives a brush of its own made from the same description, so none of them
      // depends on the lifetime of the brush passed in.
      c->ReplaceBrush(like, CreateBrushIndirect(&given));
    });
  }
  return WindowObject::SetBrush(brush);
}

// openDlg calls these two hooks but does not look at their results.
int Appw::AfterCreate() { return 1; }
int Appw::AfterMenu() { return 1; }
void Appw::UpdateControls() {}
LRESULT Appw::ProcessOwnCommand(UINT, WPARAM, LPARAM) { return 0; }

void Appw::ApplyLookToControls() {
  forEachControl([&](Control* c) {
    // The control's own brush is passed as the one to match, so a readable brush matches itself
    // and gives way to the frame's, whatever its look.
    c->ShareBrush(c->GetBrush(), GetBrush());
    c->SetTextColour(GetTextColour());
    c->SetBackColour(GetBackColour());
    c->SetFont(GetFont());
  });
}

void Appw::DestroyControls() {
  // The frame's brush is named as the one to keep, since controls may be sharing it. The control
  // objects and their dictionary entries remain.
  forEachControl([&](Control* c) { c->DestroyAndFreeBrush(GetBrush()); });
}

namespace {

struct PlaceMenuItem {
  UINT position;
  UINT id;
  const char* text;
};

// The positions rise, so each insertion lands where the table says and does not shift the ones
// before it.
constexpr PlaceMenuItem kPlaceMenuItems[] = {
    {4, 142, "&Cities"}, {5, 143, "Map &Pins"},        {6, 144, "&Mountains"}, {7, 145, "&Ocean Depths"},
    {8, 229, "&Rivers"}, {9, 230, "&Seas and Lakes"}, {10, 146, "&Volcanoes"},
};

}  // namespace

int Appw::openDlg(Rect r, HBRUSH brush, HFONT font, COLORREF textColour, COLORREF backColour) {
  SetFont(font);
  SetTextColour(textColour);
  SetBackColour(backColour);
  SetBrush(brush);
  createClamped("WOBJClass", "Orbel Main Window", WS_OVERLAPPEDWINDOW, r.x, r.y, r.width, r.height, nullptr, menu,
                menuInstance, nullptr);
  if (!GetHandle()) {
    std::cerr << "Error: couldn't create Appw in Appw::openDlg()" << std::endl;
    return 0;
  }
  // Controls added in this hook receive the look from the next call; controls added later have to
  // be given it separately.
  AfterCreate();
  ApplyLookToControls();
  loadMenu("MENU_APPW", GetAppInstance());
  // Index 2 is the third popup of the menu bar. Without one the items are left out and the window
  // still opens.
  if (HMENU display = GetSubMenu(menu, 2))
    for (const PlaceMenuItem& item : kPlaceMenuItems)
      InsertMenu(display, item.position, MF_BYPOSITION | MF_STRING, item.id, item.text);
  AfterMenu();
  toolStrip.SetBrush(brush);
  return 1;
}
