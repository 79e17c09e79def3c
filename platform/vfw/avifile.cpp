// AVIFile: files and streams opened for reading, their information, formats and samples.
#include "platform/vfw/avifile.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/kernel.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/winerror.h"
#include "platform/kernel/hostpath.h"

namespace plat::vfw {

namespace {

using FileTable = plat::HandleTable<FileObject, plat::HandleKind::AviFile>;
using StreamTable = plat::HandleTable<StreamObject, plat::HandleKind::AviStream>;

FileTable& Files() {
  static auto& table = *new FileTable();  // never destroyed: see platform/layer.h
  return table;
}
StreamTable& Streams() {
  static auto& table = *new StreamTable();  // never destroyed: see platform/layer.h
  return table;
}
int g_init_count = 0;

constexpr uint32_t kVids = FourCC('v', 'i', 'd', 's');

// Drops one reference; the last one takes the object out of its table, which frees it.
template <class Object, class Table>
ULONG DropReference(Object* o, Table& table) {
  if (!o) return 0;
  // While references remain, the new count is the answer. After the Remove below the object is
  // gone, so nothing may touch it and the zero is written out.
  if (--o->refs > 0) return o->refs;
  table.Remove(o->handle);
  return 0;
}

// The index counts in 64 bits but the API answers a LONG, so longer streams are reported as
// 0x7fffffff samples.
LONG StreamLength(const StreamData& s) {
  return LONG(std::min<uint64_t>(s.IndexedSamples(), 0x7fffffff));
}

}  // namespace

FileObject* LookupFile(PAVIFILE file) {
  return Files().Find(file);
}

StreamObject* LookupStream(PAVISTREAM stream) {
  return Streams().Find(stream);
}

// Writes out only on success; after a failure the caller's pointer is as it was. The result is
// shared by the file object and all streams opened from it, and goes away with the last of them.
HRESULT OpenAviShared(const std::string& host_path, std::shared_ptr<AviShared>& out) {
  auto shared = std::make_shared<AviShared>();
  shared->file = ReadFile::Open(host_path);
  if (!shared->file) return AVIERR_FILEOPEN;
  if (HRESULT e = plat::kernel::AviErrorOf(ParseAvi(*shared->file, shared->data))) return e;
  shared->path = host_path;
  out = std::move(shared);
  return AVIERR_OK;
}

PAVISTREAM NewStream(const std::shared_ptr<AviShared>& shared, size_t index) {
  auto s = std::make_unique<StreamObject>();
  s->shared = shared;
  s->index = index;
  // The raw pointer is taken before ownership moves into the table, because the handle is known
  // only after the add. DropReference later needs that handle to remove the object.
  StreamObject* object = s.get();
  PAVISTREAM h = static_cast<PAVISTREAM>(Streams().Add(std::move(s)));
  if (h) object->handle = h;  // null: the table is full, and the object went with the refused add
  return h;
}

// Counts from zero among the streams of the wanted type, with type 0 matching all of them. With
// streams vids, auds, auds, asking for the second auds (n = 1) answers index 2, while type 0 and n
// = 1 answers index 1.
int FindStream(const AviData& data, DWORD type, LONG n) {
  if (n < 0) return -1;
  LONG seen = 0;
  for (size_t i = 0; i < data.streams.size(); ++i) {
    if (type != 0 && data.streams[i].type != type) continue;
    if (seen++ == n) return int(i);
  }
  return -1;
}

}  // namespace plat::vfw

using namespace plat::vfw;

void WINAPI AVIFileInit(void) { ++g_init_count; }
void WINAPI AVIFileExit(void) {
  // Surplus calls are ignored, so the count stays at zero or above.
  if (g_init_count > 0) --g_init_count;
}

