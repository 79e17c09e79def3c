// A bounds-checked reader over the binary templates of the resource archive (menus, dialogs,
// accelerators): little-endian words, NUL-ended UTF-16 strings turned into Windows-1252, the
// "string or ordinal" fields of dialog templates, and DWORD alignment from the template's start.
// Every read past the end sets the failed flag and answers zero, so parsers check once per item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat::user::dlg {

// A dialog template field that is either a number (0xFFFF, then the ordinal) or a string.
struct SzOrOrd {
  bool is_ordinal = false;
  uint16_t ordinal = 0;
  std::string text;  // Windows-1252
  bool empty() const { return !is_ordinal && text.empty(); }
};

class TemplateReader {
 public:
  TemplateReader(const void* data, size_t size) : base_(static_cast<const uint8_t*>(data)), size_(size) {}

  uint16_t Word();
  uint32_t Dword();
  uint8_t Byte();
  std::string String();   // NUL-ended UTF-16 → Windows-1252 (characters it lacks become '?')
  SzOrOrd StringOrOrdinal();
  void Skip(size_t bytes);
  void AlignDword();      // to a multiple of 4 from the template's first byte
  void Seek(size_t offset);

  size_t Offset() const { return pos_; }
  size_t Remaining() const { return failed_ ? 0 : size_ - pos_; }
  bool Failed() const { return failed_; }
  const uint8_t* Here() const { return base_ + pos_; }

 private:
  bool Need(size_t bytes);
  const uint8_t* base_;
  size_t size_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// UTF-16 code units → Windows-1252.
std::string Utf16ToAnsi(const uint16_t* units, size_t count);

}  // namespace plat::user::dlg
