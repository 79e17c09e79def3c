// The layer's two basic cycles on the headless backend: a message's round trip through the queue
// (PostMessage, GetMessage, DispatchMessage to a window procedure), and a repaint of a globe-sized
// picture (InvalidateRect, WM_PAINT, BitBlt of 312 x 312 from a memory DC to the screen, present).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "platform/gdi/screen.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

namespace pt = plat::testing;

namespace {

constexpr UINT kPing = WM_USER + 1;
constexpr int kSide = 312;
long g_pings = 0;
HDC g_picture = nullptr;

LRESULT CALLBACK BenchProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kPing) {
    g_pings += static_cast<long>(wparam);
    return 0;
  }
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    BitBlt(dc, 0, 0, kSide, kSide, g_picture, 0, 0, SRCCOPY);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

HWND StartWithWindow(benchmark::State& state) {
  if (!pt::Start({800, 600, 32})) {
    state.SkipWithError("the layer did not start");
    return nullptr;
  }
  WNDCLASS wc{};
  wc.lpfnWndProc = BenchProc;
  wc.hInstance = GetModuleHandle(nullptr);
  wc.lpszClassName = "BenchWindow";
  RegisterClass(&wc);
  HWND hwnd = CreateWindowEx(0, "BenchWindow", "bench", WS_POPUP | WS_VISIBLE, 100, 80, kSide, kSide, nullptr,
                             nullptr, wc.hInstance, nullptr);
  if (!hwnd) state.SkipWithError("no window");
  pt::RunUntilIdle();
  return hwnd;
}

void BM_MessageRoundTrip(benchmark::State& state) {
  HWND hwnd = StartWithWindow(state);
  if (!hwnd) return;
  g_pings = 0;
  MSG msg;
  for (auto _ : state) {
    PostMessage(hwnd, kPing, 1, 0);
    GetMessage(&msg, nullptr, 0, 0);
    DispatchMessage(&msg);
  }
  if (g_pings != static_cast<long>(state.iterations())) state.SkipWithError("a message went missing");
  pt::Stop();
}
BENCHMARK(BM_MessageRoundTrip);

void BM_InvalidatePaintBlitPresent(benchmark::State& state) {
  HWND hwnd = StartWithWindow(state);
  if (!hwnd) return;
  // The picture: a 312 x 312 device bitmap filled from a true-colour DIB with a pattern, selected
  // into a memory DC, as the globe view keeps its frame.
  HDC screen = GetDC(hwnd);
  g_picture = CreateCompatibleDC(screen);
  HBITMAP dib = CreateCompatibleBitmap(screen, kSide, kSide);
  ReleaseDC(hwnd, screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = kSide;
  bi.bmiHeader.biHeight = -kSide;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> px(kSide * kSide);
  for (int i = 0; i < kSide * kSide; ++i) px[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  if (!dib || SetDIBits(g_picture, dib, 0, kSide, px.data(), &bi, DIB_RGB_COLORS) != kSide) {
    state.SkipWithError("no picture bitmap");
    pt::Stop();
    return;
  }
  HGDIOBJ old = SelectObject(g_picture, dib);

  for (auto _ : state) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    plat::gdi::FlushScreen();
  }
  if (pt::Pixel(100, 80) != (px[0] & 0xFFFFFF)) state.SkipWithError("the picture did not reach the screen");
  SelectObject(g_picture, old);
  DeleteObject(dib);
  DeleteDC(g_picture);
  g_picture = nullptr;
  pt::Stop();
}
BENCHMARK(BM_InvalidatePaintBlitPresent);

}  // namespace

BENCHMARK_MAIN();
