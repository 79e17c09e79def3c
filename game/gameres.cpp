// Loads the quiz game's data resources and reads from them: the country list, mini flag widths,
// and the comment or movie string chosen by the miles won.
#include "game/gameres.h"

#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/textconv.h"
#include "globe/places.h"
#include "platform/win.h"

// Reads the game's tables and string lists out of the program's resources. LoadGameResource gives
// a pointer to the locked bytes and fills in the handle that UnloadGameResource takes after the
// last read; LoadScoreIndexedString and GameCountryID work as such pairs. MiniFlagWidth goes
// through the same steps itself, with its own reports and -1 for failure. CopyGameResourceString
// instead works on a table its caller has already locked, turning an entry into a place id and
// that into a name.
const void* LoadGameResource(HINSTANCE instance, HRSRC* resource, HGLOBAL* loaded, int id, DWORD* size) {
  *resource = FindResource(instance, MAKEINTRESOURCE(id), RT_RCDATA);
  if (!*resource) {
    ReportError(kErrorOwnText, 1, "LoadGameResource - failed to find resource.");
    return nullptr;
  }
  *loaded = LoadResource(instance, *resource);
  if (!*loaded) {
    ReportError(kErrorOwnText, 1, "LoadGameResource - LoadResource gameHandle failed");
    return nullptr;
  }
  const void* data = LockResource(*loaded);
  if (!data) {
    ReportError(kErrorOwnText, 1, "LoadGameResource - LockResource gameHandle failed");
    return nullptr;
  }
  if (size) *size = SizeofResource(instance, *resource);
  return data;
}

void UnloadGameResource(HGLOBAL loaded) {
  // FreeResource answers zero for success, so a nonzero result is the failure.
  if (FreeResource(loaded)) ReportError(kErrorOwnText, 1, "UnloadGameResource failed to FreeResource(gameRes).");
}

// The buffer needs max + 1 bytes. It is left empty when the index is out of range or the place has
// no name.
void CopyGameResourceString(HINSTANCE instance, char* buffer, size_t max, const uint16_t* table, int count, int index) {
  buffer[0] = 0;
  if (index < 0 || index >= count) {
    ReportError(kErrorOwnText, 0, "CopyGameResourceString - trying to find an ID off the end of the resource.");
    return;
  }
  uint16_t id;
  std::memcpy(&id, table + index, sizeof id);  // the resource is little-endian, as is the host
  const char* name = GetPlaceName(instance, id, COUNTRIES);
  if (!name) return;
  std::strncpy(buffer, name, max);
  // strncpy writes no NUL when the name has max characters or more.
  buffer[max] = 0;
  MacToAnsiString(buffer);
}

int LoadScoreIndexedString(char* buffer, size_t max, int resource, int count, long value, int parts, int unit) {
  buffer[0] = 0;
  // With 20 strings, 5 parts and a unit of 1000, a value of 2500 gives 0.5 x 19 = 9.5, so string
  // 9. The last string, 19, needs the full 5000, as 4999 still gives 18.
  int k = static_cast<int>(static_cast<double>(value) / (static_cast<double>(unit) * parts) * (count - 1));
  if (k < 0) k = 0;
  // A value above the full score, such as 6000, would give 22 and is held at 19.
  if (k > count - 1) k = count - 1;
  HRSRC found;
  HGLOBAL loaded;
  DWORD size = 0;
  const auto* data = static_cast<const char*>(LoadGameResource(GetAppInstance(), &found, &loaded, resource, &size));
  if (!data) return 0;
  // Walk to string k without reading past the resource.
  DWORD at = 0;
  // Each pass skips one string and its NUL. If the list ends early, at reaches the size or beyond
  // and nothing is copied.
  for (int i = 0; i < k && at < size; ++i) {
    while (at < size && data[at]) ++at;
    ++at;
  }
  int copied = 0;
  if (at < size) {
    size_t n = 0;
    while (n < max && at + n < size && data[at + n]) ++n;
    std::memcpy(buffer, data + at, n);
    buffer[n] = 0;
    // An empty string in the list still counts as found.
    copied = 1;
  }
  UnloadGameResource(loaded);
  return copied;
}

namespace {
// Entry `index` of a table of little-endian 16-bit words, or false when it lies past the end.
bool WordAt(const void* data, DWORD size, int index, uint16_t* word) {
  // Entry 189 needs 190 x 2 = 380 bytes. The negative test is needed because -1 would ask for 0
  // bytes and pass.
  if (index < 0 || static_cast<DWORD>(index + 1) * sizeof(uint16_t) > size) return false;
  std::memcpy(word, static_cast<const uint8_t*>(data) + static_cast<size_t>(index) * sizeof(uint16_t), sizeof *word);
  return true;
}
}  // namespace

int MiniFlagWidth(HINSTANCE instance, int index) {
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(kMiniFlagWidthsResource), RT_RCDATA);
  if (!found) {
    ReportError(kErrorOwnText, 0, "MiniFlagWidth - failed to find resource.");
    return -1;
  }
  HGLOBAL loaded = LoadResource(instance, found);
  if (!loaded) {
    ReportError(kErrorOwnText, 0, "MiniFlagWidth - failed to load resource.");
    return -1;
  }
  const void* data = LockResource(loaded);
  if (!data) {
    ReportError(kErrorOwnText, 0, "MiniFlagWidth - failed to lock resource.");
    return -1;
  }
  uint16_t width = 0;
  if (!WordAt(data, SizeofResource(instance, found), index, &width)) {
    ReportError(kErrorOwnText, 0, "MiniFlagWidth - no width for flag %d in the resource.", index);
    return -1;
  }
  // Widened from an unsigned word, so no stored width can be mistaken for -1.
  return width;
}

uint16_t GameCountryID(HINSTANCE instance, int index) {
  HRSRC found;
  HGLOBAL loaded;
  DWORD size = 0;
  const void* data = LoadGameResource(instance, &found, &loaded, kGameCountriesResource, &size);
  if (!data) return 0;
  uint16_t id = 0;
  // The result is ignored on purpose: past the end id keeps its 0, with no report.
  WordAt(data, size, index, &id);
  UnloadGameResource(loaded);
  return id;
}
