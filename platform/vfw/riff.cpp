// The AVI RIFF parser: the header lists, the streams, and the sample index from idx1, OpenDML
// indexes or a scan of the movi list.
#include "platform/vfw/riff.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plat::vfw {

ReadFile::~ReadFile() {
  if (fd_ >= 0) close(fd_);
}

std::shared_ptr<ReadFile> ReadFile::Open(const std::string& host_path) {
  int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  auto file = std::shared_ptr<ReadFile>(new ReadFile);
  file->fd_ = fd;
  file->size_ = uint64_t(st.st_size);
  return file;
}

bool ReadFile::Read(uint64_t offset, void* out, size_t size) const {
  if (offset > size_ || size > size_ - offset) return false;
  auto* p = static_cast<uint8_t*>(out);
  while (size > 0) {
    ssize_t got = pread(fd_, p, size, off_t(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    offset += uint64_t(got);
    size -= size_t(got);
  }
  return true;
}

uint64_t StreamData::IndexedSamples() const {
  if (!first_sample.empty()) return first_sample.back();
  return chunks.size();
}

int64_t StreamData::ChunkOfSample(uint64_t n) const {
  if (first_sample.size() < 2 || n >= first_sample.back()) return -1;
  auto it = std::upper_bound(first_sample.begin(), first_sample.end(), n);
  return int64_t(it - first_sample.begin()) - 1;
}

namespace {

constexpr uint32_t kRIFF = FourCC('R', 'I', 'F', 'F');
constexpr uint32_t kLIST = FourCC('L', 'I', 'S', 'T');
constexpr uint32_t kAVI = FourCC('A', 'V', 'I', ' ');
constexpr uint32_t kAVIX = FourCC('A', 'V', 'I', 'X');
constexpr uint32_t kHdrl = FourCC('h', 'd', 'r', 'l');
constexpr uint32_t kStrl = FourCC('s', 't', 'r', 'l');
constexpr uint32_t kMovi = FourCC('m', 'o', 'v', 'i');
constexpr uint32_t kRec = FourCC('r', 'e', 'c', ' ');
constexpr uint32_t kAvih = FourCC('a', 'v', 'i', 'h');
constexpr uint32_t kStrh = FourCC('s', 't', 'r', 'h');
constexpr uint32_t kStrf = FourCC('s', 't', 'r', 'f');
constexpr uint32_t kStrn = FourCC('s', 't', 'r', 'n');
constexpr uint32_t kIndx = FourCC('i', 'n', 'd', 'x');
constexpr uint32_t kIdx1 = FourCC('i', 'd', 'x', '1');
constexpr uint32_t kVids = FourCC('v', 'i', 'd', 's');
constexpr uint32_t kAuds = FourCC('a', 'u', 'd', 's');

constexpr size_t kMaxHeaderList = 4u << 20;   // hdrl bigger than this is not a movie we can trust
constexpr size_t kMaxIndexBytes = 256u << 20;  // idx1 or one OpenDML index chunk

struct MoviRange {
  uint64_t list_start = 0;  // offset of the 'movi' fourcc (idx1 offsets count from here)
  uint64_t end = 0;
};

// The stream number of a data chunk id ("01dc" → 1), or -1.
int StreamOfChunk(uint32_t id) {
  char a = char(id & 0xff), b = char((id >> 8) & 0xff);
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}
bool IsPaletteChunk(uint32_t id) { return (id >> 16) == (uint32_t('p') | uint32_t('c') << 8); }

// Walks the chunks of a list held in memory, handing each its id, its data and as much of the
// data as lies inside the list (a last chunk may claim more than is there). fn answers false to
// stop the walk, which then answers false too.
template <class Fn>
bool WalkChunks(const uint8_t* p, size_t size, Fn&& fn) {
  size_t pos = 0;
  while (pos + 8 <= size) {
    uint32_t id = Get32(p + pos), len = Get32(p + pos + 4);
    size_t data = pos + 8;
    if (!fn(id, p + data, std::min<size_t>(len, size - data))) return false;
    if (len > size - data) break;
    pos = data + len + (len & 1);
  }
  return true;
}

struct StreamBuild {
  std::vector<uint8_t> indx;  // the stream's OpenDML super index, raw
};

void ParseStrl(const uint8_t* p, size_t size, StreamData& s, StreamBuild& build) {
  WalkChunks(p, size, [&](uint32_t id, const uint8_t* d, size_t avail) {
    if (id == kStrh && avail >= 48) {
      s.type = Get32(d);
      s.handler = Get32(d + 4);
      s.flags = Get32(d + 8);
      s.priority = Get16(d + 12);
      s.language = Get16(d + 14);
      s.initial_frames = Get32(d + 16);
      s.scale = Get32(d + 20);
      s.rate = Get32(d + 24);
      s.start = Get32(d + 28);
      s.length = Get32(d + 32);
      s.suggested_buffer = Get32(d + 36);
      s.quality = Get32(d + 40);
      s.sample_size = Get32(d + 44);
      if (avail >= 56) {
        s.frame_left = int16_t(Get16(d + 48));
        s.frame_top = int16_t(Get16(d + 50));
        s.frame_right = int16_t(Get16(d + 52));
        s.frame_bottom = int16_t(Get16(d + 54));
      }
    } else if (id == kStrf) {
      s.format.assign(d, d + avail);
    } else if (id == kStrn) {
      s.name.assign(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), avail));
    } else if (id == kIndx) {
      build.indx.assign(d, d + avail);
    }
    return true;
  });
}

bool ParseHdrl(const uint8_t* p, size_t size, AviData& out, std::vector<StreamBuild>& builds) {
  bool have_avih = false;
  bool whole = WalkChunks(p, size, [&](uint32_t id, const uint8_t* d, size_t avail) {
    if (id == kAvih && avail >= 40) {
      out.usec_per_frame = Get32(d);
      out.max_bytes_per_sec = Get32(d + 4);
      out.flags = Get32(d + 12);
      out.total_frames = Get32(d + 16);
      out.initial_frames = Get32(d + 20);
      out.stream_count = Get32(d + 24);
      out.suggested_buffer = Get32(d + 28);
      out.width = Get32(d + 32);
      out.height = Get32(d + 36);
      have_avih = true;
    } else if (id == kLIST && avail >= 4 && Get32(d) == kStrl) {
      if (out.streams.size() >= 100) return false;  // chunk ids have two digits
      StreamData s;
      StreamBuild b;
      ParseStrl(d + 4, avail - 4, s, b);
      if (s.type == 0) return false;  // a stream list without a header
      out.streams.push_back(std::move(s));
      builds.push_back(std::move(b));
    }
    return true;
  });
  return whole && have_avih && !out.streams.empty();
}

bool UsesByteSamples(const StreamData& s) { return s.type != kVids && s.sample_size > 0; }

void AddChunk(StreamData& s, uint64_t offset, uint32_t size, bool key) { s.chunks.push_back({offset, size, key}); }

// Finishes a stream once its chunks are known: first samples for byte-counted streams.
void FinishStream(StreamData& s) {
  s.first_sample.clear();
  if (!UsesByteSamples(s)) return;
  s.first_sample.reserve(s.chunks.size() + 1);
  uint64_t n = 0;
  for (const ChunkRef& c : s.chunks) {
    s.first_sample.push_back(n);
    n += c.size / s.sample_size;
  }
  s.first_sample.push_back(n);
}

void ClearIndex(AviData& out) {
  for (StreamData& s : out.streams) {
    s.chunks.clear();
    s.first_sample.clear();
    s.palette_changes.clear();
  }
}

void AddIndexed(AviData& out, uint32_t id, uint64_t data_offset, uint32_t size, bool key) {
  int n = StreamOfChunk(id);
  if (n < 0 || size_t(n) >= out.streams.size()) return;
  StreamData& s = out.streams[size_t(n)];
  if (IsPaletteChunk(id)) {
    s.palette_changes.push_back({uint32_t(s.chunks.size()), {data_offset, size, true}});
    return;
  }
  AddChunk(s, data_offset, size, key);
}

// The legacy index. Its offsets count from the 'movi' fourcc, or (some writers) from the file's
// start; the first entry whose chunk carries the id it names tells which (a chunk header that
// was damaged does not throw the whole index away, which would renumber the frames).
bool UseIdx1(const ReadFile& file, const std::vector<uint8_t>& idx, const MoviRange& movi, AviData& out) {
  size_t count = idx.size() / 16;
  if (count == 0) return false;
  uint64_t base = 0;
  bool based = false;
  for (size_t i = 0; i < count && !based; ++i) {
    const uint8_t* e = idx.data() + i * 16;
    uint32_t id = Get32(e), flags = Get32(e + 4), off = Get32(e + 8);
    if (flags & 1) continue;  // a 'rec ' list
    if (StreamOfChunk(id) < 0) continue;
    for (uint64_t candidate : {movi.list_start, uint64_t(0)}) {
      uint8_t head[4];
      if (file.Read(candidate + off, head, 4) && Get32(head) == id) {
        base = candidate;
        based = true;
        break;
      }
    }
  }
  if (!based) return false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = idx.data() + i * 16;
    uint32_t id = Get32(e), flags = Get32(e + 4), off = Get32(e + 8), len = Get32(e + 12);
    if (flags & 1) continue;
    if (StreamOfChunk(id) < 0) continue;
    uint64_t data = base + off + 8;
    if (data > file.size() || len > file.size() - data) return false;  // points outside the file
    AddIndexed(out, id, data, len, (flags & kIndexKeyFrame) != 0);
  }
  return true;
}

