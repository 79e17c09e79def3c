// Random access to frame n of a 3,000-frame 312 x 312 8-bit movie, uncompressed, RLE8 and PNG,
// through our frame getters and through FFmpeg's own demuxer and decoders on the same files;
// and the open of such a movie.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/aviwriter.h"
#include "platform/win.h"

namespace {

// 3,000 is the modulus of NextFrame as well as the length written by MakeMovies, so a frame asked
// for lies within the movie.
constexpr int kFrames = 3000, kSize = 312;

// The index is the benchmark's argument, and the order must match the codecs array in MakeMovies:
// 0 raw, 1 RLE8, 2 PNG. No range check is made.
const char* Name(int codec) {
  static const char* names[] = {"/tmp/orbel_bench_raw.avi", "/tmp/orbel_bench_rle8.avi", "/tmp/orbel_bench_png.avi"};
  return names[codec];
}

// A globe-like picture: a disc of smooth bands that move from frame to frame, sea around it.
void Picture(int f, std::vector<uint8_t>& rows) {
  rows.resize(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The disc has radius 150 around (156, 156). Land takes indices 16 to 215 and the sea is 1.
      // In frame 0 the centre gives 156/6 + 156/9 = 26 + 17 = 43, so index 59. Adding f * 3 shifts
      // the bands three pixels a frame.
      int dx = x - 156, dy = y - 156;
      bool land = dx * dx + dy * dy < 150 * 150;
      rows[size_t(y * kSize + x)] = land ? uint8_t(16 + ((x + f * 3) / 6 + y / 9) % 200) : uint8_t(1);
    }
}

// Writes the three movies once (kept in /tmp between runs).
void MakeMovies() {
  // The flag spares later benchmarks of the same process the file checks.
  static bool made = false;
  if (made) return;
  made = true;
  const plat::vfw::AviCodec codecs[] = {plat::vfw::AviCodec::Raw, plat::vfw::AviCodec::Rle8, plat::vfw::AviCodec::Png};
  for (int c = 0; c < 3; ++c) {
    struct stat st;
    // A movie left by an earlier run is reused as it is, whatever its content: after a change to
    // Picture, the palette or the sizes, the files in /tmp must be deleted to take effect.
    if (stat(Name(c), &st) == 0 && st.st_size > 0) continue;
    plat::vfw::AviWriter w;
    plat::vfw::AviVideoOptions v;
    v.width = v.height = kSize;
    v.codec = codecs[c];
    for (int i = 0; i < 256; ++i) v.palette.push_back(uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(i / 2));
    // Written under a temporary name and renamed after Close, so a run that stops halfway leaves
    // no partial movie under the name the check above accepts.
    std::string tmp = std::string(Name(c)) + ".part";
    if (!w.Create(tmp, v)) std::abort();
    std::vector<uint8_t> rows;
    for (int f = 0; f < kFrames; ++f) {
      Picture(f, rows);
      if (!w.AddFrame(rows.data(), kSize)) std::abort();
    }
    if (!w.Close()) std::abort();
    std::rename(tmp.c_str(), Name(c));
  }
}

// A linear congruential step that wraps at 32 bits. The low eight bits are shifted away because
// they repeat with a short period. From seed 1 the state becomes 1103527590, which shifted is
// 4310654, so the first frame is 2654.
uint32_t NextFrame(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return (seed >> 8) % kFrames;
}

void OurRandomFrame(benchmark::State& state) {
  MakeMovies();
  PAVISTREAM s = nullptr;
  if (AVIStreamOpenFromFile(&s, Name(int(state.range(0))), streamtypeVIDEO, 0, OF_READ, nullptr) != AVIERR_OK) {
    state.SkipWithError("open failed");
    return;
  }
  // Asks the getter for 8-bit frames, the depth the movies are written in.
  BITMAPINFOHEADER want{};
  want.biSize = sizeof want;
  want.biPlanes = 1;
  want.biBitCount = 8;
  PGETFRAME g = AVIStreamGetFrameOpen(s, &want);
  // FfmpegRandomFrame starts from the same seed, so both walk the same sequence of frame numbers.
  uint32_t seed = 1;
  for (auto _ : state) {
    void* dib = AVIStreamGetFrame(g, LONG(NextFrame(seed)));
    if (!dib) state.SkipWithError("no frame");
    benchmark::DoNotOptimize(dib);
  }
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
}

// FFmpeg's way to the same frame: seek the demuxer to it, read its packet, decode it.
void FfmpegRandomFrame(benchmark::State& state) {
  MakeMovies();
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, Name(int(state.range(0))), nullptr, nullptr) < 0 || avformat_find_stream_info(fmt, nullptr) < 0) {
    state.SkipWithError("ffmpeg cannot open");
    return;
  }
  AVStream* st = fmt->streams[0];
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(ctx, st->codecpar);
  // One decoding thread, since frame threading would hold pictures back and spread the work over
  // several cores.
  ctx->thread_count = 1;
  avcodec_open2(ctx, codec, nullptr);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  uint32_t seed = 1;
  for (auto _ : state) {
    int64_t n = NextFrame(seed);
    av_seek_frame(fmt, 0, n, AVSEEK_FLAG_BACKWARD);
    // After a seek the decoder must drop what it holds from the old position, or that state could
    // leak into the next picture.
    avcodec_flush_buffers(ctx);
    bool got = false;
    // Packets are fed until a picture comes out, as a decoder may take one without returning a
    // frame. Packets of other streams are skipped, and each is unreferenced before the next read
    // or its buffer would leak.
    while (!got && av_read_frame(fmt, pkt) >= 0) {
      if (pkt->stream_index == 0 && avcodec_send_packet(ctx, pkt) >= 0 && avcodec_receive_frame(ctx, frame) == 0) got = true;
      av_packet_unref(pkt);
    }
    if (!got) state.SkipWithError("ffmpeg gave no frame");
    benchmark::DoNotOptimize(frame->data[0]);
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  avformat_close_input(&fmt);
}

