// Map pin files: the line writer and reader, the whole-file write and load, the Open and Save
// dialogs with their hook, and the user's data folder.
#include "features/pinfile.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "features/atomicsave.h"
#include "features/mappins.h"

namespace {

constexpr char kStoredBlank = static_cast<char>(160);
constexpr char kCheckMark = 26;  // Ctrl-Z before the check text
constexpr int kFirstIconId = 128;
constexpr int kLastIconId = 2304;
// A latitude beyond 90 degrees: 2^31 is 180 degrees.
constexpr long long kQuarterTurn = 1LL << 30;
constexpr int kOpenTemplate = 217;
constexpr int kSaveTemplate = 218;
constexpr int kFileNameField = 1152;
constexpr char kPinFilter[] = "Map Pin files(*.pin)\0*.pin\0";

int CountLineLength(int count) { return count < 10 ? 10 : 11; }

// A file name field of a pin line: one word, its blanks written as character 160.
std::string FieldOfFileName(const char* name) {
  std::string field = (name && *name) ? name : kNullPinFileName;
  for (char& c : field)
    if (c == ' ') c = kStoredBlank;
  return field;
}

void FileNameOfField(char* field) {
  if (std::strcmp(field, kNullPinFileName) == 0) return;
  for (char* p = field; *p; ++p)
    if (*p == kStoredBlank) *p = ' ';
}

bool WriteText(FILE* file, const std::string& text) {
  return plat_fwrite(text.data(), 1, text.size(), file) == text.size() && plat_fflush(file) == 0;
}

void FileBox(const char* captionFormat, const char* path, const char* text) {
  char caption[400];
  std::snprintf(caption, sizeof caption, captionFormat, path);
  MessageBox(nullptr, text, caption, MB_TASKMODAL | MB_ICONSTOP | MB_OK);
}

// The folder a path lies in: up to its last separator, without it unless it is the root.
std::string FolderOf(const char* path) {
  const char* last = nullptr;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') last = p;
  if (!last) return ".";
  std::string folder(path, static_cast<size_t>(last - path));
  if (folder.empty() || (folder.size() == 2 && folder[1] == ':')) folder += *last;
  return folder;
}

bool HoldsAppPins() {
  for (const int16_t* id = GetMapPinIDList(); id && *id; ++id)
    if (const PlaceRecord* r = GetMapPinRecord(*id); r && IsAppPin(static_cast<uint16_t>(r->mapPinField))) return true;
  return false;
}

void FillFileDialog(OPENFILENAME* ofn, char* file, char* title, char* folder, int templateId) {
  std::memset(ofn, 0, sizeof *ofn);
  std::strcpy(file, "*.pin");
  title[0] = '\0';
  GetUserDataFolder(folder, MAX_PATH);
  ofn->lStructSize = sizeof *ofn;
  ofn->hwndOwner = nullptr;
  ofn->hInstance = GetAppInstance();
  ofn->lpstrFilter = kPinFilter;
  ofn->nFilterIndex = 1;
  ofn->lpstrFile = file;
  ofn->nMaxFile = 256;
  ofn->lpstrFileTitle = title;
  ofn->nMaxFileTitle = MAX_PATH;
  ofn->lpstrInitialDir = folder;
  // Without OFN_NOCHANGEDIR the working folder would follow the dialog, and the settings file
  // (".\orbel.ini") would then be looked for in the pin folder.
  ofn->Flags = OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
  ofn->lpfnHook = MapPinFileDialogHook;
  ofn->lpTemplateName = MAKEINTRESOURCE(templateId);
}

}  // namespace

// ---- writing -------------------------------------------------------------------------------------

