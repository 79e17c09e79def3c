// Saving a file so that it is always either the old file or the whole new one: the data go to a
// new file in the target's folder, are flushed down to the disk, and the new file is renamed over
// the target in one step. Every file the pins write (pin files, pin texts, pin pictures) is saved
// this way.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>

// Writes the file through `write` (which answers false when a write of its own failed). On any
// failure the new file is removed, the target is left as it was and false is answered.
bool SaveFileAtomically(const char* path, const std::function<bool(FILE*)>& write);
bool SaveFileAtomically(const char* path, const void* data, size_t size);
