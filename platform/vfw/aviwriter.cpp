// The AVI writer: headers, frames (DIB, RLE8, PNG), palette changes, the sound track and the idx1
// index, written as the movie grows and finished on Close.
#include "platform/aviwriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cstring>

#include "platform/vfw/codec.h"
#include "platform/vfw/riff.h"

namespace plat::vfw {

namespace {

// Writes an AVI file front to back, then returns once to its start to complete the header. Create
// checks the options and writes a provisional header; AddFrame, ChangePalette and AddAudio turn
// their input into chunks that WriteChunk appends and records in index_. Close adds the index
// after the last chunk and writes the header again with the final counts and sizes. The first
// failure is kept in failed_ and error_, after which nothing more is added and Close only releases
// the file.
constexpr uint32_t kKey = 0x10, kNoTime = 0x100;

// A byte buffer that stores numbers low byte first, whatever the host's byte order, as RIFF
// requires.
struct Bytes {
  std::vector<uint8_t> b;
  void U8(uint8_t v) { b.push_back(v); }
  void U16(uint16_t v) { U8(uint8_t(v)), U8(uint8_t(v >> 8)); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
  }
  void Id(const char* s) { U32(FourCC(s[0], s[1], s[2], s[3])); }
  size_t Open(const char* id) {  // a chunk whose size is patched by Close
    Id(id);
    U32(0);
    return b.size();
  }
  // `start` is what Open returned, the first byte of the payload, so the size field lies 4 bytes
  // before it. The size leaves out the padding byte: a 5-byte payload records 5 and takes 6 bytes.
  // Nested chunks must be closed innermost first, or the outer size misses the inner padding.
  void Close(size_t start) {
    Put32(b.data() + start - 4, uint32_t(b.size() - start));
    if ((b.size() - start) & 1) U8(0);
  }
};

uint32_t VideoCompression(const AviVideoOptions& v) {
  switch (v.codec) {
    case AviCodec::Raw:
      return kBiRgb;
    case AviCodec::Rle8:
      return kBiRle8;
    case AviCodec::Png:
      return FourCC('M', 'P', 'N', 'G');
  }
  return kBiRgb;
}

uint32_t VideoHandler(const AviVideoOptions& v) {
  switch (v.codec) {
    case AviCodec::Raw:
      return FourCC('D', 'I', 'B', ' ');
    case AviCodec::Rle8:
      return FourCC('m', 'r', 'l', 'e');
    case AviCodec::Png:
      return FourCC('M', 'P', 'N', 'G');
  }
  return 0;
}

}  // namespace

// PNG pictures through libavcodec's encoder.
struct AviWriter::PngEncoder {
  AVCodecContext* ctx = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // The free functions accept null pointers, so an encoder whose Open stopped halfway is released
  // the same way.
  ~PngEncoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
  }
  bool Open(int w, int h, int bits) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (!codec) return false;
    ctx = avcodec_alloc_context3(codec);
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!ctx || !frame || !packet) return false;
    ctx->width = w;
    ctx->height = h;
    // Create admits only 8 and 24 bits for PNG, so anything that is not 8 here is 24.
    ctx->pix_fmt = bits == 8 ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_RGB24;
    // The encoder wants a time base before it opens; the movie's real rate stands in the AVI
    // headers.
    ctx->time_base = {1, 25};
    // With several frame threads the encoder could hold back its first pictures, while Encode
    // expects a packet straight after each frame.
    ctx->thread_count = 1;
    if (avcodec_open2(ctx, codec, nullptr) < 0) return false;
    frame->format = ctx->pix_fmt;
    frame->width = w;
    frame->height = h;
    return av_frame_get_buffer(frame, 0) >= 0;
  }
  bool Encode(const uint8_t* rows, int stride, int bits, const std::vector<uint32_t>& palette, std::vector<uint8_t>& out) {
    // The encoder may still hold a reference to the buffer of the last picture, so this has to
    // come before the pixels are overwritten.
    if (av_frame_make_writable(frame) < 0) return false;
    for (int y = 0; y < ctx->height; ++y) {
      const uint8_t* in = rows + ptrdiff_t(y) * stride;
      uint8_t* o = frame->data[0] + ptrdiff_t(y) * frame->linesize[0];
      if (bits == 8) {
        memcpy(o, in, size_t(ctx->width));
      } else {
        // Rows come in as blue, green, red and the encoder takes red, green, blue, so the outer
        // two bytes change places.
        for (int x = 0; x < ctx->width; ++x) o[3 * x] = in[3 * x + 2], o[3 * x + 1] = in[3 * x + 1], o[3 * x + 2] = in[3 * x];
      }
    }
    if (bits == 8) {
      auto* pal = reinterpret_cast<uint32_t*>(frame->data[1]);
      // The second plane holds 256 colours with alpha in the top byte, made opaque here. Entries
      // past the end of a shorter palette become black.
      for (int i = 0; i < 256; ++i) pal[i] = 0xff000000u | (size_t(i) < palette.size() ? palette[size_t(i)] : 0);
    }
    if (avcodec_send_frame(ctx, frame) < 0) return false;
    if (avcodec_receive_packet(ctx, packet) < 0) return false;
    out.assign(packet->data, packet->data + packet->size);
    av_packet_unref(packet);
    return true;
  }
};