namespace {

// One pin's line. As the user's file (`asListed` false) every pin is written as a user pin, its
// app pin names beside oldPinFilePath; as a list of the program's own (`asListed` true) each pin
// keeps its kind and its names, and an app pin's names must be bare.
bool MakePinLine(int id, const char* oldPinFilePath, bool asListed, std::string* line) {
  const PlaceRecord* r = GetMapPinRecord(id);
  const char* names = r ? GetPinFileNames(id) : nullptr;
  if (!r || !names) return false;
  char text[kPinPathSize], image[kPinPathSize];
  std::memcpy(text, names, kPinPathSize);
  std::memcpy(image, names + kPinPathSize, kPinPathSize);
  text[kPinPathSize - 1] = image[kPinPathSize - 1] = '\0';
  const bool appPin = IsAppPin(static_cast<uint16_t>(r->mapPinField));
  if (asListed && appPin) {
    for (const char* name : {text, image})
      if (*name && std::strcmp(name, kNullPinFileName) != 0 && !IsBarePinFileName(name)) return false;
  } else if (appPin && oldPinFilePath) {
    // The file says what the list will be once saved: app pins become user pins beside their old
    // file. The list itself is converted only when the file is in place.
    for (char* name : {text, image})
      if (*name && std::strcmp(name, kNullPinFileName) != 0) MakeAppPinFilePath(name, oldPinFilePath);
  }
  const int kind = asListed && appPin ? kAppPin : kUserPin;
  const char* name = GetMapPinName(id);
  char buffer[1024];
  int n = std::snprintf(buffer, sizeof buffer, "%d %d %d %d %s %s \"%s\"\n", static_cast<int>(r->latitude),
                        static_cast<int>(r->longitude), kind, GetPinIconID(static_cast<uint16_t>(r->mapPinField)),
                        FieldOfFileName(text).c_str(), FieldOfFileName(image).c_str(), name ? name : "");
  if (n < 0 || n >= kPinLineSize) return false;  // the reader takes 255 bytes a line
  line->assign(buffer, static_cast<size_t>(n));
  return true;
}

int WritePinLine(FILE* file, int id, const char* oldPinFilePath, bool asListed) {
  std::string line;
  if (!MakePinLine(id, oldPinFilePath, asListed, &line) || !WriteText(file, line)) return 0;
  return static_cast<int>(line.size()) + 1;
}

int WritePinFileBody(FILE* file, const char* oldPinFilePath, bool asListed) {
  const int16_t* ids = GetMapPinIDList();
  int count = ids ? GetMapPinCount() : 0;
  if (count > kMaxMapPins) return 0;  // never a file that silently lacks pins
  char countLine[32];
  std::snprintf(countLine, sizeof countLine, "Count = %d\n", count);
  if (!WriteText(file, countLine)) return 0;
  int check = static_cast<int>(std::strlen(countLine));
  for (int i = 0; ids && i < count && ids[i] != 0; ++i) {
    int written = WritePinLine(file, ids[i], oldPinFilePath, asListed);
    if (written == 0) return 0;
    check += written;
  }
  char checkLine[32];
  std::snprintf(checkLine, sizeof checkLine, "%cCRC(%d)", kCheckMark, check);
  return WriteText(file, checkLine) ? 1 : 0;
}

}  // namespace

bool MakeMapPinLine(int id, const char* oldPinFilePath, std::string* line) {
  return MakePinLine(id, oldPinFilePath, false, line);
}

int WriteMapPinLine(FILE* file, int id, const char* oldPinFilePath) {
  return WritePinLine(file, id, oldPinFilePath, false);
}

int WriteMapPinFileBody(FILE* file, const char* oldPinFilePath) { return WritePinFileBody(file, oldPinFilePath, false); }

int WriteProgramMapPinFile(const char* path) {
  if (!path || !*path || GetMapPinCount() > kMaxMapPins) return 0;
  std::string line;
  for (const int16_t* id = GetMapPinIDList(); id && *id; ++id)
    if (!MakePinLine(*id, nullptr, true, &line)) return 0;
  return SaveFileAtomically(path, [](FILE* file) { return WritePinFileBody(file, nullptr, true) == 1; }) ? 1 : 0;
}

int WriteMapPinFile(const char* path, const char* oldPinFilePath) {
  if (!path || !*path) return 0;
  std::string folder = FolderOf(path);
  if (_access(folder.c_str(), 2) != 0) {
    FileBox("Cannot write : %s map-pin file to a read-only folder.", path, "Try saving the file to a writeable folder.");
    return 0;
  }
  // Whatever cannot be written whole is refused before the file is touched.
  if (GetMapPinCount() > kMaxMapPins) {
    ReportError(kErrorOwnText, 1, "The map-pin list holds %d pins, more than the %d a pin file can keep. Nothing was saved.",
                GetMapPinCount(), kMaxMapPins);
    return 0;
  }
  std::string line;
  for (const int16_t* id = GetMapPinIDList(); id && *id; ++id) {
    if (MakeMapPinLine(*id, oldPinFilePath, &line)) continue;
    const char* name = GetMapPinName(*id);
    ReportError(kErrorOwnText, 1,
                "The file names of the map pin %s are too long for a map-pin file. Nothing was saved to %s.",
                name ? name : "?", path);
    return 0;
  }
  std::optional<std::string> old;
  if (oldPinFilePath) old = oldPinFilePath;  // the current file may change under us
  const char* oldPath = old ? old->c_str() : nullptr;
  if (!SaveFileAtomically(path, [&](FILE* file) { return WriteMapPinFileBody(file, oldPath) == 1; })) {
    FileBox("Could not write : %s map-pin file.", path, "Try saving the file to a different location.");
    return 0;
  }
  ChangeAllMapPinsToUserMapPins(oldPath);
  ResetCurrentPinFileName(path);
  SetMapPinListAltered(0);
  SetMapPinFileAltered(0);
  return 1;
}

