// The drive table: reading it from the settings and $ORBEL_DRIVES, the current drive, read-only
// drives, and host paths turned back into Windows paths.
#include "platform/kernel/drives.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/kernel/cp1252.h"
#include "platform/kernel/hostpath.h"
#include "platform/kernel/inifile.h"

namespace plat::kernel {
namespace {

// Answers which drive holds a host path and where a letter leads, from one process-wide table
// behind one lock. Queries go through Loaded, which rebuilds the table when it was dropped or
// ORBEL_DRIVES has changed: defaults first, then the settings file, then the variable, the later
// two passing through Apply. DriveHolding does the reverse lookup for the current drive, the
// read-only test and WindowsPathOf. The defaults outlive a reload, while the current drive and the
// remembered folders do not. Drive numbers run from 1, slots from 0.
struct Table {
  bool loaded = false;
  std::vector<std::pair<char, Drive>> defaults;  // empty: C: = "/"
  std::string env_seen;
  std::array<std::optional<Drive>, 26> drives;
  int current = 0;  // 0: not chosen yet
  std::map<int, std::string> folder_of;  // last host folder per drive
};

// Recursive because public functions call each other with the lock held: ChangeDrive calls
// CurrentDrive, and SetDefaultDrives calls ReloadDriveTable. A plain mutex would deadlock there.
std::recursive_mutex& Lock() {
  static auto& m = *new std::recursive_mutex();  // never destroyed: see platform/layer.h
  return m;
}

Table& TheTable() {
  static auto& t = *new Table();  // never destroyed: see platform/layer.h
  return t;
}

std::string NormaliseRoot(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// "C", "/path[,cdrom]": sets or (empty path) removes one letter.
void Apply(Table& t, std::string_view letter, std::string_view value) {
  if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) return;
  int idx = std::toupper(static_cast<unsigned char>(letter[0])) - 'A';
  std::string v(value);
  bool cdrom = false, read_only = false;
  auto trim = [](std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t b = s.find_first_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b);
  };
  // Flags after the folder, in any order: cdrom, ro.
  while (true) {
    size_t comma = v.rfind(',');
    if (comma == std::string::npos) break;
    std::string flag = trim(v.substr(comma + 1));
    if (EqualNoCase1252(flag, "cdrom")) cdrom = true;
    else if (EqualNoCase1252(flag, "ro") || EqualNoCase1252(flag, "readonly")) read_only = true;
    else break;
    // Cut off after the flag was recognised, so an unknown last part stays in the folder name:
    // "/a,b,ro" loses "ro", stops at "b" and gives the read-only folder "/a,b".
    v.resize(comma);
  }
  v = trim(v);
  if (v.empty() || v[0] != '/') {
    t.drives[idx].reset();
    return;
  }
  // The new entry replaces the whole slot, so last_resort falls back to false even if the default
  // drive of this letter had it set.
  t.drives[idx] = Drive{NormaliseRoot(v), cdrom, read_only};
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

Table& Loaded() {
  Table& t = TheTable();
  std::string env = Env("ORBEL_DRIVES");
  // The variable is compared on each query, so a change to it takes effect at once. An edit of the
  // settings file alone is not noticed until ReloadDriveTable.
  if (t.loaded && env == t.env_seen) return t;
  t.loaded = true;
  t.env_seen = env;
  t.drives = {};
  if (t.defaults.empty()) t.drives['C' - 'A'] = Drive{"/", false};
  for (const auto& [letter, drive] : t.defaults) {
    if (!std::isalpha(static_cast<unsigned char>(letter))) continue;
    Drive& d = t.drives[std::toupper(static_cast<unsigned char>(letter)) - 'A'].emplace(drive);
    d.root = NormaliseRoot(d.root);
  }
  std::ifstream in(LayerSettingsPath(), std::ios::binary);
  if (in) {
    std::stringstream ss;
    ss << in.rdbuf();
    IniText ini(ss.str());
    // A key without a value becomes "", which removes the letter, as does a value not starting
    // with "/".
    for (const std::string& key : ini.Keys("Drives")) Apply(t, key, ini.Value("Drives", key).value_or(""));
  }
  size_t pos = 0;
  while (pos <= env.size() && !env.empty()) {
    // For "C=/a;D=/b" the first end is 4, the item "C=/a" and the next pos 5. Items without "="
    // are passed over.
    size_t end = env.find(';', pos);
    std::string item = env.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (size_t eq = item.find('='); eq != std::string::npos) Apply(t, item.substr(0, eq), item.substr(eq + 1));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return t;
}

// Compares text and needs a root without trailing slash. The check of the next character keeps
// "/mnt/cdrom" out of the root "/mnt/cd".
bool UnderRoot(const std::string& path, const std::string& root) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

std::string WorkingFolder() {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return "/";
  return buf;
}

// Answers 1 to 26, or 0 when no drive holds the path. The preferred drive wins even over a longer
// root; pass 0 to let the longest root decide. With C: at "/" and D: at "/mnt/cd", "/mnt/cd/x"
// gives 3 when 3 is preferred and 4 when nothing is.
int DriveHolding(Table& t, const std::string& path, int prefer) {
  if (prefer >= 1 && prefer <= 26 && t.drives[prefer - 1] && !t.drives[prefer - 1]->last_resort &&
      UnderRoot(path, t.drives[prefer - 1]->root))
    return prefer;
  int best = 0;
  long best_len = 0;
  for (int i = 0; i < 26; ++i) {
    if (!t.drives[i] || !UnderRoot(path, t.drives[i]->root)) continue;
    const Drive& d = *t.drives[i];
    long len = d.last_resort ? -1 : d.root == "/" ? 0 : static_cast<long>(d.root.size());
    // The test of best lets a last-resort drive, ranked -1, win when nothing else holds the path.
    // Equal roots go to the lower letter.
    if (!best || len > best_len) {
      best = i + 1;
      best_len = len;
    }
  }
  return best;
}

}  // namespace

std::string LayerSettingsPath() {
  std::string dir = WindowsDirectoryPath();
  return dir.empty() ? "" : dir + "/platform.ini";
}

const Drive* DriveOf(char letter) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (!std::isalpha(static_cast<unsigned char>(letter))) return nullptr;
  Table& t = Loaded();
  auto& d = t.drives[std::toupper(static_cast<unsigned char>(letter)) - 'A'];
  // Points into the table's own slot, so use it before a later query can rebuild the table.
  return d ? &*d : nullptr;
}

unsigned DriveMask() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Table& t = Loaded();
  unsigned mask = 0;
  for (int i = 0; i < 26; ++i)
    if (t.drives[i]) mask |= 1u << i;
  return mask;
}

