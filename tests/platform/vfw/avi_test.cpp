// Movies written with the AVI writer and read back through AVIFile and the frame getters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win.h"
#include "support/scratch_folder.h"
#include "platform/aviwriter.h"
#include "platform/vfw/riff.h"

using plat::vfw::AviAudioOptions;
using plat::vfw::AviCodec;
using plat::vfw::AviVideoOptions;
using plat::vfw::AviWriter;

namespace {

// Each test runs in a fresh folder; movies are named relative to it, as the program does.
class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("/tmp/orbel_vfw_"));
    AVIFileInit();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the library is closed while the folder is still the current one.
    AVIFileExit();
    folder_.Leave();
  }
  ScratchFolder folder_;
};

// Entries are 0x00RRGGBB. Entry 37 has red 111, green 218 and blue 259 & 255 = 3. Green differs
// for each of up to 256 entries, so a wrong index also shows as a wrong colour. The seed shifts
// red only.
std::vector<uint32_t> Ramp(int n, int seed = 0) {
  std::vector<uint32_t> pal;
  for (int i = 0; i < n; ++i) pal.push_back(uint32_t((i * 3 + seed) & 0xff) << 16 | uint32_t((255 - i) & 0xff) << 8 | uint32_t((i * 7) & 0xff));
  return pal;
}

// Frame f of the 8-bit test movies: runs, single pixels and a moving block, so that RLE8 uses
// all of its codes and delta frames change only part of the picture.
uint8_t Pixel(int f, int x, int y) {
  // The block is 4 wide and 3 high and moves right by one pixel a frame. At frame 10 one column of
  // it is left in the picture, and at frame 11 it is outside the 13 pixels.
  if (x >= 2 + f && x < 6 + f && y >= 1 && y < 4) return uint8_t(200 + f);
  // Neighbours in this row differ by 37, modulo 256, so it holds no runs at all. The rows without
  // the block are just two runs, 7 and 6 long.
  if (y == 5) return uint8_t((x * 37 + y) & 0xff);
  return uint8_t(x < 7 ? 10 : 20);
}

constexpr int kW = 13, kH = 7;  // odd width: rows are padded to 16 bytes

std::vector<uint8_t> Frame8(int f) {
  // Rows are top first and packed without padding, which is why callers pass kW as the stride.
  std::vector<uint8_t> rows(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) rows[size_t(y * kW + x)] = Pixel(f, x, y);
  return rows;
}

// The default of -1 for the palette change matches no frame, so the palette then stays the same
// throughout. False comes back from the first step that fails, closing included.
bool Write8(const std::string& name, AviCodec codec, int frames, int key_interval = 1, int palette_change_at = -1) {
  AviWriter w;
  AviVideoOptions v;
  v.width = kW;
  v.height = kH;
  v.codec = codec;
  v.rate = 15;
  v.palette = Ramp(256);
  v.key_interval = key_interval;
  if (!w.Create(name, v)) return false;
  for (int f = 0; f < frames; ++f) {
    // The change is made before its frame is added, so it holds from frame f on. It replaces
    // entries 200 to 255, the range the moving block uses.
    if (f == palette_change_at) w.ChangePalette(200, Ramp(56, 99));
    std::vector<uint8_t> rows = Frame8(f);
    if (!w.AddFrame(rows.data(), kW)) return false;
  }
  return w.Close();
}

// A view into a packed bitmap: it owns nothing and is good only as long as the block it points
// into.
struct Dib {
  const BITMAPINFOHEADER* h;
  const uint32_t* colours;
  const uint8_t* bits;
  int stride;
};
Dib Unpack(void* packed) {
  auto* h = static_cast<const BITMAPINFOHEADER*>(packed);
  // A count of zero means a full table, 1 << 8 = 256 entries at 8 bits. Above 8 bits no table is
  // expected, and the pixels follow the header at once.
  int colours = h->biBitCount <= 8 ? (h->biClrUsed ? int(h->biClrUsed) : 1 << h->biBitCount) : 0;
  auto* table = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(h) + h->biSize);
  // Rows are padded to whole 32-bit words. A width of 13 gives (104 + 31) / 32 * 4 = 16 bytes at 8
  // bits and (312 + 31) / 32 * 4 = 40 at 24.
  return {h, table, reinterpret_cast<const uint8_t*>(table + colours), ((h->biWidth * h->biBitCount + 31) / 32) * 4};
}
// Pixel (x, y), y = 0 the top row.
const uint8_t* At(const Dib& d, int x, int y) {
  // Rows are stored bottom first, so the top row of a 7-row picture is row 6 in memory, 96 bytes
  // in at a stride of 16.
  return d.bits + size_t(d.h->biHeight - 1 - y) * size_t(d.stride) + size_t(x * d.h->biBitCount / 8);
}