HRESULT WINAPI AVIFileOpen(PAVIFILE* file, LPCSTR path, UINT mode, LPCLSID handler) {
  if (!file) return AVIERR_BADPARAM;
  *file = nullptr;
  if (!path || !*path) return AVIERR_BADPARAM;
  // Only reading is offered: the program never writes movies through AVIFile.
  if (mode & (OF_WRITE | OF_READWRITE | OF_CREATE)) return AVIERR_READONLY;
  std::shared_ptr<AviShared> shared;
  HRESULT hr = OpenAviShared(plat::kernel::HostPath(path), shared);
  if (hr != AVIERR_OK) {
    // Callers that look at GetLastError can tell a file that would not open from one whose
    // contents could not be parsed.
    SetLastError(hr == AVIERR_FILEOPEN ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_DATA);
    return hr;
  }
  auto f = std::make_unique<FileObject>();
  f->shared = std::move(shared);
  FileObject* object = f.get();
  PAVIFILE h = static_cast<PAVIFILE>(Files().Add(std::move(f)));
  if (!h) return AVIERR_MEMORY;
  // The object needs its own handle so that the last AVIFileRelease can take it out of the table.
  object->handle = h;
  *file = h;
  return AVIERR_OK;
}

ULONG WINAPI AVIFileAddRef(PAVIFILE file) {
  FileObject* f = LookupFile(file);
  return f ? ++f->refs : 0;
}

ULONG WINAPI AVIFileRelease(PAVIFILE file) { return DropReference(LookupFile(file), Files()); }

HRESULT WINAPI AVIFileInfo(PAVIFILE file, AVIFILEINFO* info, LONG size) {
  FileObject* f = LookupFile(file);
  if (!f) return AVIERR_BADHANDLE;
  if (!info || size < 0) return AVIERR_BADPARAM;
  const AviData& d = f->shared->data;
  AVIFILEINFO fi{};
  fi.dwMaxBytesPerSec = d.max_bytes_per_sec;
  fi.dwFlags = d.flags;
  fi.dwCaps = AVIFILECAPS_CANREAD;
  fi.dwStreams = DWORD(d.streams.size());
  fi.dwSuggestedBufferSize = d.suggested_buffer;
  fi.dwWidth = d.width;
  fi.dwHeight = d.height;
  // Rate, scale and length describe the first video stream. A file without one leaves all three at
  // zero.
  int video = FindStream(d, kVids, 0);
  if (video >= 0) {
    const StreamData& v = d.streams[size_t(video)];
    fi.dwScale = v.scale;
    fi.dwRate = v.rate;
    fi.dwLength = DWORD(StreamLength(v));
  }
  // The structure starts zeroed and the copy stops one byte short, so the text is always
  // terminated.
  strncpy(fi.szFileType, "AVI file", sizeof fi.szFileType - 1);
  // Copies no more than the caller has room for: a smaller size gets the leading part of the
  // structure and still succeeds.
  memcpy(info, &fi, std::min<size_t>(size_t(size), sizeof fi));
  return AVIERR_OK;
}

HRESULT WINAPI AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG n) {
  if (!stream) return AVIERR_BADPARAM;
  *stream = nullptr;
  FileObject* f = LookupFile(file);
  if (!f) return AVIERR_BADHANDLE;
  int index = FindStream(f->shared->data, type, n);
  if (index < 0) return AVIERR_NODATA;
  *stream = NewStream(f->shared, size_t(index));
  return *stream ? AVIERR_OK : AVIERR_MEMORY;
}

HRESULT WINAPI AVIStreamOpenFromFile(PAVISTREAM* stream, LPCSTR path, DWORD type, LONG n, UINT mode,
                                     LPCLSID handler) {
  if (!stream) return AVIERR_BADPARAM;
  *stream = nullptr;
  PAVIFILE file = nullptr;
  HRESULT hr = AVIFileOpen(&file, path, mode, handler);
  if (hr != AVIERR_OK) return hr;
  hr = AVIFileGetStream(file, stream, type, n);
  // Released whether or not the stream was found. The stream object holds its own reference to the
  // parsed data and the open file, so it outlives this handle.
  AVIFileRelease(file);  // the stream keeps what it needs
  return hr;
}

ULONG WINAPI AVIStreamAddRef(PAVISTREAM stream) {
  StreamObject* s = LookupStream(stream);
  return s ? ++s->refs : 0;
}

ULONG WINAPI AVIStreamRelease(PAVISTREAM stream) { return DropReference(LookupStream(stream), Streams()); }

