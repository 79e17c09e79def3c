// The objects behind PAVIFILE and PAVISTREAM, for the frame getters, the movie device and the
// movie window.
#pragma once

#include <memory>
#include <string>

#include "platform/vfw.h"
#include "platform/vfw/riff.h"

namespace plat::vfw {

// One opened AVI file: its headers and index, shared by every stream taken from it.
struct AviShared {
  std::shared_ptr<ReadFile> file;
  AviData data;
  std::string path;
};

struct FileObject {
  PAVIFILE handle = nullptr;
  ULONG refs = 1;
  std::shared_ptr<AviShared> shared;
};

struct StreamObject {
  PAVISTREAM handle = nullptr;
  ULONG refs = 1;
  std::shared_ptr<AviShared> shared;
  size_t index = 0;
  const StreamData& data() const { return shared->data.streams[index]; }
};

// The live object behind a handle, or null for a handle that is not (or no longer) open.
FileObject* LookupFile(PAVIFILE file);
StreamObject* LookupStream(PAVISTREAM stream);

// Opens a file by its host path (tests and the movie device use this as AVIFileOpen does).
HRESULT OpenAviShared(const std::string& host_path, std::shared_ptr<AviShared>& out);
// A new stream handle (reference count 1) over stream `index` of an opened file.
PAVISTREAM NewStream(const std::shared_ptr<AviShared>& shared, size_t index);
// The stream's format in effect at frame `pos` (counted from the stream's start): the colour
// table carries every palette change up to that frame. False when a change cannot be read.
bool FormatAt(const AviShared& shared, const StreamData& d, LONG pos, std::vector<uint8_t>& out);
// The n-th stream of a type (0: any), or -1.
int FindStream(const AviData& data, DWORD type, LONG n);

}  // namespace plat::vfw