// ---- reading -------------------------------------------------------------------------------------

int ReadMapPinFileLines(char* buffer, const char* path, bool* failed) {
  if (failed) *failed = false;
  auto fail = [&](FILE* file) {
    if (file) std::fclose(file);
    if (failed) *failed = true;
    return 0;
  };
  FILE* file = path ? fopen(path, "rb") : nullptr;
  if (!file) return fail(nullptr);
  int count = -1;
  if (fscanf(file, "Count = %d\n", &count) != 1 || count < 0 || count > kMaxMapPins) {
    std::fclose(file);
    return -1;
  }
  if (count == 0) {
    std::fclose(file);
    return 0;
  }
  int expected = CountLineLength(count);
  for (int i = 0; i < count; ++i) {
    char* line = buffer + static_cast<ptrdiff_t>(i) * kPinLineSize;
    if (!std::fgets(line, kPinLineSize, file)) return fail(file);
    expected += static_cast<int>(std::strlen(line)) + 1;
  }
  char mark = 0;
  int value = 0;
  if (fscanf(file, "%cCRC(%d)", &mark, &value) != 2 || mark != kCheckMark || value != expected) return fail(file);
  std::fclose(file);
  return count;
}

int ParseMapPinLine(const char* line) {
  if (!line || std::strlen(line) > kPinLineSize) return 0;
  long long latitude = 0, longitude = 0;
  int kind = 0, icon = 0;
  char text[kPinPathSize] = "", image[kPinPathSize] = "";
  if (sscanf(line, "%lld %lld %i %i %259s %259s", &latitude, &longitude, &kind, &icon, text, image) < 6) return 0;
  if (icon < kFirstIconId || icon > kLastIconId) return 0;
  if (latitude < -kQuarterTurn || latitude > kQuarterTurn) return 0;
  if (longitude < INT32_MIN || longitude > INT32_MAX) return 0;
  const char* quote = std::strchr(line, '"');
  if (!quote) return 0;
  const char* end = quote + 1;
  while (*end && *end != '"' && *end != '\n' && *end != '\r' && end - (quote + 1) < 255) ++end;
  char name[256];
  std::memcpy(name, quote + 1, static_cast<size_t>(end - (quote + 1)));
  name[end - (quote + 1)] = '\0';
  FileNameOfField(text);
  FileNameOfField(image);
  int flags = MakePinFlags(kind, icon);
  // An app pin's files lie beside its pin file under bare names; any other name would reach
  // out of that folder, so it names nothing.
  if (IsAppPin(flags))
    for (char* field : {text, image})
      if (std::strcmp(field, kNullPinFileName) != 0 && !IsBarePinFileName(field)) std::strcpy(field, kNullPinFileName);
  return AddMapPin(static_cast<BinaryAngle>(latitude), static_cast<BinaryAngle>(longitude), name, flags, text, image) != 0;
}

int LoadMapPinFile(const char* path) {
  std::vector<char> buffer;
  try {
    buffer.assign(kPinFileBufferSize, '\0');
  } catch (const std::bad_alloc&) {
    ReportError(kErrorOwnText, 1, "LoadMapPinFile failed to create buff.");
    return 0;
  }
  bool failed = false;
  int count = ReadMapPinFileLines(buffer.data(), path, &failed);
  if (count < 0) return 0;
  // A file that is missing or did not pass its check leaves the list, its file and its flags as
  // they were: nothing took their place, and the labels, the selection and the measure on the
  // globe still name those pins.
  if (failed) {
    if (path && _access(path, 0) == 0)
      ReportError(kErrorOwnText, 1, "The map-pin file %s is damaged or incomplete. No pins were loaded from it.", path);
    return 0;
  }
  RemoveAllMapPins();
  for (int i = 0; i < count; ++i) {
    if (ParseMapPinLine(buffer.data() + static_cast<ptrdiff_t>(i) * kPinLineSize)) continue;
    ResetCurrentPinFileName(nullptr);
    ReportError(kErrorOwnText, 1, "couldntLoad() - map pin load error on %s.", path);
    return 0;
  }
  ResetCurrentPinFileName(path);
  if (count == 0) return 1;
  SetMapPinListAltered(0);
  SetMapPinFileAltered(0);
  return 1;
}