HRESULT WINAPI AVIStreamInfo(PAVISTREAM stream, AVISTREAMINFO* info, LONG size) {
  StreamObject* s = LookupStream(stream);
  if (!s) return AVIERR_BADHANDLE;
  if (!info || size < 0) return AVIERR_BADPARAM;
  const StreamData& d = s->data();
  AVISTREAMINFO si{};
  si.fccType = d.type;
  si.fccHandler = d.handler;
  si.dwFlags = d.flags;
  si.wPriority = d.priority;
  si.wLanguage = d.language;
  si.dwScale = d.scale;
  si.dwRate = d.rate;
  si.dwStart = d.start;
  si.dwLength = DWORD(StreamLength(d));
  si.dwInitialFrames = d.initial_frames;
  si.dwSuggestedBufferSize = d.suggested_buffer;
  si.dwQuality = d.quality;
  si.dwSampleSize = d.sample_size;
  si.rcFrame = {d.frame_left, d.frame_top, d.frame_right, d.frame_bottom};
  // The format of a video stream begins with a BITMAPINFOHEADER, with the width at byte 4 and the
  // height at byte 8; twelve bytes are enough for both. A negative height marks a top-down
  // picture, hence the absolute value.
  if (d.type == kVids && si.rcFrame.right <= si.rcFrame.left && d.format.size() >= 12) {
    // Writers that leave the frame rectangle empty: the picture's own size.
    si.rcFrame = {0, 0, LONG(Get32(d.format.data() + 4)), std::abs(LONG(Get32(d.format.data() + 8)))};
  }
  si.dwFormatChangeCount = DWORD(d.palette_changes.size());
  if (!d.palette_changes.empty()) si.dwFlags |= AVISTREAMINFO_FORMATCHANGES;
  strncpy(si.szName, d.name.c_str(), sizeof si.szName - 1);
  memcpy(info, &si, std::min<size_t>(size_t(size), sizeof si));
  return AVIERR_OK;
}

LONG WINAPI AVIStreamStart(PAVISTREAM stream) {
  StreamObject* s = LookupStream(stream);
  return s ? LONG(s->data().start) : -1;
}

LONG WINAPI AVIStreamLength(PAVISTREAM stream) {
  StreamObject* s = LookupStream(stream);
  return s ? StreamLength(s->data()) : -1;
}

// A sample lasts scale / rate seconds. With scale 1 and rate 25, sample 50 is at 50 * 1 * 1000 /
// 25 = 2000 ms. The product is formed in 64 bits because it soon outgrows a LONG.
LONG WINAPI AVIStreamSampleToTime(PAVISTREAM stream, LONG sample) {
  StreamObject* s = LookupStream(stream);
  if (!s || s->data().rate == 0) return -1;
  const StreamData& d = s->data();
  return LONG(int64_t(sample) * int64_t(d.scale) * 1000 / int64_t(d.rate));
}

// The inverse of AVIStreamSampleToTime, also rounding down, so a round trip can land one sample
// lower. With scale 1001 and rate 30000, sample 1 gives 33 ms and 33 ms gives sample 0.
LONG WINAPI AVIStreamTimeToSample(PAVISTREAM stream, LONG ms) {
  StreamObject* s = LookupStream(stream);
  if (!s || s->data().scale == 0) return -1;
  const StreamData& d = s->data();
  return LONG(int64_t(ms) * int64_t(d.rate) / (int64_t(d.scale) * 1000));
}

LONG WINAPI AVIStreamFindSample(PAVISTREAM stream, LONG pos, LONG flags) {
  StreamObject* s = LookupStream(stream);
  if (!s) return -1;
  const StreamData& d = s->data();
  int64_t start = d.start, length = StreamLength(d);
  // Positions given by the caller include the stream's start, while the chunk list counts from
  // zero. The start is added back to each answer.
  int64_t n = int64_t(pos) - start;
  if (n < 0 || n >= length) return -1;
  // Key flags belong to chunks, so the search makes sense only where each sample is its own chunk.
  // In a stream of fixed-size samples any valid position is answered as it is.
  bool want_key = (flags & FIND_KEY) != 0 && d.first_sample.empty();
  if (!want_key) return pos;
  // Both searches include the position itself. With key frames at 0 and 10 and a start of 0,
  // position 5 answers 10 with FIND_NEXT and 0 without it.
  if (flags & FIND_NEXT) {
    for (int64_t i = n; i < length; ++i)
      if (d.chunks[size_t(i)].key) return LONG(i + start);
    return -1;
  }
  for (int64_t i = n; i >= 0; --i)
    if (d.chunks[size_t(i)].key) return LONG(i + start);
  return -1;
}

