// The run time's files, folders and random numbers on the path mapping.
#define ORBEL_NO_CRT_REMAP
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "platform/crt.h"
#include "platform/kernel/drives.h"
#include "platform/kernel/filefaults.h"
#include "platform/kernel/hostpath.h"

namespace {

// ---- text mode ------------------------------------------------------------------------------------
// A text stream is a cookie stream over the binary file: reading drops the CR of each CR LF and
// stops at a Ctrl-Z; writing puts a CR before each LF.
struct TextFile {
  FILE* raw;
  bool ended = false;  // a Ctrl-Z was read
};

ssize_t TextRead(void* cookie, char* buf, size_t size) {
  auto* t = static_cast<TextFile*>(cookie);
  size_t n = 0;
  while (n < size && !t->ended) {
    int c = std::getc(t->raw);
    if (c == EOF) break;
    if (c == 0x1A) {
      t->ended = true;
      break;
    }
    if (c == '\r') {
      int d = std::getc(t->raw);
      if (d == '\n') {
        c = '\n';
      } else if (d != EOF) {
        std::ungetc(d, t->raw);
      }
    }
    buf[n++] = static_cast<char>(c);
  }
  if (n == 0 && std::ferror(t->raw)) return -1;
  return static_cast<ssize_t>(n);
}

ssize_t TextWrite(void* cookie, const char* buf, size_t size) {
  auto* t = static_cast<TextFile*>(cookie);
  for (size_t i = 0; i < size; ++i) {
    if (buf[i] == '\n' && std::putc('\r', t->raw) == EOF) return i ? static_cast<ssize_t>(i) : -1;
    if (std::putc(buf[i], t->raw) == EOF) return i ? static_cast<ssize_t>(i) : -1;
  }
  return static_cast<ssize_t>(size);
}

int TextSeek(void* cookie, off64_t* pos, int whence) {
  auto* t = static_cast<TextFile*>(cookie);
  if (fseeko(t->raw, static_cast<off_t>(*pos), whence) != 0) return -1;
  t->ended = false;
  *pos = ftello(t->raw);
  return 0;
}

int TextClose(void* cookie) {
  std::unique_ptr<TextFile> t(static_cast<TextFile*>(cookie));
  return std::fclose(t->raw);
}

// Maps a Windows path, or fails with ENOENT when no host folder holds it.
bool Host(const char* path, std::string* host) {
  if (!path) {
    errno = EINVAL;
    return false;
  }
  *host = plat::kernel::HostPath(path);
  if (host->empty()) {
    errno = ENOENT;
    return false;
  }
  return true;
}

// A change on a read-only drive fails as on a CD, even for a process that could write there.
bool ReadOnly(const std::string& host) {
  if (!plat::kernel::OnReadOnlyDrive(host)) return false;
  errno = EROFS;
  return true;
}

unsigned int g_seed = 1;

}  // namespace

FILE* plat_fopen(const char* path, const char* mode) {
  std::string host;
  if (!mode || !Host(path, &host)) {
    if (!mode) errno = EINVAL;
    return nullptr;
  }
  // The first letter says what to do; '+', 't' and 'b' follow in any order; the platform's
  // other letters (c, n, S, R, T, D, N) are hints without effect here.
  char base = mode[0];
  if (base != 'r' && base != 'w' && base != 'a') {
    errno = EINVAL;
    return nullptr;
  }
  bool plus = std::strchr(mode, '+') != nullptr;
  bool binary = std::strchr(mode, 'b') != nullptr;
  if ((base != 'r' || plus) && plat::kernel::OnReadOnlyDrive(host)) {
    errno = EROFS;
    return nullptr;
  }
  char host_mode[4] = {base, 0, 0, 0};
  if (plus) host_mode[1] = '+';
  host_mode[plus ? 2 : 1] = 'b';
  FILE* raw = std::fopen(host.c_str(), host_mode);
  if (!raw || binary) return raw;
  auto t = std::make_unique<TextFile>(TextFile{raw});
  cookie_io_functions_t io{TextRead, TextWrite, TextSeek, TextClose};
  const char* cookie_mode = base == 'r' ? (plus ? "r+" : "r") : base == 'w' ? (plus ? "w+" : "w") : (plus ? "a+" : "a");
  FILE* f = fopencookie(t.get(), cookie_mode, io);
  if (!f) {
    std::fclose(raw);
    return nullptr;
  }
  t.release();  // TextClose frees it
  return f;
}

