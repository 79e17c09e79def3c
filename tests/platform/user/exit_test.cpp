// The layer at the process's exit: main registers the layer's stop with atexit before the program
// runs, and the program registers exit routines of its own that still destroy windows and post;
// the layer's tables are made on first use, mostly after both. The exit must run every handler
// and end with the program's status.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/layer.h"
#include "platform/win.h"

namespace {

HWND g_window = nullptr;

LRESULT CALLBACK PaintingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

// What the layer's own main does around WinMain, then a program's run and its exit routine; the
// process starts fresh so that every table is made here, after the layer's stop was registered.
[[noreturn]] void RunAndExit() {
  plat::LayerOptions options;
  options.backend = "headless";
  if (!plat::StartLayer(options)) std::_Exit(3);
  std::atexit([] {
    plat::StopLayer();
    std::fputs("layer stopped", stderr);
  });

  WNDCLASS wc{};
  wc.lpfnWndProc = PaintingProc;
  wc.lpszClassName = "ExitTestWindow";
  RegisterClass(&wc);
  g_window = CreateWindow("ExitTestWindow", "exit", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, nullptr,
                          nullptr, nullptr);
  if (!g_window) std::_Exit(4);
  std::atexit([] {
    // A program's exit routine: its window goes, and the messages that raises are posted.
    PostMessage(g_window, WM_USER, 0, 0);
    DestroyWindow(g_window);
  });
  ShowWindow(g_window, SW_SHOWNORMAL);
  UpdateWindow(g_window);
  SetFocus(g_window);
  CreateCaret(g_window, nullptr, 2, 12);
  ShowCaret(g_window);
  SetTimer(g_window, 1, 100, nullptr);
  HDC dc = GetDC(g_window);
  ReleaseDC(g_window, dc);
  PostMessage(g_window, WM_USER + 1, 0, 0);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  std::exit(0);
}

TEST(LayerExitDeathTest, ExitRunsTheProgramsRoutinesAndStopsTheLayerCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunAndExit(), testing::ExitedWithCode(0), "layer stopped");
}

}  // namespace