// A failure is recorded but does not end the test, and the stream comes back null. Otherwise the
// caller has one reference to release.
PAVISTREAM OpenVideo(const char* name) {
  PAVISTREAM s = nullptr;
  EXPECT_EQ(AVIStreamOpenFromFile(&s, name, streamtypeVIDEO, 0, OF_READ | OF_SHARE_DENY_WRITE, nullptr), AVIERR_OK);
  return s;
}

// Only the depth is asked for. Width, height and colour count stay zero, and the getter takes them
// from the stream.
BITMAPINFOHEADER Wanted(int bits) {
  BITMAPINFOHEADER b{};
  b.biSize = sizeof b;
  b.biPlanes = 1;
  b.biBitCount = WORD(bits);
  return b;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct CodecCase {
  const char* name;
  AviCodec codec;
  int key_interval;
};

class EachCodec : public Folder, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(EachCodec, AnyFrameInAnyOrderComesBackExactlyAt8And24Bits) {
  const CodecCase& c = GetParam();
  ASSERT_TRUE(Write8("movie.avi", c.codec, 12, c.key_interval));
  // The path is spelled with a backslash and in capitals although the file was written as
  // "movie.avi"; opening has to find it all the same.
  PAVISTREAM s = OpenVideo(".\\MOVIE.AVI");
  ASSERT_TRUE(s);
  AVISTREAMINFO info{};
  ASSERT_EQ(AVIStreamInfo(s, &info, sizeof info), AVIERR_OK);
  EXPECT_EQ(info.fccType, streamtypeVIDEO);
  EXPECT_EQ(info.dwLength, 12u);
  // Only the quotient is checked, as the same rate can be stored as different pairs of numbers.
  EXPECT_EQ(info.dwRate / info.dwScale, 15u);
  EXPECT_EQ(info.rcFrame.right - info.rcFrame.left, kW);
  EXPECT_EQ(info.rcFrame.bottom - info.rcFrame.top, kH);
  EXPECT_EQ(AVIStreamLength(s), 12);

  BITMAPINFOHEADER w8 = Wanted(8), w24 = Wanted(24);
  // Two getters share one stream and are asked in turn, so neither may disturb the frame position
  // of the other.
  PGETFRAME g8 = AVIStreamGetFrameOpen(s, &w8);
  PGETFRAME g24 = AVIStreamGetFrameOpen(s, &w24);
  ASSERT_TRUE(g8 && g24);
  std::vector<uint32_t> pal = Ramp(256);
  // The order goes back, forward, repeats a frame and steps to the next one. With a key frame
  // every 5, frame 7 is built from 5, 6 and 7, and frame 2 then has to start over from 0.
  for (int f : {7, 2, 11, 0, 5, 5, 6, 3}) {
    SCOPED_TRACE(f);
    Dib d = Unpack(AVIStreamGetFrame(g8, f));
    ASSERT_EQ(d.h->biBitCount, 8);
    ASSERT_EQ(d.h->biWidth, kW);
    ASSERT_EQ(d.h->biHeight, kH);
    // The top byte of a table entry is no part of the colour, so it is masked off.
    EXPECT_EQ(d.colours[37] & 0xffffff, pal[37]);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(*At(d, x, y), Pixel(f, x, y)) << x << "," << y;
    Dib t = Unpack(AVIStreamGetFrame(g24, f));
    ASSERT_EQ(t.h->biBitCount, 24);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint32_t want = pal[Pixel(f, x, y)];
        const uint8_t* p = At(t, x, y);
        // The bytes are blue, green, red; put together in this order they give 0xRRGGBB, the form
        // of the palette entries.
        ASSERT_EQ(uint32_t(p[0] | p[1] << 8 | p[2] << 16), want) << x << "," << y;
      }
  }
  // The frames are 0 to 11; both neighbours of that range give no frame.
  EXPECT_EQ(AVIStreamGetFrame(g8, 12), nullptr);
  EXPECT_EQ(AVIStreamGetFrame(g8, -1), nullptr);
  EXPECT_EQ(AVIStreamGetFrameClose(g8), AVIERR_OK);
  EXPECT_EQ(AVIStreamGetFrameClose(g24), AVIERR_OK);
  // Zero shows that the closed getters left no reference to the stream behind.
  EXPECT_EQ(AVIStreamRelease(s), 0u);
}