// One OpenDML standard index ('ix##'): chunks of one stream, offsets from a base.
bool ReadStdIndex(const ReadFile& file, const uint8_t* p, size_t size, StreamData& s) {
  if (size < 24) return false;
  uint16_t longs = Get16(p);
  uint8_t type = p[3];
  uint32_t entries = Get32(p + 4);
  uint64_t base = Get64(p + 12);
  if (type != 1 || longs != 2) return false;
  if (entries > (size - 24) / 8) return false;
  for (uint32_t i = 0; i < entries; ++i) {
    const uint8_t* e = p + 24 + size_t(i) * 8;
    uint32_t off = Get32(e), raw = Get32(e + 4);
    uint32_t len = raw & 0x7fffffffu;
    uint64_t data = base + off;
    if (data > file.size() || len > file.size() - data) return false;
    AddChunk(s, data, len, (raw & 0x80000000u) == 0);
  }
  return true;
}

bool UseOdml(const ReadFile& file, const std::vector<StreamBuild>& builds, AviData& out) {
  for (size_t n = 0; n < out.streams.size(); ++n) {
    const std::vector<uint8_t>& indx = builds[n].indx;
    if (indx.size() < 24) return false;
    uint16_t longs = Get16(indx.data());
    uint8_t type = indx[3];
    uint32_t entries = Get32(indx.data() + 4);
    StreamData& s = out.streams[n];
    if (type == 1) {
      if (!ReadStdIndex(file, indx.data(), indx.size(), s)) return false;
      continue;
    }
    if (type != 0 || longs != 4 || entries > (indx.size() - 24) / 16) return false;
    for (uint32_t i = 0; i < entries; ++i) {
      const uint8_t* e = indx.data() + 24 + size_t(i) * 16;
      // The entry's size is the index chunk's, with or without its 8-byte header depending on
      // the writer: the chunk's own header says how much to read.
      uint64_t at = Get64(e);
      uint8_t head[8];
      if (at > file.size() || file.size() - at < 8 || !file.Read(at, head, 8)) return false;
      uint32_t body = Get32(head + 4);
      if (body < 24 || body > kMaxIndexBytes || body > file.size() - at - 8) return false;
      std::vector<uint8_t> chunk(body);
      if (!file.Read(at + 8, chunk.data(), body)) return false;
      if (!ReadStdIndex(file, chunk.data(), body, s)) return false;
    }
  }
  return true;
}