AviWriter::AviWriter() = default;

AviWriter::~AviWriter() {
  if (file_) Close();
}

// Keeps the first reason, since later failures are mostly its consequences. Returns false so that
// callers can fail and return in one statement.
bool AviWriter::Fail(const std::string& why) {
  if (!failed_) error_ = why;
  failed_ = true;
  return false;
}

bool AviWriter::Write(const void* data, size_t size) {
  if (failed_) return false;
  if (size && std::fwrite(data, 1, size, file_) != size) return Fail("cannot write the movie file");
  return true;
}

// Leaves the file position after the bytes written, so nothing may be appended afterwards; Close
// uses it as its last write.
bool AviWriter::WriteAt(uint64_t pos, const void* data, size_t size) {
  if (fseeko(file_, off_t(pos), SEEK_SET) != 0) return Fail("cannot seek in the movie file");
  return Write(data, size);
}

// Built twice, by Create and by Close, and both results must have the same length, because the
// second overwrites the first in place. The length depends on the palette size, the name and the
// presence of sound, so these must not change while the file is open.
std::vector<uint8_t> AviWriter::Headers() const {
  const AviVideoOptions& v = video_;
  int stride = DibStride(v.width, v.bits);
  // Microseconds per frame: rate 25 and scale 1 give 40000. The product is taken in 64 bits
  // because a large scale would overflow 32.
  uint32_t usec = v.rate ? uint32_t(uint64_t(v.scale) * 1000000 / v.rate) : 0;
  Bytes o;
  o.Id("RIFF");
  o.U32(0);  // patched by Close
  o.Id("AVI ");
  size_t hdrl = o.Open("LIST");
  o.Id("hdrl");
  size_t avih = o.Open("avih");
  o.U32(usec);
  // An upper estimate of bytes per second: the largest chunk times the frame rate rounded up past
  // its whole part, 26 for 25 frames a second, capped to fit the field.
  o.U32(uint32_t(std::min<uint64_t>(uint64_t(max_chunk_) * (v.scale ? v.rate / v.scale + 1 : 1), 0xffffffffu)));
  o.U32(0);                              // padding granularity
  o.U32(0x10 | (has_audio_ ? 0x100 : 0));  // has index, interleaved
  o.U32(uint32_t(frames_));
  o.U32(0);
  o.U32(has_audio_ ? 2 : 1);
  o.U32(max_chunk_);
  o.U32(uint32_t(v.width));
  o.U32(uint32_t(v.height));
  for (int i = 0; i < 4; ++i) o.U32(0);
  o.Close(avih);

  size_t strl = o.Open("LIST");
  o.Id("strl");
  size_t strh = o.Open("strh");
  o.Id("vids");
  o.U32(VideoHandler(v));
  o.U32(palette_now_.size() && v.bits == 8 ? 0x10000 : 0);  // palette changes possible
  o.U16(0);
  o.U16(0);
  o.U32(0);
  o.U32(v.scale);
  o.U32(v.rate);
  o.U32(0);
  o.U32(uint32_t(frames_));
  o.U32(max_chunk_);
  o.U32(0xffffffffu);
  o.U32(0);
  o.U16(0);
  o.U16(0);
  o.U16(uint16_t(v.width));
  o.U16(uint16_t(v.height));
  o.Close(strh);
  size_t strf = o.Open("strf");
  // A colour count of 0 would mean a full table to a reader, so an empty palette is written as one
  // black entry. These are the starting colours; later changes are found in the palette chunks.
  size_t colours = v.bits <= 8 ? std::max<size_t>(v.palette.size(), 1) : 0;
  o.U32(40);
  o.U32(uint32_t(v.width));
  o.U32(uint32_t(v.height));
  o.U16(1);
  o.U16(uint16_t(v.bits));
  o.U32(VideoCompression(v));
  o.U32(uint32_t(stride * v.height));
  o.U32(0);
  o.U32(0);
  o.U32(uint32_t(colours));
  o.U32(0);
  for (size_t i = 0; i < colours; ++i) o.U32(i < v.palette.size() ? v.palette[i] & 0xffffffu : 0);
  o.Close(strf);
  if (!v.name.empty()) {
    size_t strn = o.Open("strn");
    for (char c : v.name) o.U8(uint8_t(c));
    o.U8(0);
    o.Close(strn);
  }
  o.Close(strl);

  if (has_audio_) {
    const AviAudioOptions& a = audio_;
    // Bytes per sample across all channels: 2 channels of 16 bits give 4. The track's length is
    // counted in these units, with `rate` of them a second.
    uint16_t align = uint16_t(a.channels * a.bits / 8);
    size_t astrl = o.Open("LIST");
    o.Id("strl");
    size_t ah = o.Open("strh");
    o.Id("auds");
    o.U32(0);
    o.U32(0);
    o.U16(0);
    o.U16(0);
    o.U32(0);
    o.U32(1);
    o.U32(uint32_t(a.rate));
    o.U32(0);
    o.U32(uint32_t(audio_bytes_ / align));
    o.U32(max_chunk_);
    o.U32(0xffffffffu);
    o.U32(align);
    for (int i = 0; i < 4; ++i) o.U16(0);
    o.Close(ah);
    size_t af = o.Open("strf");
    o.U16(1);
    o.U16(uint16_t(a.channels));
    o.U32(uint32_t(a.rate));
    o.U32(uint32_t(a.rate) * align);
    o.U16(align);
    o.U16(uint16_t(a.bits));
    o.U16(0);
    o.Close(af);
    o.Close(astrl);
  }
  o.Close(hdrl);
  o.Id("LIST");
  o.U32(0);  // patched by Close
  o.Id("movi");
  return o.b;
}