// The "rle8_delta" case is the only one with frames that hold just the changes; the others make
// every frame a key frame.
INSTANTIATE_TEST_SUITE_P(Codecs, EachCodec,
                         ::testing::Values(CodecCase{"raw", AviCodec::Raw, 1}, CodecCase{"rle8", AviCodec::Rle8, 1},
                                           CodecCase{"rle8_delta", AviCodec::Rle8, 5},
                                           CodecCase{"png", AviCodec::Png, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Folder, DrawingOverAFrameIsUndoneByTheNextRequestForIt) {
  // With a key frame every 3, frames 4 and 1 both depend on the picture before them. A getter that
  // decoded on top of the caller's drawing would therefore be caught.
  ASSERT_TRUE(Write8("d.avi", AviCodec::Rle8, 6, 3));
  PAVISTREAM s = OpenVideo("d.avi");
  BITMAPINFOHEADER w8 = Wanted(8);
  PGETFRAME g = AVIStreamGetFrameOpen(s, &w8);
  ASSERT_TRUE(g);
  for (int f : {4, 1}) {
    auto* h = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(g, f));
    Dib d = Unpack(h);
    // Fills the whole picture, padding included, with 85, a value that neither of the pixels
    // checked below has.
    memset(const_cast<uint8_t*>(d.bits), 0x55, size_t(d.stride) * kH);
    Dib again = Unpack(AVIStreamGetFrame(g, f));
    EXPECT_EQ(*At(again, 3, 2), Pixel(f, 3, 2));
    EXPECT_EQ(*At(again, 0, 0), Pixel(f, 0, 0));
  }
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
}

TEST_F(Folder, PaletteChangesApplyFromTheirFrameOn) {
  for (AviCodec codec : {AviCodec::Raw, AviCodec::Rle8}) {
    // The last two arguments are the key interval and the frame of the palette change. The change
    // at 3 falls on a key frame.
    ASSERT_TRUE(Write8("p.avi", codec, 6, 3, 3));
    PAVISTREAM s = OpenVideo("p.avi");
    AVISTREAMINFO info{};
    AVIStreamInfo(s, &info, sizeof info);
    EXPECT_EQ(info.dwFormatChangeCount, 1u);
    BITMAPINFOHEADER w8 = Wanted(8), w24 = Wanted(24);
    PGETFRAME g8 = AVIStreamGetFrameOpen(s, &w8), g24 = AVIStreamGetFrameOpen(s, &w24);
    std::vector<uint32_t> before = Ramp(256), changed = Ramp(56, 99);
    // Requests cross the change in both directions: 4 lies after it, 2 before, and 3 is the first
    // frame with the new colours. Going back has to bring the old palette back too.
    for (int f : {4, 2, 3, 0, 5}) {
      SCOPED_TRACE(f);
      // Column 3 + f is the second one of the block in frame f, and row 2 is its middle row.
      int x = 3 + f;
      uint8_t index = Pixel(f, x, 2);  // 200 + f: inside the changed range
      // The replacement list begins at entry 200, hence the subtraction: frame 4 has index 204 and
      // takes changed[4].
      uint32_t want = f >= 3 ? changed[index - 200] : before[index];
      Dib d = Unpack(AVIStreamGetFrame(g8, f));
      EXPECT_EQ(*At(d, x, 2), index);
      EXPECT_EQ(d.colours[index] & 0xffffff, want);
      // Entry 10 is outside the replaced range and must keep its colour in every frame.
      EXPECT_EQ(d.colours[10] & 0xffffff, before[10]);
      Dib t = Unpack(AVIStreamGetFrame(g24, f));
      const uint8_t* p = At(t, x, 2);
      EXPECT_EQ(uint32_t(p[0] | p[1] << 8 | p[2] << 16), want);
    }
    // The format read at a frame carries the palette in effect there.
    std::vector<uint8_t> fmt(40 + 1024);
    // Room for the 40-byte header and 256 entries of 4 bytes.
    LONG size = LONG(fmt.size());
    ASSERT_EQ(AVIStreamReadFormat(s, 4, fmt.data(), &size), AVIERR_OK);
    uint32_t c;
    // Skips the header and entries 0 to 200. Entry 201 is the second of the replaced ones, so it
    // is compared with changed[1].
    memcpy(&c, fmt.data() + 40 + 4 * 201, 4);
    EXPECT_EQ(c & 0xffffff, changed[1]);
    AVIStreamGetFrameClose(g8);
    AVIStreamGetFrameClose(g24);
    AVIStreamRelease(s);
  }
}

TEST_F(Folder, TrueColourFramesComeOutAt24And32BitsAndMappedTo8) {
  // 16-bit (5-5-5), 24 and 32-bit uncompressed sources.
  for (int bits : {16, 24, 32}) {
    SCOPED_TRACE(bits);
    AviWriter w;
    AviVideoOptions v;
    v.width = 5;
    v.height = 3;
    v.bits = bits;
    ASSERT_TRUE(w.Create("t.avi", v));
    // Colours: pure red, green, blue, white and black, exact in every depth.
    const uint8_t rgb[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};
    // The colours run along diagonals, one step further in each row, so swapped rows or columns
    // cannot go unnoticed.
    std::vector<uint8_t> rows;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const uint8_t* c = rgb[(x + y) % 5];
        if (bits == 16) {
          // Keeps the upper 5 bits of each channel: 255 becomes 31, and pure red is 31 << 10 =
          // 0x7C00. 0 and 31 expand to exactly 0 and 255 again, so the check below needs no
          // tolerance.
          uint16_t v16 = uint16_t((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
          rows.push_back(uint8_t(v16));
          rows.push_back(uint8_t(v16 >> 8));
        } else {
          // Stored as blue, green, red, with a zero fourth byte at 32 bits.
          rows.insert(rows.end(), {c[2], c[1], c[0]});
          if (bits == 32) rows.push_back(0);
        }
      }
    // The stride is 10, 15 or 20 bytes, without padding. Rows of 10 and 15 bytes are not whole
    // 32-bit words, so the writer has to pad them.
    ASSERT_TRUE(w.AddFrame(rows.data(), 5 * bits / 8));
    ASSERT_TRUE(w.Close());

    PAVISTREAM s = OpenVideo("t.avi");
    BITMAPINFOHEADER w24 = Wanted(24);
    PGETFRAME g24 = AVIStreamGetFrameOpen(s, &w24);
    Dib t = Unpack(AVIStreamGetFrame(g24, 0));
    // An 8-bit getter with a colour table of its own maps to those colours.
    struct {
      // The colour table has to follow the header directly in memory, because the getter is given
      // only the header's address.
      BITMAPINFOHEADER h;
      uint32_t table[4];
    } want8{Wanted(8), {0x000000, 0xff0000, 0x00ff00, 0x0000ff}};
    // The count tells the getter that just 4 entries follow; zero would stand for a full table of
    // 256.
    want8.h.biClrUsed = 4;
    PGETFRAME g8 = AVIStreamGetFrameOpen(s, &want8.h);
    ASSERT_TRUE(g8);
    Dib d = Unpack(AVIStreamGetFrame(g8, 0));
    ASSERT_EQ(d.h->biClrUsed, 4u);
    const uint8_t kIndex[5] = {1, 2, 3, 0, 0};  // white (left out) is far from every entry
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const uint8_t* c = rgb[(x + y) % 5];
        const uint8_t* p = At(t, x, y);
        EXPECT_EQ(p[0], c[2]);
        EXPECT_EQ(p[1], c[1]);
        EXPECT_EQ(p[2], c[0]);
        // White is equally far from the red, green and blue entries, so no single index would be
        // the right one.
        if ((x + y) % 5 != 3) {
          EXPECT_EQ(*At(d, x, y), kIndex[(x + y) % 5]) << x << "," << y;
        }
      }
    AVIStreamGetFrameClose(g8);
    AVIStreamGetFrameClose(g24);
    AVIStreamRelease(s);
  }
}

TEST_F(Folder, SoundTrackSamplesReadAcrossChunks) {
  AviWriter w;
  AviVideoOptions v;
  v.width = 4;
  v.height = 2;
  v.palette = Ramp(4);
  AviAudioOptions a;
  a.channels = 2;
  a.rate = 11025;
  a.bits = 16;
  // Passing the audio options is what gives the movie a sound track.
  ASSERT_TRUE(w.Create("s.avi", v, &a));
  std::vector<int16_t> pcm;
  for (int f = 0; f < 3; ++f) {
    std::vector<uint8_t> rows(8, uint8_t(f));
    ASSERT_TRUE(w.AddFrame(rows.data(), 4));
    std::vector<int16_t> chunk;
    // Each sample is a pair, the right channel the negative of the left, and the thousands tell
    // the chunk. Swapped channels or a wrong chunk would thus show in the values.
    for (int i = 0; i < 100; ++i) chunk.insert(chunk.end(), {int16_t(f * 1000 + i), int16_t(-(f * 1000 + i))});
    // The length is in bytes: 200 values of 2 bytes, 400 for each chunk.
    ASSERT_TRUE(w.AddAudio(chunk.data(), chunk.size() * 2));
    pcm.insert(pcm.end(), chunk.begin(), chunk.end());
  }
  ASSERT_TRUE(w.Close());

  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpen(&file, "s.avi", OF_READ, nullptr), AVIERR_OK);
  PAVISTREAM audio = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &audio, streamtypeAUDIO, 0), AVIERR_OK);
  PAVISTREAM none = nullptr;
  EXPECT_EQ(AVIFileGetStream(file, &none, streamtypeAUDIO, 1), AVIERR_NODATA);
  EXPECT_EQ(AVIFileRelease(file), 0u);  // the stream keeps the file open

  AVISTREAMINFO info{};
  ASSERT_EQ(AVIStreamInfo(audio, &info, sizeof info), AVIERR_OK);
  // One sample covers both channels: 2 x 2 bytes. Lengths and positions below count these pairs, 3
  // x 100 = 300 in all.
  EXPECT_EQ(info.dwSampleSize, 4u);
  EXPECT_EQ(AVIStreamLength(audio), 300);
  WAVEFORMATEX wf{};
  LONG size = 0;
  // Without a buffer the call only reports the size needed.
  ASSERT_EQ(AVIStreamReadFormat(audio, 0, nullptr, &size), AVIERR_OK);
  EXPECT_GE(size, 16);
  // The size is also an input, the room in the buffer, so it has to be set again after the query.
  size = sizeof wf;
  ASSERT_EQ(AVIStreamReadFormat(audio, 0, &wf, &size), AVIERR_OK);
  EXPECT_EQ(wf.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(wf.nSamplesPerSec, 11025u);
  EXPECT_EQ(wf.nChannels, 2);

  // 150 samples from sample 80: the end of chunk 0, all of chunk 1, the start of chunk 2.
  std::vector<int16_t> got(300);
  LONG bytes = 0, samples = 0;
  ASSERT_EQ(AVIStreamRead(audio, 80, 150, got.data(), LONG(got.size() * 2), &bytes, &samples), AVIERR_OK);
  EXPECT_EQ(samples, 150);
  EXPECT_EQ(bytes, 600);
  // The read takes 20 samples from chunk 0, 100 from chunk 1 and 30 from chunk 2. It begins at
  // value 160, since sample 80 comes after 80 pairs.
  EXPECT_TRUE(std::equal(got.begin(), got.begin() + 300, pcm.begin() + 160));
  // A buffer for 10 samples gets 10; none fits in 3 bytes; nothing past the end.
  ASSERT_EQ(AVIStreamRead(audio, 0, 150, got.data(), 40, &bytes, &samples), AVIERR_OK);
  // 40 bytes at 4 a sample hold 10, and a short read of this kind is still a success.
  EXPECT_EQ(samples, 10);
  EXPECT_EQ(AVIStreamRead(audio, 0, 1, got.data(), 3, &bytes, &samples), AVIERR_BUFFERTOOSMALL);
  EXPECT_EQ(AVIStreamRead(audio, 300, 1, got.data(), 40, &bytes, &samples), AVIERR_NODATA);
  EXPECT_EQ(AVIStreamSampleToTime(audio, 11025), 1000);
  // Half a second is 5512.5 samples, and the fraction is dropped.
  EXPECT_EQ(AVIStreamTimeToSample(audio, 500), 5512);
  AVIStreamRelease(audio);
}