// ---- the dialogs ---------------------------------------------------------------------------------

void ForcePinExtension(char* name, size_t size) {
  if (!name || size == 0) return;
  char* start = name;
  for (char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') start = p + 1;
  std::string result(name);
  if (char* dot = std::strrchr(start, '.')) result.resize(static_cast<size_t>(dot - name));
  result += ".pin";
  if (result.size() >= size) return;  // no room: the name stays as typed
  std::memcpy(name, result.c_str(), result.size() + 1);
}

UINT_PTR CALLBACK MapPinFileDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      RECT mine{}, main{};
      GetWindowRect(dialog, &mine);
      if (HWND owner = GetMainWindowHandle(); owner && GetWindowRect(owner, &main)) {
        int x = (main.left + main.right - (mine.right - mine.left)) / 2;
        int y = (main.top + main.bottom - (mine.bottom - mine.top)) / 2;
        SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
      }
      if (HWND field = GetDlgItem(dialog, kFileNameField)) SetFocus(field);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        char name[256] = "";
        GetDlgItemText(dialog, kFileNameField, name, sizeof name);
        ForcePinExtension(name, sizeof name);
        SetDlgItemText(dialog, kFileNameField, name);
      }
      return 0;
    case WM_DESTROY:
      if (HWND owner = GetMainWindowHandle()) {
        RECT under{};
        GetWindowRect(dialog, &under);
        MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&under), 2);
        RedrawWindow(owner, &under, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      }
      return 0;
    default:
      return 0;
  }
}

int OpenMapPinFile() {
  OPENFILENAME ofn;
  char file[256], title[MAX_PATH], folder[MAX_PATH];
  FillFileDialog(&ofn, file, title, folder, kOpenTemplate);
  if (!GetOpenFileName(&ofn)) return 0;
  return LoadMapPinFile(file);
}

int RunSaveMapPinDialog(OPENFILENAME* dialog) { return GetSaveFileName(dialog) ? 1 : 0; }

int SaveMapPinFile() {
  // The program's own lists (app pins) are never written over: Save As turns them into the
  // user's own list with full file names.
  const char* current = GetCurrentPinFileName();
  if (current && !HoldsAppPins()) {
    std::string path = current;
    if (WriteMapPinFile(path.c_str(), nullptr)) return 1;
  }
  return SaveMapPinFileAs();
}

int SaveMapPinFileAs() {
  std::optional<std::string> kept;
  if (const char* current = GetCurrentPinFileName()) kept = current;
  bool tried = false;
  for (;;) {
    OPENFILENAME ofn;
    char file[256], title[MAX_PATH], folder[MAX_PATH];
    FillFileDialog(&ofn, file, title, folder, kSaveTemplate);
    if (!RunSaveMapPinDialog(&ofn)) break;
    ResetCurrentPinFileName(file);
    tried = true;
    if (WriteMapPinFile(file, kept ? kept->c_str() : nullptr)) return 1;
  }
  if (tried) ResetCurrentPinFileName(kept ? kept->c_str() : nullptr);
  return 0;
}

// ---- the user's folder ---------------------------------------------------------------------------

void GetUserDataFolder(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  auto answer = [&](const std::string& folder) {
    std::snprintf(buffer, static_cast<size_t>(size), "%s", folder.c_str());
  };
  auto usable = [](const std::string& folder) {
    DWORD attributes = GetFileAttributes(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return CreateDirectory(folder.c_str(), nullptr) != FALSE;
  };
  // 1. Where the program file itself can be written, it is the user's own copy.
  if (_access(".\\orbelwin.exe", 2) == 0) {
    char current[MAX_PATH] = ".";
    GetCurrentDirectory(sizeof current, current);
    answer(current);
    return;
  }
  char windows[MAX_PATH] = "";
  GetWindowsDirectory(windows, sizeof windows);
  std::string folder = windows;
  while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  // 2. "3dorbel" at the root of the Windows folder's own tree. Here the Windows folder is a
  // per-user folder, and the root of its drive may be the whole machine's, so the tree it roots in
  // is the folder that holds it: C:\3dorbel for the installed program's C:\windows.
  if (size_t cut = folder.find_last_of("\\/"); cut != std::string::npos && cut >= 2) {
    std::string root = folder.substr(0, cut + 1) + "3dorbel";
    if (usable(root)) return answer(root);
  }
  // 3. "orbel" in the Windows folder; 4. the Windows folder itself.
  if (std::string own = folder + "\\orbel"; usable(own)) return answer(own);
  answer(folder);
}
