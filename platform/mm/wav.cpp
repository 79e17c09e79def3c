// WAV files parsed and decoded: PCM of every width, and IMA and Microsoft ADPCM through libavcodec.
#include "platform/mm/wav.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace plat::mm {

namespace {

// Puts the two bytes together low byte first whatever the host's byte order: 44 AC (hex) gives
// 0xAC44, which is 44100. The caller must have checked that both bytes are there.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened before its shift, so a top byte of 0x80 or more does not land in the sign
// bit of an int.
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
bool Is(const uint8_t* p, const char* id) { return memcmp(p, id, 4) == 0; }

constexpr uint16_t kPcm = 1, kMsAdpcm = 2, kFloat = 3, kImaAdpcm = 0x11, kExtensible = 0xfffe;
constexpr size_t kMaxFrames = size_t(1) << 28;  // about 100 minutes at 44.1 kHz

// Reads frames at the file's own stride but writes at most two channels, so `block` counts all
// channels and `keep` only those that stay. A trailing partial frame is dropped: 20 bytes of
// 24-bit stereo (6 bytes a frame) give 3 frames.
WavError DecodePcm(uint16_t tag, int bits, int channels, const uint8_t* data, size_t size, Pcm& out) {
  int bytes = bits / 8;
  // Only whole-byte widths from 8 to 32 bits pass, so 12-bit data is refused here and `block`
  // below cannot be zero.
  if (bits % 8 || bytes < 1 || bytes > 4 || (tag == kFloat && bits != 32)) return WavError::Unsupported;
  size_t block = size_t(bytes) * size_t(channels);
  size_t frames = size / block;
  // Tested before the resize, so a huge data chunk is refused instead of allocated.
  if (frames > kMaxFrames) return WavError::Unsupported;
  int keep = std::min(channels, 2);
  out.samples.resize(frames * size_t(keep));
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < keep; ++c) {
      const uint8_t* p = data + f * block + size_t(c * bytes);
      int32_t v;
      if (tag == kFloat) {
        float x;
        memcpy(&x, p, 4);
        // A sample that is not a number is silence; infinities are full scale.
        v = x != x ? 0 : int32_t(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
      } else if (bytes == 1) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        v = (int32_t(p[0]) - 128) << 8;
      } else {
        // Samples are little-endian, so the top half sits in the last two bytes: p + 0 for 16
        // bits, p + 1 for 24, p + 2 for 32. The lower bits are cut off, not rounded.
        v = int16_t(Get16(p + bytes - 2));  // the top 16 bits
      }
      out.samples[f * size_t(keep) + size_t(c)] = int16_t(v);
    }
  out.channels = keep;
  return WavError::None;
}

// Feeds the data to libavcodec one block at a time and appends what comes out to `out.samples`, so
// `out` must arrive empty. Only the samples and channels are filled in; the rate and the byte
// fields stay with DecodeWave. Reads the format up to offset 15, which the caller has to
// guarantee.
WavError DecodeAdpcm(uint16_t tag, const uint8_t* fmt, size_t fmt_size, const uint8_t* data, size_t size, Pcm& out) {
  // A static initialiser, so the level is set once, at the first ADPCM decode. It applies to libav
  // logging in the whole process.
  static const bool quiet = [] {
    if (!getenv("ORBEL_AVLOG")) av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  int channels = Get16(fmt + 2), rate = int(Get32(fmt + 4)), align = Get16(fmt + 12), bits = Get16(fmt + 14);
  // A zero block size would keep the packet loop below from ever advancing.
  if (align == 0 || channels < 1 || channels > 2) return WavError::Format;
  const AVCodec* codec = avcodec_find_decoder(tag == kMsAdpcm ? AV_CODEC_ID_ADPCM_MS : AV_CODEC_ID_ADPCM_IMA_WAV);
  if (!codec) return WavError::Unsupported;
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // Stays the answer if an allocation or the opening of the codec fails.
  WavError result = WavError::Format;
  if (ctx && pkt && frame) {
    ctx->sample_rate = rate;
    av_channel_layout_default(&ctx->ch_layout, channels);
    ctx->block_align = align;
    ctx->bits_per_coded_sample = bits;
    // The format's extra bytes start at offset 18 and their count stands at 16. The count is cut
    // to what the chunk holds: a 50-byte format that claims 40 extra bytes yields 32.
    size_t extra = fmt_size > 18 ? std::min<size_t>(Get16(fmt + 16), fmt_size - 18) : 0;
    if (extra) {
      // libavcodec wants zeroed padding behind the extra data and frees it with the context, hence
      // its own allocator.
      ctx->extradata = static_cast<uint8_t*>(av_mallocz(extra + AV_INPUT_BUFFER_PADDING_SIZE));
      if (ctx->extradata) {
        memcpy(ctx->extradata, fmt + 18, extra);
        ctx->extradata_size = int(extra);
      }
    }
    if (avcodec_open2(ctx, codec, nullptr) >= 0) {
      result = WavError::None;
      // Only whole blocks are decoded: 2500 bytes in blocks of 1024 give two, and the last 452
      // bytes are left out.
      for (size_t at = 0; at + size_t(align) <= size && result == WavError::None; at += size_t(align)) {
        if (av_new_packet(pkt, align) < 0) {
          result = WavError::Format;
          break;
        }
        memcpy(pkt->data, data + at, size_t(align));
        if (avcodec_send_packet(ctx, pkt) < 0) result = WavError::Format;
        av_packet_unref(pkt);
        // One packet may give several frames, so the decoder is drained before the next block goes
        // in.
        while (result == WavError::None && avcodec_receive_frame(ctx, frame) == 0) {
          bool planar = frame->format == AV_SAMPLE_FMT_S16P;
          if (frame->format != AV_SAMPLE_FMT_S16 && !planar) {
            result = WavError::Unsupported;
            break;
          }
          for (int i = 0; i < frame->nb_samples; ++i)
            for (int c = 0; c < channels; ++c) {
              // Planar frames keep each channel in its own plane; interleaved ones keep both in
              // plane 0.
              const int16_t* src = reinterpret_cast<const int16_t*>(frame->data[planar ? c : 0]);
              out.samples.push_back(planar ? src[i] : src[i * channels + c]);
            }
          av_frame_unref(frame);
          if (out.samples.size() > kMaxFrames * 2) result = WavError::Unsupported;
        }
      }
      out.channels = channels;
    }
  }
  // The free calls accept null pointers, so this one exit serves the failed allocations too.
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  return result;
}

}  // namespace

