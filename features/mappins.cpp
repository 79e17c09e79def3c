// The map pin list: ids and records, names, the pins' file names, the current pin file and its
// caption, the altered flags, and the user's list put aside and brought back.
#include "features/mappins.h"

#include <array>
#include <cstddef>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/errors.h"
#include "platform/win.h"

namespace {

// Blanks of names are kept as the non-breaking space, so a name is one word in a pin file.
constexpr char kStoredBlank = static_cast<char>(160);
// The slot beyond the 80 is the Map Pins dialog's working pin while a full list is edited.
constexpr int kNameSlots = kMaxMapPins + 1;
constexpr int kNameBlock = kPinNameLength + 1;

struct FileNamePair {
  char text[kPinPathSize];
  char image[kPinPathSize];
};
static_assert(offsetof(FileNamePair, image) == kPinPathSize, "the image name follows the text name");

// Everything of one list; the stash is a second one. The id counter is not part of it: ids stay
// unique across the user's list and a mode's.
struct PinList {
  std::vector<PlaceRecord> records;     // grows by one, never shrinks; code 0 marks a free record
  std::vector<FileNamePair> fileNames;  // parallel to the records
  std::vector<int16_t> ids;             // live ids in list order and the 0 end; empty: none yet
  std::array<std::unique_ptr<char[]>, kNameSlots> names;
  bool hasCurrentFile = false;
  std::string currentFile;
  bool hasCaption = false;
  std::string caption;
  bool listAltered = false;
  bool fileAltered = false;
};

struct PinState {
  PinList list;
  PinList stash;
  bool stashed = false;
  int idCounter = 0;
  bool allowTemporary = false;
};

PinState& Pins() {
  static PinState state;
  return state;
}
PinList& List() { return Pins().list; }

int RecordIndex(const PinList& l, int id) {
  if (id < 1 || id > kHighestPinId) return -1;
  for (size_t i = 0; i < l.records.size(); ++i)
    if (l.records[i].code == id) return static_cast<int>(i);
  return -1;
}

int LiveCount(const PinList& l) {
  int n = 0;
  for (const PlaceRecord& r : l.records) n += r.code != 0;
  return n;
}

// The next id: 1 to 32767, then from 1 again past every id that the list or the stash still uses,
// so that no pin ever gets 0 (a free record) or a negative id.
int NextPinId() {
  PinState& s = Pins();
  for (int tries = 0; tries < kHighestPinId; ++tries) {
    s.idCounter = s.idCounter >= kHighestPinId ? 1 : s.idCounter + 1;
    if (RecordIndex(s.list, s.idCounter) < 0 && RecordIndex(s.stash, s.idCounter) < 0) return s.idCounter;
  }
  return 0;
}

void CopyCut(char* to, const char* from, size_t size) {
  std::memset(to, 0, size);
  if (from) std::strncpy(to, from, size - 1);
}

// Takes the id out of the id list: the last id fills its place.
bool TakeOutOfIdList(PinList& l, int id, int count) {
  if (l.ids.empty()) {
    ReportError(kErrorOwnText, 1, "Attempt to remove non-existant pin (%d) from list", id);
    return false;
  }
  int at = -1;
  int i = 0;
  for (; i < count; ++i) {
    if (l.ids[i] == 0) {
      ReportError(kErrorOwnText, 1, "Attempt to remove non-existant pin (%d) from broken list", id);
      return false;
    }
    if (l.ids[i] == id) at = i;
  }
  if (at < 0) {
    ReportError(kErrorOwnText, 1, "Attempt to remove non-existant pin (%d) from list", id);
    return false;
  }
  l.ids[at] = l.ids[count - 1];
  l.ids[count - 1] = 0;
  l.ids.pop_back();
  return true;
}

void RemoveFrom(PinList& l, int id) {
  int index = RecordIndex(l, id);
  if (index < 0) {
    ReportError(kErrorOwnText, 1, "Attempt to remove non-existant map pin (%d)", id);
    return;
  }
  if (!TakeOutOfIdList(l, id, LiveCount(l))) return;
  PlaceRecord& r = l.records[index];
  std::memset(&l.fileNames[index], 0, sizeof(FileNamePair));
  if (r.nameIndex >= 0 && r.nameIndex < kNameSlots) l.names[r.nameIndex].reset();
  r.nameIndex = -1;
  r.code = 0;
}

// The file's name without its folder: after the last "\" or "/" (or the drive's colon).
const char* LastComponent(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  return name;
}

}  // namespace

int MakePinFlags(int kind, int iconId) { return (kind & 1) ? iconId : (iconId | 0x8000); }
int GetPinKind(int flags) { return (flags & 0x8000) ? kAppPin : kUserPin; }
int GetPinIconID(int flags) { return flags & 0x7FFF; }
int IsUserPin(int flags) { return GetPinKind(flags) == kUserPin; }
int IsAppPin(int flags) { return GetPinKind(flags) == kAppPin; }

void AllowTemporaryMapPin(int allow) { Pins().allowTemporary = allow != 0; }

