// Movies indexed the OpenDML way (a super index in the stream header pointing at standard
// indexes, movie data continued in 'AVIX' lists), written byte by byte here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win.h"
#include "support/scratch_folder.h"


namespace {

constexpr int kW = 4, kH = 2;  // 8 bits: rows of 4 bytes, no padding

class Bytes {
 public:
  void U8(uint32_t v) { b.push_back(uint8_t(v)); }
  void U16(uint32_t v) { U8(v), U8(v >> 8); }
  void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
  void U64(uint64_t v) { U32(uint32_t(v)), U32(uint32_t(v >> 32)); }
  void Fcc(const char* f) { b.insert(b.end(), f, f + 4); }
  // A chunk (or, with a list type, a RIFF or LIST) whose size End fills in.
  size_t Begin(const char* id, const char* list_type = nullptr) {
    size_t at = b.size();
    Fcc(id);
    U32(0);
    if (list_type) Fcc(list_type);
    return at;
  }
  void End(size_t at) {
    uint32_t size = uint32_t(b.size() - at - 8);
    std::memcpy(b.data() + at + 4, &size, 4);
    if (size & 1) U8(0);
  }
  void Patch32(size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
  void Patch64(size_t at, uint64_t v) { std::memcpy(b.data() + at, &v, 8); }
  std::vector<uint8_t> b;
};

// How the test movie is laid out. Frames are stored in the file as chunks with pixel value
// 10 + chunk number; `order` says which chunk each frame (by index entry) is, so an index that
// is not read shows as frames in the wrong order.
struct Layout {
  const char* what;
  std::vector<std::vector<int>> parts;  // per RIFF (AVI, then AVIX): the chunks' frame order
  bool stale_idx1;                      // an old-style index in the first RIFF listing its chunks
  bool size_without_header;             // the super index's sizes leave out the chunk headers
  int non_key = -1;                     // a frame marked as not a key frame
};

std::vector<uint8_t> BuildMovie(const Layout& l) {
  int frames = 0;
  for (const auto& p : l.parts) frames += int(p.size());
  Bytes o;
  size_t riff = o.Begin("RIFF", "AVI ");
  size_t hdrl = o.Begin("LIST", "hdrl");
  size_t avih = o.Begin("avih");
  o.U32(66666), o.U32(0), o.U32(0), o.U32(0x10), o.U32(uint32_t(l.parts[0].size())), o.U32(0), o.U32(1), o.U32(0);
  o.U32(kW), o.U32(kH);
  for (int i = 0; i < 4; ++i) o.U32(0);
  o.End(avih);
  size_t strl = o.Begin("LIST", "strl");
  size_t strh = o.Begin("strh");
  o.Fcc("vids"), o.U32(0), o.U32(0), o.U16(0), o.U16(0), o.U32(0), o.U32(1), o.U32(15), o.U32(0);
  o.U32(uint32_t(frames)), o.U32(0), o.U32(0xFFFFFFFF), o.U32(0);
  o.U16(0), o.U16(0), o.U16(kW), o.U16(kH);
  o.End(strh);
  size_t strf = o.Begin("strf");
  o.U32(40), o.U32(kW), o.U32(kH), o.U16(1), o.U16(8), o.U32(0), o.U32(kW * kH), o.U32(0), o.U32(0), o.U32(256), o.U32(0);
  for (int i = 0; i < 256; ++i) o.U32(uint32_t(i) * 0x010101);  // greys
  o.End(strf);
  size_t indx = o.Begin("indx");
  o.U16(4), o.U8(0), o.U8(0), o.U32(uint32_t(l.parts.size())), o.Fcc("00db"), o.U32(0), o.U32(0), o.U32(0);
  const size_t super_entries = o.b.size();
  for (size_t i = 0; i < l.parts.size(); ++i) o.U64(0), o.U32(0), o.U32(uint32_t(l.parts[i].size()));
  o.End(indx);
  o.End(strl);
  o.End(hdrl);

  int chunk = 0, frame = 0;
  for (size_t part = 0; part < l.parts.size(); ++part) {
    size_t avix = part == 0 ? riff : o.Begin("RIFF", "AVIX");
    size_t movi = o.Begin("LIST", "movi");
    std::vector<size_t> data;  // where each chunk's pixels start
    for (size_t k = 0; k < l.parts[part].size(); ++k) {
      size_t c = o.Begin("00db");
      data.push_back(o.b.size());
      for (int i = 0; i < kW * kH; ++i) o.U8(uint32_t(10 + chunk));
      o.End(c);
      ++chunk;
    }
    // The standard index, inside the movie list, in the frame order the layout gives.
    const size_t ix = o.Begin("ix00");
    const uint64_t base = data.front() - 8;
    o.U16(2), o.U8(0), o.U8(1), o.U32(uint32_t(data.size())), o.Fcc("00db"), o.U64(base), o.U32(0);
    for (int k : l.parts[part]) {
      uint32_t size = kW * kH;
      if (frame == l.non_key) size |= 0x80000000u;
      o.U32(uint32_t(data[size_t(k)] - base)), o.U32(size);
      ++frame;
    }
    o.End(ix);
    const uint32_t ix_size = uint32_t(o.b.size() - ix) - (l.size_without_header ? 8 : 0);
    o.Patch64(super_entries + part * 16, ix);
    o.Patch32(super_entries + part * 16 + 8, ix_size);
    o.End(movi);
    if (part == 0 && l.stale_idx1) {
      size_t idx1 = o.Begin("idx1");
      for (size_t k = 0; k < data.size(); ++k) o.Fcc("00db"), o.U32(0x10), o.U32(uint32_t(data[k] - 8 - (movi + 8))), o.U32(kW * kH);
      o.End(idx1);
    }
    o.End(avix);
  }
  return o.b;
}

class OpenDml : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("/tmp/orbel_odml_"));
    AVIFileInit();
  }
  void TearDown() override {
    AVIFileExit();
    folder_.Leave();
  }
  ScratchFolder folder_;
};

