// The installed program's folders: finding the installation, the per-user drive C: and the
// first run's settings copy and registry value.
#include "platform/kernel/userfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/drives.h"
#include "platform/kernel/hostpath.h"

namespace plat::kernel {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Parent(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The absolute form of a folder named on the command line or in the environment.
std::string Absolute(std::string path) {
  if (path.empty()) return path;
  if (path[0] != '/') {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) path = std::string(buf) + "/" + path;
  }
  if (char* real = realpath(path.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Problem(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

// Makes the folder and every missing one on the way.
bool MakeFoldersOrSay(const std::string& dir, std::string* error) {
  std::string failed;
  if (int err = plat::kernel::MakeFolders(dir, &failed); err != 0) {
    *error = Problem("cannot make the folder", failed, err);
    return false;
  }
  return true;
}

// The whole file; answers 0 or the error that stopped the reading.
int ReadFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char chunk[8192];
  while (true) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      close(fd);
      return err;
    }
    if (n == 0) break;
    bytes->append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return 0;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Puts `bytes` at `target` unless a file is there already, never replacing one: the bytes go to
// a temporary file of this process's own (created exclusively), which is then linked to the
// target's name. Two first runs at once each write their own temporary; one link wins, the other
// finds the target there and keeps it.
bool PlaceOnce(const std::string& target, const std::string& bytes, std::string* error) {
  std::string temp = target + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    *error = Problem("cannot write", target, errno);
    return false;
  }
  bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  int err = errno;
  fchmod(fd, 0644);
  if (close(fd) != 0 && written) {
    written = false;
    err = errno;
  }
  if (!written) {
    unlink(temp.c_str());
    *error = Problem("cannot write", target, err);
    return false;
  }
  bool placed = link(temp.c_str(), target.c_str()) == 0;
  err = errno;
  if (!placed && err != EEXIST) {
    // A file system without hard links: rename, still only where no copy is yet.
    struct stat st;
    if (lstat(target.c_str(), &st) != 0) {
      placed = rename(temp.c_str(), target.c_str()) == 0;
      err = errno;
    } else {
      err = EEXIST;
    }
  }
  unlink(temp.c_str());
  if (!placed && err != EEXIST) {
    *error = Problem("cannot write", target, err);
    return false;
  }
  return true;
}

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// A value of the installation's settings turned into a path on the installation's drive.
std::string OnDrive(const std::string& value, const std::string& drive) {
  std::string v = Trim(value);
  if (v.size() >= 2 && v[1] == ':') return value;                 // names a drive already
  if (!v.empty() && (v[0] == '\\' || v[0] == '/')) return value;  // rooted or a network path
  while (v.size() >= 2 && v[0] == '.' && (v[1] == '\\' || v[1] == '/')) v.erase(0, 2);
  if (v == ".") v.clear();
  return drive + v;
}

}  // namespace

std::string FindInstallation(const std::string& data_option) {
  if (!data_option.empty()) return Absolute(data_option);
  if (std::string env = Env("ORBEL_DATA"); !env.empty()) return Absolute(env);
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = '\0';
  std::string prefix = Parent(Parent(buf));
  std::string installation = (prefix == "/" ? "" : prefix) + "/share/orbel";
  return IsFolder(installation) ? Absolute(installation) : "";
}

std::string UserRoot() {
  std::string data = Env("XDG_DATA_HOME");
  if (data.empty()) {
    std::string home = Env("HOME");
    if (home.empty()) return "";
    data = home + "/.local/share";
  }
  while (data.size() > 1 && data.back() == '/') data.pop_back();
  return data + "/orbel";
}

std::string InstalledSettings(const std::string& text, const std::string& drive) {
  std::string out;
  out.reserve(text.size() + 64);
  bool rewrite = false;  // inside [InstallPaths] or [Specific Files]
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    size_t next = end == std::string::npos ? text.size() : end + 1;
    std::string_view line(text.data() + pos, next - pos);
    std::string_view body = line;
    std::string_view eol;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
    eol = line.substr(body.size());
    std::string trimmed = Trim(body);
    if (!trimmed.empty() && trimmed[0] == '[') {
      size_t close = trimmed.find(']');
      std::string name = Trim(std::string_view(trimmed).substr(1, close == std::string::npos ? std::string::npos : close - 1));
      rewrite = EqualNoCase1252(name, "InstallPaths") || EqualNoCase1252(name, "Specific Files");
      out += line;
    } else if (size_t eq = body.find('='); rewrite && eq != std::string_view::npos && !trimmed.empty() &&
                                           trimmed[0] != ';') {
      out += body.substr(0, eq + 1);
      out += OnDrive(std::string(body.substr(eq + 1)), drive);
      out += eol;
    } else {
      out += line;
    }
    pos = next;
  }
  return out;
}

bool SetUpInstalledDrives(const std::string& installation, const std::string& user_root, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  error->clear();
  // The installation is read before anything is written, so that a wrong one leaves no trace.
  const std::string source = installation + "/orbel.ini";
  std::string settings;
  if (!IsFolder(installation)) {
    *error = "cannot read the installation " + installation + ": " + std::strerror(ENOENT);
    return false;
  }
  if (int err = ReadFile(source, &settings); err != 0) {
    *error = Problem("cannot read the installation's settings", source, err);
    return false;
  }

  // Z: is the rest of the host's files, so that a picture dropped from anywhere or a pin file
  // kept elsewhere has a name; C: and D: still name their own folders (and D: stays read-only,
  // by whichever letter it is reached).
  SetDefaultDrives({{'C', Drive{user_root, false, false}},
                    {'D', Drive{installation, false, true}},
                    {'Z', Drive{"/", false, false, true}}});
  SetDefaultWindowsDirectory(user_root + "/windows");
  SetProgramFolder(installation);

  if (!MakeFoldersOrSay(user_root, error)) return false;
  if (!MakeFoldersOrSay(WindowsDirectory(), error)) return false;
  if (!MakeFoldersOrSay(user_root + "/3dorbel", error)) return false;

  const std::string target = user_root + "/orbel.ini";
  struct stat st;
  if (lstat(target.c_str(), &st) != 0) {
    std::string drive = WindowsPathOf(installation);
    if (drive.empty()) drive = "D:\\";
    if (drive.back() != '\\') drive += '\\';
    if (!PlaceOnce(target, InstalledSettings(settings, drive), error)) return false;
  }

  // Where the program looks for its settings when the working folder holds none.
  char value[MAX_PATH] = "";
  LONG size = sizeof value;
  if (RegQueryValue(HKEY_CLASSES_ROOT, "3DORBEL", value, &size) != ERROR_SUCCESS || value[0] == '\0') {
    std::string c_root = WindowsPathOf(user_root);
    if (c_root.empty()) c_root = "C:\\";
    if (RegSetValue(HKEY_CLASSES_ROOT, "3DORBEL", REG_SZ, c_root.c_str(), 0) != ERROR_SUCCESS) {
      *error = Problem("cannot write the registry store in", WindowsDirectory(), EIO);
      return false;
    }
  }

  if (chdir(user_root.c_str()) != 0) {
    *error = Problem("cannot change to", user_root, errno);
    return false;
  }
  NoteWorkingFolderChanged();
  return true;
}

}  // namespace plat::kernel