int32_t AddMapPin(BinaryAngle latitude, BinaryAngle longitude, char* name, int flags, const char* textFile,
                  const char* imageFile) {
  PinList& l = List();
  // A pin file keeps 80 pins, so the list takes no more (but for the dialog's working pin). This
  // is asked quietly: the labels code adds the home pin while it paints.
  if (LiveCount(l) >= kMaxMapPins + (Pins().allowTemporary ? 1 : 0)) return 0;
  size_t index = 0;
  while (index < l.records.size() && l.records[index].code != 0) ++index;
  if (index == l.records.size()) {
    try {
      l.records.push_back(PlaceRecord{});
    } catch (const std::bad_alloc&) {
      ReportError(kErrorOwnText, 1, "Unable to extend map pin queue!");
      return 0;
    }
    try {
      l.fileNames.push_back(FileNamePair{});
    } catch (const std::bad_alloc&) {
      l.records.pop_back();
      ReportError(kErrorOwnText, 1, "extendRecordList() failed to extend pinFileNames.");
      return 0;
    }
  }
  try {
    l.ids.reserve(static_cast<size_t>(LiveCount(l)) + 2);
  } catch (const std::bad_alloc&) {
    ReportError(kErrorMemory, 1);
    return 0;
  }
  int id = NextPinId();
  if (id == 0) return 0;
  PlaceRecord& r = l.records[index];
  r.latitude = latitude;
  r.longitude = longitude;
  r.code = static_cast<int16_t>(id);
  r.nameIndex = -1;
  if (name)
    for (char* p = name; *p; ++p)
      if (*p == ' ') *p = kStoredBlank;
  for (int slot = 0; slot < kNameSlots; ++slot) {
    if (l.names[slot]) continue;
    l.names[slot].reset(new (std::nothrow) char[kNameBlock]);
    if (!l.names[slot]) {
      ReportError(kErrorOwnText, 1, "No memory for map pin name!");
      break;
    }
    CopyCut(l.names[slot].get(), name, kNameBlock);
    r.nameIndex = static_cast<int16_t>(slot);
    break;
  }
  r.mapPinField = static_cast<int16_t>(flags);
  if (l.ids.empty()) l.ids.push_back(0);
  l.ids.back() = static_cast<int16_t>(id);
  l.ids.push_back(0);
  SetPinFileNames(id, textFile, imageFile);
  return id;
}

void RemoveMapPin(int id) { RemoveFrom(List(), id); }

int RemoveAllMapPins() {
  PinList& l = List();
  if (l.ids.empty() || l.ids[0] == 0) return 0;
  while (!l.ids.empty() && l.ids[0] != 0) {
    size_t before = l.ids.size();
    RemoveFrom(l, l.ids[0]);
    if (l.ids.size() == before) break;  // a broken list: reported, and not looped over for ever
  }
  return 1;
}

int GetMapPinCount() { return LiveCount(List()); }

PlaceRecord* GetMapPinRecord(int id) {
  PinList& l = List();
  int index = RecordIndex(l, id);
  return index < 0 ? nullptr : &l.records[index];
}

const int16_t* GetMapPinIDList() { return List().ids.empty() ? nullptr : List().ids.data(); }

const char* GetMapPinName(int id) {
  const PlaceRecord* r = GetMapPinRecord(id);
  if (!r) return nullptr;
  if (r->nameIndex < 0 || r->nameIndex >= kNameSlots || !List().names[r->nameIndex]) return "Ouch!";
  return List().names[r->nameIndex].get();
}

int32_t FindMapPinAt(BinaryAngle latitude, BinaryAngle longitude) {
  for (const int16_t* id = GetMapPinIDList(); id && *id; ++id) {
    const PlaceRecord* r = GetMapPinRecord(*id);
    if (r && r->latitude == latitude && r->longitude == longitude) return *id & 0xFFFF;
  }
  return 0xFFFF;
}

int GetMapPinIndexInListbox(HWND listBox, int id) {
  LRESULT count = SendMessage(listBox, LB_GETCOUNT, 0, 0);
  if (count <= 0) {
    ReportError(kErrorOwnText, 1, "GetMapPinIndexInListbox - listbox is empty!");
    return -1;
  }
  for (LRESULT i = 0; i < count; ++i)
    if (SendMessage(listBox, LB_GETITEMDATA, static_cast<WPARAM>(i), 0) == id) return static_cast<int>(i);
  ReportError(kErrorOwnText, 1, "GetMapPinIndexInListbox - failed to find pin of ID : %d", id);
  return -1;
}

char* GetPinFileNames(int id) {
  int index = RecordIndex(List(), id);
  if (index < 0) {
    ReportError(kErrorOwnText, 1, "GetPinFileNames failed to find a pin index.");
    return nullptr;
  }
  return List().fileNames[index].text;
}

