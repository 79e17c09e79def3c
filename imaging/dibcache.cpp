// DibCache: named pictures loaded from .bmp, JPEG or the texture resource, found, pinned, freed,
// and copied out whole.
#include "imaging/dibcache.h"

#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "imaging/jpeg.h"

namespace {

// A fixed array of slots maps names to packed DIBs that stay locked while they are held. Get
// answers from Find when the name is present; otherwise Load picks an unpinned slot, empties it
// through FreeEntry and fills it from LoadCacheDib. The derived class takes the same path and
// remembers one slot as temporary, to be emptied by the next temporary load. Callers receive
// pointers to the slots' own pictures, so a picture is valid only until its slot is freed or
// reused.
constexpr size_t kNameSize = sizeof(DibCacheEntry::name);

// Forgets the contents without releasing them, so a handle still owned must be freed first.
void ClearEntry(DibCacheEntry* entry) {
  entry->picture = nullptr;
  entry->handle = NULL;
  entry->name[0] = '\0';
  entry->pinned = 0;
  entry->fromResource = 0;
}

// Copies name into a 260-byte key; false when it does not fit.
bool CopyName(char* key, const char* name) {
  size_t length = std::strlen(name);
  if (length >= kNameSize) return false;
  std::memcpy(key, name, length + 1);
  return true;
}

}  // namespace

HGLOBAL LoadCacheDib(const char* name, int fromResource) {
  if (fromResource) {
    HMODULE module = reinterpret_cast<HMODULE>(GetAppInstance());
    HRSRC found = FindResource(module, "DIB_PTEXTURE", "DIB");
    if (!found) return NULL;
    return LoadResource(module, found);
  }
  // The extension is the part after the last dot of the file's own name (a dot in a folder name
  // is not one); the tried names are built in a buffer of our own.
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  const char* dot = std::strrchr(base, '.');
  if (!dot) return NULL;
  const size_t stem = static_cast<size_t>(dot - name);
  // Five bytes cover the extension and its zero: a stem of 255 just fills the 260-byte buffer, 256
  // is refused.
  if (stem + 5 > kNameSize) return NULL;
  char tried[kNameSize];
  std::memcpy(tried, name, stem);
  std::memcpy(tried + stem, ".bmp", 5);
  HGLOBAL picture = LoadDibFile(tried);
  if (picture) return picture;
  std::memcpy(tried + stem, ".jpg", 5);
  return LoadJpegFile(tried);
}

DibCache::DibCache(int entryCount) : entries_(nullptr), count_(entryCount > 0 ? entryCount : 0), next_(0) {
  entries_ = new (std::nothrow) DibCacheEntry[count_ > 0 ? count_ : 1];
  if (!entries_) {
    count_ = 0;
    ReportError(6, 0, "Out Of Memory");
    return;
  }
  for (int i = 0; i < count_; ++i) ClearEntry(&entries_[i]);
}

DibCache::~DibCache() {
  for (int i = 0; i < count_; ++i) FreeEntry(&entries_[i]);
  delete[] entries_;
}

void DibCache::FreeAll() {
  for (int i = 0; i < count_; ++i) FreeEntry(&entries_[i]);
}

// Does not check whether the name is already held; Get does that first. Of two entries under one
// name, Find would see only the one in the lower slot.
DibCacheEntry* DibCache::Load(const char* name, int pinned, int fromResource) {
  if (count_ == 0) {
    ReportError(6, 0, "dib Cache size too small (%d entries)", count_);
    return nullptr;
  }
  int b = next_;
  // Steps over pinned slots from next_, wrapping: with 4 slots, next_ 2 and slots 2 and 3 pinned,
  // b goes 2, 3, 0. The bound ends the search when all are pinned, which the test below then
  // detects.
  for (int looked = 0; looked <= count_ && entries_[b].pinned; ++looked) b = (b + 1) % count_;
  next_ = b + 1 == count_ ? 0 : b + 1;
  DibCacheEntry* entry = &entries_[b];
  if (entry->pinned) {
    ReportError(6, 0, "dib Cache size too small (%d entries)", count_);
    return nullptr;
  }
  // The old picture is released before the new one loads, so a failed load leaves the slot empty.
  if (entry->picture) FreeEntry(entry);

  // Set before the load because FreeEntry reads it to choose how to release the handle, on the
  // failure path too.
  entry->fromResource = fromResource ? 1 : 0;
  entry->handle = LoadCacheDib(name, fromResource);
  if (!entry->handle || !CopyName(entry->name, name)) {
    if (entry->handle) FreeEntry(entry);
    ClearEntry(entry);
    ReportError(6, 0, "Could not load required bitmap %s.", name);
    return nullptr;
  }
  entry->picture = static_cast<BITMAPINFOHEADER*>(fromResource ? LockResource(entry->handle) : GlobalLock(entry->handle));
  entry->pinned = pinned;
  return entry;
}

