// The classic Open and Save As dialogs: a file name field, the files of the current folder that
// match the chosen pattern, the folder's path and subfolders, the file types and the drives.
// A program template replaces the whole dialog; its controls are filled by their ids and any it
// lacks are skipped. The hook sees every message first (WM_INITDIALOG once the controls are
// filled); an answer other than 0 means the dialog leaves that message alone.
//
// Folders are the host's, seen through the kernel's drive table; names are Windows-1252, and a
// host name that the set cannot spell, or one longer than a Windows path allows, is not listed.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/comdlg/common.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/drives.h"
#include "platform/kernel/hostpath.h"
#include "platform/user.h"

namespace plat::comdlg {
namespace {

// Runs the Open and Save As dialogs as one modal window over a FileDialog record that lives in Run
// for the length of the call. Run checks the program's OPENFILENAME, picks the template, splits
// the filter and chooses the first folder and pattern, and Init then fills the controls.
// FileDialogProc passes messages to the hook and then to Command; a change of folder, pattern or
// drive ends in Refill, which redraws all lists from the record. Confirm turns the typed text into
// a new pattern, another folder or the final answer. After the window closes, Run moves the
// process to the last folder and reports the error kept in the record.
constexpr int kFileName = 1152, kFiles = 1120, kFolders = 1121, kFolderText = 1088, kTypes = 1136, kDrives = 1137;
constexpr int kReadOnly = 1040, kHelp = 1038;
// An edit field or buffer therefore holds at most 259 characters of text, which is what the length
// checks and EM_LIMITTEXT below work from.
constexpr size_t kMaxPath = 260;  // with its NUL

// State of one dialog run. Run owns it on its stack, while Open() and Creating() hold plain
// pointers to it, so it must outlive the window. Folders are kept as host paths and turned into
// Windows form when shown or returned; names and patterns stay in the program's character set.
struct FileDialog {
  OPENFILENAME* ofn = nullptr;
  bool save = false;
  // Set when the program supplied the template; Init then keeps that template's caption unless
  // lpstrTitle gives one.
  bool own_template = false;
  // Rows of the file type list in the same order, so a combo box index is also an index here; the
  // program's nFilterIndex is one higher.
  std::vector<std::pair<std::string, std::string>> filters;  // description, patterns
  std::string pattern;                                       // the patterns listed now ("*.pin;*.txt")
  std::string folder;                                        // host path of the current folder
  // Each row's item data is an index into this vector. Refill rebuilds both together, and Command
  // relies on them agreeing.
  std::vector<std::string> folder_paths;                     // host paths behind the folder list's rows
  // Follows every Refill, so Cancel also leaves the last folder shown here; Confirm replaces it
  // with the folder of the chosen file. Run uses it for chdir.
  std::string ended_in;                                      // host folder the user ended in
  // Becomes the extended error once the dialog has closed; it stays 0 for OK and Cancel.
  DWORD error = 0;
};

// Finds the record of a live dialog from its window. An entry is added at WM_INITDIALOG and must
// go at WM_DESTROY, because the record it points to disappears when Run returns.
std::map<HWND, FileDialog*>& Open() {
  static std::map<HWND, FileDialog*> open;
  return open;
}
// The record of the dialog being run, for messages that come before WM_INITDIALOG has put the
// window in Open(). Run sets it just before RunDialog and clears it just after.
FileDialog*& Creating() {
  static FileDialog* creating = nullptr;
  return creating;
}

// False for an empty path, so a failed conversion to a host path can be passed in without a check
// of its own. stat follows links, so a link to a folder counts as a folder.
bool IsDir(const std::string& host) {
  struct stat st;
  return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool Exists(const std::string& host) {
  struct stat st;
  return !host.empty() && stat(host.c_str(), &st) == 0;
}

// The process's current folder as a host path, with the root as the fallback when getcwd fails or
// the path does not fit.
std::string WorkingFolder() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "/";
}

// The Windows form of a host folder, or "" when no drive holds it.
std::string Windows(const std::string& host) { return kernel::WindowsPathOf(host); }

// A name the program can hold: spelt in Windows-1252 and short enough for a path.
bool Listable(const std::string& host_name, std::string* name) {
  // The round trip finds names the set cannot spell: a letter such as the Polish "ł" has no
  // Windows-1252 code, so converting back cannot give the same name.
  std::string n = kernel::Utf8ToCp1252(host_name);
  if (kernel::Cp1252ToUtf8(n) != host_name || n.size() >= kMaxPath) return false;
  *name = std::move(n);
  return true;
}

// Wildcards as the platform matches file names: without regard to case, '*' any run, '?' one
// character; "*.*" takes names without a dot too.
bool Match(const char* p, const char* s) {
  // Recursive match of the rest of the pattern against the rest of the name. An ended pattern
  // matches just an ended name, so "*.txt" refuses "a.txt2".
  if (*p == 0) return *s == 0;
  if (*p == '*') {
    while (p[1] == '*') ++p;
    // Tested wherever the rest of the pattern is "*.*", so "read*.*" takes "readme" as well as
    // "readme.txt".
    if (p[1] == '.' && p[2] == '*' && p[3] == 0) return true;
    // Tries the remaining pattern at each tail of the name, the empty one included, since '*' may
    // stand for nothing. For "*.txt" and "a.b.txt" the tail ".b.txt" fails and ".txt" succeeds.
    for (const char* t = s;; ++t) {
      if (Match(p + 1, t)) return true;
      if (*t == 0) return false;
    }
  }
  if (*s == 0) return false;
  if (*p != '?' && kernel::FoldLower1252(static_cast<unsigned char>(*p)) != kernel::FoldLower1252(static_cast<unsigned char>(*s)))
    return false;
  return Match(p + 1, s + 1);
}

// Splits the patterns at ';' and trims spaces, so "*.pin; *.txt" gives two clean patterns. Empty
// pieces, as from a trailing ';', match nothing.
bool MatchesAny(const std::string& patterns, const std::string& name) {
  size_t pos = 0;
  while (pos <= patterns.size()) {
    size_t end = patterns.find(';', pos);
    std::string one = patterns.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    while (!one.empty() && one.front() == ' ') one.erase(0, 1);
    while (!one.empty() && one.back() == ' ') one.pop_back();
    if (!one.empty() && Match(one.c_str(), name.c_str())) return true;
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return false;
}

// Tells a pattern from a file name in the name field; Run, Confirm and the file type list all
// decide by it.
bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

struct Listing {
  std::vector<std::string> files, folders;  // Windows-1252 names, sorted without regard to case
};

// Reads one folder level. Subfolders are listed whatever the pattern, so the user can still move
// about when no file matches.
Listing ListFolder(const std::string& host, const std::string& patterns) {
  Listing out;
  DIR* d = opendir(host.c_str());
  if (!d) return out;  // an unreadable folder lists empty
  while (dirent* e = readdir(d)) {
    // Leaves out "." and ".." along with the host's hidden names.
    if (e->d_name[0] == '.') continue;
    std::string name;
    if (!Listable(e->d_name, &name)) continue;
    // The test needs the host spelling, not the converted name. The root is handled apart to avoid
    // a path that starts with "//".
    std::string full = host == "/" ? "/" + std::string(e->d_name) : host + "/" + e->d_name;
    if (IsDir(full)) out.folders.push_back(name);
    else if (MatchesAny(patterns, name)) out.files.push_back(name);
  }
  closedir(d);
  auto by_name = [](const std::string& a, const std::string& b) { return kernel::CompareNoCase1252(a, b) < 0; };
  std::sort(out.files.begin(), out.files.end(), by_name);
  std::sort(out.folders.begin(), out.folders.end(), by_name);
  return out;
}

// Replaces all rows with drawing switched off, so the list repaints once at the end instead of
// after each row. A template may lack the control, hence the null test.
void SetList(HWND list, const std::vector<std::string>& rows) {
  if (!list) return;
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  // LB_ADDSTRING keeps the given order unless the list has LBS_SORT; the built-in template does
  // not set it.
  for (const std::string& r : rows) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r.c_str()));
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// Shows the current folder: its files, its path as rows (the drive's root first) and its
// subfolders, the path above them and the drive in the drive list.
void Refill(HWND dlg, FileDialog& s) {
  Listing l = ListFolder(s.folder, s.pattern);
  SetList(GetDlgItem(dlg, kFiles), l.files);

  std::string win = Windows(s.folder);
  std::vector<std::string> rows;
  s.folder_paths.clear();
  // The path: the drive's root ("c:\"), then each folder down to the current one.
  const kernel::Drive* drive = win.size() >= 2 ? kernel::DriveOf(win[0]) : nullptr;
  if (drive) {
    std::string host = drive->root;
    rows.push_back(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(win[0])))) + ":\\");
    s.folder_paths.push_back(host);
    // Starts behind "c:\". For "C:\Docs\Pin" the loop adds "Docs" and "Pin", and host grows by one
    // component each time, so each row has its own full host path.
    size_t pos = 3;
    while (pos < win.size()) {
      size_t end = win.find('\\', pos);
      std::string part = win.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      if (!part.empty()) {
        host = host == "/" ? "/" + kernel::Cp1252ToUtf8(part) : host + "/" + kernel::Cp1252ToUtf8(part);
        rows.push_back(part);
        s.folder_paths.push_back(host);
      }
      if (end == std::string::npos) break;
      pos = end + 1;
    }
  }
  for (const std::string& f : l.folders) {
    // rows and folder_paths must grow together, as a row's index is used to look up its path.
    rows.push_back(f);
    s.folder_paths.push_back(s.folder == "/" ? "/" + kernel::Cp1252ToUtf8(f) : s.folder + "/" + kernel::Cp1252ToUtf8(f));
  }
  // The folder list keeps this order: the path is not sorted in among the subfolders.
  if (HWND list = GetDlgItem(dlg, kFolders)) {
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
      // LB_INSERTSTRING with -1 appends and, unlike LB_ADDSTRING, does not sort even in a list
      // that has LBS_SORT.
      LRESULT at = SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(rows[i].c_str()));
      if (at >= 0) SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    // The last path row is the current folder. With "c:\", "Docs", "Pin" and two subfolders,
    // folder_paths has 5 entries, so the selection is 5 - 2 - 1 = 2, "Pin".
    int current = drive ? static_cast<int>(s.folder_paths.size() - l.folders.size()) - 1 : -1;
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
  }
  std::string shown = win;
  for (char& c : shown) c = static_cast<char>(kernel::FoldLower1252(static_cast<unsigned char>(c)));
  SetDlgItemText(dlg, kFolderText, shown.c_str());
  if (HWND drives = GetDlgItem(dlg, kDrives); drives && !win.empty()) {
    char letter[3] = {static_cast<char>(std::tolower(static_cast<unsigned char>(win[0]))), ':', 0};
    // Finds the row by its text, such as "c:", so Init must have filled the drive list before its
    // first Refill.
    SendMessage(drives, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(letter));
  }
  s.ended_in = s.folder;
}

