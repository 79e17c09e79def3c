// Any bytes as the resources of an icon and of a cursor: a group directory and the image it
// names, split as the first two bytes say. Each loader refuses them or makes an icon or a cursor
// that can be drawn and described.
#include <cstdint>

#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  auto [group, image] = fuzz::SplitInput(data, size);
  // The group names image 1 when it is the usual single-image directory.
  fuzz::Module module({{14, 1, {}, group}, {3, 1, {}, image}, {12, 1, {}, group}, {1, 1, {}, image}});
  HDC screen = GetDC(nullptr);
  if (HICON icon = LoadIcon(module.handle(), MAKEINTRESOURCE(1))) {
    DrawIcon(screen, 10, 10, icon);
    ICONINFO info{};
    if (GetIconInfo(icon, &info)) {
      DeleteObject(info.hbmMask);
      DeleteObject(info.hbmColor);
    }
    DestroyIcon(icon);
  }
  if (HCURSOR cursor = LoadCursor(module.handle(), MAKEINTRESOURCE(1))) {
    SetCursor(cursor);
    SetCursor(nullptr);
    DestroyCursor(cursor);
  }
  ReleaseDC(nullptr, screen);
  return 0;
}
