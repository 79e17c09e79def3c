// A small program that shows the whole layer in a real window: it starts the layer on the SDL2
// backend, opens an overlapped main window (caption and frame drawn by the layer) with a child
// window, paints a test card through the GDI, and runs the ordinary message loop until the window
// is closed, Escape is pressed or the given seconds have passed. Clicks leave red marks.
//
//   demo_sdl2 [seconds] [screenshot.png]
//
// With a screenshot path it saves what the window shows (after scaling) before it ends. The screen
// size and scale follow the settings (ORBEL_SCREEN, ORBEL_SCALE).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/sdl2/sdl2.h"
#include "platform/gdi/screen.h"
#include "platform/layer.h"
#include "platform/win.h"

namespace {

constexpr UINT_PTR kEndTimer = 1;
std::string g_shot;
int g_status = 0;

void Fill(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
  RECT r{x0, y0, x1, y1};
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// The 16 colours of the VGA palette as bars, a grey ramp and a line of text.
void PaintTestCard(HWND hwnd, HDC dc) {
  static const COLORREF vga[16] = {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                                   RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                                   RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                                   RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int w = rc.right, h = rc.bottom;
  for (int i = 0; i < 16; ++i) Fill(dc, i * w / 16, 0, (i + 1) * w / 16, h / 4, vga[i]);
  for (int x = 0; x < w; ++x) {
    int g = x * 255 / (w > 1 ? w - 1 : 1);
    Fill(dc, x, h / 4, x + 1, h / 4 + 24, RGB(g, g, g));
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  const char text[] = "3D Orbel - the system layer in a real window";
  TextOut(dc, 12, h / 4 + 40, text, static_cast<int>(sizeof text - 1));
  SelectObject(dc, old);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintTestCard(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      HDC dc = GetDC(hwnd);
      int x = static_cast<SHORT>(LOWORD(lparam)), y = static_cast<SHORT>(HIWORD(lparam));
      Fill(dc, x - 4, y - 4, x + 4, y + 4, RGB(255, 0, 0));
      ReleaseDC(hwnd, dc);
      return 0;
    }
    case WM_KEYDOWN:
      if (wparam == VK_ESCAPE) DestroyWindow(hwnd);
      return 0;
    case WM_TIMER:
      if (wparam == kEndTimer) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      if (!g_shot.empty()) {
        plat::gdi::FlushScreen();
        if (!plat::backend::sdl2::SaveWindowPng(g_shot.c_str())) {
          std::fprintf(stderr, "demo: cannot save %s\n", g_shot.c_str());
          g_status = 1;
        }
      }
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    Fill(dc, 0, 0, rc.right, rc.bottom, RGB(0, 0, 128));
    Fill(dc, 8, 8, rc.right - 8, rc.bottom - 8, RGB(255, 255, 0));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  if (argc > 2) g_shot = argv[2];
  plat::LayerOptions options;
  options.backend = "sdl2";
  if (!plat::StartLayer(options)) {
    std::fprintf(stderr, "demo: the layer did not start (is DISPLAY set?)\n");
    return 1;
  }
  HINSTANCE instance = GetModuleHandle(nullptr);
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "DemoMain";
  RegisterClass(&wc);
  wc.style = 0;
  wc.lpfnWndProc = PanelProc;
  wc.lpszClassName = "DemoPanel";
  RegisterClass(&wc);

  HWND main = CreateWindowEx(0, "DemoMain", "3D Orbel - layer demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 60, 40,
                             560, 420, nullptr, nullptr, instance, nullptr);
  if (!main) {
    std::fprintf(stderr, "demo: no main window\n");
    plat::StopLayer();
    return 1;
  }
  CreateWindowEx(0, "DemoPanel", "", WS_CHILD | WS_VISIBLE, 340, 220, 180, 120, main, nullptr, instance, nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  UpdateWindow(main);
  SetTimer(main, kEndTimer, static_cast<UINT>(seconds * 1000), nullptr);

  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  plat::StopLayer();
  return g_status;
}