void SetDefaultDrives(const std::vector<std::pair<char, Drive>>& drives) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  TheTable().defaults = drives;
  ReloadDriveTable();
}

void ReloadDriveTable() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Table& t = TheTable();
  t.loaded = false;
  t.current = 0;
  t.folder_of.clear();
}

int CurrentDrive() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Table& t = Loaded();
  if (t.current && t.drives[t.current - 1]) return t.current;
  int d = DriveHolding(t, WorkingFolder(), 3);
  // Falls back to 3 even if the table has no C:, so a caller still has to check that DriveOf finds
  // the drive.
  t.current = d ? d : 3;
  return t.current;
}

bool ChangeDrive(int drive) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (drive < 1 || drive > 26) return false;
  Table& t = Loaded();
  if (!t.drives[drive - 1]) return false;
  int cur = CurrentDrive();
  if (cur == drive) return true;
  // Noted before chdir, after which the old drive's folder could no longer be asked for.
  t.folder_of[cur] = WorkingFolder();
  auto it = t.folder_of.find(drive);
  std::string target = it != t.folder_of.end() ? it->second : t.drives[drive - 1]->root;
  // A remembered folder may be gone by now; the drive's root is the second try. If both fail, the
  // current drive stays.
  if (chdir(target.c_str()) != 0 && chdir(t.drives[drive - 1]->root.c_str()) != 0) return false;
  t.current = drive;
  return true;
}

void NoteWorkingFolderChanged() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Table& t = Loaded();
  int d = DriveHolding(t, WorkingFolder(), t.current);
  if (d) t.current = d;
}

bool OnReadOnlyDrive(const std::string& host_path) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (host_path.empty()) return false;
  std::string path = host_path[0] == '/' ? host_path : WorkingFolder() + "/" + host_path;
  Table& t = Loaded();
  // The most specific drive decides: a writable C: of "/" does not hide a read-only D: below it.
  int d = DriveHolding(t, path, 0);
  return d && t.drives[d - 1]->read_only;
}

std::string WindowsPathOf(const std::string& host_path) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  std::string path = host_path;
  if (path.empty() || path[0] != '/') path = WorkingFolder() + (path.empty() ? "" : "/" + path);
  Table& t = Loaded();
  int d = DriveHolding(t, path, CurrentDrive());
  if (!d) return "";
  const std::string& root = t.drives[d - 1]->root;
  std::string rest = root == "/" ? path : path.substr(root.size());
  std::string out(1, static_cast<char>('A' + d - 1));
  out += ':';
  for (char c : rest) out += c == '/' ? '\\' : c;
  // collapse doubled separators
  std::string clean;
  for (char c : out)
    if (!(c == '\\' && !clean.empty() && clean.back() == '\\')) clean += c;
  // A path equal to the root leaves just "D:", which becomes "D:\". Longer results lose a trailing
  // backslash, and the length test spares the one of "D:\".
  if (clean.size() == 2) clean += '\\';
  if (clean.size() > 3 && clean.back() == '\\') clean.pop_back();
  return Utf8ToCp1252(clean);
}

}  // namespace plat::kernel
