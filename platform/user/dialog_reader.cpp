// The bounds-checked reader of binary templates: words, strings, string-or-ordinal fields and
// DWORD alignment.
#include "platform/user/dialog_reader.h"

#include "platform/kernel/cp1252.h"

namespace plat::user::dlg {

// Decodes little-endian template bytes through one cursor and a sticky failure flag. Reads and
// skips pass through Need, which refuses a request larger than the bytes left and leaves the
// cursor where it was; from then on reads answer zero or an empty string, so a caller can read
// several fields and test Failed once. Strings are gathered as UTF-16 units and handed to
// Utf16ToAnsi, which goes through UTF-8 to reach Windows-1252.
bool TemplateReader::Need(size_t bytes) {
  // pos_ never passes size_, so the subtraction cannot wrap, while pos_ + bytes could for a huge
  // request.
  if (failed_ || bytes > size_ - pos_) {
    failed_ = true;
    return false;
  }
  return true;
}

uint8_t TemplateReader::Byte() {
  if (!Need(1)) return 0;
  return base_[pos_++];
}

uint16_t TemplateReader::Word() {
  if (!Need(2)) return 0;
  uint16_t v = static_cast<uint16_t>(base_[pos_] | (base_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

uint32_t TemplateReader::Dword() {
  uint32_t lo = Word();
  uint32_t hi = Word();
  return lo | (hi << 16);
}

void TemplateReader::Skip(size_t bytes) {
  if (Need(bytes)) pos_ += bytes;
}

void TemplateReader::Seek(size_t offset) {
  if (failed_ || offset > size_) {
    failed_ = true;
    return;
  }
  pos_ = offset;
}

void TemplateReader::AlignDword() {
  // At position 5 this gives 4 - 1 = 3 and the cursor lands on 8; the outer mask turns the 4 of an
  // aligned position into 0.
  size_t pad = (4 - (pos_ & 3)) & 3;
  // A template may end right after its last item without the final padding.
  if (pad > size_ - pos_) pad = size_ - pos_;
  pos_ += pad;
}

std::string TemplateReader::String() {
  std::u16string units;
  for (;;) {
    if (!Need(2)) return {};
    uint16_t u = Word();
    if (u == 0) break;
    units.push_back(static_cast<char16_t>(u));
  }
  return Utf16ToAnsi(reinterpret_cast<const uint16_t*>(units.data()), units.size());
}

SzOrOrd TemplateReader::StringOrOrdinal() {
  SzOrOrd out;
  size_t start = pos_;
  uint16_t first = Word();
  if (failed_) return out;
  if (first == 0xFFFF) {
    out.is_ordinal = true;
    out.ordinal = Word();
    return out;
  }
  if (first == 0) return out;
  // The word just read is also the string's first character, so the cursor goes back for String to
  // read it again.
  pos_ = start;
  out.text = String();
  return out;
}

std::string Utf16ToAnsi(const uint16_t* units, size_t count) {
  std::string utf8;
  utf8.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = '?';
    }
    if (cp < 0x80) {
      utf8.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      utf8.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      utf8.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return plat::kernel::Utf8ToCp1252(utf8);
}

}  // namespace plat::user::dlg