namespace plat::vfw {

// The colour table in effect at a frame: the format's, with every palette change up to it.
bool FormatAt(const AviShared& shared, const StreamData& d, LONG pos, std::vector<uint8_t>& out) {
  // Here pos counts from zero at the stream's start. The early returns below leave the stored
  // format untouched, for formats too short for a bitmap header and for those without a colour
  // table.
  out = d.format;
  if (d.palette_changes.empty() || out.size() < 40) return true;
  uint32_t header = Get32(out.data());
  uint16_t bits = Get16(out.data() + 14);
  if (bits > 8 || header > out.size()) return true;
  uint32_t used = Get32(out.data() + 32);
  // A colour count of zero means the full table for the depth, so 8 bits give 256 entries. The cap
  // also bounds a larger count stored in the file.
  size_t count = std::min<size_t>(used ? used : (size_t(1) << bits), 256);
  // The stored format may carry a shorter table than it announces; the rest is filled with black.
  // A 40-byte header with 256 colours comes to 40 + 1024 = 1064 bytes.
  if (out.size() < header + count * 4) out.resize(header + count * 4, 0);
  for (const PaletteChange& pc : d.palette_changes) {
    // Stopping here relies on the changes being listed in frame order. Later ones overwrite
    // earlier ones, so the table ends as it stands at pos.
    if (LONG(pc.frame) > pos) break;
    // Keeps the read within buf, which holds one record with a full 256 entries.
    if (pc.chunk.size > 4 + 256 * 4) continue;
    uint8_t buf[4 + 256 * 4];
    if (!shared.file->Read(pc.chunk.offset, buf, pc.chunk.size)) return false;
    size_t at = 0;
    while (at + 4 <= pc.chunk.size) {
      // Each record has four bytes ahead of its colours: the first entry to change, then the
      // number of entries, where 0 stands for 256. The loop carries on with a further record if
      // the chunk has bytes left.
      size_t first = buf[at], n = buf[at + 1] ? buf[at + 1] : 256;
      at += 4;
      for (size_t i = 0; i < n && at + 4 <= pc.chunk.size; ++i, at += 4) {
        // Entries past the end of the table are skipped, but their bytes are still stepped over so
        // that the next record is found.
        if (first + i >= count) continue;
        uint8_t* q = out.data() + header + (first + i) * 4;
        q[0] = buf[at + 2];  // PALETTEENTRY is red, green, blue; RGBQUAD blue, green, red
        q[1] = buf[at + 1];
        q[2] = buf[at];
        q[3] = 0;
      }
    }
  }
  return true;
}

}  // namespace plat::vfw

HRESULT WINAPI AVIStreamReadFormat(PAVISTREAM stream, LONG pos, LPVOID format, LONG* size) {
  StreamObject* s = LookupStream(stream);
  if (!s) return AVIERR_BADHANDLE;
  if (!size) return AVIERR_BADPARAM;
  std::vector<uint8_t> bytes;
  // A position before the start becomes -1, ahead of frame 0, so no palette change applies to it.
  // The upper bound keeps the later conversion to LONG in range.
  int64_t at = std::clamp<int64_t>(int64_t(pos) - int64_t(s->data().start), -1, 0x7fffffff);
  if (!FormatAt(*s->shared, s->data(), LONG(at), bytes)) return AVIERR_FILEREAD;
  // A null format asks only for the size. With a buffer too small, the part that fits is copied
  // and size is set to the full length: for a 1064-byte format and room for 40, the caller gets 40
  // bytes, 1064 in size and AVIERR_BUFFERTOOSMALL.
  if (format) {
    if (*size < 0) return AVIERR_BADPARAM;
    memcpy(format, bytes.data(), std::min<size_t>(size_t(*size), bytes.size()));
    if (size_t(*size) < bytes.size()) {
      *size = LONG(bytes.size());
      return AVIERR_BUFFERTOOSMALL;
    }
  }
  *size = LONG(bytes.size());
  return AVIERR_OK;
}