// The options are checked before the file is opened, so refused ones neither create nor truncate a
// file.
bool AviWriter::Create(const std::string& host_path, const AviVideoOptions& video, const AviAudioOptions* audio) {
  if (file_) return Fail("the writer is already open");
  failed_ = false;
  error_.clear();
  video_ = video;
  if (video.width <= 0 || video.height <= 0 || video.width > 16384 || video.height > 16384)
    return Fail("bad frame size");
  if (video.rate == 0 || video.scale == 0) return Fail("bad frame rate");
  bool bits_ok = video.codec == AviCodec::Raw
                     ? (video.bits == 8 || video.bits == 16 || video.bits == 24 || video.bits == 32)
                     : video.codec == AviCodec::Rle8 ? video.bits == 8 : (video.bits == 8 || video.bits == 24);
  if (!bits_ok) return Fail("bit count not offered for this codec");
  if (video.palette.size() > 256) return Fail("more than 256 colours");
  if (audio) {
    if (audio->channels < 1 || audio->channels > 2 || (audio->bits != 8 && audio->bits != 16) || audio->rate <= 0)
      return Fail("bad sound format");
    audio_ = *audio;
    has_audio_ = true;
  }
  if (video.codec == AviCodec::Png) {
    png_ = std::make_unique<PngEncoder>();
    if (!png_->Open(video.width, video.height, video.bits)) return Fail("no PNG encoder");
  }
  palette_now_ = video.palette;
  file_ = std::fopen(host_path.c_str(), "wb");
  if (!file_) return Fail("cannot create " + host_path);
  std::vector<uint8_t> head = Headers();
  // The position of the `movi` identifier, which ends the header. Index offsets count from here,
  // so the first chunk has offset 4.
  movi_pos_ = head.size() - 4;
  return Write(head.data(), head.size());
}

