// Atomic saves: a free name beside the target, the data written and flushed there, and the rename
// over the target.
#include "features/atomicsave.h"

#include <cerrno>
#include <string>

#include "platform/win.h"

namespace {

// A name beside the target that no file has yet: "<target>.~<n>".
bool FreeNameBeside(const char* path, std::string* name) {
  for (int n = 0; n < 1000; ++n) {
    *name = std::string(path) + ".~" + std::to_string(n);
    if (_access(name->c_str(), 0) != 0) return true;
  }
  return false;
}

}  // namespace

bool SaveFileAtomically(const char* path, const std::function<bool(FILE*)>& write) {
  std::string fresh;
  if (!path || !*path || !FreeNameBeside(path, &fresh)) return false;
  FILE* file = fopen(fresh.c_str(), "wb");
  if (!file) return false;
  bool written = write(file) && plat_fflush(file) == 0 && _commit(_fileno(file)) == 0;
  written = std::fclose(file) == 0 && written;
  if (written && MoveFileEx(fresh.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  int err = errno;
  _unlink(fresh.c_str());
  errno = err;
  return false;
}

bool SaveFileAtomically(const char* path, const void* data, size_t size) {
  return SaveFileAtomically(path, [&](FILE* file) { return size == 0 || plat_fwrite(data, 1, size, file) == size; });
}
