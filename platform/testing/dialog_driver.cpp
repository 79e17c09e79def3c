// The test steps that answer modal dialogs, message boxes and menus when their loops fall idle,
// and the readers of what they show.
#include "platform/testing/dialog_driver.h"

#include <cctype>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/testing/testing.h"
#include "platform/user/dialog.h"
#include "platform/user/menu_track.h"
#include "platform/user/queue.h"

namespace plat::testing {
namespace {

// The pointer stays null until the first RunStepsWhenIdle, which is why StepsLeft tests it before
// asking for a size.
std::shared_ptr<std::deque<std::function<void()>>>& Steps() {
  static std::shared_ptr<std::deque<std::function<void()>>> steps;
  return steps;
}

// The buffer has one extra byte for the terminator, and the string is then cut at the first NUL,
// so a reported length larger than the real text leaves no padding. For "OK" three bytes are
// allocated and two are kept.
std::string WindowText(HWND w) {
  int n = GetWindowTextLength(w);
  std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
  GetWindowText(w, s.data(), n + 1);
  s.resize(std::strlen(s.c_str()));
  return s;
}

std::string ClassOf(HWND w) {
  char name[64] = {};
  GetClassName(w, name, sizeof name);
  return name;
}

// The casts matter for characters above 127: where char is signed they would reach tolower as
// negative values, which it does not allow.
bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// An '&' is dropped and the character after it is copied untested, so "&File" gives "File" and
// "A&&B" gives "A&B". A lone '&' at the very end stays.
std::string WithoutMnemonic(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    out.push_back(s[i]);
  }
  return out;
}

bool ClickAt(POINT p) {
  Click(p.x, p.y);
  return true;
}

}  // namespace

// The queue is shared between Steps and the hook, so StepsLeft counts exactly what the hook has
// yet to run. A second call replaces both together, and steps left from the first call are
// dropped.
void RunStepsWhenIdle(std::vector<std::function<void()>> steps) {
  auto queue = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
  Steps() = queue;
  plat::user::SetIdleHook([queue]() {
    if (queue->empty()) return false;
    // The step leaves the queue before it runs. If it opens another modal loop, the hook called
    // from there goes on with the following step instead of repeating this one.
    std::function<void()> step = std::move(queue->front());
    queue->pop_front();
    // Inside the program's loop input is only queued: the loop takes it when this returns.
    SetAutoRun(false);
    step();
    SetAutoRun(true);
    return true;
  });
}

int StepsLeft() { return Steps() ? static_cast<int>(Steps()->size()) : 0; }

HWND OpenDialog() {
  HWND modal = plat::user::dlg::InnermostModal();
  if (modal && IsWindowVisible(modal)) return modal;
  HWND active = GetActiveWindow();
  if (active && ClassOf(active) == plat::user::dlg::DialogClassName()) return active;
  return nullptr;
}

std::string Caption(HWND dialog) { return dialog ? WindowText(dialog) : std::string(); }

std::string BoxText(HWND dialog) {
  if (dialog == nullptr) return {};
  // When the dialog has a control with this id, its text alone is the answer, even if empty; the
  // static texts are gathered only when there is no such control.
  HWND text = GetDlgItem(dialog, 0xFFFF);
  if (text) return WindowText(text);
  std::string out;
  // The walk goes from the first child through its siblings, so controls nested inside another
  // child are not visited.
  for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!SameNoCase(ClassOf(w), "Static")) continue;
    if (!out.empty()) out += "\n";
    out += WindowText(w);
  }
  return out;
}

std::string ControlText(HWND dialog, int id) {
  HWND w = dialog ? GetDlgItem(dialog, id) : nullptr;
  return w ? WindowText(w) : std::string();
}

std::vector<int> ButtonIds(HWND dialog) {
  std::vector<int> ids;
  for (HWND w = dialog ? GetWindow(dialog, GW_CHILD) : nullptr; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!SameNoCase(ClassOf(w), "Button")) continue;
    // The type is a value in the masked low bits, not a flag, so it must be compared whole. Check
    // boxes and radio buttons share the "Button" class and drop out here.
    DWORD type = static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)) & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) ids.push_back(GetDlgCtrlID(w));
  }
  return ids;
}

std::string ButtonCaption(HWND dialog, int id) { return WithoutMnemonic(ControlText(dialog, id)); }

POINT CenterOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// True means that the click was injected, not that the control reacted: visibility is checked, but
// not whether the control is enabled.
bool PressButton(HWND dialog, int id) {
  HWND w = dialog ? GetDlgItem(dialog, id) : nullptr;
  if (w == nullptr || !IsWindowVisible(w)) return false;
  return ClickAt(CenterOf(w));
}

// Both captions lose their mnemonic marks first, so "yes" finds "&Yes". The first match decides:
// if that button is hidden the answer is false and no later one is tried.
bool PressButtonByCaption(HWND dialog, const char* caption) {
  for (int id : ButtonIds(dialog)) {
    if (SameNoCase(ButtonCaption(dialog, id), WithoutMnemonic(caption))) return PressButton(dialog, id);
  }
  return false;
}

// The click comes first so that the field can take the focus before the keys arrive. When TypeText
// refuses the text, the click has already been made.
bool TypeInto(HWND dialog, int id, const std::string& text) {
  if (!PressButton(dialog, id)) return false;
  return TypeText(text);
}

bool MenuItemCenter(int level, int index, POINT* screen) {
  RECT r;
  if (!plat::user::menu::ItemRectOnScreen(level, index, &r)) return false;
  *screen = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  return true;
}

bool ClickMenuItem(int level, int index) {
  POINT p;
  if (!MenuItemCenter(level, index, &p)) return false;
  return ClickAt(p);
}

int OpenMenuLevels() { return plat::user::menu::OpenLevels(); }

}  // namespace plat::testing
