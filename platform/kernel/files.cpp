// Files, folders and drives through the path mapping: attributes, the working folder, the
// Windows and system directories, drive queries and the classic HFILE calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <filesystem>
#include <set>

#include "platform/kernel.h"
#include "platform/kernel/drives.h"
#include "platform/kernel/filefaults.h"
#include "platform/kernel/hostpath.h"
#include "platform/kernel/winerror.h"

namespace plat::kernel {

// Carries out the file, folder and drive calls on host files. A Windows path is turned into a host
// path by Mapped or HostPath, checked against the read-only drives where a call would write, and
// given to the host's own calls; answers go back through WindowsPathOf and CopyOrNeed. Failures
// set the last error, mostly translated from errno. An HFILE is a host descriptor that Adopt has
// entered in g_files; the read, write, seek and close calls refuse numbers not in that set.
DWORD CopyOrNeed(const std::string& text, char* buf, DWORD size) {
  // The two answers differ by the terminator: "C:\" copied gives 3, while a missing or too small
  // buffer gives the needed 4 and is left untouched. A caller tells them apart by comparing the
  // answer with its size.
  if (!buf || size < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace plat::kernel

namespace {

using plat::kernel::ErrorFromErrno;
using plat::kernel::HostPath;

// Call it straight after the failing host call, since another call in between may change errno.
void FailWithErrno() { SetLastError(ErrorFromErrno(errno)); }

// A path the mapping cannot place (an unknown drive, a network name) names nothing.
bool Mapped(LPCSTR path, std::string* host) {
  // Sets the last error itself, so callers just return their own failure value.
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  *host = HostPath(path);
  if (host->empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return true;
}

// Empty both when the host cannot name the folder and when no drive holds it.
std::string WorkingFolderWindows() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return "";
  return plat::kernel::WindowsPathOf(buf);
}

// Drive letter of a root path ("C:\", "c:", NULL = the current drive); 0 when there is none.
int DriveOfRoot(LPCSTR root) {
  // "c:/" gives 3 and "\" gives the current drive, but "C:\x" gives 0 because it is more than a
  // root. The letter need not be in the table; callers ask DriveOf for that.
  if (!root || !*root || ((root[0] == '\\' || root[0] == '/') && root[1] == '\0'))
    return plat::kernel::CurrentDrive();
  if (std::isalpha(static_cast<unsigned char>(root[0])) && root[1] == ':' &&
      (root[2] == '\0' || ((root[2] == '\\' || root[2] == '/') && root[3] == '\0')))
    return std::toupper(static_cast<unsigned char>(root[0])) - 'A' + 1;
  return 0;
}

// ---- HFILE ------------------------------------------------------------------------------------
std::mutex g_files_mutex;
// Descriptors handed out and not yet closed. The set keeps a stray number from reading or closing
// a descriptor the process uses for something else.
std::set<int> g_files;

bool IsOurFile(HFILE h) {
  std::lock_guard<std::mutex> g(g_files_mutex);
  return g_files.count(h) != 0;
}

// The descriptor the program gets: never 0-2 (those are the standard streams) and below 65536,
// which the program takes to mean "an open file" rather than a name.
HFILE Adopt(int fd) {
  // Gets the result of open directly, so errno is still that of the open here.
  if (fd < 0) {
    FailWithErrno();
    return HFILE_ERROR;
  }
  if (fd < 3) {
    // With standard input closed, open may answer 0. The duplicate takes the lowest free number
    // from 3 up, and the low one is closed again.
    int high = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    if (high < 0) {
      FailWithErrno();
      return HFILE_ERROR;
    }
    fd = high;
  }
  if (fd >= 0x10000) {
    close(fd);
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return HFILE_ERROR;
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  std::lock_guard<std::mutex> g(g_files_mutex);
  g_files.insert(fd);
  return fd;
}

// Looks at the two lowest bits alone, so sharing and other style bits in the same argument do not
// matter. Anything that is neither write nor read-write opens for reading.
int AccessFlags(UINT mode) {
  switch (mode & 3) {
    case OF_WRITE:
      return O_WRONLY;
    case OF_READWRITE:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

HFILE OpenHost(const std::string& host, int flags, mode_t mode) {
  // O_RDONLY has no bit of its own, so the test names the flags that write; plain reading passes
  // on a read-only drive.
  if ((flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) && plat::kernel::OnReadOnlyDrive(host)) {
    SetLastError(ERROR_WRITE_PROTECT);
    return HFILE_ERROR;
  }
  struct stat st;
  // The host would open a folder for reading without complaint, so it is refused here. With
  // O_CREAT the host's open refuses a folder itself.
  if (!(flags & O_CREAT) && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return HFILE_ERROR;
  }
  return Adopt(open(host.c_str(), flags | O_CLOEXEC, mode));
}

// Follows links and answers false for an empty path, so OpenFile may ask about a name that could
// not be mapped.
bool IsFile(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Cuts a longer path to OFS_MAXPATHNAME - 1 bytes so that the terminator fits.
void CopyPathName(OFSTRUCT* ofs, const std::string& windows_path) {
  size_t n = windows_path.size() < OFS_MAXPATHNAME - 1 ? windows_path.size() : OFS_MAXPATHNAME - 1;
  std::memcpy(ofs->szPathName, windows_path.data(), n);
  ofs->szPathName[n] = '\0';
}

}  // namespace

// ---- attributes and folders ----------------------------------------------------------------------
DWORD WINAPI GetFileAttributes(LPCSTR lpFileName) {
  std::string host;
  if (!Mapped(lpFileName, &host)) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) {
    FailWithErrno();
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= FILE_ATTRIBUTE_DIRECTORY;
  else if (!S_ISREG(st.st_mode)) attr |= FILE_ATTRIBUTE_DEVICE;  // a pipe, socket or device node
  // The drive is asked as well because a process running as root passes the access test on a file
  // it should see as read-only.
  if (access(host.c_str(), W_OK) != 0 || plat::kernel::OnReadOnlyDrive(host)) attr |= FILE_ATTRIBUTE_READONLY;
  // The normal attribute stands alone: a writable plain file gets it, a folder on a read-only
  // drive gets directory and read-only instead.
  return attr ? attr : FILE_ATTRIBUTE_NORMAL;
}

BOOL WINAPI DeleteFile(LPCSTR lpFileName) {
  std::string host;
  if (!Mapped(lpFileName, &host)) return FALSE;
  // Tested before the file is looked up, so a missing file on such a drive also reports write
  // protection.
  if (plat::kernel::OnReadOnlyDrive(host)) {
    SetLastError(ERROR_WRITE_PROTECT);
    return FALSE;
  }
  struct stat st;
  // Gives folders one definite error instead of whatever unlink reports on the host. It follows
  // links, so a link to a folder is refused too.
  if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (unlink(host.c_str()) != 0) {
    FailWithErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI CreateDirectory(LPCSTR lpPathName, void*) {
  std::string host;
  if (!Mapped(lpPathName, &host)) return FALSE;
  if (plat::kernel::OnReadOnlyDrive(host)) {
    SetLastError(ERROR_WRITE_PROTECT);
    return FALSE;
  }
  if (mkdir(host.c_str(), 0777) != 0) {
    // For mkdir, ENOENT means that a parent folder is missing, which is a path error rather than a
    // missing file.
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI RemoveDirectory(LPCSTR lpPathName) {
  std::string host;
  if (!Mapped(lpPathName, &host)) return FALSE;
  if (plat::kernel::OnReadOnlyDrive(host)) {
    SetLastError(ERROR_WRITE_PROTECT);
    return FALSE;
  }
  // The host refuses a folder that still has entries, so nothing inside is removed.
  if (rmdir(host.c_str()) != 0) {
    FailWithErrno();
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer) {
  std::string cwd = WorkingFolderWindows();
  if (cwd.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  return plat::kernel::CopyOrNeed(cwd, lpBuffer, nBufferLength);
}

// The working folder is the process's one, so a drive letter in the path makes that drive current.
BOOL WINAPI SetCurrentDirectory(LPCSTR lpPathName) {
  std::string host;
  if (!Mapped(lpPathName, &host)) return FALSE;
  if (chdir(host.c_str()) != 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return FALSE;
  }
  // Has to follow a successful chdir, because it works out the drive from the process's working
  // folder.
  plat::kernel::NoteWorkingFolderChanged();
  return TRUE;
}

UINT WINAPI GetWindowsDirectory(LPSTR lpBuffer, UINT uSize) {
  std::string win = plat::kernel::WindowsPathOf(plat::kernel::WindowsDirectory());
  if (win.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  return plat::kernel::CopyOrNeed(win, lpBuffer, uSize);
}

UINT WINAPI GetSystemDirectory(LPSTR lpBuffer, UINT uSize) {
  std::string dir = plat::kernel::WindowsDirectory() + "/system";
  // Made on demand. The result is ignored because the folder usually exists already and the answer
  // needs just its name.
  mkdir(dir.c_str(), 0755);
  std::string win = plat::kernel::WindowsPathOf(dir);
  if (win.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  return plat::kernel::CopyOrNeed(win, lpBuffer, uSize);
}

DWORD WINAPI GetTempPath(DWORD nBufferLength, LPSTR lpBuffer) {
  const char* tmp = std::getenv("TMPDIR");
  std::string win = plat::kernel::WindowsPathOf(tmp && *tmp ? tmp : "/tmp");
  if (win.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  // Callers append a file name directly. WindowsPathOf drops a trailing backslash except on a
  // drive's root, so it is added back where missing.
  if (win.back() != '\\') win += '\\';
  return plat::kernel::CopyOrNeed(win, lpBuffer, nBufferLength);
}

UINT WINAPI GetDriveType(LPCSTR lpRootPathName) {
  int d = DriveOfRoot(lpRootPathName);
  // An unusable root and a letter absent from the table give the same answer, and the last error
  // is not touched.
  if (!d) return DRIVE_NO_ROOT_DIR;
  const plat::kernel::Drive* drive = plat::kernel::DriveOf(static_cast<char>('A' + d - 1));
  if (!drive) return DRIVE_NO_ROOT_DIR;
  return drive->cdrom ? DRIVE_CDROM : DRIVE_FIXED;
}

DWORD WINAPI GetLogicalDrives(void) { return plat::kernel::DriveMask(); }

BOOL WINAPI GetDiskFreeSpace(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                             LPDWORD totalClusters) {
  int d = DriveOfRoot(root);
  const plat::kernel::Drive* drive = d ? plat::kernel::DriveOf(static_cast<char>('A' + d - 1)) : nullptr;
  if (!drive) {
    SetLastError(ERROR_INVALID_DRIVE);
    return FALSE;
  }
  struct statvfs vfs;
  if (statvfs(drive->root.c_str(), &vfs) != 0) {
    FailWithErrno();
    return FALSE;
  }
  // 512-byte sectors, clusters of the file system's block size; the counts saturate at 32 bits.
  uint64_t block = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  // Blocks of 4096 bytes give 8 sectors per cluster, and 1000 free blocks stay 1000 clusters.
  // Blocks of 256 bytes give 1 sector, so 1000 blocks count as 500 clusters.
  uint64_t spc = block >= 512 ? block / 512 : 1;
  auto clamp = [](uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(v); };
  if (sectorsPerCluster) *sectorsPerCluster = clamp(spc);
  if (bytesPerSector) *bytesPerSector = 512;
  // Counts the blocks open to ordinary users, without those the file system reserves for root.
  if (freeClusters) *freeClusters = clamp(static_cast<uint64_t>(vfs.f_bavail) * block / (spc * 512));
  if (totalClusters) *totalClusters = clamp(static_cast<uint64_t>(vfs.f_blocks) * block / (spc * 512));
  return TRUE;
}

// ---- HFILE calls --------------------------------------------------------------------------------
HFILE WINAPI _lopen(LPCSTR lpPathName, int iReadWrite) {
  std::string host;
  if (!Mapped(lpPathName, &host)) return HFILE_ERROR;
  return OpenHost(host, AccessFlags(static_cast<UINT>(iReadWrite)), 0);
}

HFILE WINAPI _lcreat(LPCSTR lpPathName, int iAttribute) {
  std::string host;
  if (!Mapped(lpPathName, &host)) return HFILE_ERROR;
  mode_t mode = (iAttribute & 1) ? 0444 : 0666;  // attribute 1: read-only
  // The mode applies when the file is new and governs later opens: even with 0444 this handle can
  // write. An existing file keeps its mode and is emptied.
  return OpenHost(host, O_RDWR | O_CREAT | O_TRUNC, mode);
}

LONG WINAPI _hread(HFILE hFile, LPVOID lpBuffer, LONG lBytes) {
  if (!IsOurFile(hFile) || lBytes < 0 || (!lpBuffer && lBytes)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HFILE_ERROR;
  }
  char* p = static_cast<char*>(lpBuffer);
  LONG done = 0;
  // Reads on until the request is filled, so a short count means the end of the file: asking 100
  // bytes of a 60-byte file reads 60, then 0, and answers 60. An error after some bytes still
  // answers HFILE_ERROR.
  while (done < lBytes) {
    ssize_t r = read(hFile, p + done, static_cast<size_t>(lBytes - done));
    // A signal broke the call off before any byte arrived; it is simply repeated.
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      FailWithErrno();
      return HFILE_ERROR;
    }
    if (r == 0) break;
    done += static_cast<LONG>(r);
  }
  return done;
}

// Writing no bytes cuts the file at the current position, as the platform does.
LONG WINAPI _hwrite(HFILE hFile, LPCSTR lpBuffer, LONG lBytes) {
  if (!IsOurFile(hFile) || lBytes < 0 || (!lpBuffer && lBytes)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HFILE_ERROR;
  }
  if (lBytes == 0) {
    // After a seek to 100 the file becomes 100 bytes long, which also lengthens a shorter file
    // with zeros.
    off_t pos = lseek(hFile, 0, SEEK_CUR);
    if (pos < 0 || ftruncate(hFile, pos) != 0) {
      FailWithErrno();
      return HFILE_ERROR;
    }
    return 0;
  }
  LONG done = 0;
  while (done < lBytes) {
    ssize_t w = write(hFile, lpBuffer + done, static_cast<size_t>(lBytes - done));
    if (w < 0 && errno == EINTR) continue;
    // Zero counts as failure too, since the loop would otherwise make no progress.
    if (w <= 0) {
      FailWithErrno();
      return HFILE_ERROR;
    }
    done += static_cast<LONG>(w);
  }
  return done;
}

UINT WINAPI _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes) {
  // A larger count would turn negative as a LONG. Failure comes back as HFILE_ERROR in unsigned
  // form, so compare with that, not with "below zero".
  if (uBytes > static_cast<UINT>(INT32_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<UINT>(HFILE_ERROR);
  }
  return static_cast<UINT>(_hread(hFile, lpBuffer, static_cast<LONG>(uBytes)));
}

UINT WINAPI _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes) {
  // The same limit as in _lread. A count of 0 passes through and cuts the file in _hwrite.
  if (uBytes > static_cast<UINT>(INT32_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<UINT>(HFILE_ERROR);
  }
  return static_cast<UINT>(_hwrite(hFile, lpBuffer, static_cast<LONG>(uBytes)));
}

LONG WINAPI _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
  if (!IsOurFile(hFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HFILE_ERROR;
  }
  int whence = iOrigin == FILE_BEGIN ? SEEK_SET : iOrigin == FILE_CURRENT ? SEEK_CUR : iOrigin == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  off_t pos = lseek(hFile, lOffset, whence);
  if (pos < 0) {
    // The origin was checked above, so EINVAL here means that the target lies before the start of
    // the file. Seeking past the end is allowed.
    SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
    return HFILE_ERROR;
  }
  if (pos > INT32_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  return static_cast<LONG>(pos);
}

HFILE WINAPI _lclose(HFILE hFile) {
  {
    std::lock_guard<std::mutex> g(g_files_mutex);
    // Removed before the close: once closed, the number can go to another thread's open, and a
    // later erase would drop that new file's entry. A second close of the same handle fails here.
    if (!g_files.erase(hFile)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return HFILE_ERROR;
    }
  }
  close(hFile);
  return 0;
}

// Opens, creates, tests or deletes a file. A bare name is looked for in the working folder, then
// the Windows and system directories; the full name found goes into the OFSTRUCT.
HFILE WINAPI OpenFile(LPCSTR lpFileName, LPOFSTRUCT ofs, UINT uStyle) {
  if (!ofs) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  // Copied into a string of its own, because CopyPathName later overwrites szPathName, the source
  // when reopening.
  std::string name = (uStyle & OF_REOPEN) ? std::string(ofs->szPathName) : std::string(lpFileName ? lpFileName : "");
  ofs->cBytes = sizeof(OFSTRUCT);
  ofs->fFixedDisk = 1;
  ofs->nErrCode = 0;
  // Puts the error in both places a caller may look, the structure and the last error.
  auto fail = [&](DWORD err) {
    ofs->nErrCode = static_cast<WORD>(err);
    SetLastError(err);
    return HFILE_ERROR;
  };
  if (name.empty()) return fail(ERROR_FILE_NOT_FOUND);

  std::string host = HostPath(name.c_str());
  // A name with a separator or colon is taken as given, and a file to be created goes to the
  // working folder. If the search finds nothing, host still names the working folder's file, and
  // the open below reports the failure.
  if (name.find_first_of("\\/:") == std::string::npos && !(uStyle & OF_CREATE) && !IsFile(host)) {
    char dir[MAX_PATH];
    for (UINT (*where)(LPSTR, UINT) : {GetWindowsDirectory, GetSystemDirectory}) {
      if (!where(dir, sizeof dir)) continue;
      std::string candidate = HostPath((std::string(dir) + "\\" + name).c_str());
      if (IsFile(candidate)) {
        host = candidate;
        break;
      }
    }
  }
  if (host.empty()) return fail(ERROR_PATH_NOT_FOUND);
  std::string full = plat::kernel::WindowsPathOf(host);
  CopyPathName(ofs, full.empty() ? name : full);
  // The first three characters are the root, "D:\" of "D:\maps\a.bmp".
  ofs->fFixedDisk = GetDriveType(full.substr(0, 3).c_str()) == DRIVE_CDROM ? 0 : 1;

  // Parsing ends here with the structure filled in and no file opened.
  if (uStyle & OF_PARSE) return 0;
  if (uStyle & OF_DELETE) {
    if (unlink(host.c_str()) != 0) return fail(ErrorFromErrno(errno));
    return 1;
  }
  HFILE h;
  // Plain OF_CREATE has read access in its low bits; it is raised to read-write so that the caller
  // can fill the file it made.
  if (uStyle & OF_CREATE)
    h = OpenHost(host, (AccessFlags(uStyle) == O_RDONLY ? O_RDWR : AccessFlags(uStyle)) | O_CREAT | O_TRUNC, 0666);
  else
    h = OpenHost(host, AccessFlags(uStyle), 0);
  if (h == HFILE_ERROR) return fail(GetLastError());
  // The number answered is then no longer open and serves just to tell success from HFILE_ERROR.
  if (uStyle & OF_EXIST) _lclose(h);  // the answer names the file, which is closed again
  return h;
}

// ---- full and resolved paths, replacing renames ------------------------------------------------------

namespace {

DWORD AnswerPath(const std::filesystem::path& host, DWORD size, LPSTR buffer) {
  std::string win = plat::kernel::WindowsPathOf(host.string());
  if (win.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  return plat::kernel::CopyOrNeed(win, buffer, size);
}

}  // namespace

DWORD WINAPI GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
  std::string host;
  if (!Mapped(lpFileName, &host)) return 0;
  // Works on the text alone, so the file need not exist and links are not followed: "/a/b/../c"
  // becomes "/a/c".
  std::filesystem::path full = std::filesystem::path(host).lexically_normal();
  // "/a/b/" ends in an empty file name, and its parent path is "/a/b". The length test keeps "/"
  // as it is.
  if (full.has_filename() == false && full.string().size() > 1) full = full.parent_path();
  DWORD n = AnswerPath(full, nBufferLength, lpBuffer);
  // A count below the size means the text was copied, and the file part can point into it. When
  // the buffer is too small, the needed size exceeds it and lpFilePart is left alone.
  if (lpFilePart && n && n < nBufferLength) {
    char* last = std::strrchr(lpBuffer, '\\');
    *lpFilePart = last && last[1] ? last + 1 : nullptr;
  }
  return n;
}

DWORD GetResolvedPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer) {
  std::string host;
  if (!Mapped(lpFileName, &host)) return 0;
  std::error_code ec;
  // Follows links in the part of the path that exists and tidies the rest as text, so a file yet
  // to be made can be named. Host errors come back in ec instead of as an exception.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(host, ec);
  if (ec) {
    SetLastError(ErrorFromErrno(ec.value(), ERROR_PATH_NOT_FOUND));
    return 0;
  }
  return AnswerPath(resolved, nBufferLength, lpBuffer);
}

BOOL WINAPI MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  std::string from, to;
  if (!Mapped(lpExistingFileName, &from) || !Mapped(lpNewFileName, &to)) return FALSE;
  // Both ends count, since a move also removes the name from its old folder.
  if (plat::kernel::OnReadOnlyDrive(from) || plat::kernel::OnReadOnlyDrive(to)) {
    SetLastError(ERROR_WRITE_PROTECT);
    return FALSE;
  }
  struct stat st;
  // Uses lstat so that a link leading nowhere still counts as an existing target.
  if (!(dwFlags & MOVEFILE_REPLACE_EXISTING) && lstat(to.c_str(), &st) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // Refused even with the replace flag, because the host's rename can put a folder in place of an
  // empty one.
  if (stat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Comes after the checks, so a move refused earlier is not counted. An armed fault returns
  // before the rename and leaves both names as they were.
  if (int err = plat::kernel::FileFault(plat::kernel::FileCall::Rename)) {
    SetLastError(ErrorFromErrno(err));
    return FALSE;
  }
  // The host's rename replaces the target in one step: a reader sees the old file or the new one.
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    FailWithErrno();
    return FALSE;
  }
  // The new name lives in the target's folder, so that folder is flushed to make the rename last
  // through a crash. The rename is already done, so a failure here does not change the answer.
  if (dwFlags & MOVEFILE_WRITE_THROUGH) {
    std::string folder = std::filesystem::path(to).parent_path().string();
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
      fsync(fd);
      close(fd);
    }
  }
  return TRUE;
}
