/*
 * Checks the path of a message from window procedure to handler: a handle is looked up in the
 * registry, the object found there is passed to RouteMessage, and one virtual handler answers.
 * Recorder objects stand at the end of that path and note which handler was called, while made-up
 * handles take the place of real windows. The registry and its live count are shared by all tests,
 * so each test compares with the count it started from and leaves no registration behind. The
 * dialog tests follow the same path with binding at WM_INITDIALOG and release at WM_NCDESTROY, and
 * the last ones cover the base class defaults, ordering and hashing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/registry.h"
#include "app/window.h"
#include "platform/win.h"

namespace {

// Small numbers become distinct values that are not null, for example 1 gives 0x10 and 5 gives
// 0x50. No real window stands behind them.
HWND FakeHandle(uintptr_t n) { return reinterpret_cast<HWND>(n << 4); }

// Records which handler each routed message reached; each answers its own number.
class Recorder : public Base_WObj {
 public:
  std::vector<std::string> calls;
  // Runs inside ProcessLeftBD, so a test can route further messages while that handler is still
  // active.
  std::function<void()> duringLeftDown;

// Defines an override that notes its own name and answers a fixed number. Nearly all the numbers
// equal the message id, such as 275 for WM_TIMER (0x0113), so a wrong route shows in the result as
// well as in the name.
#define REC(name, value)                                      \
  LRESULT name(UINT m, WPARAM w, LPARAM l) override {         \
    calls.push_back(#name);                                   \
    return value;                                             \
  }
  REC(Process_CREATE, 1) REC(Process_MOVE, 3) REC(Process_SIZE, 5) REC(Process_ACTIVATE, 6)
  REC(Process_SETFOCUS, 7) REC(Process_SETTEXT, 12) REC(Paint, 15) REC(Process_CLOSE, 16)
  REC(Process_ERASEBKGND, 20) REC(Process_CTLCOLOR, 25) REC(Process_ACTIVATEAPP, 28)
  REC(Process_SETCURSOR, 32) REC(Process_MOUSEACTIVATE, 33) REC(Process_GETMINMAXINFO, 36)
  REC(Process_DRAWITEM, 43) REC(Process_MEASUREITEM, 44) REC(Process_WINDOWPOSCHANGED, 71)
  REC(Process_NCDESTROY, 130) REC(Process_NCHITTEST, 132) REC(Process_GETDLGCODE, 135)
  REC(Process_NCMOUSEMOVE, 160) REC(Process_KEYDOWN, 256) REC(ProcessKeyUp, 257) REC(Process_CHAR, 258)
  REC(ProcessInitDialog, 272) REC(ProcessCommand, 273) REC(Process_SYSCOMMAND, 274) REC(Process_TIMER, 275)
  REC(Process_VSCROLL, 277) REC(Process_INITMENU, 278) REC(Process_INITMENUPOPUP, 279)
  REC(Process_MENUSELECT, 287) REC(Process_MENUCHAR, 288) REC(Process_MOUSEMOVE, 512) REC(ProcessLeftUp, 514)
  REC(Process_LBUTTONDBLCLK, 515) REC(Process_RBUTTONDOWN, 516) REC(Process_RBUTTONUP, 517)
  REC(Process_RBUTTONDBLCLK, 518) REC(Process_PARENTNOTIFY, 528) REC(Process_QUERYNEWPALETTE, 783)
  REC(Process_PALETTECHANGED, 785) REC(Process_MCINOTIFY, 953) REC(Process_USER, 1024)
  REC(Process_USER100, 1124) REC(Process_USER101, 1125) REC(Process_USER102, 1126) REC(Process_USER103, 1127)
  REC(Process_USER104, 1128) REC(ProcessOtherMessage, 9999)
#undef REC
  LRESULT ProcessLeftBD(UINT, WPARAM, LPARAM) override {
    // The name is noted before the hook runs, so the outer call comes first in the record.
    calls.push_back("ProcessLeftBD");
    // Calling an empty std::function throws, so the hook runs only where a test has set one.
    if (duringLeftDown) duringLeftDown();
    return 513;
  }
  // This handler takes no parameters, so the macro cannot produce it.
  LRESULT Process_DESTROY() override {
    calls.push_back("Process_DESTROY");
    return 2;
  }
};

// Adding 7000 sets these answers apart from those of Recorder and still shows which message came:
// MM_WOM_OPEN (0x03BB, 955) gives 7955.
LRESULT FakeWaveOut(HWND window, UINT message, WPARAM, LPARAM) { return 7000 + static_cast<LRESULT>(message); }

// WM_ACTIVATE is the odd row: Recorder would answer 6, so a result of 0 and an empty record show
// that its handler is not called. Among the colour messages, 0x0019 and WM_CTLCOLOREDIT share one
// handler, while the button and list box ones fall through to ProcessOtherMessage.
TEST(RouteMessage, EachMessageReachesItsOneHandler) {
  struct Case {
    UINT message;
    const char* handler;  // null: answered 0 without a handler
    LRESULT result;
  } cases[] = {
      {WM_CREATE, "Process_CREATE", 1}, {WM_DESTROY, "Process_DESTROY", 2}, {WM_MOVE, "Process_MOVE", 3},
      {WM_SIZE, "Process_SIZE", 5}, {WM_ACTIVATE, nullptr, 0}, {WM_SETFOCUS, "Process_SETFOCUS", 7},
      {WM_SETTEXT, "Process_SETTEXT", 12}, {WM_PAINT, "Paint", 15}, {WM_CLOSE, "Process_CLOSE", 16},
      {WM_ERASEBKGND, "Process_ERASEBKGND", 20}, {0x0019, "Process_CTLCOLOR", 25},
      {WM_ACTIVATEAPP, "Process_ACTIVATEAPP", 28}, {WM_SETCURSOR, "Process_SETCURSOR", 32},
      {WM_MOUSEACTIVATE, "Process_MOUSEACTIVATE", 33}, {WM_GETMINMAXINFO, "Process_GETMINMAXINFO", 36},
      {WM_DRAWITEM, "Process_DRAWITEM", 43}, {WM_MEASUREITEM, "Process_MEASUREITEM", 44},
      {WM_WINDOWPOSCHANGED, "Process_WINDOWPOSCHANGED", 71}, {WM_NCDESTROY, "Process_NCDESTROY", 130},
      {WM_NCHITTEST, "Process_NCHITTEST", 132}, {WM_GETDLGCODE, "Process_GETDLGCODE", 135},
      {WM_NCMOUSEMOVE, "Process_NCMOUSEMOVE", 160}, {WM_KEYDOWN, "Process_KEYDOWN", 256},
      {WM_KEYUP, "ProcessKeyUp", 257}, {WM_CHAR, "Process_CHAR", 258}, {WM_INITDIALOG, "ProcessInitDialog", 272},
      {WM_COMMAND, "ProcessCommand", 273}, {WM_SYSCOMMAND, "Process_SYSCOMMAND", 274},
      {WM_TIMER, "Process_TIMER", 275}, {WM_VSCROLL, "Process_VSCROLL", 277}, {WM_INITMENU, "Process_INITMENU", 278},
      {WM_INITMENUPOPUP, "Process_INITMENUPOPUP", 279}, {WM_MENUSELECT, "Process_MENUSELECT", 287},
      {WM_MENUCHAR, "Process_MENUCHAR", 288}, {WM_CTLCOLOREDIT, "Process_CTLCOLOR", 25},
      {WM_MOUSEMOVE, "Process_MOUSEMOVE", 512}, {WM_LBUTTONDOWN, "ProcessLeftBD", 513},
      {WM_LBUTTONUP, "ProcessLeftUp", 514}, {WM_LBUTTONDBLCLK, "Process_LBUTTONDBLCLK", 515},
      {WM_RBUTTONDOWN, "Process_RBUTTONDOWN", 516}, {WM_RBUTTONUP, "Process_RBUTTONUP", 517},
      {WM_RBUTTONDBLCLK, "Process_RBUTTONDBLCLK", 518}, {WM_PARENTNOTIFY, "Process_PARENTNOTIFY", 528},
      {WM_QUERYNEWPALETTE, "Process_QUERYNEWPALETTE", 783}, {WM_PALETTECHANGED, "Process_PALETTECHANGED", 785},
      {MM_MCINOTIFY, "Process_MCINOTIFY", 953}, {WM_USER, "Process_USER", 1024},
      {WM_USER + 100, "Process_USER100", 1124}, {WM_USER + 101, "Process_USER101", 1125},
      {WM_USER + 102, "Process_USER102", 1126}, {WM_USER + 103, "Process_USER103", 1127},
      {WM_USER + 104, "Process_USER104", 1128},
      // Not in the table: the other colour messages and the middle button.
      {WM_CTLCOLORBTN, "ProcessOtherMessage", 9999}, {WM_CTLCOLORLISTBOX, "ProcessOtherMessage", 9999},
      {WM_MBUTTONDOWN, "ProcessOtherMessage", 9999}, {WM_USER + 105, "ProcessOtherMessage", 9999},
      {WM_GETTEXT, "ProcessOtherMessage", 9999},
  };
  for (const Case& c : cases) {
    // A new recorder for each row, so the call count belongs to that message alone.
    Recorder r;
    EXPECT_EQ(RouteMessage(&r, c.message, 0, 0), c.result) << std::hex << c.message;
    if (c.handler) {
      // ASSERT, because the next line reads the first element and must not run on an empty record.
      ASSERT_EQ(r.calls.size(), 1u) << std::hex << c.message;
      EXPECT_EQ(r.calls[0], c.handler);
    } else {
      EXPECT_TRUE(r.calls.empty()) << std::hex << c.message;
    }
  }
}

TEST(RouteMessage, WaveOutNotificationsGoToTheSoundTrackPlayer) {
  // The handler is global to the program. The old one is put back at the end so that other tests
  // are not affected.
  WaveOutMessageHandler old = SetWaveOutMessageHandler(FakeWaveOut);
  Recorder r;
  for (UINT m : {MM_WOM_OPEN, MM_WOM_CLOSE, MM_WOM_DONE}) EXPECT_EQ(RouteMessage(&r, m, 0, 0), 7000 + LRESULT(m));
  EXPECT_TRUE(r.calls.empty());
  SetWaveOutMessageHandler(old);
}

// While one keyboard or mouse handler runs, the other guarded messages of every object are
// dropped; the rest still get through, and the guard is free again afterwards.
TEST(RouteMessage, TheInputGuardDropsNestedInputOnly) {
  // Two objects are used because the guard is shared: a handler running in outer also blocks input
  // meant for other.
  Recorder outer, other;
  std::vector<LRESULT> nested;
  outer.duringLeftDown = [&] {
    for (UINT m : {WM_KEYDOWN, WM_KEYUP, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                   WM_RBUTTONUP, WM_RBUTTONDBLCLK})
      nested.push_back(RouteMessage(&other, m, 0, 0));
    nested.push_back(RouteMessage(&other, WM_PAINT, 0, 0));
    nested.push_back(RouteMessage(&other, WM_CHAR, 0, 0));
  };
  EXPECT_EQ(RouteMessage(&outer, WM_LBUTTONDOWN, 0, 0), 513);
  // Nine zeros for the nine guarded messages, then 15 from Paint and 258 from Process_CHAR.
  // WM_CHAR gets through although it comes from the keyboard.
  EXPECT_EQ(nested, (std::vector<LRESULT>{0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 258}));
  EXPECT_EQ(other.calls, (std::vector<std::string>{"Paint", "Process_CHAR"}));
  // The same message was dropped a moment ago; its normal answer shows that the guard was released
  // when the outer handler returned.
  EXPECT_EQ(RouteMessage(&other, WM_KEYDOWN, 0, 0), 256);
}

TEST(WindowRegistry, NewestRegistrationWinsAndEachRemovalTakesOne) {
  // Other objects may be registered already, so the test compares with this starting value and not
  // with zero.
  const int32_t before = LiveWindowCount();
  Recorder a, b;
  a.SetHandle(FakeHandle(1));
  b.SetHandle(FakeHandle(1));
  // The same handle is registered three times, for a, b and a again. The count goes up by three
  // because it counts registrations, not distinct objects or handles.
  RegisterWindowObject(&a);
  RegisterWindowObject(&b);
  RegisterWindowObject(&a);
  EXPECT_EQ(LiveWindowCount(), before + 3);
  EXPECT_EQ(FindWindowObject(FakeHandle(1)), &a);
  // A handle that is not registered yields the shared theUndefined object, not null.
  EXPECT_EQ(FindWindowObject(FakeHandle(2)), &theUndefined);
  // Takes away just the newest entry of a, leaving a and b with b on top. Once b is removed too,
  // the older entry of a answers again.
  UnregisterWindowObject(&a);
  EXPECT_EQ(FindWindowObject(FakeHandle(1)), &b);
  UnregisterWindowObject(&b);
  EXPECT_EQ(FindWindowObject(FakeHandle(1)), &a);
  EXPECT_EQ(FindWindowHandle(&a), FakeHandle(1));
  // The search from object to handle goes by registration: b still stores its handle but is no
  // longer registered, so the answer is null.
  EXPECT_EQ(FindWindowHandle(&b), nullptr);
  // Removes by handle instead of by object, which clears the last entry of a.
  UnregisterWindowHandle(WindowHandle(FakeHandle(1)));
  EXPECT_EQ(FindWindowObject(FakeHandle(1)), &theUndefined);
  EXPECT_EQ(LiveWindowCount(), before);
}

// A stray unregistration must not lower the count: it would end the program early or never.
TEST(WindowRegistry, UnregisteringAnUnknownObjectChangesNothing) {
  const int32_t before = LiveWindowCount();
  // Never registered and given no handle, so there is nothing for the removal to match.
  Recorder stray;
  UnregisterWindowObject(&stray);
  UnregisterWindowHandle(WindowHandle(FakeHandle(77)));
  EXPECT_EQ(LiveWindowCount(), before);
}

TEST(WindowRegistry, DeletingAnObjectWhoseWindowLivesTakesItOutOfTheRegistry) {
  const int32_t before = LiveWindowCount();
  // Allocated on the heap so that the test decides when the destructor runs. The object is
  // registered twice, and the destructor has to take out both entries or a lookup would return a
  // dangling pointer.
  auto* r = new Recorder;
  r->SetHandle(FakeHandle(5));
  RegisterWindowObject(r);
  RegisterWindowObject(r);
  delete r;
  EXPECT_EQ(FindWindowObject(FakeHandle(5)), &theUndefined);
  EXPECT_EQ(LiveWindowCount(), before);
  // The window procedure now gives the message the default processing instead of a freed object.
  EXPECT_EQ(ObjectWindowProc(FakeHandle(5), WM_USER + 100, 0, 0), DefWindowProc(FakeHandle(5), WM_USER + 100, 0, 0));
}

TEST(ObjectWindowProc, AnObjectThatNowHoldsAnotherHandleGetsNothing) {
  Recorder r;
  r.SetHandle(FakeHandle(8));
  RegisterWindowObject(&r);
  // As long as the handle matches, the procedure reaches the object. ChildObjectWindowProc finds
  // it by the same registration.
  EXPECT_EQ(ObjectWindowProc(FakeHandle(8), WM_USER + 100, 0, 0), 1124);
  EXPECT_EQ(ChildObjectWindowProc(FakeHandle(8), WM_TIMER, 0, 0), 275);
  // The registry still maps handle 8 to this object, but the object now holds 9. The window
  // procedure must notice the difference and not call it.
  r.SetHandle(FakeHandle(9));
  // Clears the two calls made while the handle still matched.
  r.calls.clear();
  ObjectWindowProc(FakeHandle(8), WM_USER + 100, 0, 0);
  EXPECT_TRUE(r.calls.empty());
  UnregisterWindowObject(&r);
}

// The answer to a command can be changed between messages, which lets one bound dialog show both a
// handled and an unhandled command.
class DialogRecorder : public Recorder {
 public:
  LRESULT answer = 1;
  LRESULT ProcessCommand(UINT, WPARAM, LPARAM) override {
    calls.push_back("ProcessCommand");
    return answer;
  }
};

TEST(ObjectDialogProc, BindsOnInitDialogAndUnbindsOnNcDestroy) {
  const int32_t before = LiveWindowCount();
  DialogRecorder d;
  HWND dialog = FakeHandle(20);
  // The lParam of WM_INITDIALOG carries the object. It is bound before its own handler runs, so
  // the answer is already that of ProcessInitDialog.
  EXPECT_EQ(ObjectDialogProc(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&d)), 272);
  EXPECT_EQ(d.GetHandle(), dialog);
  EXPECT_EQ(FindWindowObject(dialog), &d);
  EXPECT_EQ(ObjectDialogProc(dialog, WM_COMMAND, 1, 0), 1);
  // A dialog procedure reports an unhandled message with FALSE, so NotHandledResult has to come
  // out as 0 and not as its own value.
  d.answer = NotHandledResult;
  EXPECT_EQ(ObjectDialogProc(dialog, WM_COMMAND, 1, 0), 0);
  // The object still receives this message and its answer 130 is returned. Afterwards its handle
  // is null, the registration is gone and the count is back at the start.
  EXPECT_EQ(ObjectDialogProc(dialog, WM_NCDESTROY, 0, 0), 130);
  EXPECT_EQ(d.GetHandle(), nullptr);
  EXPECT_EQ(FindWindowObject(dialog), &theUndefined);
  EXPECT_EQ(LiveWindowCount(), before);
  EXPECT_EQ(d.calls, (std::vector<std::string>{"ProcessInitDialog", "ProcessCommand", "ProcessCommand", "Process_NCDESTROY"}));
}

TEST(ObjectDialogProc, ADialogWithoutAnObjectAnswersFalseAndStaysUnbound) {
  HWND dialog = FakeHandle(21);
  // Null and theUndefined both stand for having no object. Neither may be bound to the handle, and
  // WM_INITDIALOG answers 0.
  for (LPARAM given : {LPARAM(0), reinterpret_cast<LPARAM>(&theUndefined)}) {
    EXPECT_EQ(ObjectDialogProc(dialog, WM_INITDIALOG, 0, given), 0);
    EXPECT_EQ(FindWindowObject(dialog), &theUndefined);
  }
  // Later messages find no object and answer 0 as well, including WM_NCDESTROY, which has nothing
  // to unbind.
  for (UINT m : {WM_COMMAND, WM_PAINT, WM_NCDESTROY}) EXPECT_EQ(ObjectDialogProc(dialog, m, 0, 0), 0);
}

TEST(Base_WObj, DefaultsThatAnswerOnTheirOwn) {
  // Overrides nothing, so each answer below comes from the base class itself.
  class Plain : public Base_WObj {} w;
  w.SetHandle(FakeHandle(30));
  EXPECT_EQ(w.Process_PALETTECHANGED(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(FakeHandle(30)), 0), 0);
  EXPECT_EQ(w.Process_PALETTECHANGED(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(FakeHandle(31)), 0), 0);
  EXPECT_EQ(w.Process_QUERYNEWPALETTE(0, 0, 0), 0);
  EXPECT_EQ(w.ProcessInitDialog(0, 0, 0), 0);
  // These five private messages answer 1 by default, unlike the palette and dialog defaults above,
  // which answer 0.
  for (UINT m = WM_USER + 100; m <= WM_USER + 104; ++m) EXPECT_EQ(RouteMessage(&w, m, 0, 0), 1);
  EXPECT_EQ(w.ProcessControlCommand(0, 0, 0), 1);
  EXPECT_EQ(w.Destroy(), 0) << "a window that is not a real window cannot be destroyed";

  // A palette change caused by someone else asks the object to realise its palette again.
  struct Realiser : Base_WObj {
    // Counts the calls and also serves as the answer, so the first request returns 1.
    int realised = 0;
    LRESULT Process_QUERYNEWPALETTE(UINT, WPARAM, LPARAM) override { return ++realised; }
  } p;
  p.SetHandle(FakeHandle(32));
  // The wParam names the window that changed the palette. When it is the object's own window
  // nothing is realised, as answering one's own change could start an endless loop. The next line
  // names a different window, and the 1 is the first call of Process_QUERYNEWPALETTE.
  EXPECT_EQ(RouteMessage(&p, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(FakeHandle(32)), 0), 0);
  EXPECT_EQ(RouteMessage(&p, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(FakeHandle(33)), 0), 1);
}

TEST(Base_WObj, OrderAndHashFollowTheHandleWithinOneClass) {
  // Two objects of one class and one of another, so the order can be checked both within a class
  // and across classes.
  Base_WObj low, high;
  WindowObject other;
  low.SetHandle(FakeHandle(1));
  high.SetHandle(FakeHandle(2));
  other.SetHandle(FakeHandle(9));
  EXPECT_EQ(low.less(high), 1);
  EXPECT_EQ(high.less(low), 0);
  EXPECT_EQ(other.less(low), 0);  // different descriptors
  // Handle 1 is below handle 9, yet the answer is 0: objects of different classes are not ordered
  // either way.
  EXPECT_EQ(low.less(other), 0);
  // The hash is the low 32 bits of the handle, here 0x10, so objects with the same handle hash
  // alike.
  EXPECT_EQ(low.hash(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(FakeHandle(1))));
  EXPECT_STREQ(other.isA().name(), "WindowObject");
  EXPECT_STREQ(low.isA().name(), "Base_WObj");
  EXPECT_EQ(WindowHandle(FakeHandle(1)).less(WindowHandle(FakeHandle(3))), 1);
  EXPECT_EQ(WindowHandle(FakeHandle(3)).less(low), 0);
  EXPECT_EQ(GetWindowObjectHandle(&high), FakeHandle(2));
  // A null object is allowed and gives a null handle.
  EXPECT_EQ(GetWindowObjectHandle(nullptr), nullptr);
}

}  // namespace
