// The previous instance of the 16-bit profile: a program of the same user that runs already holds
// an advisory lock on a file in the user's runtime folder. The lock goes with the process, so a
// program that ended in any way leaves no stale lock behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/kernel.h"

namespace plat::kernel {
namespace {

int g_lock_fd = -1;

// The handle that stands for the program that runs already: never a module of this process.
HINSTANCE const kRunningProgram = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x0001));

// The user's runtime folder: $XDG_RUNTIME_DIR, else "orbel-<uid>" in the temporary folder, made
// for the user alone and refused when someone else owns it or it is not a plain folder.
std::string RuntimeFolder() {
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/') return xdg;
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/orbel-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
  struct stat st{};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return "";
  return folder;
}

}  // namespace

HINSTANCE PreviousInstance() {
  if (CurrentProfile() != Profile::Win16 || g_lock_fd >= 0) return nullptr;
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return nullptr;
  const std::string path = folder + "/orbelwin16.lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    g_lock_fd = fd;
    return nullptr;
  }
  const int err = errno;
  close(fd);
  return err == EWOULDBLOCK ? kRunningProgram : nullptr;
}

void ReleaseInstanceLock() {
  if (g_lock_fd < 0) return;
  close(g_lock_fd);
  g_lock_fd = -1;
}

}  // namespace plat::kernel