// No usable index: walk the movie lists chunk by chunk. Stops quietly where the file is cut.
void ScanMovi(const ReadFile& file, const std::vector<MoviRange>& movis, AviData& out) {
  for (const MoviRange& m : movis) {
    uint64_t pos = m.list_start + 4;
    std::vector<uint64_t> ends{m.end};
    while (!ends.empty()) {
      if (pos + 8 > ends.back()) {
        pos = ends.back();
        ends.pop_back();
        continue;
      }
      uint8_t head[12];
      if (!file.Read(pos, head, 8)) return;
      uint32_t id = Get32(head), len = Get32(head + 4);
      uint64_t data = pos + 8;
      if (id == kLIST) {
        if (len < 4 || !file.Read(data, head + 8, 4)) return;
        if (Get32(head + 8) == kRec) {
          ends.push_back(std::min(data + len, ends.back()));
          pos = data + 4;
          continue;
        }
      } else if (data + len <= ends.back()) {
        // Without an index nothing says which compressed frames stand alone: only the first
        // of a stream is taken as a key frame, so the others are decoded from it onwards.
        const bool compressed = (id >> 16) == (uint32_t('d') | uint32_t('c') << 8);
        const int n = StreamOfChunk(id);
        const bool first = n >= 0 && size_t(n) < out.streams.size() && out.streams[size_t(n)].chunks.empty();
        AddIndexed(out, id, data, len, !compressed || first);
      } else {
        return;  // cut off
      }
      pos = data + len + (len & 1);
    }
  }
}

}  // namespace