TEST_F(Folder, FrameTimesFollowTheRate) {
  ASSERT_TRUE(Write8("r.avi", AviCodec::Raw, 20));
  PAVISTREAM s = OpenVideo("r.avi");
  // 1000 / 15 = 66.7 milliseconds, rounded down.
  EXPECT_EQ(AVIStreamSampleToTime(s, 1), 66);
  EXPECT_EQ(AVIStreamSampleToTime(s, 15), 1000);
  EXPECT_EQ(AVIStreamTimeToSample(s, 1000), 15);
  // 999 x 15 / 1000 = 14.985, so frame 15 has not begun one millisecond before the full second.
  EXPECT_EQ(AVIStreamTimeToSample(s, 999), 14);
  EXPECT_EQ(AVIStreamStart(s), 0);
  EXPECT_EQ(AVIStreamEnd(s), 20);
  AVIStreamRelease(s);
}

TEST_F(Folder, RleKeyFramesAreFoundForDeltaFrames) {
  // With a key frame every 4, the key frames are 0, 4 and 8. From 7 the search goes back to 4, and
  // from 5 it goes on to 8.
  ASSERT_TRUE(Write8("k.avi", AviCodec::Rle8, 10, 4));
  PAVISTREAM s = OpenVideo("k.avi");
  EXPECT_TRUE(AVIStreamIsKeyFrame(s, 4));
  EXPECT_FALSE(AVIStreamIsKeyFrame(s, 6));
  EXPECT_EQ(AVIStreamPrevKeyFrame(s, 7), 4);
  EXPECT_EQ(AVIStreamNextKeyFrame(s, 5), 8);
  AVIStreamRelease(s);
}

