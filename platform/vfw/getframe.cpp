// Frame getters: any frame of a video stream as a packed DIB at 8, 16, 24 or 32 bits. Streams
// whose frames carry only changes are decoded from the key frame before the wanted one, or on
// from the frame decoded last when no key frame lies between.
#include <algorithm>
#include <cstring>

#include "platform/kernel.h"
#include "platform/kernel/handles.h"
#include "platform/vfw/avifile.h"
#include "platform/vfw/codec.h"

namespace plat::vfw {
namespace {

// Serves single frames of a video stream as packed DIBs held in the getter's own buffer. Opening
// parses the stream's format, makes a decoder and settles the output depth; each request turns a
// position into a chunk index, then either reads plain 8-bit rows straight into the DIB or decodes
// up to that frame and converts the picture. `state_pos` ties the requests together, telling
// whether decoding can go on from the last frame or must restart at a key frame. The returned
// pointer is good until the next request on the same getter or its closing, since the buffer is
// reused.
struct GetFrameObject {
  std::shared_ptr<AviShared> shared;
  size_t index = 0;
  VideoFormat format;
  std::unique_ptr<Decoder> decoder;
  bool direct = false;  // uncompressed 8-bit bottom-up wanted at 8 bits: read straight into the DIB
  int out_bits = 8;
  std::vector<uint32_t> map_palette;  // true colour shown at 8 bits: these colours
  std::unique_ptr<PaletteMapper> mapper;
  Picture pic;
  LONG state_pos = -1;  // the frame the decoder's picture holds
  std::vector<uint8_t> chunk;
  std::vector<uint8_t> dib;
  std::vector<uint32_t> sent_palette;

