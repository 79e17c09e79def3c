// The archive reader refuses malformed archives as a whole.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/kernel/resarchive.h"
#include "platform/resource.h"
#include "support/rc_support.h"

namespace {

namespace ra = plat::kernel::resarchive;

// Builds a small good archive with the resource compiler, then cuts it short or overwrites single
// fields and expects both Parse and RegisterResourceArchive to refuse the result. The damages
// patch bytes at offsets counted from the header and entry sizes, so they depend on the order in
// which Valid's two resources are written. The last test goes the other way: the archive itself is
// accepted, but a string block inside it is broken, and LoadString has to cope with that.
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  // The low byte goes first: 0x12345 is stored as 45 23 01 00.
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> Valid() {
  return orbel::test::CompileRcScript(R"(
1 RCDATA BEGIN "one" END
NAMED TILE BEGIN 1, 2, 3 END
)");
}

TEST(ArchiveReader, ReadsWhatTheCompilerWrites) {
  std::vector<uint8_t> a = Valid();
  auto entries = ra::Parse(a);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[1].type, ra::ResId::Name("TILE"));
  EXPECT_EQ((*entries)[1].name, ra::ResId::Name("NAMED"));
  EXPECT_EQ((*entries)[1].data.size(), 6u);
  // The data must start a multiple of four bytes from the archive's start. Comparing remainders
  // keeps the check true wherever the vector's buffer happens to lie.
  EXPECT_EQ(reinterpret_cast<uintptr_t>((*entries)[1].data.data()) % 4, reinterpret_cast<uintptr_t>(a.data()) % 4);
}

TEST(ArchiveReader, EveryTruncationIsRefused) {
  std::vector<uint8_t> a = Valid();
  for (size_t n = 0; n < a.size(); ++n) {
    std::vector<uint8_t> cut(a.begin(), a.begin() + n);
    EXPECT_FALSE(ra::Parse(cut)) << "accepted the first " << n << " bytes";
    EXPECT_EQ(plat::RegisterResourceArchive(cut.data(), cut.size()), nullptr);
  }
}

TEST(ArchiveReader, DamagedFieldsAreRefused) {
  const std::vector<uint8_t> good = Valid();
  // Entry 0 has a numeric type and name, entry 1 has names for both, so the damages to name
  // records go to e1.
  const size_t e0 = ra::kHeaderSize, e1 = ra::kHeaderSize + ra::kEntrySize;
  struct Damage {
    const char* what;
    void (*apply)(std::vector<uint8_t>&, size_t e0, size_t e1);
  };
  const Damage damages[] = {
      {"magic", [](auto& b, size_t, size_t) { b[0] = 'X'; }},
      {"version", [](auto& b, size_t, size_t) { Set32(b, 8, 2); }},
      {"count too large", [](auto& b, size_t, size_t) { Set32(b, 12, 0x10000000); }},
      {"count just too large", [](auto& b, size_t, size_t) { Set32(b, 12, uint32_t((b.size() - 24) / 20 + 1)); }},
      {"size larger", [](auto& b, size_t, size_t) { Set32(b, 16, uint32_t(b.size() + 4)); }},
      {"size smaller", [](auto& b, size_t, size_t) { Set32(b, 16, uint32_t(b.size() - 4)); }},
      {"type id zero", [](auto& b, size_t e0, size_t) { Set32(b, e0, 0); }},
      {"type neither number nor name", [](auto& b, size_t e0, size_t) { Set32(b, e0, 0x12345); }},
      {"name record outside", [](auto& b, size_t, size_t e1) { Set32(b, e1 + 4, 0x80000000u | 0x7FFFFFF0u); }},
      {"name record inside the header", [](auto& b, size_t, size_t e1) { Set32(b, e1 + 4, 0x80000000u | 2); }},
      {"name not upper case", [](auto& b, size_t, size_t e1) {
         // The low 16 bits of the field are enough for the record's offset in so small an archive,
         // and they leave out the flag in the top bit. The first letter sits two bytes into the
         // record.
         size_t rec = (b[e1 + 4] | b[e1 + 5] << 8);
         b[rec + 2] = 't';
       }},
      {"data offset outside", [](auto& b, size_t e0, size_t) { Set32(b, e0 + 8, 0xFFFFFFF0u); }},
      {"data offset misaligned", [](auto& b, size_t e0, size_t) { Set32(b, e0 + 8, 0x41); }},
      {"data offset in the entry table", [](auto& b, size_t e0, size_t) { Set32(b, e0 + 8, 24); }},
      {"data size past the end", [](auto& b, size_t e0, size_t) { Set32(b, e0 + 12, 0xFFFFFFFFu); }},
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> b = good;
    d.apply(b, e0, e1);
    std::string error;
    EXPECT_FALSE(ra::Parse(b, &error)) << d.what;
    EXPECT_FALSE(error.empty()) << d.what;
    // Cleared so that the code left by the previous damage cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(plat::RegisterResourceArchive(b.data(), b.size()), nullptr) << d.what;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT)) << d.what;
  }
}

TEST(ArchiveReader, ContentOfABrokenStringBlockIsReadWithinItsBounds) {
  // A string-table block whose counts run past its end: LoadString answers nothing rather than
  // reading beyond the resource.
  HINSTANCE m = orbel::test::RegisterRcScript("1 6 BEGIN 0, 500, 0x41 END\n");
  ASSERT_NE(m, nullptr);
  char buf[16];
  EXPECT_EQ(LoadString(m, 0, buf, sizeof buf), 0);
  // String 0 has length 0. String 1 claims 500 characters with a single word left, so at most that
  // one may come back.
  EXPECT_LE(LoadString(m, 1, buf, sizeof buf), 1);
  EXPECT_EQ(LoadString(m, 9, buf, sizeof buf), 0);
  plat::UnregisterResourceArchive(m);
}

}  // namespace
