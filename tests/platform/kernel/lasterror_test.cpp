// The last error of the calls that answer their failure value (FALSE, NULL or 0): each failure
// says why, across the kernel, the window manager, the GDI and sound.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/testing/testing.h"
#include "platform/win.h"

namespace {

// Makes a handle of the wanted type that no call gave out. In the handle table's layout its low 16
// bits are 0x1234, slot number 4660, far above the few handles this test makes.
template <typename H>
H Forged() {
  return reinterpret_cast<H>(uintptr_t{0x7ABC1234});
}

class LastErrorTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(plat::testing::Start()); }
  void TearDown() override { plat::testing::Stop(); }
};

// One row of the table. The call is wrapped so that handles, pointers and BOOLs with different
// failure values all come down to one yes or no.
struct FailingCall {
  const char* what;
  std::function<bool()> fails;  // makes the call and answers whether it gave its failure value
  DWORD error;
};

// First sets up one handle in each state the rows need (live, deleted, busy in a DC), then runs
// every row the same way. The rows share these handles, so a call that succeeded by mistake could
// spoil a later row.
TEST_F(LastErrorTest, EveryFailureValueComesWithItsLastError) {
  HDC screen = GetDC(nullptr);
  ASSERT_TRUE(screen);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP selected = CreateCompatibleBitmap(screen, 4, 4);
  ASSERT_TRUE(memory && selected);
  // A bitmap selected into a DC is in use, which is what makes its deletion answer ERROR_BUSY. The
  // previous bitmap is kept to be put back at the end.
  HGDIOBJ old = SelectObject(memory, selected);
  // The variable keeps its value after the delete, which gives the rows a handle that was once
  // real. The menu below is treated the same way.
  HPEN deleted = CreatePen(PS_SOLID, 1, 0);
  DeleteObject(deleted);
  HMENU menu = CreateMenu();
  DestroyMenu(menu);
  // This window has to stay alive through the table, so that asking for index 4096 fails because
  // of the index and not the handle.
  HWND window = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  char text[16];

  // The bitmap must survive its refused deletion, because the later row with no room reads it
  // again and expects a complaint about the size.
  const FailingCall calls[] = {
      // GDI objects: a stale, a forged and a busy handle; arguments out of range.
      {"DeleteObject of a deleted pen", [&] { return !DeleteObject(deleted); }, ERROR_INVALID_HANDLE},
      {"DeleteObject of a forged handle", [] { return !DeleteObject(Forged<HGDIOBJ>()); }, ERROR_INVALID_HANDLE},
      {"DeleteObject of a bitmap in a DC", [&] { return !DeleteObject(selected); }, ERROR_BUSY},
      {"GetObject of a forged handle", [&] { return GetObject(Forged<HGDIOBJ>(), sizeof text, text) == 0; },
       ERROR_INVALID_HANDLE},
      {"GetObject into no room", [&] { return GetObject(selected, 0, text) == 0; }, ERROR_INVALID_PARAMETER},
      {"CreatePenIndirect without a pen", [] { return CreatePenIndirect(nullptr) == nullptr; }, ERROR_INVALID_PARAMETER},
      {"CreateHatchBrush of no hatch", [] { return CreateHatchBrush(99, 0) == nullptr; }, ERROR_INVALID_PARAMETER},
      {"CreateBitmap of a negative size", [] { return CreateBitmap(-1, 4, 1, 1, nullptr) == nullptr; },
       ERROR_INVALID_PARAMETER},
      {"CreateCompatibleBitmap on a forged DC", [] { return !CreateCompatibleBitmap(Forged<HDC>(), 4, 4); },
       ERROR_INVALID_HANDLE},
      {"UnrealizeObject of a pen", [] { return !UnrealizeObject(GetStockObject(BLACK_PEN)); }, ERROR_INVALID_HANDLE},
      // Windows, classes, menus, accelerators and the clipboard.
      {"DestroyWindow of a forged window", [] { return !DestroyWindow(Forged<HWND>()); }, ERROR_INVALID_WINDOW_HANDLE},
      {"GetWindowText of a forged window", [&] { return GetWindowText(Forged<HWND>(), text, sizeof text) == 0; },
       ERROR_INVALID_WINDOW_HANDLE},
      {"GetWindowLongPtr past the window's words", [&] { return GetWindowLongPtr(window, 4096) == 0; },
       ERROR_INVALID_INDEX},
      {"CreateWindowEx of an unknown class",
       [] {
         return !CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
       },
       ERROR_CANNOT_FIND_WND_CLASS},
      {"UnregisterClass of an unknown class", [] { return !UnregisterClass("NoSuchClass", nullptr); },
       ERROR_CLASS_DOES_NOT_EXIST},
      {"DestroyMenu of a destroyed menu", [&] { return !DestroyMenu(menu); }, ERROR_INVALID_MENU_HANDLE},
      {"DestroyAcceleratorTable of a forged table", [] { return !DestroyAcceleratorTable(Forged<HACCEL>()); },
       ERROR_INVALID_ACCEL_HANDLE},
      {"GetClipboardData while closed", [] { return GetClipboardData(CF_TEXT) == nullptr; }, ERROR_CLIPBOARD_NOT_OPEN},
      // Memory, files, resources and sound.
      {"GlobalLock of a forged block", [] { return GlobalLock(Forged<HGLOBAL>()) == nullptr; }, ERROR_INVALID_HANDLE},
      {"GetFileAttributes of a missing file",
       [] { return GetFileAttributes("C:\\no-such-file-here.txt") == INVALID_FILE_ATTRIBUTES; }, ERROR_FILE_NOT_FOUND},
      {"FindResource of a missing type", [] { return !FindResource(nullptr, "NOPE", "NOSUCHTYPE"); },
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"PlaySound of a missing file",
       [] { return !PlaySound("C:\\no-such-folder-here\\none.wav", nullptr, SND_FILENAME | SND_NODEFAULT); },
       ERROR_FILE_NOT_FOUND},
  };
  for (const FailingCall& c : calls) {
    SCOPED_TRACE(c.what);
    // Clears away the error of the row before. A call that fails without setting its own leaves
    // 0xDEAD behind, which matches no row.
    SetLastError(0xDEADu);
    EXPECT_TRUE(c.fails());
    // Read straight after the call, before another call of the layer can change it.
    EXPECT_EQ(GetLastError(), c.error);
  }

  // The bitmap can be deleted only once it is out of the DC, so the old one goes back in first.
  // The memory DC follows, and the screen DC is released, not deleted, because it came from GetDC.
  SelectObject(memory, old);
  DeleteObject(selected);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  DestroyWindow(window);
}

}  // namespace