bool AviWriter::WriteChunk(uint32_t id, const void* data, size_t size, uint32_t flags) {
  if (!file_) return Fail("the writer is not open");
  if (size > 0x7fffffff) return Fail("chunk too big");
  long pos = ftell(file_);
  if (pos < 0) return Fail("cannot tell the position");
  uint64_t offset = uint64_t(pos) - movi_pos_;
  // The size limit above keeps this subtraction from wrapping below zero.
  if (offset > 0xffffffffu - size - 16) return Fail("the movie is over 4 GB");
  uint8_t head[8];
  Put32(head, id);
  Put32(head + 4, uint32_t(size));
  if (!Write(head, 8) || !Write(data, size)) return false;
  if (size & 1) {
    uint8_t zero = 0;
    if (!Write(&zero, 1)) return false;
  }
  // The entry is added only after the whole chunk is written. It holds the size without the
  // padding byte, as the chunk header does.
  index_.push_back({id, flags, uint32_t(offset), uint32_t(size)});
  max_chunk_ = std::max(max_chunk_, uint32_t(size));
  return true;
}

// Takes rows top first, with `stride` bytes from one to the next; a negative stride is refused.
// PNG keeps that order, while the other codecs get a flipped copy.
bool AviWriter::AddFrame(const uint8_t* rows, int stride) {
  if (!file_ || failed_) return false;
  const AviVideoOptions& v = video_;
  int w = v.width, h = v.height;
  int row_bytes = w * v.bits / 8;
  if (!rows || stride < row_bytes) return Fail("bad frame rows");
  if (v.codec == AviCodec::Png) {
    std::vector<uint8_t> png;
    if (!png_->Encode(rows, stride, v.bits, palette_now_, png)) return Fail("PNG encoding failed");
    if (!WriteChunk(FourCC('0', '0', 'd', 'c'), png.data(), png.size(), kKey)) return false;
    ++frames_;
    return true;
  }
  // DIB rows: bottom row first, padded to 4 bytes.
  int out_stride = DibStride(w, v.bits);
  // Zero filled, so the padding is defined: a 5-pixel row at 24 bits has 15 bytes of colour and 1
  // of padding.
  std::vector<uint8_t> dib(size_t(out_stride) * size_t(h), 0);
  for (int y = 0; y < h; ++y) memcpy(dib.data() + size_t(h - 1 - y) * size_t(out_stride), rows + ptrdiff_t(y) * stride, size_t(row_bytes));
  if (v.codec == AviCodec::Raw) {
    if (!WriteChunk(FourCC('0', '0', 'd', 'b'), dib.data(), dib.size(), kKey)) return false;
  } else {
    // A key frame is coded whole, others as changes against previous_. With an interval of 10,
    // frames 0, 10 and 20 are key frames.
    bool key = previous_.empty() || v.key_interval <= 1 || frames_ % v.key_interval == 0;
    std::vector<uint8_t> rle = EncodeRle8(dib.data(), w, h, out_stride, key ? nullptr : previous_.data());
    if (!WriteChunk(FourCC('0', '0', 'd', 'c'), rle.data(), rle.size(), key ? kKey : 0)) return false;
    previous_ = std::move(dib);
  }
  ++frames_;
  return true;
}