  const StreamData& data() const { return shared->data.streams[index]; }
};

using GetterTable = plat::HandleTable<GetFrameObject, plat::HandleKind::FrameGetter>;

GetterTable& Getters() {
  static auto& table = *new GetterTable();  // never destroyed: see platform/layer.h
  return table;
}

GetFrameObject* LookupGetter(PGETFRAME g) {
  return Getters().Find(g);
}

std::vector<uint32_t> PaletteAt(GetFrameObject& g, LONG n) {
  const StreamData& d = g.data();
  // Without palette changes the opening palette holds for the whole stream. Otherwise the format
  // in force at frame n is built and parsed again, with the opening palette as the fallback.
  if (d.palette_changes.empty()) return g.format.palette;
  std::vector<uint8_t> bytes;
  VideoFormat f;
  if (!FormatAt(*g.shared, d, n, bytes) || !ParseVideoFormat(bytes.data(), bytes.size(), d.handler, f))
    return g.format.palette;
  return f.palette;
}

// Writes the header and table into a zeroed buffer and returns where the pixels start. A 320 by
// 240 picture with 256 colours takes 40 + 1024 + 76800 = 77864 bytes, with the pixels at 1064. The
// height is positive, so rows must be filled from the bottom one up.
uint8_t* StartDib(GetFrameObject& g, int bits, const std::vector<uint32_t>& palette) {
  int w = g.format.width, h = g.format.height;
  size_t colours = bits == 8 ? std::max<size_t>(1, std::min<size_t>(palette.size(), 256)) : 0;
  // An empty palette still gets a full table, left black by the zero fill.
  if (bits == 8 && palette.empty()) colours = 256;
  size_t image = size_t(DibStride(w, bits)) * size_t(h);
  g.dib.assign(40 + colours * 4 + image, 0);
  uint8_t* p = g.dib.data();
  Put32(p, 40);
  Put32(p + 4, uint32_t(w));
  Put32(p + 8, uint32_t(h));
  Put16(p + 12, 1);
  Put16(p + 14, uint16_t(bits));
  Put32(p + 16, kBiRgb);
  Put32(p + 20, uint32_t(image));
  // Must agree with the table's real length, because DrawPackedDib finds the pixels from this
  // count.
  Put32(p + 32, bits == 8 ? uint32_t(colours) : 0);
  for (size_t i = 0; i < colours && i < palette.size(); ++i) Put32(p + 40 + 4 * i, palette[i]);
  return p + 40 + colours * 4;
}

// Copies the decoded picture into the DIB at the getter's depth.
void EmitPicture(GetFrameObject& g, const std::vector<uint32_t>& palette) {
  const Picture& pic = g.pic;
  int w = pic.width, h = pic.height, in_stride = pic.stride();
  // Mapped pixels are indices into map_palette, so the DIB has to carry that table and not the
  // stream's.
  const std::vector<uint32_t>& out_pal = (pic.bits == 24 && g.out_bits == 8) ? g.map_palette : palette;
  uint8_t* bits = StartDib(g, g.out_bits, out_pal);
  int out_stride = DibStride(w, g.out_bits);
  // Zero-filled to 256 entries, so an index beyond a short palette reads as black and stays inside
  // the array.
  uint32_t quads[256] = {};
  for (size_t i = 0; i < palette.size() && i < 256; ++i) quads[i] = palette[i];
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = pic.pixels.data() + size_t(y) * size_t(in_stride);
    uint8_t* out = bits + size_t(y) * size_t(out_stride);
    if (pic.bits == g.out_bits) {
      memcpy(out, in, size_t(std::min(in_stride, out_stride)));
      continue;
    }
    for (int x = 0; x < w; ++x) {
      uint8_t b, gr, r;
      if (pic.bits == 8) {
        uint32_t q = quads[in[x]];
        b = uint8_t(q), gr = uint8_t(q >> 8), r = uint8_t(q >> 16);
      } else {
        b = in[3 * x], gr = in[3 * x + 1], r = in[3 * x + 2];
      }
      switch (g.out_bits) {
        case 8:
          out[x] = g.mapper->Map(r, gr, b);
          break;
        case 16:
          // Five bits a channel, red highest: r 255, g 128, b 0 become 31, 16, 0 and pack to
          // 0x7E00.
          Put16(out + 2 * x, uint16_t((r >> 3) << 10 | (gr >> 3) << 5 | (b >> 3)));
          break;
        case 24:
          out[3 * x] = b, out[3 * x + 1] = gr, out[3 * x + 2] = r;
          break;
        case 32:
          out[4 * x] = b, out[4 * x + 1] = gr, out[4 * x + 2] = r, out[4 * x + 3] = 0;
          break;
      }
    }
  }
}

bool ReadChunk(GetFrameObject& g, const ChunkRef& c) {
  g.chunk.resize(c.size);
  // An empty chunk succeeds without touching the file.
  return c.size == 0 || g.shared->file->Read(c.offset, g.chunk.data(), c.size);
}

bool DecodeOne(GetFrameObject& g, LONG k, bool key) {
  const StreamData& d = g.data();
  const ChunkRef& c = d.chunks[size_t(k)];
  if (!d.palette_changes.empty()) {
    // Looked up for each decoded frame, not just the wanted one, since frames on the way may fall
    // under another palette. It goes to the decoder only when it differs from the last one sent.
    std::vector<uint32_t> pal = PaletteAt(g, k);
    if (pal != g.sent_palette) {
      g.decoder->SetPalette(pal);
      g.sent_palette = std::move(pal);
    }
  }
  if (c.size == 0) {  // a dropped frame repeats the one before
    // Nothing has been decoded yet to repeat, so a freshly reset picture stands in.
    if (g.pic.pixels.empty()) g.pic.Reset(g.format.width, g.format.height, g.decoder->OutputBits());
    return true;
  }
  if (!ReadChunk(g, c)) return false;
  return g.decoder->Decode(g.chunk.data(), g.chunk.size(), key, g.pic);
}

bool DecodeTo(GetFrameObject& g, LONG n) {
  const StreamData& d = g.data();
  if (g.decoder->IntraOnly()) {
    // Each frame stands alone, so only the nearest earlier chunk with data matters: if 6 and 7 are
    // empty, asking for 7 decodes 5.
    LONG m = n;
    while (m > 0 && d.chunks[size_t(m)].size == 0) --m;
    g.state_pos = -1;
    if (!DecodeOne(g, m, true)) return false;
    g.state_pos = n;
    return true;
  }
  if (g.state_pos == n) return true;  // the decoder's own picture is untouched by the caller
  LONG key = n;
  while (key > 0 && !d.chunks[size_t(key)].key) --key;
  LONG from = key;
  // With key frames at 0 and 30 and the decoder at 35, frame 38 continues from 36. Frame 33 lies
  // behind, so it flushes and starts at 30; from 20 it also starts at 30, as the key frame lies
  // ahead.
  if (g.state_pos >= key && g.state_pos < n) {
    from = g.state_pos + 1;
  } else {
    g.decoder->Flush();
  }
  // Cleared until the run completes, so that after a failure part way the next request starts
  // again from a key frame.
  g.state_pos = -1;
  for (LONG k = from; k <= n; ++k) {
    if (!DecodeOne(g, k, k == key)) return false;
  }
  g.state_pos = n;
  return true;
}

}  // namespace
}  // namespace plat::vfw

using namespace plat::vfw;

