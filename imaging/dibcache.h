// The bitmap cache. The postcard and flag pages draw the same few pictures again and again as the
// user pages; a DibCache keeps a fixed number of named packed DIBs loaded and locked, each from a
// .bmp file, else the JPEG file of the same name, or from the program's texture resource. Pinned
// entries stay while other names come and go; unpinned ones are replaced round-robin.
#pragma once

#include "imaging/bbits.h"

struct DibCacheEntry {
  BITMAPINFOHEADER* picture;  // locked; null = entry free
  HGLOBAL handle;             // the global block, or the loaded resource
  char name[260];             // the key
  int pinned;                 // 1 = never replaced by a load
  int fromResource;           // 1 = handle is a loaded resource
};

class DibCache {
 public:
  explicit DibCache(int entryCount);
  virtual ~DibCache();
  DibCache(const DibCache&) = delete;
  DibCache& operator=(const DibCache&) = delete;

  virtual void FreeAll();
  DibCacheEntry* Load(const char* name, int pinned, int fromResource);
  DibCacheEntry* Find(const char* name);
  int SetPinned(const char* name, int value);
  BITMAPINFOHEADER* Get(const char* name, int pinned, int fromResource);
  void FreeEntry(DibCacheEntry* entry);
  // A copy of the whole picture that the caller frees with FreeGlobalHandle.
  BITMAPINFOHEADER* CopyWhole(BITMAPINFOHEADER* dib);

  int EntryCount() const { return count_; }
  DibCacheEntry* Entry(int i) { return i >= 0 && i < count_ ? &entries_[i] : nullptr; }

 protected:
  DibCacheEntry* entries_;
  int count_;
  int next_;  // the next slot to try
};

// Kinds of load: 2 = temporary (each temporary load replaces the previous one); any other value
// is an ordinary load.
class DibCacheWithTemporary : public DibCache {
 public:
  explicit DibCacheWithTemporary(int entryCount);
  ~DibCacheWithTemporary() override;

  void FreeAll() override;
  DibCacheEntry* Load(const char* name, int kind, int pinned, int fromResource);
  BITMAPINFOHEADER* Get(const char* name, int kind, int pinned, int fromResource);
  BITMAPINFOHEADER* GetUnpinned(const char* name);
  BITMAPINFOHEADER* GetPinned(const char* name);
  BITMAPINFOHEADER* CopyPinned(const char* name);

  DibCacheEntry* Temporary() const { return temporary_; }

 private:
  DibCacheEntry* temporary_;
  char temporaryName_[260];  // what the temporary entry held when it was loaded
};

// The picture of a name: the texture resource "DIB_PTEXTURE" when fromResource is set (whatever
// the name), else the name with its extension replaced by ".bmp", then by ".jpg". The caller's
// name is not changed. NULL when nothing could be loaded.
HGLOBAL LoadCacheDib(const char* name, int fromResource);
