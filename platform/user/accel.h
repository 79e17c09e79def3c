// Accelerator tables: the store behind HACCEL and the matching rule of TranslateAccelerator.
#pragma once

#include <vector>

#include "platform/dialogs.h"

namespace plat::user::accel {

// The entries of a valid table, or null.
const std::vector<ACCEL>* Find(HACCEL table);

// Parses an accelerator resource: 8-byte entries {WORD fVirt, WORD key, WORD cmd, WORD pad},
// the last marked by 0x80 in fVirt. Answers false for an empty or cut-off table.
bool ParseResource(const void* data, size_t size, std::vector<ACCEL>* out);

// Which entry a key message matches, or -1. Virtual-key entries match WM_KEYDOWN/WM_SYSKEYDOWN
// with exactly their Shift, Ctrl and Alt; character entries match WM_CHAR/WM_SYSCHAR by
// character code and Alt (a character already carries Shift and Ctrl in its code).
int Match(const std::vector<ACCEL>& entries, UINT message, WPARAM key, bool shift, bool ctrl, bool alt);

}  // namespace plat::user::accel