int plat_remove(const char* path) {
  std::string host;
  if (!Host(path, &host) || ReadOnly(host)) return -1;
  struct stat st;
  if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {  // remove deletes files only
    errno = EACCES;
    return -1;
  }
  return unlink(host.c_str());
}

size_t plat_fwrite(const void* data, size_t size, size_t count, FILE* stream) {
  if (int err = plat::kernel::FileFault(plat::kernel::FileCall::Write)) {
    errno = err;
    return 0;
  }
  return std::fwrite(data, size, count, stream);
}

int plat_fflush(FILE* stream) {
  if (int err = plat::kernel::FileFault(plat::kernel::FileCall::Flush)) {
    errno = err;
    return EOF;
  }
  return std::fflush(stream);
}

int _fileno(FILE* stream) { return stream ? fileno(stream) : -1; }

int _commit(int fd) {
  if (int err = plat::kernel::FileFault(plat::kernel::FileCall::Flush)) {
    errno = err;
    return -1;
  }
  return fsync(fd);
}

// Like the platform, rename never replaces a file that exists.
int plat_rename(const char* old_name, const char* new_name) {
  std::string from, to;
  if (!Host(old_name, &from) || !Host(new_name, &to) || ReadOnly(from) || ReadOnly(to)) return -1;
  if (int err = plat::kernel::FileFault(plat::kernel::FileCall::Rename)) {
    errno = err;
    return -1;
  }
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {
    errno = EACCES;
    return -1;
  }
  return std::rename(from.c_str(), to.c_str());
}

int _access(const char* path, int mode) {
  std::string host;
  if (!Host(path, &host)) return -1;
  if ((mode & 2) && plat::kernel::OnReadOnlyDrive(host)) {
    errno = access(host.c_str(), F_OK) == 0 ? EACCES : ENOENT;
    return -1;
  }
  int how = F_OK;
  if (mode & 2) how |= W_OK;
  if (mode & 4) how |= R_OK;
  return access(host.c_str(), how);
}

int _mkdir(const char* path) {
  std::string host;
  if (!Host(path, &host) || ReadOnly(host)) return -1;
  return ::mkdir(host.c_str(), 0777);
}

int _rmdir(const char* path) {
  std::string host;
  if (!Host(path, &host) || ReadOnly(host)) return -1;
  return rmdir(host.c_str());
}

int _unlink(const char* path) { return plat_remove(path); }

int _chdir(const char* path) {
  std::string host;
  if (!Host(path, &host)) return -1;
  if (chdir(host.c_str()) != 0) return -1;
  plat::kernel::NoteWorkingFolderChanged();
  return 0;
}

int _chdrive(int drive) {
  if (!plat::kernel::ChangeDrive(drive)) {
    errno = EACCES;
    return -1;
  }
  return 0;
}

int _getdrive(void) { return plat::kernel::CurrentDrive(); }

char* _getcwd(char* buffer, int maxlen) {
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return nullptr;
  std::string win = plat::kernel::WindowsPathOf(cwd);
  if (win.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  size_t need = win.size() + 1;
  if (!buffer) {
    size_t size = maxlen > 0 && static_cast<size_t>(maxlen) > need ? static_cast<size_t>(maxlen) : need;
    buffer = static_cast<char*>(std::malloc(size));
    if (!buffer) {
      errno = ENOMEM;
      return nullptr;
    }
  } else if (maxlen <= 0 || static_cast<size_t>(maxlen) < need) {
    errno = ERANGE;
    return nullptr;
  }
  std::memcpy(buffer, win.c_str(), need);
  return buffer;
}

int plat_rand(void) {
  g_seed = g_seed * 214013u + 2531011u;
  return static_cast<int>((g_seed >> 16) & 0x7fff);
}

void plat_srand(unsigned int seed) { g_seed = seed; }