WavError DecodeWave(const uint8_t* fmt, size_t fmt_size, const uint8_t* data, size_t size, Pcm& out) {
  out = Pcm{};
  if (fmt_size < 14) return WavError::Format;
  uint16_t tag = Get16(fmt);
  int channels = Get16(fmt + 2);
  uint32_t rate = Get32(fmt + 4);
  // A 14-byte format has no bit count and is taken as 8-bit.
  int bits = fmt_size >= 16 ? Get16(fmt + 14) : 8;
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000) return WavError::Format;
  if (tag == kExtensible && fmt_size >= 26) tag = Get16(fmt + 24);  // the sub-format's first word
  out.rate = int(rate);
  out.avg_bytes_per_sec = Get32(fmt + 8);
  out.block_align = Get16(fmt + 12);
  if (tag == kPcm || tag == kFloat) {
    // Fills in what the file left at zero, since positions in bytes depend on it: 16-bit stereo at
    // 44100 gives 4 bytes a frame and 176400 a second.
    if (out.block_align == 0) out.block_align = uint16_t(channels * bits / 8);
    if (out.avg_bytes_per_sec == 0) out.avg_bytes_per_sec = rate * out.block_align;
    return DecodePcm(tag, bits, channels, data, size, out);
  }
  if (tag == kMsAdpcm || tag == kImaAdpcm) {
    if (fmt_size < 16) return WavError::Format;
    Pcm decoded;
    WavError e = DecodeAdpcm(tag, fmt, fmt_size, data, size, decoded);
    if (e != WavError::None) return e;
    // Only samples and channels are taken over; the rate and the compressed block size set above
    // must survive.
    out.samples = std::move(decoded.samples);
    out.channels = decoded.channels;
    return WavError::None;
  }
  return WavError::Unsupported;
}

// Walks the chunks and keeps pointers into `data`, decoding only once both are found, so their
// order does not matter. The first "fmt " and the first "data" count; later ones are ignored.
WavError ParseWav(const uint8_t* data, size_t size, Pcm& out) {
  out = Pcm{};
  if (size < 12 || !Is(data, "RIFF") || !Is(data + 8, "WAVE")) return WavError::Format;
  size_t end = std::min<size_t>(size, size_t(Get32(data + 4)) + 8);
  const uint8_t* fmt = nullptr;
  size_t fmt_size = 0;
  const uint8_t* samples = nullptr;
  size_t samples_size = 0;
  for (size_t pos = 12; pos + 8 <= end;) {
    uint32_t len = Get32(data + pos + 4);
    size_t body = pos + 8;
    size_t avail = std::min<size_t>(len, end - body);
    if (Is(data + pos, "fmt ") && !fmt) {
      fmt = data + body;
      fmt_size = avail;
    } else if (Is(data + pos, "data") && !samples) {
      samples = data + body;
      samples_size = avail;  // a cut file plays what is there
    }
    // A chunk that runs past the end is the last one; leaving here keeps `pos` within the file.
    if (len > end - body) break;
    // Chunks are padded to an even length: a body of 5 bytes takes 6.
    pos = body + len + (len & 1);
  }
  if (!fmt || !samples) return WavError::Format;
  return DecodeWave(fmt, fmt_size, samples, samples_size, out);
}

// Reads the file whole, up to 1 GiB. Open means it could not be opened or read in full; an empty
// file gets as far as ParseWav, which answers Format.
WavError LoadWav(const std::string& host_path, Pcm& out) {
  std::ifstream in(host_path, std::ios::binary);
  if (!in) return WavError::Open;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || size > (std::streamoff(1) << 30)) return WavError::Format;
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return WavError::Open;
  return ParseWav(bytes.data(), bytes.size(), out);
}

}  // namespace plat::mm