TEST_F(Folder, ReleasedHandlesAreRefused) {
  ASSERT_TRUE(Write8("h.avi", AviCodec::Raw, 2));
  PAVISTREAM s = OpenVideo("h.avi");
  // Without a wanted format the getter chooses one itself.
  PGETFRAME g = AVIStreamGetFrameOpen(s, nullptr);
  ASSERT_TRUE(g);
  EXPECT_EQ(AVIStreamGetFrameClose(g), AVIERR_OK);
  // A closed handle has to be recognised as such: closing it again reports an error, and asking it
  // for a frame gives null.
  EXPECT_EQ(AVIStreamGetFrameClose(g), AVIERR_BADHANDLE);
  EXPECT_EQ(AVIStreamGetFrame(g, 0), nullptr);
  AVIStreamAddRef(s);
  // The added reference makes two, so the stream outlives the first release. Only after the second
  // is its handle refused.
  EXPECT_EQ(AVIStreamRelease(s), 1u);
  EXPECT_EQ(AVIStreamRelease(s), 0u);
  AVISTREAMINFO info;
  EXPECT_EQ(AVIStreamInfo(s, &info, sizeof info), AVIERR_BADHANDLE);
  // The length of a dead stream is -1, which tells it from an empty one, where it is 0.
  EXPECT_EQ(AVIStreamLength(s), -1);
}

