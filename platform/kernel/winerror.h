// The platform's error code for a host errno, and copying an answer into a caller's buffer.
#pragma once

#include <string>

#include "platform/types.h"

namespace plat::kernel {

DWORD ErrorFromErrno(int err);
// Copies `text` with its NUL when it fits and answers its length; otherwise answers the size the
// buffer needs, NUL included, and leaves the buffer alone (GetCurrentDirectory and the like).
DWORD CopyOrNeed(const std::string& text, char* buf, DWORD size);

}  // namespace plat::kernel
