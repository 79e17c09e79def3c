// Any bytes as a menu resource, plain or extended (the header's version tells which): the loader
// refuses them or builds a menu whose every item, and every item of its submenus, can be read.
#include <cstdint>

#include "platform/user/menu.h"
#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

void Walk(HMENU menu, int depth) {
  int n = GetMenuItemCount(menu);
  if (n < 0 || depth > 16) return;
  for (int i = 0; i < n; ++i) {
    char text[64];
    GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
    GetMenuState(menu, UINT(i), MF_BYPOSITION);
    GetMenuItemID(menu, i);
    if (HMENU sub = GetSubMenu(menu, i)) Walk(sub, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  fuzz::Module module({{4, 1, {}, std::vector<uint8_t>(data, data + size)}});  // RT_MENU 1
  HMENU menu = LoadMenu(module.handle(), MAKEINTRESOURCE(1));
  if (!menu) return 0;
  Walk(menu, 0);
  DestroyMenu(menu);
  return 0;
}
