// The pins' text and picture files: the pin information dialog's files, the names a save may use
// and the saves themselves, kept inside the user's or the pin list's folder.
#include "features/mappinsfiles.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/errors.h"
#include "app/textconv.h"
#include "features/atomicsave.h"
#include "features/mappins.h"
#include "features/pinfile.h"
#include "imaging/bbits.h"

namespace {

// Holds the state of the pin information dialog and writes a pin's text and picture to disk.
// SetupPinInfoDialog fills the state before the dialog runs, and the dialog then reads and changes
// the two file names through the getters and setters. Both saves take the same path: copy the
// name, ask IsPinFileWritable whether that file may be replaced, else pick a free numbered name in
// the user data folder, write, and only then update the caller's name. A failed save therefore
// leaves the caller's name as it was.
struct PinInfoState {
  int kind = kUserPin;
  char title[kPinNameLength + 1] = "";
  char textFile[kPinPathSize] = "nullpinfilename";
  char imageFile[kPinPathSize] = "nullpinfilename";
};

PinInfoState& Info() {
  static PinInfoState state;
  return state;
}

// A name into a 260-byte field, cut to 259 characters.
void CopyName(char* to, const char* from) {
  // A null source gives an empty string. memmove allows source and target to be the same buffer,
  // as when a name got from GetTextFile is handed back to SetTextFile.
  const size_t n = from ? strnlen(from, kPinPathSize - 1) : 0;
  if (n) std::memmove(to, from, n);
  to[n] = '\0';
}

// The file's name without its folder.
const char* LastComponent(const char* path) {
  // A colon ends a folder part too, so "C:A.TXT" gives "A.TXT". A path that ends in a separator
  // gives an empty name.
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  return name;
}

std::string Resolved(const char* path) {
  char out[MAX_PATH * 2];
  // A result that is missing or does not fit becomes an empty string, which Inside refuses.
  DWORD n = GetResolvedPathName(path, sizeof out, out);
  return n > 0 && n < sizeof out ? std::string(out) : std::string();
}

// A plain, case-sensitive text comparison, so both paths must have been resolved first. The
// separator added to the folder keeps C:\LISTS\CITIES2\A.TXT from counting as inside
// C:\LISTS\CITIES, and the folder itself does not count either.
bool Inside(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  std::string prefix = folder;
  if (prefix.back() != '\\') prefix += '\\';
  return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

// The pins' own folder of the current pin file (C:\LISTS\CITIES.PIN: C:\LISTS\CITIES), "" for none.
std::string PinFolder() {
  const char* current = GetCurrentPinFileName();
  if (!current) return "";
  // The bare name "x" makes MakeAppPinFilePath build C:\LISTS\CITIES\x; cutting the last two
  // characters leaves the folder.
  char probe[kPinPathSize] = "x";
  MakeAppPinFilePath(probe, current);
  if (std::strcmp(probe, kNullPinFileName) == 0) return "";
  probe[std::strlen(probe) - 2] = '\0';  // less the separator and "x"
  return probe;
}


// The packed DIB as a bitmap file: the file header, then the header, colours and pixels.
std::vector<uint8_t> BitmapFileBytes(HGLOBAL dib) {
  std::vector<uint8_t> bytes;
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  if (!h) return bytes;
  // A negative height marks a top-down bitmap. It is widened to 64 bits before the sign changes,
  // so the lowest 32-bit value cannot overflow.
  const uint64_t rows = h->biHeight < 0 ? -int64_t(h->biHeight) : h->biHeight;
  // The header may leave the image size 0 for uncompressed pixels; it is then worked out from the
  // row stride.
  const uint64_t image = h->biSizeImage ? h->biSizeImage : uint64_t(DibStride(h)) * rows;
  const uint64_t head = DibHeadBytes(h);
  // 0x4D42 is stored as the letters "BM". The last field is the offset of the pixels: 14 + 40 = 54
  // for a 40-byte header without colours.
  BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(sizeof file + head + image), 0, 0,
                           static_cast<DWORD>(sizeof file + head)};
  bytes.resize(sizeof file);
  std::memcpy(bytes.data(), &file, sizeof file);
  const auto* packed = reinterpret_cast<const uint8_t*>(h);
  bytes.insert(bytes.end(), packed, packed + head + image);
  GlobalUnlock(dib);
  return bytes;
}

bool HasExtension(const char* name, const char* extension) {
  const char* dot = std::strrchr(LastComponent(name), '.');
  return dot && strcasecmp(dot, extension) == 0;
}

}  // namespace

void SetupPinInfoDialog(int kind, const char* title, const char* textFile, const char* imageFile) {
  PinInfoState& s = Info();
  // Starts from the defaults so that nothing of the previous pin remains.
  s = PinInfoState{};
  s.kind = kind;
  std::snprintf(s.title, sizeof s.title, "%s", title ? title : "");
  CopyName(s.textFile, IsNullPinFileName(textFile) ? kNullPinFileName : textFile);
  CopyName(s.imageFile, IsNullPinFileName(imageFile) ? kNullPinFileName : imageFile);
}

// The pointer leads into the shared state, so its text changes with the next SetTextFile or
// SetupPinInfoDialog; copy it to keep it.
const char* GetTextFile() { return Info().textFile; }
const char* GetImageFile() { return Info().imageFile; }
int GetPinInfoKind() { return Info().kind; }
const char* GetPinInfoTitle() { return Info().title; }

