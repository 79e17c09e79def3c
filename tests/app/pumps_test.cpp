// The pumps of long operations: what they drop, what they dispatch, the one command they hold
// back, the quit message they keep for the main loop, and the timed waits on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "app/program.h"
#include "app/pumps.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

namespace {

// One record for all probe windows, in order of arrival. Each entry keeps its window, so Seen can
// separate them.
std::vector<MSG> g_seen;

// Messages outside this list are handled but not recorded, which keeps paint and activation
// traffic out of the expected lists. A test that expects a new message id must add it here first.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND || message == WM_CLOSE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_KEYDOWN ||
      message == WM_USER || message == WM_TIMER || message == WM_SYSCOMMAND) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    g_seen.push_back(m);
    if (message == WM_CLOSE || message == WM_SYSCOMMAND) return 0;  // never close for real
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// These values only have to differ. The instance a window was created with is what tells the
// program's own window from that of another program.
HINSTANCE const kOwnInstance = reinterpret_cast<HINSTANCE>(0x5150);
HINSTANCE const kOtherInstance = reinterpret_cast<HINSTANCE>(0x7070);

class PumpTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    // The filters compare a window's instance with this global, so it must be set before a pump
    // runs.
    AppInstance = kOwnInstance;
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = kOwnInstance;
    wc.lpszClassName = "PumpProbe";
    RegisterClass(&wc);
    own = CreateWindowEx(0, "PumpProbe", "own", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, nullptr,
                         nullptr, kOwnInstance, nullptr);
    other = CreateWindowEx(0, "PumpProbe", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 10, 200, 150, nullptr,
                           nullptr, kOtherInstance, nullptr);
    ASSERT_TRUE(own && other);
    // Creating and showing the windows leaves messages behind. They are dispatched and then
    // forgotten, so a test sees just what it posted.
    Drain();
    g_seen.clear();
  }
  // The windows go first and their last messages are drained while the platform still runs.
  // AppInstance is cleared so that the next test starts without it.
  void TearDown() override {
    DestroyWindow(own);
    DestroyWindow(other);
    Drain();
    AppInstance = nullptr;
    plat::testing::Stop();
  }
  // A waiting quit is thrown away here, so it cannot leak from one test into the next. Use
  // TakeQuit where the quit matters.
  static void Drain() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
      if (m.message != WM_QUIT) DispatchMessage(&m);  // paints validate themselves
  }
  static std::vector<UINT> Seen(HWND w) {
    std::vector<UINT> ids;
    for (const MSG& m : g_seen)
      if (m.hwnd == w) ids.push_back(m.message);
    return ids;
  }
  // Dispatches whatever lies before the quit and stops once the quit is removed; its exit code
  // travels in wParam. False means the queue ran empty without one.
  static bool TakeQuit(int* code = nullptr) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        if (code) *code = static_cast<int>(m.wParam);
        return true;
      }
      DispatchMessage(&m);
    }
    return false;
  }
  HWND own = nullptr, other = nullptr;
};

TEST_F(PumpTest, FlushKeepsTheFirstCommandAndDropsInputToOwnWindowsOnly) {
  // Three commands, 101 to 103, so that the check below can tell the first from the later ones.
  for (int id = 1; id <= 3; ++id) PostMessage(own, WM_COMMAND, 100 + id, 0);
  const UINT dropped[] = {WM_LBUTTONDOWN, WM_KEYDOWN, WM_CLOSE, WM_SYSCOMMAND};
  for (UINT m : dropped) {
    PostMessage(own, m, 0, 0);
    PostMessage(other, m, 0, 0);
  }
  // A message that is not input must still reach the program's own window during the flush.
  PostMessage(own, WM_USER, 7, 0);

  FlushUserInput();

  // Nothing of the user's reached the program's own window; the other program's window got all.
  EXPECT_EQ(Seen(own), std::vector<UINT>{WM_USER});
  EXPECT_EQ(Seen(other), std::vector<UINT>(std::begin(dropped), std::end(dropped)));

  // Exactly the first command waits for the main loop.
  MSG m;
  // The filter range holds WM_COMMAND alone. The kept command must still name its window and carry
  // 101; the second peek shows that 102 and 103 are gone.
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(m.hwnd, own);
  EXPECT_EQ(m.wParam, 101u);
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
}

