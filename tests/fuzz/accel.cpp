// Any bytes as an accelerator table: the loader refuses them or makes a table that the key
// messages of a window are translated against.
#include <cstdint>

#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  static HWND window = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "FuzzAccel";
    RegisterClass(&wc);
    return CreateWindow("FuzzAccel", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  }();
  fuzz::Module module({{9, 1, {}, std::vector<uint8_t>(data, data + size)}});  // RT_ACCELERATOR 1
  HACCEL table = LoadAccelerators(module.handle(), MAKEINTRESOURCE(1));
  if (!table) return 0;
  for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_SYSKEYDOWN), UINT(WM_CHAR), UINT(WM_SYSCHAR)}) {
    for (WPARAM key : {WPARAM('A'), WPARAM(VK_F1), WPARAM(VK_DELETE), WPARAM(size ? data[size - 1] : 0)}) {
      MSG m{window, message, key, 0, 0, {0, 0}};
      TranslateAccelerator(window, table, &m);
    }
  }
  plat::testing::RunUntilIdle();
  DestroyAcceleratorTable(table);
  return 0;
}