// Names match byte for byte, so another spelling of the same path gets its own entry.
DibCacheEntry* DibCache::Find(const char* name) {
  for (int i = 0; i < count_; ++i)
    if (entries_[i].picture && std::strcmp(entries_[i].name, name) == 0) return &entries_[i];
  return nullptr;
}

int DibCache::SetPinned(const char* name, int value) {
  DibCacheEntry* entry = Find(name);
  if (!entry) return 0;
  entry->pinned = value;
  return 1;
}

BITMAPINFOHEADER* DibCache::Get(const char* name, int pinned, int fromResource) {
  if (DibCacheEntry* entry = Find(name)) return entry->picture;
  DibCacheEntry* entry = Load(name, pinned, fromResource);
  return entry ? entry->picture : nullptr;
}

// Releases pinned entries too and leaves the slot ready for reuse; an entry without a handle is
// left alone.
void DibCache::FreeEntry(DibCacheEntry* entry) {
  if (!entry || !entry->handle) return;
  if (entry->fromResource) {
    FreeResource(entry->handle);
  } else {
    if (entry->picture) GlobalUnlock(entry->handle);
    GlobalFree(entry->handle);
  }
  ClearEntry(entry);
}

BITMAPINFOHEADER* DibCache::CopyWhole(BITMAPINFOHEADER* dib) {
  if (!dib) return nullptr;
  // A negative biHeight marks a top-down DIB; -480 means 480 rows.
  LONG height = dib->biHeight < 0 ? -dib->biHeight : dib->biHeight;
  return CreatePartDIBCopy(dib, 0, 0, dib->biWidth, height);
}

DibCacheWithTemporary::DibCacheWithTemporary(int entryCount) : DibCache(entryCount), temporary_(nullptr) {
  temporaryName_[0] = '\0';
}

DibCacheWithTemporary::~DibCacheWithTemporary() = default;

void DibCacheWithTemporary::FreeAll() {
  DibCache::FreeAll();
  temporary_ = nullptr;
}

DibCacheEntry* DibCacheWithTemporary::Load(const char* name, int kind, int pinned, int fromResource) {
  if (kind != 2) return DibCache::Load(name, pinned, fromResource);
  // The previous temporary picture goes, unless its entry has since been given to another name.
  if (temporary_ && temporary_->picture && std::strcmp(temporary_->name, temporaryName_) == 0) FreeEntry(temporary_);
  temporary_ = DibCache::Load(name, pinned, fromResource);
  if (temporary_) std::memcpy(temporaryName_, temporary_->name, sizeof temporaryName_);
  return temporary_;
}

// A name already held is returned whatever kind is asked for; it does not become temporary, gain a
// pin or displace the current temporary picture.
BITMAPINFOHEADER* DibCacheWithTemporary::Get(const char* name, int kind, int pinned, int fromResource) {
  if (DibCacheEntry* entry = Find(name)) return entry->picture;
  DibCacheEntry* entry = Load(name, kind, pinned, fromResource);
  return entry ? entry->picture : nullptr;
}

BITMAPINFOHEADER* DibCacheWithTemporary::GetUnpinned(const char* name) { return Get(name, 0, 0, 0); }

BITMAPINFOHEADER* DibCacheWithTemporary::GetPinned(const char* name) { return Get(name, 1, 1, 0); }

BITMAPINFOHEADER* DibCacheWithTemporary::CopyPinned(const char* name) { return CopyWhole(Get(name, 1, 1, 0)); }