HRESULT WINAPI AVIStreamRead(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer, LONG size, LONG* bytes,
                             LONG* samples_read) {
  // Cleared before any check, so the early failures leave zero counts behind.
  if (bytes) *bytes = 0;
  if (samples_read) *samples_read = 0;
  StreamObject* s = LookupStream(stream);
  if (!s) return AVIERR_BADHANDLE;
  const StreamData& d = s->data();
  const ReadFile& file = *s->shared->file;
  int64_t n = int64_t(start) - int64_t(d.start);
  int64_t total = int64_t(d.IndexedSamples());
  if (n < 0 || n >= total) return AVIERR_NODATA;
  if (buffer && size < 0) return AVIERR_BADPARAM;

  // Such a stream yields one sample per call, however many are asked for. The chunk's size is
  // reported before the room is checked, so a caller whose buffer is too small learns what it
  // needs.
  if (d.first_sample.empty()) {  // one chunk per sample
    const ChunkRef& c = d.chunks[size_t(n)];
    if (bytes) *bytes = LONG(c.size);
    if (samples_read) *samples_read = 1;
    if (!buffer) return AVIERR_OK;
    if (uint64_t(size) < c.size) return AVIERR_BUFFERTOOSMALL;
    if (!file.Read(c.offset, buffer, c.size)) return AVIERR_FILEREAD;
    return AVIERR_OK;
  }

  // Fixed-size samples spread over chunks.
  uint32_t unit = d.sample_size;
  int64_t chunk = d.ChunkOfSample(uint64_t(n));
  int64_t want = samples;
  // Without a definite count the read runs to the end of the current chunk. If the chunk covers
  // samples 100 to 199 and n is 130, that is 200 - 130 = 70 samples.
  if (samples == AVISTREAMREAD_CONVENIENT || samples <= 0) want = int64_t(d.first_sample[size_t(chunk) + 1]) - n;
  want = std::min(want, total - n);
  if (buffer) {
    // Only whole samples are delivered: room for 1002 bytes with 4-byte samples takes 250. If not
    // even one fits, bytes reports the size of the whole request.
    int64_t fit = int64_t(size) / unit;
    if (fit == 0) {
      if (bytes) *bytes = LONG(want * unit);
      return AVIERR_BUFFERTOOSMALL;
    }
    want = std::min(want, fit);
  }
  if (!buffer) {
    if (bytes) *bytes = LONG(want * unit);
    if (samples_read) *samples_read = LONG(want);
    return AVIERR_OK;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < want && chunk < int64_t(d.chunks.size())) {
    const ChunkRef& c = d.chunks[size_t(chunk)];
    int64_t first = int64_t(d.first_sample[size_t(chunk)]);
    int64_t in_chunk = int64_t(d.first_sample[size_t(chunk) + 1]) - first;
    // The skip is nonzero only in the first chunk. With chunks starting at samples 0 and 100,
    // reading 50 samples from 80 takes 20 after a skip of 80, then 30 from the start of the next.
    int64_t skip = n + done - first;
    int64_t take = std::min(want - done, in_chunk - skip);
    if (take > 0 && !file.Read(c.offset + uint64_t(skip) * unit, out + done * unit, size_t(take) * unit))
      return AVIERR_FILEREAD;
    // An empty chunk adds nothing and the loop moves on to the next. The counts are written only
    // after the loop, so a failed read leaves them at zero.
    done += std::max<int64_t>(take, 0);
    ++chunk;
  }
  if (bytes) *bytes = LONG(done * unit);
  if (samples_read) *samples_read = LONG(done);
  return AVIERR_OK;
}

DWORD WINAPI VideoForWindowsVersion(void) { return 0x010A0000; }