void SetPinFileNames(int id, const char* textFile, const char* imageFile) {
  int index = RecordIndex(List(), id);
  if (index < 0) {
    ReportError(kErrorOwnText, 1, "SetPinFileNames failed to find a pin index.");
    return;
  }
  FileNamePair& pair = List().fileNames[index];
  if (textFile && std::strlen(textFile) > kPinPathSize)
    ReportError(kErrorOwnText, 1, "SetPinFileNames passed text filename greater than _MAX_PATH");
  if (imageFile && std::strlen(imageFile) > kPinPathSize)
    ReportError(kErrorOwnText, 1, "SetPinFileNames passed image filename greater than _MAX_PATH");
  CopyCut(pair.text, textFile, kPinPathSize);
  CopyCut(pair.image, imageFile, kPinPathSize);
}

void ClearPinFileNames(int id) {
  int index = RecordIndex(List(), id);
  if (index < 0) {
    ReportError(kErrorOwnText, 1, "ClearPinFileNames failed to find a pin index.");
    return;
  }
  std::memset(&List().fileNames[index], 0, sizeof(FileNamePair));
}

bool IsBarePinFileName(const char* name) {
  if (!name || !*name) return false;
  if (std::strchr(name, '\\') || std::strchr(name, '/') || std::strchr(name, ':')) return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

void MakeAppPinFilePath(char* fileName, const char* pinFilePath) {
  if (!fileName || !pinFilePath) return;
  if (!IsBarePinFileName(fileName)) {
    CopyCut(fileName, kNullPinFileName, kPinPathSize);
    return;
  }
  // The pin's folder is named after its pin file: the path cut before the last "." of its name.
  const char* name = LastComponent(pinFilePath);
  const char* dot = std::strrchr(name, '.');
  std::string folder(pinFilePath, dot ? static_cast<size_t>(dot - pinFilePath) : std::strlen(pinFilePath));
  const char* slash = std::strrchr(pinFilePath, '/');
  const char* backslash = std::strrchr(pinFilePath, '\\');
  char separator = slash > backslash ? '/' : '\\';
  std::string path = folder + separator + fileName;
  if (path.size() >= kPinPathSize) {
    CopyCut(fileName, kNullPinFileName, kPinPathSize);  // a cut path would name another file
    return;
  }
  CopyCut(fileName, path.c_str(), kPinPathSize);
}

void ChangeAllMapPinsToUserMapPins(const char* oldPinFilePath) {
  for (const int16_t* id = GetMapPinIDList(); id && *id; ++id) {
    PlaceRecord* r = GetMapPinRecord(*id);
    if (!r) {
      ReportError(kErrorOwnText, 0, "ChangeAllMapPinsToUserMapPins-failed to find a PlaceRecord for mappin.");
      return;
    }
    if (!IsAppPin(static_cast<uint16_t>(r->mapPinField))) continue;
    r->mapPinField = static_cast<int16_t>(r->mapPinField & 0x7FFF);
    char* names = GetPinFileNames(*id);
    for (char* name : {names, names + kPinPathSize})
      if (oldPinFilePath && std::strcmp(name, kNullPinFileName) != 0) MakeAppPinFilePath(name, oldPinFilePath);
  }
}

void ResetCurrentPinFileName(const char* path) {
  PinList& l = List();
  l.hasCurrentFile = path != nullptr;
  l.currentFile = path ? std::string(path).substr(0, kPinPathSize) : std::string();
}

const char* GetCurrentPinFileName() { return List().hasCurrentFile ? List().currentFile.c_str() : nullptr; }

void SetComboMenuText(const char* text) {
  PinList& l = List();
  l.hasCaption = true;
  l.caption = text ? std::string(text).substr(0, kPinPathSize - 1) : std::string();
}

void SetComboMenuTextFromPinFile(const char* path) {
  if (!path) {
    SetComboMenuText("Map Pins");
    return;
  }
  std::string name = LastComponent(path);
  if (size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  SetComboMenuText(name.c_str());
}

const char* GetComboMenuText() {
  if (!List().hasCaption) {
    ReportError(kErrorOwnText, 1, "GetComboMenuText failed to return currentComboMenuText.");
    return nullptr;
  }
  return List().caption.c_str();
}

void SetMapPinListAltered(int flag) { List().listAltered = flag != 0; }
int GetMapPinListAltered() { return List().listAltered; }
void SetMapPinFileAltered(int flag) { List().fileAltered = flag != 0; }
int GetMapPinFileAltered() { return List().fileAltered; }

int StashUserMapPins() {
  PinState& s = Pins();
  if (s.stashed) return 0;
  s.stash = std::move(s.list);
  s.list = PinList{};
  s.stashed = true;
  return 1;
}

int RestoreUserMapPins() {
  PinState& s = Pins();
  if (!s.stashed) return 0;
  RemoveAllMapPins();
  s.list = std::move(s.stash);
  s.stash = PinList{};
  s.stashed = false;
  return 1;
}

void FreeMapPinLists() {
  PinState& s = Pins();
  int counter = s.idCounter;  // ids stay unique for the rest of the run
  s = PinState{};
  s.idCounter = counter;
}
