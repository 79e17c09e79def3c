// Compressed video through libavcodec (Cinepak, Microsoft Video 1, Indeo, MJPEG, PNG, RLE4…):
// the codec is found from the stream's four-character code through libavformat's table of AVI
// tags, and its pictures are turned into 8-bit indices (palettised codecs) or 24-bit DIB rows.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/vfw/codec.h"

namespace plat::vfw {

namespace {

// Adapts libavcodec to the Decoder interface. MakeLavcDecoder opens a codec for the format or
// gives null; after that each Decode call sends one packet, collects the frames that come out and
// converts them row by row into the caller's bottom-up picture. A new palette is only noted by
// SetPalette and travels with the next packet that has data. The picture is left in the caller's
// hands between calls, so an empty packet or a codec that holds its frame back leaves the former
// image standing.
uint8_t Clamp(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// One row of planar YUV to blue-green-red (BT.601; full range for the JPEG formats).
void YuvRow(const uint8_t* py, const uint8_t* pu, const uint8_t* pv, int w, int cshift, bool full, uint8_t* out) {
  for (int x = 0; x < w; ++x) {
    int y = py[x], u = pu[x >> cshift] - 128, v = pv[x >> cshift] - 128;
    // Fixed-point arithmetic in 256ths; the 128 added later rounds. In limited range y 235 with
    // neutral chroma gives 219 * 298 = 65262, then 255 after rounding and the shift, and y 16
    // gives 0. Chroma can push results outside 0 to 255, hence the clamping.
    int c = full ? y * 256 : (y - 16) * 298;
    int r = (c + (full ? 359 : 409) * v + 128) >> 8;
    int g = (c - (full ? 88 : 100) * u - (full ? 183 : 208) * v + 128) >> 8;
    int b = (c + (full ? 454 : 516) * u + 128) >> 8;
    out[3 * x] = Clamp(b);
    out[3 * x + 1] = Clamp(g);
    out[3 * x + 2] = Clamp(r);
  }
}

class LavcDecoder final : public Decoder {
 public:
  // The free functions accept null, so an object whose Open stopped half way is destroyed the same
  // way. Freeing the context also frees its extradata.
  ~LavcDecoder() override {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&ctx_);
  }

  bool Open(const VideoFormat& f) {
    f_ = f;
    const AVCodecTag* const tags[] = {avformat_get_riff_video_tags(), nullptr};
    AVCodecID id = av_codec_get_id(tags, f.compression);
    // The format's own code is tried first; the stream handler is asked only when that code is
    // unknown.
    if (id == AV_CODEC_ID_NONE && f.handler) id = av_codec_get_id(tags, f.handler);
    // The RLE codes are plain DIB compression numbers and not four-character tags, so the codec is
    // named directly.
    if (f.compression == kBiRle4 || f.compression == kBiRle8) id = AV_CODEC_ID_MSRLE;
    if (id == AV_CODEC_ID_NONE) return false;
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec) return false;
    ctx_ = avcodec_alloc_context3(codec);
    if (!ctx_) return false;
    // Size, depth and tag come from the stream format and must be in place before avcodec_open2,
    // where codecs set themselves up from them.
    ctx_->width = f.width;
    ctx_->height = f.height;
    ctx_->coded_width = f.width;
    ctx_->coded_height = f.height;
    ctx_->bits_per_coded_sample = f.bits;
    ctx_->codec_tag = f.compression;
    // Frame threading would hold pictures back by several packets, while callers want the picture
    // of the packet just sent.
    ctx_->thread_count = 1;
    if (!f.extradata.empty()) {
      // Decoders may read past the end of the data, so zeroed padding is required. The block must
      // come from libavutil's allocator because the context frees it.
      ctx_->extradata = static_cast<uint8_t*>(av_mallocz(f.extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
      if (!ctx_->extradata) return false;
      memcpy(ctx_->extradata, f.extradata.data(), f.extradata.size());
      ctx_->extradata_size = int(f.extradata.size());
    }
    if (avcodec_open2(ctx_, codec, nullptr) < 0) return false;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    palette_ = f.palette;
    // The first packet then carries the opening palette.
    palette_pending_ = !palette_.empty();
    if (const AVCodecDescriptor* d = avcodec_descriptor_get(id)) intra_only_ = d->props & AV_CODEC_PROP_INTRA_ONLY;
    return frame_ && packet_;
  }

  // Eight bits need both a low-depth format and a palette. The answer follows palette_, so
  // SetPalette with an empty list would change it to 24.
  int OutputBits() const override { return f_.bits <= 8 && f_.bits > 0 && !palette_.empty() ? 8 : 24; }
  bool IntraOnly() const override { return intra_only_; }
  void Flush() override {
    if (ctx_) avcodec_flush_buffers(ctx_);
  }
  void SetPalette(const std::vector<uint32_t>& palette) override {
    palette_ = palette;
    palette_pending_ = true;
  }

  bool Decode(const uint8_t* data, size_t size, bool key, Picture& pic) override {
    if (size == 0) return true;  // a dropped frame: the previous picture stands
    // The packet gets its own padded copy, so `data` need not outlive the call.
    if (av_new_packet(packet_, int(size)) < 0) return false;
    memcpy(packet_->data, data, size);
    if (key) packet_->flags |= AV_PKT_FLAG_KEY;
    if (palette_pending_) {
      // libavcodec takes palettes as a block of 256 opaque 32-bit entries attached to a packet.
      // Entries beyond a short palette stay zero.
      uint8_t* side = av_packet_new_side_data(packet_, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE);
      if (side) {
        memset(side, 0, AVPALETTE_SIZE);
        for (size_t i = 0; i < palette_.size() && i < 256; ++i) {
          uint32_t argb = 0xff000000u | palette_[i];
          memcpy(side + 4 * i, &argb, 4);
        }
      }
      palette_pending_ = false;
    }
    int rc = avcodec_send_packet(ctx_, packet_);
    // Released before the result is checked, so a refused packet is freed as well.
    av_packet_unref(packet_);
    if (rc < 0) return false;
    bool got = false;
    while ((rc = avcodec_receive_frame(ctx_, frame_)) == 0) {
      // Convert stands first so that it runs for every frame; the other way round, the || would
      // skip it once one had succeeded. The last converted frame is what remains.
      got = Convert(pic) || got;
      av_frame_unref(frame_);
    }
    // A codec that holds frames back answers EAGAIN: the picture stays as it was.
    return got || rc == AVERROR(EAGAIN);
  }

 private:
  bool Convert(Picture& pic) {
    // The codec's frame may differ in size from the format, so only the common part is copied.
    int w = std::min(frame_->width, f_.width), h = std::min(frame_->height, f_.height);
    if (w <= 0 || h <= 0) return false;
    auto fmt = AVPixelFormat(frame_->format);
    // Indices are kept only when the stream was announced as 8-bit; other pictures, palettised
    // ones included, become 24-bit.
    int bits = fmt == AV_PIX_FMT_PAL8 && OutputBits() == 8 ? 8 : 24;
    // Reset only when the shape changes, so the buffer is reused from frame to frame.
    if (pic.width != f_.width || pic.height != f_.height || pic.bits != bits) pic.Reset(f_.width, f_.height, bits);
    int stride = pic.stride();
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(fmt);
    if (!desc) return false;
    for (int y = 0; y < h; ++y) {
      // Frames come top row first and the picture is stored bottom row first: at height 240, row 0
      // goes to row 239. Counting from the format's height keeps a shorter frame at the top.
      uint8_t* out = pic.pixels.data() + size_t(f_.height - 1 - y) * size_t(stride);
      // The signed offset matters because linesize may be negative.
      const uint8_t* in = frame_->data[0] + ptrdiff_t(y) * frame_->linesize[0];
      if (!ConvertRow(fmt, desc, y, in, w, bits, out)) return false;
    }
    if (bits == 8) {
      pic.palette.resize(256);
      for (int i = 0; i < 256; ++i) {
        uint32_t argb;
        memcpy(&argb, frame_->data[1] + 4 * i, 4);
        // Drops alpha, leaving blue in the low byte, green above it and then red, as EmitPicture
        // reads it.
        pic.palette[size_t(i)] = argb & 0xffffffu;
      }
    }
    return true;
  }

  // Writes one row as indices or as blue, green, red. `in` is the row in the first plane; palette
  // and chroma are fetched from frame_. False means the pixel format has no conversion here.
  bool ConvertRow(AVPixelFormat fmt, const AVPixFmtDescriptor* desc, int y, const uint8_t* in, int w, int bits, uint8_t* out) {
    if (bits == 8) {
      memcpy(out, in, size_t(w));
      return true;
    }
    switch (fmt) {
      case AV_PIX_FMT_PAL8: {
        const uint8_t* pal = frame_->data[1];
        for (int x = 0; x < w; ++x) memcpy(out + 3 * x, pal + 4 * in[x], 3);
        return true;
      }
      case AV_PIX_FMT_BGR24:
        memcpy(out, in, size_t(w) * 3);
        return true;
      case AV_PIX_FMT_RGB24:
        for (int x = 0; x < w; ++x) out[3 * x] = in[3 * x + 2], out[3 * x + 1] = in[3 * x + 1], out[3 * x + 2] = in[3 * x];
        return true;
      case AV_PIX_FMT_BGRA:
      case AV_PIX_FMT_BGR0:
        for (int x = 0; x < w; ++x) memcpy(out + 3 * x, in + 4 * x, 3);
        return true;
      case AV_PIX_FMT_RGBA:
      case AV_PIX_FMT_RGB0:
        for (int x = 0; x < w; ++x) out[3 * x] = in[4 * x + 2], out[3 * x + 1] = in[4 * x + 1], out[3 * x + 2] = in[4 * x];
        return true;
      case AV_PIX_FMT_ARGB:
      case AV_PIX_FMT_0RGB:
        for (int x = 0; x < w; ++x) out[3 * x] = in[4 * x + 3], out[3 * x + 1] = in[4 * x + 2], out[3 * x + 2] = in[4 * x + 1];
        return true;
      case AV_PIX_FMT_RGB555LE:
      case AV_PIX_FMT_RGB565LE: {
        bool six = fmt == AV_PIX_FMT_RGB565LE;
        for (int x = 0; x < w; ++x) {
          unsigned v = unsigned(in[2 * x] | in[2 * x + 1] << 8);
          unsigned r = six ? v >> 11 : (v >> 10) & 31, g = six ? (v >> 5) & 63 : (v >> 5) & 31, b = v & 31;
          // Repeating the top bits in the low ones spreads the range fully: 31 becomes 255 and 16
          // becomes 132, where a plain shift would stop at 248.
          out[3 * x] = uint8_t(b << 3 | b >> 2);
          out[3 * x + 1] = six ? uint8_t(g << 2 | g >> 4) : uint8_t(g << 3 | g >> 2);
          out[3 * x + 2] = uint8_t(r << 3 | r >> 2);
        }
        return true;
      }
      case AV_PIX_FMT_GRAY8:
        for (int x = 0; x < w; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
        return true;
      case AV_PIX_FMT_YUYV422:
        for (int x = 0; x < w; ++x) {
          // Two pixels share one chroma pair in the order Y, U, Y, V: for x 3 the bytes are 6 for
          // luma, 5 for U and 7 for V.
          uint8_t yuv[3] = {in[2 * x], in[(x & ~1) * 2 + 1], in[(x & ~1) * 2 + 3]};
          YuvRow(yuv, yuv + 1, yuv + 2, 1, 0, false, out + 3 * x);
        }
        return true;
      default:
        break;
    }
    // Planar YUV of any subsampling (4:2:0, 4:2:2, 4:4:4, 4:1:0, 4:1:1), 8 bits per sample.
    if ((desc->flags & AV_PIX_FMT_FLAG_PLANAR) && !(desc->flags & AV_PIX_FMT_FLAG_RGB) && desc->nb_components >= 3 &&
        desc->comp[0].depth == 8) {
      // Chroma rows are shared by the vertical subsampling: in 4:2:0 row 5 uses chroma row 2.
      int cy = y >> desc->log2_chroma_h;
      const uint8_t* u = frame_->data[1] + ptrdiff_t(cy) * frame_->linesize[1];
      const uint8_t* v = frame_->data[2] + ptrdiff_t(cy) * frame_->linesize[2];
      bool full = fmt == AV_PIX_FMT_YUVJ420P || fmt == AV_PIX_FMT_YUVJ422P || fmt == AV_PIX_FMT_YUVJ444P ||
                  frame_->color_range == AVCOL_RANGE_JPEG;
      YuvRow(in, u, v, w, desc->log2_chroma_w, full, out);
      return true;
    }
    return false;
  }

  VideoFormat f_;
  AVCodecContext* ctx_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::vector<uint32_t> palette_;
  bool palette_pending_ = false;
  bool intra_only_ = false;
};

}  // namespace

std::unique_ptr<Decoder> MakeLavcDecoder(const VideoFormat& format) {
  // Failures come back as results; libavcodec's own messages only with ORBEL_AVLOG set.
  static const bool quiet = [] {
    // Runs once, at the first decoder made. The log level is libavutil's global setting, so it
    // affects other users of the library in the process too.
    if (!getenv("ORBEL_AVLOG")) av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  auto d = std::make_unique<LavcDecoder>();
  if (!d->Open(format)) return nullptr;
  return d;
}

}  // namespace plat::vfw