PGETFRAME WINAPI AVIStreamGetFrameOpen(PAVISTREAM stream, LPBITMAPINFOHEADER wanted) {
  StreamObject* s = LookupStream(stream);
  if (!s) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const StreamData& d = s->data();
  if (d.type != FourCC('v', 'i', 'd', 's')) return nullptr;
  auto g = std::make_unique<GetFrameObject>();
  // Sharing ownership keeps the file and its index alive for as long as the getter lives.
  g->shared = s->shared;
  g->index = s->index;
  if (!ParseVideoFormat(d.format.data(), d.format.size(), d.handler, g->format)) return nullptr;
  g->decoder = MakeDecoder(g->format);
  if (!g->decoder) return nullptr;
  int source_bits = g->decoder->OutputBits();
  g->out_bits = source_bits;
  // `wanted` may be the flag value and not a real pointer, so it is compared before being read.
  // Both null and the flag keep the decoder's own depth.
  if (wanted && reinterpret_cast<uintptr_t>(wanted) != AVIGETFRAMEF_BESTDISPLAYFMT) {
    if (wanted->biCompression != BI_RGB) return nullptr;
    // A zero width or height accepts whatever the stream has.
    if ((wanted->biWidth != 0 && wanted->biWidth != g->format.width) ||
        (wanted->biHeight != 0 && std::abs(wanted->biHeight) != g->format.height))
      return nullptr;  // the getters do not stretch
    switch (wanted->biBitCount) {
      case 0:
        break;
      case 8:
      case 16:
      case 24:
      case 32:
        g->out_bits = wanted->biBitCount;
        break;
      default:
        return nullptr;
    }
    if (g->out_bits == 8 && wanted->biClrUsed > 0 && wanted->biClrUsed <= 256 && wanted->biSize >= 40) {
      const auto* table = reinterpret_cast<const uint8_t*>(wanted) + wanted->biSize;
      for (DWORD i = 0; i < wanted->biClrUsed; ++i) g->map_palette.push_back(Get32(table + 4 * i) & 0xffffffu);
    }
  }
  if (g->out_bits == 8 && source_bits != 8) {
    if (g->map_palette.empty()) g->map_palette = DefaultPalette();
    g->mapper = std::make_unique<PaletteMapper>(g->map_palette);
  }
  // Such chunks already have the DIB's row layout and need no decoder. Top-down rows would come
  // out upside down, so they are left to the decoder.
  g->direct = g->format.compression == kBiRgb && g->format.bits == 8 && !g->format.top_down && g->out_bits == 8;
  g->sent_palette = g->format.palette;
  return static_cast<PGETFRAME>(Getters().Add(std::move(g)));  // null when the table is full
}

LPVOID WINAPI AVIStreamGetFrame(PGETFRAME getter, LONG pos) {
  GetFrameObject* g = LookupGetter(getter);
  if (!g) return nullptr;
  const StreamData& d = g->data();
  // Positions count from the stream's start: with start 10, position 12 is chunk 2. The 64-bit
  // difference cannot overflow.
  int64_t at = int64_t(pos) - int64_t(d.start);
  if (at < 0 || uint64_t(at) >= d.chunks.size()) return nullptr;
  LONG n = LONG(at);
  std::vector<uint32_t> palette = PaletteAt(*g, n);

  if (g->direct) {
    LONG m = n;
    while (m > 0 && d.chunks[size_t(m)].size == 0) --m;
    const ChunkRef& c = d.chunks[size_t(m)];
    uint8_t* bits = StartDib(*g, 8, palette);
    size_t image = size_t(DibStride(g->format.width, 8)) * size_t(g->format.height);
    // A short chunk fails, also when the walk back ended on an empty first chunk; bytes past the
    // image are not read.
    if (c.size < image || !g->shared->file->Read(c.offset, bits, image)) return nullptr;
    return g->dib.data();
  }
  if (!DecodeTo(*g, n)) return nullptr;
  // A palette delivered with the decoded picture is the one its indices refer to, so it takes
  // precedence over the stream's.
  if (!g->pic.palette.empty()) palette = g->pic.palette;
  if (g->pic.bits == 24 && g->out_bits == 8 && !g->mapper) {
    // A codec that answered true colour where a palette was expected.
    g->map_palette = palette.empty() ? DefaultPalette() : palette;
    g->mapper = std::make_unique<PaletteMapper>(g->map_palette);
  }
  EmitPicture(*g, palette);
  return g->dib.data();
}

HRESULT WINAPI AVIStreamGetFrameClose(PGETFRAME getter) {
  GetFrameObject* g = LookupGetter(getter);
  if (!g) return AVIERR_BADHANDLE;
  Getters().Remove(getter);
  return AVIERR_OK;
}
