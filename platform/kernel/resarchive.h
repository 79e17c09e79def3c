// The resource archive: the one file the resource compiler writes and the kernel's resource calls
// read. Every resource of a module lives in it, each entry's bytes in the platform's standard
// binary resource format (dialog and menu templates, accelerator tables, string-table blocks,
// packed DIBs, icon and cursor directories and images, raw RCDATA and custom types).
//
// Layout (all numbers little-endian):
//
//   offset  size  field
//        0     8  magic "ORBELRES"
//        8     4  version, 1
//       12     4  entry count N
//       16     4  total size of the archive in bytes
//       20     4  reserved, 0
//       24  20*N  entries, each:
//                   u32 type      resource type (see "ids" below)
//                   u32 name      resource name (see "ids" below)
//                   u32 offset    start of the entry's data, from the start of the archive; a
//                                 multiple of 4
//                   u32 size      bytes of data
//                   u16 language  LANGID (0 for neutral)
//                   u16 flags     0
//   then name records and data blobs, in any order, within the total size.
//
// Ids: a value below 0x10000 is a numeric id (1..65535). A value with bit 31 set names a string:
// the low 31 bits are the archive offset of a name record, a u16 length L followed by L bytes of
// Windows-1252 text, already upper case (names compare without regard to case) and never "#"
// followed by digits (that spelling means a number). Name records need no alignment. Any other
// value is malformed.
//
// The reader checks every field against the archive's size before it hands anything out, so a
// truncated or garbage archive is refused as a whole rather than read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::kernel::resarchive {

inline constexpr char kMagic[8] = {'O', 'R', 'B', 'E', 'L', 'R', 'E', 'S'};
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderSize = 24;
inline constexpr size_t kEntrySize = 20;
inline constexpr uint32_t kNameFlag = 0x80000000u;
inline constexpr size_t kDataAlign = 4;

// A resource type or name: a number, or an upper-case name.
struct ResId {
  uint16_t number = 0;  // 0 when this is a name
  std::string name;     // empty when this is a number

  bool is_name() const { return number == 0; }
  static ResId Number(uint16_t n) { return ResId{n, {}}; }
  static ResId Name(std::string upper) { return ResId{0, std::move(upper)}; }
  friend bool operator==(const ResId&, const ResId&) = default;
};

struct Entry {
  ResId type;
  ResId name;
  uint16_t language = 0;
  std::span<const uint8_t> data;  // into the archive's bytes
};

// Reads an archive held in memory. The entries point into `bytes`, which must outlive them.
// Answers nothing and fills `error` when any part of the archive is malformed.
std::optional<std::vector<Entry>> Parse(std::span<const uint8_t> bytes, std::string* error = nullptr);

// Upper-cases a resource name the way names are stored: ASCII letters and the Windows-1252
// lower-case letters. Inline: the resource compiler shares it without linking the layer.
inline std::string UpperName(std::string_view name) {
  std::string out(name);
  for (char& ch : out) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c -= 0x20;
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c -= 0x20;
    else if (c == 0x9A || c == 0x9C || c == 0x9E) c -= 0x10;
    else if (c == 0xFF) c = 0x9F;
    ch = static_cast<char>(c);
  }
  return out;
}

}  // namespace plat::kernel::resarchive