void SetTextFile(const char* name) {
  if (!name) {
    ReportError(kErrorOwnText, 0, "SetTextFile passed a NULL filename.");
    return;
  }
  if (std::strlen(name) > kPinPathSize) {
    ReportError(kErrorOwnText, 0, "SetTextFile - textF param. : %s , longer than _MAX_PATH", name);
    return;
  }
  CopyName(Info().textFile, name);
}

void SetImageFile(const char* name) {
  if (!name) {
    ReportError(kErrorOwnText, 0, "SetImageFile - passed a NULL filename.");
    return;
  }
  if (std::strlen(name) > kPinPathSize) {
    ReportError(kErrorOwnText, 0, "SetImageFile - imageF param. : %s , longer than _MAX_PATH", name);
    return;
  }
  CopyName(Info().imageFile, name);
}

int IsNullPinFileName(const char* name) { return !name || !*name || std::strcmp(name, kNullPinFileName) == 0; }

int IsPinPictureName(const char* name) {
  if (!name || std::strlen(name) > kPinPathSize) return 0;
  // Looks for the first dot, so "HOLIDAY.PIC.BMP" yields ".PIC.BMP", which is longer than 4
  // characters and is refused.
  const char* dot = std::strchr(LastComponent(name), '.');
  if (!dot || std::strlen(dot) > 4) return 0;
  return strcasecmp(dot, ".bmp") == 0 || strcasecmp(dot, ".dib") == 0 || strcasecmp(dot, ".jpg") == 0;
}

void appPinPrepareFilename(char* name) {
  if (!name || IsNullPinFileName(name)) return;
  if (const char* current = GetCurrentPinFileName()) {
    // A name that is not bare comes back as "nullpinfilename", so callers test the name again
    // afterwards.
    MakeAppPinFilePath(name, current);
    return;
  }
  ReportError(kErrorOwnText, 1, "appPinPrepareFilename - failed to find current pin file for an app pin. Shouldn't happen.");
  CopyName(name, kNullPinFileName);  // nothing to resolve against
}

bool IsPinFileWritable(const char* path) {
  if (IsNullPinFileName(path)) return false;
  // Only a regular file, or none yet: never a folder, a pipe or a device (links followed).
  DWORD attributes = GetFileAttributes(path);
  // Invalid attributes are let through here, since a file that does not exist yet may be created.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
    return false;
  const std::string file = Resolved(path);
  char userFolder[MAX_PATH];
  GetUserDataFolder(userFolder, sizeof userFolder);
  if (Inside(file, Resolved(userFolder))) return true;
  const std::string pins = PinFolder();
  return !pins.empty() && Inside(file, Resolved(pins.c_str()));
}

// The path is overwritten with each candidate, even when the search fails, so callers pass a
// scratch buffer and not the pin's own name.
bool findFirstAvailableFile(char* path, size_t size, const char* stem, const char* extension) {
  if (!stem || !extension) return false;
  char folder[MAX_PATH];
  GetUserDataFolder(folder, sizeof folder);
  for (int n = 0; n <= 998; ++n) {
    int length = std::snprintf(path, size, "%s\\%s%d%s", folder, stem, n, extension);
    // A cut-off name would point to a different file, so a buffer that is too small ends the
    // search.
    if (length < 0 || static_cast<size_t>(length) >= size) return false;
    if (_access(path, 0) != 0) return true;
  }
  return false;
}

int saveOutText(const char* text, char* name) {
  if (!name) {
    ReportError(kErrorOwnText, 1, "saveOutText passed NULL textFile name.");
    return 0;
  }
  // An emptied text drops the reference; the file itself stays where it is.
  if (!text || !*text) {
    CopyName(name, kNullPinFileName);
    return 1;
  }
  char target[kPinPathSize];
  CopyName(target, name);
  // A pin without a file holds "nullpinfilename", which is not writable, so its first text goes to
  // pint0.txt, or to the next free number.
  if (!IsPinFileWritable(target) && !findFirstAvailableFile(target, sizeof target, "pint", ".txt")) {
    ReportError(kErrorOwnText, 1, "saveOutText - no free name for a pin text in the user data folder. Not saved.");
    return 0;
  }
  if (!SaveFileAtomically(target, text, std::strlen(text))) {
    ReportError(kErrorOwnText, 1, "saveOutText failed to write file : %s. Not saved.", target);
    return 0;
  }
  CopyName(name, target);
  return 1;
}

int saveOutImage(HGLOBAL dib, char* name) {
  if (!name) return 0;
  if (!dib) {
    CopyName(name, kNullPinFileName);  // the old picture stays on disk
    return 1;
  }
  // A bitmap is written in place only over a bitmap file: a JPEG keeps its own data.
  char target[kPinPathSize];
  CopyName(target, name);
  // A writable HOLIDAY.JPG fails the extension test, so the changed picture goes to a new file
  // such as pini0.bmp.
  const bool inPlace = IsPinFileWritable(target) && (HasExtension(target, ".bmp") || HasExtension(target, ".dib"));
  if (!inPlace && !findFirstAvailableFile(target, sizeof target, "pini", ".bmp")) {
    ReportError(kErrorOwnText, 1, "saveOutImage - no free name for a pin picture in the user data folder. Not saved.");
    return 0;
  }
  const std::vector<uint8_t> bytes = BitmapFileBytes(dib);
  // The bytes are empty when the DIB could not be locked; nothing is written then.
  if (bytes.empty() || !SaveFileAtomically(target, bytes.data(), bytes.size())) {
    ReportError(kErrorOwnText, 1, "saveOutImage - failed to save : %s, not fatal.", target);
    return 0;
  }
  CopyName(name, target);
  return 1;
}