// Times the whole round: file, video stream and frame getter opened, then released in the reverse
// order.
void OurOpen(benchmark::State& state) {
  MakeMovies();
  for (auto _ : state) {
    PAVIFILE f = nullptr;
    PAVISTREAM s = nullptr;
    if (AVIFileOpen(&f, Name(int(state.range(0))), OF_READ, nullptr) != AVIERR_OK ||
        AVIFileGetStream(f, &s, streamtypeVIDEO, 0) != AVIERR_OK) {
      state.SkipWithError("open failed");
      break;
    }
    PGETFRAME g = AVIStreamGetFrameOpen(s, nullptr);
    benchmark::DoNotOptimize(g);
    AVIStreamGetFrameClose(g);
    AVIStreamRelease(s);
    AVIFileRelease(f);
  }
}

// Closing is inside the timed loop here too, as in OurOpen, and no decoder context is set up by
// this code.
void FfmpegOpen(benchmark::State& state) {
  MakeMovies();
  av_log_set_level(AV_LOG_QUIET);
  for (auto _ : state) {
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, Name(int(state.range(0))), nullptr, nullptr) < 0) {
      state.SkipWithError("ffmpeg cannot open");
      break;
    }
    avformat_find_stream_info(fmt, nullptr);
    avformat_close_input(&fmt);
  }
}

// Runs each benchmark once per movie; the argument ends up as the index into Name.
void Codecs(benchmark::internal::Benchmark* b) {
  b->ArgName("raw0_rle1_png2");
  for (int c = 0; c < 3; ++c) b->Arg(c);
}

BENCHMARK(OurRandomFrame)->Apply(Codecs)->Unit(benchmark::kMicrosecond);
BENCHMARK(FfmpegRandomFrame)->Apply(Codecs)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurOpen)->Apply(Codecs)->Unit(benchmark::kMillisecond);
BENCHMARK(FfmpegOpen)->Apply(Codecs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
