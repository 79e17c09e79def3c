// WindowObject_withMenu (its menu bar, tool strip and clamped creation) and DlgBox (a dialog
// bound to its object, OK and Cancel ending it).
#include "app/framewin.h"

#include "app/program.h"
#include "app/registry.h"
#include "platform/win.h"

// ---- WindowObject_withMenu ----------------------------------------------------------------------

ClassDescriptor WindowObject_withMenu::classDescriptor("WindowObject_withMenu");

// No window exists yet at this point, so the menu loaded here is only kept. The create methods
// hand it to window creation later.
WindowObject_withMenu::WindowObject_withMenu(const char* name, HINSTANCE instance)
    : toolStrip(this), menuInstance(instance ? instance : GetAppInstance()) {
  if (name) loadMenu(name, GetAppInstance());
}

WindowObject_withMenu::~WindowObject_withMenu() {
  // Still set only when no Process_DESTROY has run, since that handler clears the field after
  // destroying the menu.
  if (menu) DestroyMenu(menu);
}

const ClassDescriptor& WindowObject_withMenu::isA() const { return classDescriptor; }

LRESULT WindowObject_withMenu::Process_DESTROY() {
  if (menu) {
    DestroyMenu(menu);
    // Cleared so that neither the destructor nor a later setMenu destroys the same handle a second
    // time.
    menu = nullptr;
  }
  return WindowObject::Process_DESTROY();
}

LRESULT WindowObject_withMenu::Process_SIZE(UINT, WPARAM, LPARAM) { return 0; }

LRESULT WindowObject_withMenu::Process_MOVE(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefProc(message, wParam, lParam);
}

// The new menu is attached before the old one is destroyed, so the window never holds a dead
// handle. Passing the menu that is already held leaves it alive.
void WindowObject_withMenu::setMenu(HMENU newMenu) {
  if (IsWindow(GetHandle())) SetMenu(GetHandle(), newMenu);
  if (menu && menu != newMenu) DestroyMenu(menu);
  menu = newMenu;
}

void WindowObject_withMenu::loadMenu(const char* name, HINSTANCE instance) {
  // The name is kept even when LoadMenu fails and the menu ends up null.
  menuName = name;
  setMenu(LoadMenu(instance ? instance : GetAppInstance(), name));
}

// Only the right and bottom edges are checked. On a screen 1024 wide, x = 900 with width = 300
// ends at 1200, so x becomes 724. A window wider than the screen gets a negative x: width 1200
// gives -176. The sums are taken in 64 bits so that large arguments cannot overflow.
int WindowObject_withMenu::createClamped(const char* className, const char* title, DWORD style, int x, int y,
                                         int width, int height, HWND parent, HMENU m, HINSTANCE instance,
                                         void* createParam) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // CW_USEDEFAULT is a request, not a place: leave it to window creation.
  if (x != CW_USEDEFAULT && width != CW_USEDEFAULT && int64_t{x} + width > screenWidth) x = screenWidth - width;
  if (y != CW_USEDEFAULT && height != CW_USEDEFAULT && int64_t{y} + height > screenHeight) y = screenHeight - height;
  return createWindow(className, title, style, x, y, width, height, parent, m, instance, createParam);
}

int WindowObject_withMenu::create() { return create(nullptr); }

int WindowObject_withMenu::create(const char* name) {
  if (name) loadMenu(name, nullptr);
  // With CW_USEDEFAULT for x and width, the system picks place and size itself and ignores the
  // zeros given for y and height.
  return createClamped("WOBJClass", "WOBJClass", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr,
                       menu, GetAppInstance(), nullptr);
}

int WindowObject_withMenu::create(const char* name, DWORD extraStyle, int x, int y, int width, int height,
                                  HWND parent) {
  if (name) loadMenu(name, nullptr);
  // extraStyle is or-ed in, so it can add style bits but not take away those of
  // WS_OVERLAPPEDWINDOW.
  return createClamped("WOBJClass", "WOBJClass", WS_OVERLAPPEDWINDOW | extraStyle, x, y, width, height, parent, menu,
                       GetAppInstance(), nullptr);
}

// ---- DlgBox -------------------------------------------------------------------------------------

ClassDescriptor DlgBox::classDescriptor("DlgBox");

DlgBox::DlgBox(WindowHandle p, HINSTANCE i, const char* name) : instance(i), parent(p), templateName(name) {}

DlgBox::~DlgBox() {
  if (GetHandle() || modelessWindow) End(IDCANCEL);
}

const ClassDescriptor& DlgBox::isA() const { return classDescriptor; }

LRESULT DlgBox::DefProc(UINT, WPARAM, LPARAM) { return 0; }

LRESULT DlgBox::ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  // The whole wParam is compared, so the same id with a notification code in its high word, such
  // as 0x00010001, goes to ProcessOtherCommand.
  if (wParam == 1) return ProcessOK(message, wParam, lParam);
  if (wParam == 2) return ProcessCancel(message, wParam, lParam);
  return ProcessOtherCommand(message, wParam, lParam);
}

HWND DlgBox::CreateModeless() {
  modelessWindow = CreateDialogParam(instance, templateName, parent.handle, ObjectDialogProc, reinterpret_cast<LPARAM>(this));
  // Needed for a template without WS_VISIBLE, which CreateDialogParam leaves hidden.
  if (modelessWindow) ShowWindow(modelessWindow, SW_SHOW);
  return modelessWindow;
}

// Blocks until the dialog ends. modelessWindow stays null meanwhile, which is how End tells a
// modal dialog from a modeless one.
INT_PTR DlgBox::DoModal() {
  return DialogBoxParam(instance, templateName, parent.handle, ObjectDialogProc, reinterpret_cast<LPARAM>(this));
}

void DlgBox::End(INT_PTR result) {
  if (modelessWindow) {
    HWND window = modelessWindow;
    // Cleared before DestroyWindow, which sends its messages before it returns: a handler that
    // calls End again must not find the old handle. `result` has no receiver in the modeless case
    // and is dropped.
    modelessWindow = nullptr;
    DestroyWindow(window);
    return;
  }
  // EndDialog only marks the dialog as finished. The dialog manager takes it down after the
  // running handler returns, and DoModal then returns `result`.
  if (GetHandle()) EndDialog(GetHandle(), result);
}

LRESULT DlgBox::ProcessOtherCommand(UINT, WPARAM, LPARAM) { return 0; }

LRESULT DlgBox::ProcessOK(UINT, WPARAM, LPARAM) {
  End(1);
  return 1;
}

LRESULT DlgBox::ProcessCancel(UINT, WPARAM, LPARAM) {
  End(2);
  return 1;
}