ParseError ParseAvi(const ReadFile& file, AviData& out) {
  out = AviData{};
  uint8_t head[12];
  if (!file.Read(0, head, 12)) return ParseError::Format;
  if (Get32(head) != kRIFF || Get32(head + 8) != kAVI) return ParseError::Format;

  std::vector<StreamBuild> builds;
  std::vector<MoviRange> movis;
  std::vector<uint8_t> idx1;
  bool have_hdrl = false, extended = false;

  // Top level: the first RIFF 'AVI ' and any OpenDML 'AVIX' extensions that follow it.
  uint64_t riff = 0;
  while (riff + 12 <= file.size()) {
    if (!file.Read(riff, head, 12)) break;
    uint32_t riff_len = Get32(head + 4);
    uint32_t form = Get32(head + 8);
    if (Get32(head) != kRIFF || (riff == 0 ? form != kAVI : form != kAVIX)) break;
    if (form == kAVIX) extended = true;
    uint64_t end = std::min<uint64_t>(riff + 8 + riff_len, file.size());
    uint64_t pos = riff + 12;
    while (pos + 8 <= end) {
      uint8_t ch[12];
      if (!file.Read(pos, ch, 8)) break;
      uint32_t id = Get32(ch), len = Get32(ch + 4);
      uint64_t data = pos + 8;
      uint64_t avail = std::min<uint64_t>(len, end - data);
      if (id == kLIST && avail >= 4 && file.Read(data, ch + 8, 4)) {
        uint32_t type = Get32(ch + 8);
        if (type == kHdrl && !have_hdrl) {
          if (avail > kMaxHeaderList) return ParseError::Format;
          std::vector<uint8_t> list(size_t(avail - 4));
          if (!file.Read(data + 4, list.data(), list.size())) return ParseError::Read;
          if (!ParseHdrl(list.data(), list.size(), out, builds)) return ParseError::Format;
          have_hdrl = true;
        } else if (type == kMovi) {
          movis.push_back({data, data + avail});
        }
      } else if (id == kIdx1 && riff == 0 && idx1.empty()) {
        if (avail > kMaxIndexBytes) return ParseError::Format;
        idx1.resize(size_t(avail / 16 * 16));
        if (!file.Read(data, idx1.data(), idx1.size())) idx1.clear();
      }
      pos = data + uint64_t(len) + (len & 1);
    }
    riff = std::min<uint64_t>(riff + 8 + uint64_t(riff_len) + (riff_len & 1), file.size());
  }
  if (!have_hdrl) return ParseError::Format;
  if (movis.empty()) return ParseError::Format;

  bool done = false;
  if (!extended && !idx1.empty()) done = UseIdx1(file, idx1, movis.front(), out);
  if (!done) {
    ClearIndex(out);
    done = UseOdml(file, builds, out);
    out.used_odml_index = done;
  }
  if (!done && !idx1.empty()) {
    ClearIndex(out);
    done = UseIdx1(file, idx1, movis.front(), out);
  }
  if (!done) {
    ClearIndex(out);
    ScanMovi(file, movis, out);
    out.scanned_movi = true;
  }
  for (StreamData& s : out.streams) {
    if (s.type == kAuds && s.sample_size == 0 && s.format.size() >= 14) s.sample_size = Get16(s.format.data() + 12);
    FinishStream(s);
  }
  return ParseError::None;
}

}  // namespace plat::vfw
