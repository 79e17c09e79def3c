// The framework's windows and controls on the headless layer: the dialog layer and the
// framework's window classes in place, a visible frame window (an Appw that records the commands
// it keeps for itself), solid test bitmaps and the screen read back in COLORREF terms.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/appw.h"
#include "app/controls.h"
#include "app/program.h"
#include "app/registry.h"
#include "platform/testing/testing.h"
#include "platform/user/menubar_hooks.h"
#include "platform/win.h"
#include "support/rc_support.h"
#include "support/solid_bitmap.h"

namespace app_test {

struct Command {
  WPARAM wParam;
  LPARAM lParam;
};

// A frame window that keeps the commands no control claims.
class RecordingFrame : public Appw {
 public:
  std::vector<Command> ownCommands;
  LRESULT ProcessOwnCommand(UINT, WPARAM wParam, LPARAM lParam) override {
    ownCommands.push_back({wParam, lParam});
    return 0;
  }
  // A plain visible frame at (x, y), without the menu and look openDlg adds.
  bool Open(int x = 20, int y = 20, int width = 480, int height = 360) {
    return createWindow("WOBJClass", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                        GetAppInstance(), nullptr) == 1;
  }
};

// 0x00RRGGBB (the screen) as a COLORREF.
inline COLORREF ScreenColour(int x, int y) {
  const uint32_t p = plat::testing::Pixel(x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// A display-compatible bitmap of one colour; the caller (or the button given it) deletes it.
inline HBITMAP SolidBitmap(COLORREF colour, int width, int height) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = test_bitmaps::FilledBitmap(screen, width, height, colour);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// Writes a 24-bit bottom-up BMP file of one colour, with an optional second colour in the
// top-left w2 x h2 corner; false when the file cannot be written.
inline bool WriteSolidBmp(const std::string& path, int width, int height, COLORREF colour, COLORREF corner = 0,
                          int cornerWidth = 0, int cornerHeight = 0) {
  return test_bitmaps::WriteBmp24(path, width, height, [&](int x, int y) {
    const COLORREF c = (x < cornerWidth && y < cornerHeight) ? corner : colour;
    return uint32_t{GetRValue(c)} << 16 | uint32_t{GetGValue(c)} << 8 | GetBValue(c);
  });
}

// Where a point of a window's client area lies on the screen.
inline POINT OnScreen(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

class FrameworkTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    plat::user::InstallDialogLayer();
    ASSERT_NE(RegisterObjectWindowClass(), 0);
    ASSERT_NE(RegisterChildWindowClass(), 0);
    Drain();
  }
  void TearDown() override {
    plat::testing::Stop();
    Drain();
  }
  // Takes what earlier steps left in the queue (a quit posted when the last window went).
  static void Drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
};

// The framework in place with a plain frame window open; the window goes before the layer stops.
class FrameTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(frame.Open());
  }
  void TearDown() override {
    frame.Destroy();
    FrameworkTest::TearDown();
  }
  RecordingFrame frame;
};

// A key of the settings file ".\orbel.ini" in the working folder; "missing" when it has none.
inline std::string StoredSetting(const char* section, const char* key) {
  char text[64] = "";
  GetPrivateProfileString(section, key, "missing", text, sizeof text, ".\\orbel.ini");
  return text;
}

// The framework with a compiled resource module as the program instance while the test runs.
class ResourceFrameworkTest : public FrameworkTest {
 protected:
  // Makes `resources` the program instance; the test fails when they did not compile.
  void UseResources(std::unique_ptr<orbel::test::ScopedRcScript> resources) {
    rc = std::move(resources);
    savedInstance = AppInstance;
    ASSERT_NE(rc->module(), nullptr);
    AppInstance = rc->module();
  }
  void TearDown() override {
    if (rc) AppInstance = savedInstance;
    rc.reset();
    FrameworkTest::TearDown();
  }
  std::unique_ptr<orbel::test::ScopedRcScript> rc;
  HINSTANCE savedInstance = nullptr;
};

}  // namespace app_test