// Records a change of colours from index `first` on, for the frames added after it. It takes no
// frame time, so frames_ stays as it is.
bool AviWriter::ChangePalette(int first, const std::vector<uint32_t>& colours) {
  if (!file_ || failed_) return false;
  if (video_.bits != 8) return Fail("palette change on a true-colour movie");
  if (first < 0 || colours.empty() || first + colours.size() > 256) return Fail("bad palette change");
  std::vector<uint8_t> pc;
  pc.push_back(uint8_t(first));
  // The count has one byte, so 256 is stored as 0. Three colours from index 10 begin with the
  // bytes 10, 3, 0, 0.
  pc.push_back(uint8_t(colours.size() == 256 ? 0 : colours.size()));
  pc.push_back(0);
  pc.push_back(0);
  // Indices skipped between the old end and `first` become black.
  if (palette_now_.size() < first + colours.size()) palette_now_.resize(first + colours.size(), 0);
  for (size_t i = 0; i < colours.size(); ++i) {
    uint32_t c = colours[i];
    pc.push_back(uint8_t(c >> 16));  // PALETTEENTRY: red, green, blue, flags
    pc.push_back(uint8_t(c >> 8));
    pc.push_back(uint8_t(c));
    pc.push_back(0);
    palette_now_[size_t(first) + i] = c & 0xffffffu;
  }
  // The decoder's memory of the previous frame stays valid: only colours changed.
  return WriteChunk(FourCC('0', '0', 'p', 'c'), pc.data(), pc.size(), kNoTime);
}

bool AviWriter::AddAudio(const void* pcm, size_t bytes) {
  if (!file_ || failed_) return false;
  if (!has_audio_) return Fail("the movie has no sound track");
  size_t align = size_t(audio_.channels * audio_.bits / 8);
  // Whole samples keep the division by `align` in Headers exact.
  if (bytes % align) return Fail("sound data is not whole samples");
  if (bytes == 0) return true;
  if (!WriteChunk(FourCC('0', '1', 'w', 'b'), pcm, bytes, kKey)) return false;
  audio_bytes_ += bytes;
  return true;
}

// May be called again: with no file open it just reports whether anything failed. The destructor
// calls it too but drops the answer, so callers who need the result must close themselves.
bool AviWriter::Close() {
  if (!file_) return !failed_;
  if (!failed_) {
    // Taken before the index is written, since the `movi` list ends here while the RIFF size also
    // covers the index.
    long movi_end = ftell(file_);
    Bytes idx;
    idx.Id("idx1");
    idx.U32(uint32_t(index_.size() * 16));
    for (const IndexEntry& e : index_) {
      idx.U32(e.id);
      idx.U32(e.flags);
      idx.U32(e.offset);
      idx.U32(e.size);
    }
    Write(idx.b.data(), idx.b.size());
    long end = ftell(file_);
    if (movi_end < 0 || end < 0) Fail("cannot tell the position");
    if (!failed_) {
      std::vector<uint8_t> head = Headers();
      Put32(head.data() + 4, uint32_t(end - 8));
      // The list size sits just before the `movi` identifier and counts it, so a movie without
      // chunks has 4.
      Put32(head.data() + head.size() - 8, uint32_t(uint64_t(movi_end) - movi_pos_));
      WriteAt(0, head.data(), head.size());
    }
  }
  // Buffered data may reach the disk only now, so a failure here counts as a failed write.
  if (std::fclose(file_) != 0) Fail("cannot write the movie file");
  file_ = nullptr;
  png_.reset();
  return !failed_;
}

}  // namespace plat::vfw