TEST_P(OpenDml, FramesAreFoundThroughTheStandardIndexes) {
  const Layout& l = GetParam();
  {
    std::vector<uint8_t> bytes = BuildMovie(l);
    std::ofstream out("odml.avi", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<int> chunk_of_frame;
  int first = 0;
  for (const auto& p : l.parts) {
    for (int k : p) chunk_of_frame.push_back(first + k);
    first += int(p.size());
  }
  PAVISTREAM s = nullptr;
  ASSERT_EQ(AVIStreamOpenFromFile(&s, "odml.avi", streamtypeVIDEO, 0, OF_READ, nullptr), AVIERR_OK);
  EXPECT_EQ(AVIStreamLength(s), LONG(chunk_of_frame.size()));
  BITMAPINFOHEADER want{};
  want.biSize = sizeof want;
  want.biPlanes = 1;
  want.biBitCount = 8;
  PGETFRAME g = AVIStreamGetFrameOpen(s, &want);
  ASSERT_NE(g, nullptr);
  for (int f = int(chunk_of_frame.size()) - 1; f >= 0; --f) {
    auto* h = static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(g, f));
    ASSERT_NE(h, nullptr) << f;
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(h) + h->biSize + 256 * 4;
    EXPECT_EQ(bits[0], 10 + chunk_of_frame[size_t(f)]) << "frame " << f;
    EXPECT_EQ(bits[kW * kH - 1], 10 + chunk_of_frame[size_t(f)]) << "frame " << f;
  }
  EXPECT_EQ(AVIStreamGetFrame(g, LONG(chunk_of_frame.size())), nullptr);
  if (l.non_key >= 0) {
    EXPECT_FALSE(AVIStreamIsKeyFrame(s, l.non_key));
    EXPECT_TRUE(AVIStreamIsKeyFrame(s, 0));
  }
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OpenDml,
    ::testing::Values(Layout{"one_riff", {{2, 0, 1}}, false, false, 2},
                      Layout{"continued_in_avix_with_a_stale_idx1", {{1, 0}, {1, 0}}, true, false},
                      Layout{"index_sizes_without_headers", {{0, 1}, {1, 0}}, false, true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
