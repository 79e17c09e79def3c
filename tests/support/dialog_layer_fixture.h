// A headless layer with the menu, dialog and control code installed, and a window procedure that
// records what it is sent — for the tests of menus, dialogs and the standard controls.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/user/menubar_hooks.h"
#include "platform/win.h"

namespace orbel::test {

struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

// Everything the recording windows were sent, in order.
inline std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

inline std::vector<Seen> Only(UINT msg) {
  std::vector<Seen> out;
  for (const Seen& s : Log())
    if (s.msg == msg) out.push_back(s);
  return out;
}

// The recording window's procedure; answers what `answer` says for a message, else the default.
using Answer = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, bool* handled);
inline Answer& RecorderAnswer() {
  static Answer answer = nullptr;
  return answer;
}

inline LRESULT CALLBACK RecorderProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log().push_back({h, m, w, l});
  if (RecorderAnswer()) {
    bool handled = false;
    LRESULT r = RecorderAnswer()(h, m, w, l, &handled);
    if (handled) return r;
  }
  return DefWindowProc(h, m, w, l);
}

class DialogLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    plat::user::InstallDialogLayer();
    Log().clear();
    RecorderAnswer() = nullptr;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecorderProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "Recorder";
    RegisterClass(&wc);
  }
  void TearDown() override {
    RecorderAnswer() = nullptr;
    plat::testing::Stop();
  }

  HWND Frame(HMENU menu = nullptr, int x = 40, int y = 30, int w = 500, int h = 360) {
    HWND f = CreateWindowEx(0, "Recorder", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, w, h, nullptr, menu,
                            nullptr, nullptr);
    plat::testing::RunUntilIdle();
    return f;
  }
};

}  // namespace orbel::test
