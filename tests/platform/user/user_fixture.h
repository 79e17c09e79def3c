// Shared set-up of the window manager's tests: the layer started headless, a test class whose
// procedure records every message, and helpers to read the record.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "platform/user/queue.h"
#include "platform/win.h"

namespace usertest {

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};

inline std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

// Per-window overrides: answer a message yourself (return true and set *result).
using Override = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline Override& Hook() {
  static Override hook;
  return hook;
}

inline LRESULT CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Log().push_back(Logged{hwnd, msg, wparam, lparam});
  LRESULT r = 0;
  if (Hook() && Hook()(hwnd, msg, wparam, lparam, &r)) return r;
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

// The messages of one window (or all windows) among `of_interest`, in order.
inline std::vector<UINT> Messages(HWND hwnd, const std::vector<UINT>& of_interest) {
  std::vector<UINT> out;
  for (const Logged& l : Log()) {
    if (hwnd && l.hwnd != hwnd) continue;
    if (std::find(of_interest.begin(), of_interest.end(), l.msg) != of_interest.end()) out.push_back(l.msg);
  }
  return out;
}

inline int Count(HWND hwnd, UINT msg) {
  int n = 0;
  for (const Logged& l : Log())
    if (l.hwnd == hwnd && l.msg == msg) ++n;
  return n;
}

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    Log().clear();
    Hook() = nullptr;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "LogClass";
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  void TearDown() override {
    Hook() = nullptr;
    plat::testing::Stop();
  }
  static HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(0x400000); }

  HWND Top(int x, int y, int w, int h, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, HWND owner = nullptr) {
    return CreateWindowEx(0, "LogClass", "Top", style, x, y, w, h, owner, nullptr, Instance(), nullptr);
  }
  HWND Child(HWND parent, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE, int id = 1) {
    return CreateWindowEx(0, "LogClass", "", style, x, y, w, h, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                          Instance(), nullptr);
  }
};

}  // namespace usertest