// Moves the dialog to a folder, or does nothing when it is not one. The host argument may be an
// element of s.folder_paths, which Refill clears, so it has to be copied into s.folder first and
// not used afterwards.
void Enter(HWND dlg, FileDialog& s, const std::string& host) {
  if (!IsDir(host)) return;
  s.folder = host;
  Refill(dlg, s);
}

// Resolves a typed path against the current folder: an absolute Windows path stays, a relative
// one starts at the folder; "." and ".." are applied. Answers the Windows form.
std::string Resolve(const FileDialog& s, const std::string& typed) {
  std::string t = typed;
  std::replace(t.begin(), t.end(), '/', '\\');
  std::string base = Windows(s.folder);
  std::string full;
  // A bare "C:" becomes "C:\", and "C:docs" is taken from the drive's root as "C:\docs".
  if (t.size() >= 2 && t[1] == ':') {
    full = t.size() == 2 ? t + "\\" : t;
    if (full[2] != '\\') full = full.substr(0, 2) + "\\" + full.substr(2);
  } else if (!t.empty() && t[0] == '\\') {
    // A path that starts with a backslash keeps the drive of the current folder.
    full = base.substr(0, 2) + t;
  } else {
    full = base + (base.empty() || base.back() == '\\' ? "" : "\\") + t;
  }
  // Apply . and .. component by component.
  std::vector<std::string> parts;
  std::string drive = full.substr(0, 2);
  // Skips the drive and its backslash. From "C:\A\B", typing "..\x.txt" gives the parts A, B, then
  // A alone, then A and x.txt, so the answer is "C:\A\x.txt". A ".." at the root has nothing to
  // remove and is ignored, and empty parts drop out, so a trailing backslash has no effect.
  size_t pos = 3;
  while (pos <= full.size()) {
    size_t end = full.find('\\', pos);
    std::string part = full.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  std::string out = drive + "\\";
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
  return out;
}

// Message boxes take the dialog's current title, so they follow a caption set by the program or
// its template.
std::string Caption(HWND dlg) {
  char buf[256] = "";
  GetWindowText(dlg, buf, sizeof buf);
  return buf;
}

// The error is stored before EndDialog because Run reads it from the record once RunDialog
// returns.
void End(HWND dlg, FileDialog& s, BOOL result, DWORD error) {
  s.error = error;
  EndDialog(dlg, result);
}

// Copies with a closing NUL and cuts text that does not fit; a null buffer or a size of 0 is
// skipped. Confirm has already checked the length for lpstrFile, so cutting can affect just the
// title.
void CopyOut(char* out, DWORD size, const std::string& text) {
  if (!out || size == 0) return;
  size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// OK: a pattern refilters, a folder is entered, a file name ends the dialog with its full path.
void Confirm(HWND dlg, FileDialog& s) {
  std::string typed = ItemText(dlg, kFileName);
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  while (!typed.empty() && typed.front() == ' ') typed.erase(0, 1);
  if (typed.empty()) return;
  std::string full = Resolve(s, typed);
  size_t cut = full.find_last_of('\\');
  // Keeps the backslash of a root: "C:\a.txt" has cut 2 and gives "C:\", while "C:\Docs\a.txt" has
  // cut 7 and gives "C:\Docs".
  std::string folder_win = cut <= 2 ? full.substr(0, 3) : full.substr(0, cut);
  std::string name = full.substr(cut + 1);

  // Typing "sub\*.txt" both enters sub and filters there. When the folder part is not a folder,
  // the current folder stays and the pattern still takes effect. The field keeps the pattern
  // without its path.
  if (HasWildcards(name)) {
    std::string host = kernel::HostPath(folder_win.c_str());
    if (IsDir(host)) s.folder = host;
    s.pattern = name;
    SetDlgItemText(dlg, kFileName, name.c_str());
    Refill(dlg, s);
    return;
  }
  std::string host_full = kernel::HostPath(full.c_str());
  if (name.empty() || IsDir(host_full)) {
    // The name is empty for a drive root such as "C:\". A root that is no folder falls through to
    // the message about a missing folder.
    if (IsDir(host_full)) {
      Enter(dlg, s, host_full);
      SetDlgItemText(dlg, kFileName, s.pattern.c_str());
      return;
    }
  }
  std::string host_folder = kernel::HostPath(folder_win.c_str());
  if (!IsDir(host_folder)) {
    std::string text = folder_win + "\nThis folder does not exist.\nCheck the path and try again.";
    MessageBox(dlg, text.c_str(), Caption(dlg).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (name.find_first_of("<>|\"") != std::string::npos ||
      std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }) ||
      full.size() >= kMaxPath) {
    std::string text = typed + "\nThis file name is not valid.";
    MessageBox(dlg, text.c_str(), Caption(dlg).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  OPENFILENAME& o = *s.ofn;
  // Runs before the existence tests, so the prompts concern the final name. With the default
  // extension "html", "report" becomes "report.htm"; a name that already has a dot, even a
  // trailing one, stays as typed. Both name and full are extended, because the offsets below need
  // full to end in name.
  if (name.find('.') == std::string::npos && o.lpstrDefExt && *o.lpstrDefExt) {
    name += "." + std::string(o.lpstrDefExt).substr(0, 3);
    full += "." + std::string(o.lpstrDefExt).substr(0, 3);
  }
  // The folder in the form the drive table gives (its real letter case), then the name as typed.
  std::string folder_shown = Windows(host_folder);
  // When no drive covers the folder, the path stays as it was resolved.
  if (!folder_shown.empty()) full = folder_shown + (folder_shown.back() == '\\' ? "" : "\\") + name;
  std::string host_file = kernel::HostPath(full.c_str());
  bool exists = Exists(host_file);
  if (s.save && exists && (o.Flags & OFN_OVERWRITEPROMPT)) {
    std::string text = full + " already exists.\nDo you want to replace it?";
    // Any answer but Yes returns with the dialog still open and the typed name in place.
    if (MessageBox(dlg, text.c_str(), Caption(dlg).c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
  }
  if (!s.save && !exists && (o.Flags & OFN_FILEMUSTEXIST)) {
    std::string text = full + "\nFile not found.\nCheck the file name and try again.";
    MessageBox(dlg, text.c_str(), Caption(dlg).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  s.ended_in = host_folder;
  // The extra 1 is the closing NUL. On a short buffer the needed size goes into its first two
  // bytes: a path of 20 characters stores 21. The dialog then ends as failed with
  // FNERR_BUFFERTOOSMALL.
  if (full.size() + 1 > o.nMaxFile) {
    if (o.lpstrFile && o.nMaxFile >= 2) {
      WORD need = static_cast<WORD>(full.size() + 1);
      std::memcpy(o.lpstrFile, &need, sizeof need);
    }
    End(dlg, s, FALSE, FNERR_BUFFERTOOSMALL);
    return;
  }
  CopyOut(o.lpstrFile, o.nMaxFile, full);
  CopyOut(o.lpstrFileTitle, o.nMaxFileTitle, name);
  // For "C:\Docs\a.txt" the lengths are 13 and 5, so the name starts at 8 and the extension at 8 +
  // 1 + 1 = 10. Without a dot the extension offset points at the closing NUL, and after a trailing
  // dot it is 0.
  size_t offset = full.size() - name.size();
  o.nFileOffset = static_cast<WORD>(offset);
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) o.nFileExtension = static_cast<WORD>(full.size());
  else if (dot + 1 == name.size()) o.nFileExtension = 0;
  else o.nFileExtension = static_cast<WORD>(offset + dot + 1);
  // A hidden or absent check box leaves the program's OFN_READONLY flag as it came.
  if (HWND ro = GetDlgItem(dlg, kReadOnly); ro && IsWindowVisible(ro)) {
    if (IsDlgButtonChecked(dlg, kReadOnly)) o.Flags |= OFN_READONLY;
    else o.Flags &= ~static_cast<DWORD>(OFN_READONLY);
  }
  if (HWND types = GetDlgItem(dlg, kTypes)) {
    LRESULT sel = SendMessage(types, CB_GETCURSEL, 0, 0);
    if (sel >= 0) o.nFilterIndex = static_cast<DWORD>(sel + 1);
  }
  End(dlg, s, TRUE, 0);
}

// Fills whichever controls the template has. It runs inside WM_INITDIALOG ahead of the hook, so
// the hook can change what is set here.
void Init(HWND dlg, FileDialog& s) {
  OPENFILENAME& o = *s.ofn;
  if (o.lpstrTitle) SetWindowText(dlg, o.lpstrTitle);
  else if (!s.own_template) SetWindowText(dlg, s.save ? "Save As" : "Open");
  if (HWND types = GetDlgItem(dlg, kTypes)) {
    for (const auto& f : s.filters) SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.first.c_str()));
    // An index of 0 or past the end selects the first row, the same rule Run uses for the first
    // pattern, so the list and the shown files agree.
    int index = o.nFilterIndex >= 1 && o.nFilterIndex <= s.filters.size() ? static_cast<int>(o.nFilterIndex) - 1 : 0;
    SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(s.filters.empty() ? -1 : index), 0);
  }
  if (HWND drives = GetDlgItem(dlg, kDrives)) {
    unsigned mask = kernel::DriveMask();
    // Bit i of the mask stands for the letter 'a' + i: bit 2 gives the row "c:" with item data 2,
    // which Command turns back into a letter.
    for (int i = 0; i < 26; ++i) {
      if (!(mask & (1u << i))) continue;
      char text[3] = {static_cast<char>('a' + i), ':', 0};
      LRESULT at = SendMessage(drives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      if (at >= 0) SendMessage(drives, CB_SETITEMDATA, static_cast<WPARAM>(at), i);
    }
  }
  if (HWND ro = GetDlgItem(dlg, kReadOnly)) {
    if (o.Flags & OFN_HIDEREADONLY) ShowWindow(ro, SW_HIDE);
    else CheckDlgButton(dlg, kReadOnly, (o.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
  }
  if (HWND help = GetDlgItem(dlg, kHelp); help && !(o.Flags & OFN_SHOWHELP)) ShowWindow(help, SW_HIDE);
  std::string start = o.lpstrFile ? o.lpstrFile : "";
  SetDlgItemText(dlg, kFileName, start.empty() ? s.pattern.c_str() : start.c_str());
  // Limits what the user can type; the text set above is not cut by it.
  if (HWND edit = GetDlgItem(dlg, kFileName)) SendMessage(edit, EM_LIMITTEXT, kMaxPath - 1, 0);
  // Comes last because it selects the current drive in the list filled above.
  Refill(dlg, s);
}

void Command(HWND dlg, FileDialog& s, WPARAM wp) {
  int id = LOWORD(wp), code = HIWORD(wp);
  switch (id) {
    case IDOK: Confirm(dlg, s); return;
    case IDCANCEL: End(dlg, s, FALSE, 0); return;
    case kFiles: {
      HWND list = GetDlgItem(dlg, kFiles);
      LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
      if (sel < 0) return;
      if (code == LBN_SELCHANGE) {
        char name[kMaxPath] = "";
        // The length excludes the NUL, so anything below kMaxPath fits the buffer. A longer row
        // leaves name empty and blanks the field.
        if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0) < static_cast<LRESULT>(kMaxPath))
          SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(name));
        SetDlgItemText(dlg, kFileName, name);
      } else if (code == LBN_DBLCLK) {
        // Sent as a message rather than by calling Confirm, so the hook sees the OK as it would a
        // real click. The first click of the pair has already put the name in the field.
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
      }
      return;
    }
    case kFolders:
      if (code == LBN_DBLCLK) {
        HWND list = GetDlgItem(dlg, kFolders);
        LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
        // The path comes from the item data rather than the row number, and the range test covers
        // a row whose data is no index.
        LRESULT row = sel >= 0 ? SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0) : -1;
        if (row >= 0 && static_cast<size_t>(row) < s.folder_paths.size()) Enter(dlg, s, s.folder_paths[static_cast<size_t>(row)]);
      }
      return;
    case kTypes:
      if (code == CBN_SELCHANGE) {
        LRESULT sel = SendMessage(GetDlgItem(dlg, kTypes), CB_GETCURSEL, 0, 0);
        if (sel < 0 || static_cast<size_t>(sel) >= s.filters.size()) return;
        s.pattern = s.filters[static_cast<size_t>(sel)].second;
        // A pattern or an empty field follows the new type, while a file name the user has typed
        // is kept.
        if (HasWildcards(ItemText(dlg, kFileName)) || ItemText(dlg, kFileName).empty())
          SetDlgItemText(dlg, kFileName, s.pattern.c_str());
        Refill(dlg, s);
      }
      return;
    case kDrives:
      if (code == CBN_SELCHANGE) {
        HWND drives = GetDlgItem(dlg, kDrives);
        LRESULT sel = SendMessage(drives, CB_GETCURSEL, 0, 0);
        LRESULT letter = sel >= 0 ? SendMessage(drives, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0) : -1;
        if (letter < 0 || letter >= 26) return;
        const kernel::Drive* d = kernel::DriveOf(static_cast<char>('A' + letter));
        if (!d) return;
        // The drive's own folder when the process is on it, else its root.
        std::string here = WorkingFolder();
        // With the process in "C:\Games", picking c: opens that folder and picking d: opens the
        // root of D. The process's own folder does not move while the dialog is browsed, as chdir
        // comes later in Run.
        std::string target = Windows(here).size() >= 2 && std::toupper(static_cast<unsigned char>(Windows(here)[0])) == 'A' + letter
                                 ? here
                                 : d->root;
        Enter(dlg, s, target);
      }
      return;
    default:
      return;
  }
}

// Finds the record for the window, lets the hook act, then handles commands and the end of the
// window. At WM_INITDIALOG the record comes in lp; later messages find it in Open().
INT_PTR CALLBACK FileDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  FileDialog* s = nullptr;
  if (msg == WM_INITDIALOG) {
    s = reinterpret_cast<FileDialog*>(lp);
    // Registered before Init, since filling the controls can send notifications back to this
    // procedure.
    Open()[dlg] = s;
  } else if (auto it = Open().find(dlg); it != Open().end()) {
    s = it->second;
  } else {
    s = Creating();
  }
  if (!s) return FALSE;
  OPENFILENAME& o = *s->ofn;
  bool hook = (o.Flags & OFN_ENABLEHOOK) && o.lpfnHook;
  if (msg == WM_INITDIALOG) {
    Init(dlg, *s);
    if (!hook) return TRUE;
    // The hook's 0 keeps the focus where it put it.
    return o.lpfnHook(dlg, WM_INITDIALOG, wp, reinterpret_cast<LPARAM>(&o)) ? TRUE : FALSE;
  }
  if (hook) {
    UINT_PTR r = o.lpfnHook(dlg, msg, wp, lp);
    // Done before the hook's answer is looked at, because a nonzero answer returns below and would
    // leave an entry pointing to a dead record.
    if (msg == WM_DESTROY) Open().erase(dlg);
    if (r) return static_cast<INT_PTR>(r);
    // The hook may have destroyed the window itself, and then nothing below may use it.
    if (!IsWindow(dlg)) return TRUE;
  }
  switch (msg) {
    case WM_COMMAND:
      Command(dlg, *s, wp);
      return TRUE;
    case WM_DESTROY:
      Open().erase(dlg);
      return FALSE;
    default:
      return FALSE;
  }
}

// The layer's own dialog: the classic layout the program's templates follow.
user::dlg::DialogTemplate BuiltInTemplate(bool save) {
  using user::dlg::DialogItem;
  auto t = DialogFrame(save ? "Save As" : "Open", 264, 134);
  // Shared by the file and folder lists. LBS_NOTIFY is what makes them send the selection and
  // double-click codes that Command acts on.
  const DWORD list = LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | LBS_DISABLENOSCROLL | WS_TABSTOP;
  // The order is also the tab order, and a label's access key moves to the control after it, so
  // each label must stay just ahead of its field.
  t.items = {
      Item("Static", SS_LEFT, 6, 6, 76, 9, 1090, "File &Name:"),
      Item("Edit", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 16, 90, 12, kFileName),
      Item("ListBox", list, 6, 32, 90, 68, kFiles),
      Item("Static", SS_LEFT, 110, 6, 92, 9, -1, "&Folders:"),
      Item("Static", SS_LEFT | SS_NOPREFIX, 110, 18, 92, 9, kFolderText),
      Item("ListBox", list, 110, 32, 92, 68, kFolders),
      Item("Static", SS_LEFT, 6, 104, 90, 9, 1089, save ? "Save File as &Type:" : "List Files of &Type:"),
      Item("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 114, 90, 36, kTypes),
      Item("Static", SS_LEFT, 110, 104, 92, 9, 1091, "Dri&ves:"),
      Item("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 110, 114, 92, 68, kDrives),
      Item("Button", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 6, 50, 14, IDOK, "OK"),
      Item("Button", BS_PUSHBUTTON | WS_TABSTOP, 208, 24, 50, 14, IDCANCEL, "Cancel"),
      Item("Button", BS_PUSHBUTTON | WS_TABSTOP, 208, 46, 50, 14, kHelp, "&Help"),
      Item("Button", BS_AUTOCHECKBOX | WS_TABSTOP, 208, 68, 50, 12, kReadOnly, "&Read Only"),
  };
  return t;
}

BOOL Run(LPOPENFILENAME ofn, bool save) {
  const bool win16 = plat::kernel::CurrentProfile() == plat::kernel::Profile::Win16;
  // Accepts the size of this layer's own structure or the one a program of the current profile
  // passes, and refuses others before reading further fields.
  const DWORD platform_size = win16 ? OPENFILENAME_SIZE_16 : OPENFILENAME_SIZE_32;
  if (!ofn || (ofn->lStructSize != sizeof(OPENFILENAME) && ofn->lStructSize != platform_size)) {
    SetExtendedError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // The chosen path is returned in this buffer, so a call without one is refused before any window
  // appears.
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    SetExtendedError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
    SetExtendedError(CDERR_NOHOOK);
    return FALSE;
  }
  FileDialog s;
  s.ofn = ofn;
  s.save = save;
  user::dlg::DialogTemplate t;
  if (ofn->Flags & OFN_ENABLETEMPLATEHANDLE) {
    // With this flag hInstance carries a memory block holding the template, not a module. It is
    // tested first, so it wins when both template flags are set.
    if (DWORD e = LoadTemplateFromBlock(reinterpret_cast<HGLOBAL>(ofn->hInstance), &t)) {
      SetExtendedError(e);
      return FALSE;
    }
    s.own_template = true;
  } else if (ofn->Flags & OFN_ENABLETEMPLATE) {
    if (DWORD e = LoadProgramTemplate(ofn->hInstance, ofn->lpTemplateName, &t)) {
      SetExtendedError(e);
      return FALSE;
    }
    s.own_template = true;
  } else {
    t = BuiltInTemplate(save);
  }
  // The filter pairs, each description and pattern NUL-ended, the list ended by an empty one.
  for (const char* f = ofn->lpstrFilter; f && *f;) {
    std::string desc = f;
    f += desc.size() + 1;
    std::string pat = f;
    f += pat.size() + (*f ? 1 : 0);
    if (pat.empty()) pat = "*.*";
    s.filters.emplace_back(desc, pat);
    if (!*f) break;
  }
  DWORD index = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= s.filters.size() ? ofn->nFilterIndex : 1;
  s.pattern = s.filters.empty() ? "*.*" : s.filters[index - 1].second;
  std::string start(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
  // A start text such as "*.bmp" overrides the filter's pattern; one with a path in it does not.
  if (HasWildcards(start) && start.find_first_of("\\:/") == std::string::npos) s.pattern = start;

  std::string initial = ofn->lpstrInitialDir ? kernel::HostPath(ofn->lpstrInitialDir) : "";
  // A missing or unusable initial folder falls back to the process's current one.
  s.folder = IsDir(initial) ? initial : WorkingFolder();
  s.ended_in = s.folder;

  Creating() = &s;
  INT_PTR r = RunDialog(ofn->hInstance, t, ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&s));
  Creating() = nullptr;
  // EndDialog gives 1 for OK and 0 for Cancel or a short buffer, so a negative value can only mean
  // that no dialog was made.
  if (r < 0) {
    SetExtendedError(CDERR_DIALOGFAILURE);
    return FALSE;
  }
  // The process is left in the folder the user ended in, unless the program asked otherwise.
  if (!(ofn->Flags & OFN_NOCHANGEDIR) && IsDir(s.ended_in) && s.ended_in != WorkingFolder()) {
    if (chdir(s.ended_in.c_str()) == 0) kernel::NoteWorkingFolderChanged();
  }
  SetExtendedError(s.error);
  return r > 0 ? TRUE : FALSE;
}

}  // namespace
}  // namespace plat::comdlg

BOOL WINAPI GetOpenFileName(LPOPENFILENAME ofn) { return plat::comdlg::Run(ofn, false); }
BOOL WINAPI GetSaveFileName(LPOPENFILENAME ofn) { return plat::comdlg::Run(ofn, true); }