// The high word holds the version, 1 in its upper byte and 0x0A = 10 in its lower; the low word is
// zero.
TEST(Version, IsOnePointTen) { EXPECT_EQ(VideoForWindowsVersion(), 0x010A0000u); }

// ---- bad files ----------------------------------------------------------------------------

std::vector<uint8_t> Slurp(const char* name) {
  // A file that cannot be opened gives an empty vector, not an error.
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void Spit(const char* name, const std::vector<uint8_t>& b) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
// Finds the first place where the four bytes occur, without following the chunk structure. Writing
// the limit as i + 4 keeps buffers shorter than 4 bytes from wrapping below zero.
size_t Find(const std::vector<uint8_t>& b, const char* id) {
  for (size_t i = 0; i + 4 <= b.size(); ++i)
    if (memcmp(b.data() + i, id, 4) == 0) return i;
  return std::string::npos;
}

// Every getter either answers a whole, correct frame or NULL: each frame that comes back is
// compared, pixel by pixel, with the picture the movie was written from.
struct FramesRead {
  int good = 0;   // whole and equal to the written picture
  int wrong = 0;  // answered, but not the written picture
};
FramesRead ReadEveryFrame(const char* name) {
  FramesRead read;
  PAVISTREAM s = nullptr;
  // A file that does not open counts as no good and no wrong frames, which is an allowed outcome
  // for a damaged movie.
  if (AVIStreamOpenFromFile(&s, name, streamtypeVIDEO, 0, OF_READ, nullptr) != AVIERR_OK) return read;
  BITMAPINFOHEADER w8 = Wanted(8);
  PGETFRAME g = AVIStreamGetFrameOpen(s, &w8);
  if (g) {
    // Position p of the stream holds written picture p - start; one past the end holds none.
    const LONG start = AVIStreamStart(s);
    // Goes one position past the end on purpose: a frame answered there cannot match and would
    // count as wrong.
    for (LONG f = 0; f < AVIStreamLength(s) + 1; ++f) {
      void* p = AVIStreamGetFrame(g, start + f);
      if (!p) continue;
      Dib d = Unpack(p);
      // The size is checked before any pixel, because the comparison reads kW by kH pixels and a
      // smaller picture would not hold them.
      bool same = d.h->biWidth == kW && d.h->biHeight == kH && d.h->biBitCount == 8;
      for (int y = 0; same && y < kH; ++y)
        for (int x = 0; same && x < kW; ++x) same = *At(d, x, y) == Pixel(f, x, y);
      ++(same ? read.good : read.wrong);
    }
    AVIStreamGetFrameClose(g);
  }
  AVIStreamRelease(s);
  return read;
}

TEST_F(Folder, MissingOrForeignFilesAreReported) {
  PAVIFILE f = nullptr;
  EXPECT_EQ(AVIFileOpen(&f, "nothere.avi", OF_READ, nullptr), AVIERR_FILEOPEN);
  EXPECT_EQ(f, nullptr);
  // A well-formed RIFF header, with its length stored low byte first, but the form is WAVE and not
  // a movie.
  Spit("text.avi", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  EXPECT_EQ(AVIFileOpen(&f, "text.avi", OF_READ, nullptr), AVIERR_BADFORMAT);
  Spit("empty.avi", {});
  EXPECT_EQ(AVIFileOpen(&f, "empty.avi", OF_READ, nullptr), AVIERR_BADFORMAT);
  // Opening for writing is refused even when the file exists and creation is asked for.
  EXPECT_EQ(AVIFileOpen(&f, "empty.avi", OF_WRITE | OF_CREATE, nullptr), AVIERR_READONLY);
}

TEST_F(Folder, TruncatedFilesGiveAFailureOrTheFramesThatAreWhole) {
  for (AviCodec codec : {AviCodec::Raw, AviCodec::Rle8}) {
    ASSERT_TRUE(Write8("whole.avi", codec, 5, 2));
    std::vector<uint8_t> whole = Slurp("whole.avi");
    size_t movi = Find(whole, "movi");
    // Steps of 3 near the headers and 17 later are no multiples of 4, so cuts also fall inside
    // fields and not just between them.
    for (size_t cut = 0; cut < whole.size(); cut += (cut < movi + 40 ? 3 : 17)) {
      SCOPED_TRACE(cut);
      Spit("cut.avi", std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
      FramesRead read = ReadEveryFrame("cut.avi");
      // All 5 frames may survive a cut that only shortens the index at the end; none at all is
      // fine too.
      EXPECT_LE(read.good, 5);
      EXPECT_EQ(read.wrong, 0);
    }
    // The uncut file must give all 5. Without this, a reader that refused everything would pass
    // the loop above.
    FramesRead read = ReadEveryFrame("whole.avi");
    EXPECT_EQ(read.good, 5);
    EXPECT_EQ(read.wrong, 0);
  }
}

TEST_F(Folder, AnIndexPointingOutsideTheFileIsNotTrusted) {
  ASSERT_TRUE(Write8("i.avi", AviCodec::Raw, 4));
  std::vector<uint8_t> b = Slurp("i.avi");
  size_t idx = Find(b, "idx1");
  ASSERT_NE(idx, std::string::npos);
  // Steps over the chunk's id and size (8), two entries of 16 and the first 8 bytes of the third,
  // 48 in all.
  plat::vfw::Put32(b.data() + idx + 8 + 16 * 2 + 8, 0x7ffffff0u);  // entry 2's offset
  Spit("i.avi", b);
  FramesRead read = ReadEveryFrame("i.avi");
  EXPECT_EQ(read.good, 4);  // the movie list itself still holds every frame
  EXPECT_EQ(read.wrong, 0);

  // An index with offsets from the file's start (some writers do that) works as well.
  ASSERT_TRUE(Write8("a.avi", AviCodec::Raw, 4));
  b = Slurp("a.avi");
  idx = Find(b, "idx1");
  uint32_t movi = uint32_t(Find(b, "movi"));
  // Adding the position of "movi" turns offsets counted from the movie list into offsets from the
  // start of the file. The loop runs to the end of the file, so it takes the index to be the last
  // chunk.
  for (size_t e = idx + 8; e + 16 <= b.size(); e += 16) plat::vfw::Put32(b.data() + e + 8, plat::vfw::Get32(b.data() + e + 8) + movi);
  Spit("a.avi", b);
  read = ReadEveryFrame("a.avi");
  EXPECT_EQ(read.good, 4);
  EXPECT_EQ(read.wrong, 0);
}

TEST_F(Folder, WrongChunkSizesAndCorruptHeadersFailCleanly) {
  ASSERT_TRUE(Write8("c.avi", AviCodec::Rle8, 3));
  std::vector<uint8_t> whole = Slurp("c.avi");
  // Overwrite each 32-bit word of the headers in turn with values that break sizes.
  size_t movi = Find(whole, "movi");
  // The picture's header (in the stream format) and where the first frame's codes begin.
  size_t picture = Find(whole, "strf") + 8;
  size_t firstData = Find(whole, "00dc") + 8;
  // Read as signed numbers, the first two are -1 and the lowest possible value; zero and 3 are too
  // small for most sizes.
  for (uint32_t bad : {0xffffffffu, 0x80000000u, 0u, 3u}) {
    // Starts behind the leading RIFF id and runs 32 bytes past "movi", so the first frame's chunk
    // header and some of its codes are hit as well.
    for (size_t at = 4; at + 4 <= movi + 32; at += 4) {
      // A new copy each time, so exactly one word is wrong in each file.
      std::vector<uint8_t> b = whole;
      plat::vfw::Put32(b.data() + at, bad);
      Spit("bad.avi", b);
      FramesRead read = ReadEveryFrame("bad.avi");
      EXPECT_LE(read.good, 3);
      // The picture's own size and the frames' codes say what the pictures are: a frame read
      // from them may differ from the written one. Any other word must give the written
      // picture or none.
      const bool pictureWord = (at >= size_t(picture) + 4 && at < size_t(picture) + 40) || at >= firstData;
      if (!pictureWord) {
        // A refused file or missing frames are accepted here; what must not happen is a picture
        // that differs from the written one.
        EXPECT_EQ(read.wrong, 0) << "word at " << at << " = " << bad;
      }
    }
  }
}

TEST_F(Folder, AZeroFrameMovieOpensButHasNoFrames) {
  ASSERT_TRUE(Write8("z.avi", AviCodec::Raw, 0));
  PAVISTREAM s = OpenVideo("z.avi");
  ASSERT_TRUE(s);
  EXPECT_EQ(AVIStreamLength(s), 0);
  PGETFRAME g = AVIStreamGetFrameOpen(s, nullptr);
  // A getter can be opened although there is nothing to get; each request then gives null.
  ASSERT_TRUE(g);
  EXPECT_EQ(AVIStreamGetFrame(g, 0), nullptr);
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
}

TEST_F(Folder, AnUnknownCodecHasNoGetter) {
  ASSERT_TRUE(Write8("u.avi", AviCodec::Raw, 1));
  std::vector<uint8_t> b = Slurp("u.avi");
  size_t strf = Find(b, "strf");
  // The 8 steps over the chunk's id and size, the 16 to the compression field within the bitmap
  // header.
  memcpy(b.data() + strf + 8 + 16, "QQQQ", 4);  // biCompression
  Spit("u.avi", b);
  PAVISTREAM s = OpenVideo("u.avi");
  ASSERT_TRUE(s);
  // The stream itself opens, as its container is intact. The unknown codec only matters when a
  // getter has to decode it.
  EXPECT_EQ(AVIStreamGetFrameOpen(s, nullptr), nullptr);
  AVIStreamRelease(s);
}

// A movie made by FFmpeg with a codec we do not decode ourselves, checked against FFmpeg's own
// decode of it.
TEST_F(Folder, OtherCodecsDecodeThroughLibavcodecAsFfmpegDoes) {
  // Where the command is absent the test is skipped, not failed.
  if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg command";
  // The tolerance is the largest difference allowed in a single colour byte. It is zero for png,
  // which loses nothing.
  struct {
    const char* codec;
    const char* pix;
    int tolerance;
  } cases[] = {{"msvideo1", "rgb555le", 8}, {"cinepak", "rgb24", 8}, {"mjpeg", "yuvj420p", 6}, {"png", "rgb24", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codec);
    // The first command makes a 6-frame movie, and the second decodes it to bare pixels. Bytes in
    // bgr24 have the order of a 24-bit bitmap, so the two can be compared one by one.
    std::string make = std::string("ffmpeg -v error -y -f lavfi -i testsrc=size=32x24:rate=5 -frames:v 6 -c:v ") + c.codec +
                       " -pix_fmt " + c.pix + " m.avi && ffmpeg -v error -y -i m.avi -f rawvideo -pix_fmt bgr24 m.raw";
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::vector<uint8_t> ref = Slurp("m.raw");
    // 32 x 24 pixels x 3 bytes x 6 frames = 13824. A different size would put the frame offsets
    // used below out of step.
    ASSERT_EQ(ref.size(), size_t(32 * 24 * 3 * 6));
    PAVISTREAM s = OpenVideo("m.avi");
    ASSERT_TRUE(s);
    ASSERT_EQ(AVIStreamLength(s), 6);
    BITMAPINFOHEADER w24 = Wanted(24);
    PGETFRAME g = AVIStreamGetFrameOpen(s, &w24);
    ASSERT_TRUE(g);
    for (int f : {5, 1, 3}) {
      Dib d = Unpack(AVIStreamGetFrame(g, f));
      ASSERT_TRUE(d.h);
      int worst = 0;
      // The reference has its top row first and no padding, so frame 1 begins at byte 24 x 32 x 3
      // = 2304. At takes care of the bitmap's reversed, padded rows.
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
          for (int k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(int(At(d, x, y)[k]) - int(ref[size_t(((f * 24 + y) * 32 + x) * 3 + k)])));
      EXPECT_LE(worst, c.tolerance) << "frame " << f;
    }
    AVIStreamGetFrameClose(g);
    AVIStreamRelease(s);
  }
}

}  // namespace
