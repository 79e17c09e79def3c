// Reading the resource archive's header and entry table, every offset and length checked.
#include "platform/kernel/resarchive.h"

#include <cstring>

namespace plat::kernel::resarchive {

namespace {

// Turns the raw bytes of an archive into a list of entries, or refuses the archive at the first
// malformed part. Parse settles the header, the total size and the room for the table before it
// walks the entries, and ReadId decodes each type and name. The two number readers check no bounds
// themselves, so a range test must come before each use. Entry data is handed out as views into
// the input, while names are copied.
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t ReadU16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Always answers false, so a check can report and return in one statement; the caller may pass no
// error string.
bool Fail(std::string* error, std::string what) {
  if (error) *error = std::move(what);
  return false;
}

// Decodes one id field; a name record must lie wholly inside the archive.
bool ReadId(std::span<const uint8_t> bytes, uint32_t raw, ResId* out, std::string* error) {
  if (raw != 0 && raw < 0x10000) {
    *out = ResId::Number(uint16_t(raw));
    return true;
  }
  if ((raw & kNameFlag) == 0) return Fail(error, "resource id is neither a number nor a name");
  size_t at = raw & ~kNameFlag;
  // The offset is compared with the size before the subtraction, which would otherwise wrap for an
  // offset past the end.
  if (at < kHeaderSize || at > bytes.size() || bytes.size() - at < 2) return Fail(error, "name record outside the archive");
  size_t len = ReadU16(bytes, at);
  if (len == 0) return Fail(error, "empty resource name");
  if (bytes.size() - at - 2 < len) return Fail(error, "name record runs past the end of the archive");
  out->number = 0;
  out->name.assign(reinterpret_cast<const char*>(bytes.data() + at + 2), len);
  if (out->name.find('\0') != std::string::npos) return Fail(error, "resource name holds a NUL");
  // Names are stored as lookups see them: upper case, and never "#123", which means a number.
  if (UpperName(out->name) != out->name) return Fail(error, "resource name not stored in upper case");
  // "#12" is refused because a lookup reads it as the number 12; "#" alone and "#12A" remain
  // names.
  if (out->name[0] == '#' && out->name.size() > 1 &&
      out->name.find_first_not_of("0123456789", 1) == std::string::npos)
    return Fail(error, "resource name spells a number");
  return true;
}

}  // namespace

std::optional<std::vector<Entry>> Parse(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() < kHeaderSize) {
    Fail(error, "archive shorter than its header");
    return std::nullopt;
  }
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    Fail(error, "not a resource archive (bad magic)");
    return std::nullopt;
  }
  if (ReadU32(bytes, 8) != kVersion) {
    Fail(error, "unknown archive version");
    return std::nullopt;
  }
  uint64_t count = ReadU32(bytes, 12);
  uint64_t total = ReadU32(bytes, 16);
  if (total != bytes.size()) {
    Fail(error, total > bytes.size() ? "archive is truncated" : "archive size field does not match");
    return std::nullopt;
  }
  // Dividing the room avoids multiplying an unchecked count: 64 bytes leave 40 after the header,
  // enough for 2 entries.
  if (count > (bytes.size() - kHeaderSize) / kEntrySize) {
    Fail(error, "entry table runs past the end of the archive");
    return std::nullopt;
  }
  size_t data_start = kHeaderSize + size_t(count) * kEntrySize;

  std::vector<Entry> entries;
  entries.reserve(size_t(count));
  for (size_t i = 0; i < count; ++i) {
    size_t at = kHeaderSize + i * kEntrySize;
    Entry e;
    if (!ReadId(bytes, ReadU32(bytes, at), &e.type, error) || !ReadId(bytes, ReadU32(bytes, at + 4), &e.name, error))
      return std::nullopt;
    uint64_t offset = ReadU32(bytes, at + 8);
    uint64_t size = ReadU32(bytes, at + 12);
    e.language = ReadU16(bytes, at + 16);
    // With one entry, data may start at 24 + 20 = 44 at the earliest. The offset is tested before
    // it is subtracted, so the size test cannot wrap; an empty entry may sit exactly at the end.
    if (offset % kDataAlign != 0 || offset < data_start || offset > bytes.size() || size > bytes.size() - offset) {
      Fail(error, "entry data lies outside the archive");
      return std::nullopt;
    }
    e.data = bytes.subspan(size_t(offset), size_t(size));
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace plat::kernel::resarchive