TEST_F(PumpTest, FlushWithNothingWaitingPostsNothing) {
  FlushUserInput();
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(PumpTest, EveryPumpKeepsAQuitForTheMainLoop) {
  // Lambdas without captures convert to plain function pointers, so pumps with different
  // parameters fit one table.
  struct Case {
    const char* name;
    void (*pump)();
  } cases[] = {
      {"PumpAllMessages", [] { PumpAllMessages(); }},
      {"FlushUserInput", [] { FlushUserInput(); }},
      {"WaitDispatching", [] { WaitDispatching(50); }},
      {"WaitSwallowingInput", [] { WaitSwallowingInput(50); }},
      {"WaitUntilMessage", [] { WaitUntilMessage(50, InputFilterListA, 13); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ordinary message gives each pump something to process besides the quit. TakeQuit then
    // has to remove the quit, or the next case would find it.
    PostMessage(own, WM_USER, 1, 0);
    PostQuitMessage(3);
    c.pump();
    // Starting at -1 keeps a missing quit from passing as code 3.
    int code = -1;
    EXPECT_TRUE(TakeQuit(&code));
    EXPECT_EQ(code, 3);
  }
  // The main loop ends on the kept quit.
  PostQuitMessage(9);
  PumpAllMessages();
  // If PumpAllMessages had swallowed the quit, this loop would have nothing to end it and the test
  // would hang.
  EXPECT_EQ(RunMainLoop(nullptr), 9u);
}

TEST_F(PumpTest, PumpOneMessageDropsInputDispatchesTheRestAndHandsBackTheQuit) {
  MSG m{};
  EXPECT_EQ(PumpOneMessage(&m), 0);  // empty queue

  PostMessage(own, WM_LBUTTONDOWN, 0, 0);
  // 1 means the message was taken and dropped. 0 covers the rest: an empty queue, a dispatched
  // message and a quit.
  EXPECT_EQ(PumpOneMessage(&m), 1);
  PostMessage(own, WM_COMMAND, 5, 0);
  EXPECT_EQ(PumpOneMessage(&m), 0);  // commands pass this one
  PostMessage(own, WM_COMMAND, 6, 0);
  // The variant without commands drops command 6, so the record below holds command 5 alone.
  EXPECT_EQ(PumpOneMessageNoCommands(&m), 1);
  EXPECT_EQ(Seen(own), std::vector<UINT>{WM_COMMAND});
  EXPECT_EQ(g_seen[0].wParam, 5u);

  PostQuitMessage(4);
  // The result is the same 0 as for an empty queue, so a caller has to look at m.message to notice
  // the quit. TakeQuit then finds it still waiting.
  EXPECT_EQ(PumpOneMessage(&m), 0);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_TRUE(TakeQuit());
}

TEST_F(PumpTest, InputListsNeedTheProgramsWindow) {
  // The message is filled in by hand and never queued, since these functions only examine it.
  MSG m{};
  m.message = WM_LBUTTONDOWN;
  m.hwnd = own;
  EXPECT_TRUE(IsInputMessage(&m));
  m.hwnd = other;
  EXPECT_FALSE(IsInputMessage(&m));
  m.hwnd = nullptr;
  m.message = WM_QUIT;
  EXPECT_FALSE(IsInputMessage(&m));  // the quit message belongs to no window
  m.hwnd = own;
  m.message = WM_COMMAND;
  EXPECT_FALSE(IsInputMessage(&m));
  EXPECT_TRUE(IsInputOrCommandMessage(&m));
  // Only the first `count` ids count.
  EXPECT_FALSE(IsMessageInList(&m, InputFilterListB, 6, kOwnInstance));
  // WM_COMMAND is the seventh entry of the list: a count of 6 stops just before it, and 7 includes
  // it.
  EXPECT_TRUE(IsMessageInList(&m, InputFilterListB, 7, kOwnInstance));
}

TEST_F(PumpTest, TimedWaitsRunTheirTimeAndKeepDispatching) {
  // Every read of the virtual tick count moves it a millisecond, so "at once" is a few reads.
  DWORD t0 = GetTickCount();
  // The waits answer the tick at which they ended. The unsigned subtraction stays right even if
  // the tick count wraps between the two reads.
  EXPECT_LE(WaitDispatching(0) - t0, 5u);
  t0 = GetTickCount();
  EXPECT_LE(BusyWait(0) - t0, 5u);

  // A 30 ms timer falls due at about 30, 60 and 90 ms within the 100 ms wait, hence at least three
  // recorded messages. They arrive only if the wait keeps dispatching.
  SetTimer(own, 1, 30, nullptr);
  const DWORD start = GetTickCount();
  const DWORD end = WaitDispatching(100);
  KillTimer(own, 1);
  EXPECT_GE(end - start, 100u);
  EXPECT_LT(end - start, 120u);
  EXPECT_GE(Seen(own).size(), 3u);  // the timer fired about three times on the way

  const DWORD busyStart = GetTickCount();
  EXPECT_GE(BusyWait(40) - busyStart, 40u);
}

TEST_F(PumpTest, SwallowingWaitDropsInputAndWaitUntilMessageEndsOnAListedOne) {
  PostMessage(own, WM_KEYDOWN, 'A', 0);
  PostMessage(own, WM_USER, 0, 0);
  WaitSwallowingInput(20);
  EXPECT_EQ(Seen(own), std::vector<UINT>{WM_USER});

  g_seen.clear();
  const UINT stopOn[] = {WM_USER};
  PostMessage(own, WM_USER, 0, 0);
  const DWORD start = GetTickCount();
  // The limit is 5000 ms, so ending within 100 shows that the listed message ended the wait and
  // not the clock. That message is still delivered to its window.
  const DWORD end = WaitUntilMessage(5000, stopOn, 1);
  EXPECT_LT(end - start, 100u);
  EXPECT_EQ(Seen(own), std::vector<UINT>{WM_USER});
}

}  // namespace

// The play loops' rule: which messages end the loop, which go back to the main loop, which are
// dropped and which reach their window, for the three shapes of the rule the loops use.
TEST_F(PumpTest, PlayLoopMessagesStopRepostDropOrDispatchByTarget) {
  // Both extra windows belong to the program's own instance, so only their role in PlayLoopWindows
  // sets them apart from the main window.
  HWND bar = CreateWindowEx(0, "PumpProbe", "bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 200, 200, 50, nullptr,
                            nullptr, kOwnInstance, nullptr);
  HWND stop = CreateWindowEx(0, "PumpProbe", "stop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 50, 50, nullptr,
                             nullptr, kOwnInstance, nullptr);
  ASSERT_TRUE(bar && stop);
  Drain();
  // Fields not named keep their defaults, so in this shape no window has its double clicks
  // dropped.
  const PlayLoopWindows plain{.main = own, .stop = stop};
  const PlayLoopWindows withBar{.main = own, .stop = stop, .doubleClickDropped = bar};
  const PlayLoopWindows mainDispatched{.main = own, .stop = stop, .mainReleasesDispatched = true};
  using A = PlayLoopAction;
  // Where the message ended up: lost, back in the queue, or handed to the window procedure.
  enum Where { Nowhere, Reposted, Delivered };
  // The result depends on target and shape. Command 2404 ends the loop while 3001 is dispatched. A
  // press on the main window is dropped, on the stop window it answers StopPressed and is used up,
  // and elsewhere it ends the loop and is reposted. Naming the bar drops its double clicks, yet a
  // button release on it still ends the loop. The third shape lets releases, but not presses,
  // reach the main window.
  const struct {
    const PlayLoopWindows* windows;
    HWND target;
    UINT message;
    WPARAM wParam;
    A action;
    Where where;
  } cases[] = {
      {&plain, own, WM_CLOSE, 0, A::StoppedToMain, Reposted},
      {&plain, other, WM_SYSCOMMAND, SC_CLOSE, A::StoppedToMain, Reposted},
      {&plain, own, WM_COMMAND, 2404, A::StoppedToMain, Reposted},
      {&plain, own, WM_COMMAND, 3001, A::Dispatched, Delivered},
      {&plain, own, WM_LBUTTONDOWN, 0, A::Dropped, Nowhere},
      {&plain, stop, WM_LBUTTONDOWN, 0, A::StopPressed, Nowhere},
      {&plain, other, WM_LBUTTONDOWN, 0, A::StoppedByClick, Reposted},
      {&plain, own, WM_LBUTTONUP, 0, A::Dropped, Nowhere},
      {&plain, bar, WM_LBUTTONDBLCLK, 0, A::StoppedByClick, Reposted},
      {&withBar, bar, WM_LBUTTONDBLCLK, 0, A::Dropped, Nowhere},
      {&withBar, bar, WM_LBUTTONUP, 0, A::StoppedByClick, Reposted},
      {&mainDispatched, own, WM_LBUTTONUP, 0, A::Dispatched, Delivered},
      {&mainDispatched, own, WM_LBUTTONDOWN, 0, A::Dropped, Nowhere},
      {&plain, own, WM_USER, 0, A::Dispatched, Delivered},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "message " << c.message << " wParam " << c.wParam);
    g_seen.clear();
    // The message is built here and not taken from the queue, so one found there afterwards was
    // put back by TakePlayLoopMessage.
    MSG m{};
    m.hwnd = c.target;
    m.message = c.message;
    m.wParam = c.wParam;
    EXPECT_EQ(TakePlayLoopMessage(m, *c.windows), c.action);
    // Delivery shows only for messages that RecordingProc records, so a new Delivered case must
    // use one of those.
    const bool delivered = !g_seen.empty();
    MSG waiting{};
    // PM_REMOVE takes the reposted message out, so it cannot be mistaken for the result of the
    // next case.
    const bool reposted = PeekMessage(&waiting, c.target, c.message, c.message, PM_REMOVE) != FALSE;
    EXPECT_EQ(delivered, c.where == Delivered);
    EXPECT_EQ(reposted, c.where == Reposted);
  }
  PostQuitMessage(3);
  MSG quit{};
  // The quit is removed first. TakeQuit can then succeed only if TakePlayLoopMessage posted it
  // again with its exit code.
  ASSERT_TRUE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(TakePlayLoopMessage(quit, plain), A::StoppedToMain);
  int code = 0;
  EXPECT_TRUE(TakeQuit(&code));
  EXPECT_EQ(code, 3);
  DestroyWindow(bar);
  DestroyWindow(stop);
}
