// Any bytes as a dialog template (plain or extended): the reader refuses them or describes a
// dialog, and the dialog manager builds that dialog's windows from the same bytes, as a modeless
// dialog, and takes them down again.
#include <cstdint>
#include <vector>

#include "platform/user/dialog_template.h"
#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  plat::user::dlg::DialogTemplate parsed;
  const bool read = plat::user::dlg::ParseDialogTemplate(data, size, &parsed);
  // Dialogs of many items, or in a face hundreds of points high, take long to build; the reader
  // has seen them all.
  if (!read || parsed.items.size() > 64 || (parsed.has_font && parsed.point_size > 72)) return 0;
  // The manager reads the template from its own, aligned copy, as a resource would be.
  std::vector<uint32_t> copy((size + 3) / 4);
  std::memcpy(copy.data(), data, size);
  try {
    HWND dialog = CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(copy.data()), nullptr,
                                            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    if (dialog) {
      plat::testing::RunUntilIdle();
      DestroyWindow(dialog);
    }
  } catch (const fuzz::ProgramEnded&) {
  }
  plat::testing::RunUntilIdle();
  return 0;
}
