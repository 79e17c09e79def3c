// String, Integer and Association.
#include "classlib/values.h"

#include <cctype>
#include <cstring>
#include <iomanip>
#include <istream>
#include <ostream>

namespace {
// n leaves out the terminator, which is added here, so the source may be a piece from the middle
// of a longer text. The caller owns the buffer and frees it with delete[].
char* CopyText(const char* text, size_t n) {
  char* buffer = new char[n + 1];
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return buffer;
}
}  // namespace

// ---- String -------------------------------------------------------------------------------------

ClassDescriptor String::classDescriptor("String");

// A null pointer becomes an empty text, so text is not null and the other methods can call strlen
// on it unchecked.
String::String(const char* t) : text(CopyText(t ? t : "", t ? std::strlen(t) : 0)) {}

// The cast widens count before 1 is added, so where size_t has 64 bits the largest count does not
// wrap to a zero-sized buffer.
String::String(char c, uint32_t count) : text(new char[static_cast<size_t>(count) + 1]) {
  std::memset(text, static_cast<unsigned char>(c), count);
  text[count] = '\0';
}

String::String(const String& other) : text(CopyText(other.text, std::strlen(other.text))) {}

String::~String() { delete[] text; }

// Takes ownership of a terminated new[] buffer. The old text is freed here, so anything needed
// from it must already have been copied.
void String::take(char* buffer) {
  delete[] text;
  text = buffer;
}

String& String::operator=(const String& other) {
  if (this == &other) return *this;
  take(CopyText(other.text, std::strlen(other.text)));
  return *this;
}

String& String::operator=(const char* t) {
  if (t == text) return *this;
  // Copy before freeing: the text may point into the current buffer.
  take(CopyText(t ? t : "", t ? std::strlen(t) : 0));
  return *this;
}

const ClassDescriptor& String::isA() const { return classDescriptor; }

uint32_t String::length() const { return static_cast<uint32_t>(std::strlen(text)); }

uint32_t String::hash() const {
  uint32_t h = 0;
  // Runs from the last byte to the first: "ab" gives 98, then 98 * 128 + 97 = 12641. An empty text
  // hashes to 0.
  for (size_t i = std::strlen(text); i-- > 0;) {
    // Bytes from 128 up are sign-extended, so 0xE9 enters as -23 modulo 2^32, whether plain char
    // is signed or not.
    const uint32_t byte = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
    h = (h * 128u + byte) % 8388593u;
  }
  return h;
}

int String::less(const Object& other) const {
  if (&other.isA() != &classDescriptor) {
    ClassLibReportArgumentType("String::less -- argument type: ", other);
    return 0;
  }
  // strcmp compares bytes as unsigned values, so case counts ("B" orders before "a") and a prefix
  // orders first.
  return std::strcmp(text, static_cast<const String&>(other).text) < 0;
}

String String::operator+(const String& right) const {
  const size_t a = std::strlen(text), b = std::strlen(right.text);
  String result;
  char* buffer = new char[a + b + 1];
  std::memcpy(buffer, text, a);
  // The extra byte is the terminator of the right-hand text.
  std::memcpy(buffer + a, right.text, b + 1);
  result.take(buffer);
  return result;
}

void String::insert(char c, uint32_t pos) {
  const size_t len = std::strlen(text);
  // A position equal to the length appends; one beyond it leaves the text unchanged.
  if (pos > len) return;
  char* buffer = new char[len + 2];
  std::memcpy(buffer, text, pos);
  buffer[pos] = c;
  std::memcpy(buffer + pos + 1, text + pos, len - pos + 1);
  take(buffer);
}

// Inserting a string into itself works, because the new buffer is complete before take frees the
// old one.
void String::insert(const String& other, uint32_t pos) {
  const size_t len = std::strlen(text), n = std::strlen(other.text);
  if (pos > len) return;
  char* buffer = new char[len + n + 1];
  std::memcpy(buffer, text, pos);
  std::memcpy(buffer + pos, other.text, n);
  std::memcpy(buffer + pos + n, text + pos, len - pos + 1);
  take(buffer);
}

void String::erase(uint32_t pos, uint32_t count) {
  const size_t len = std::strlen(text);
  if (pos > len) return;
  // Comparing with len - pos avoids the overflow that pos + count could have.
  if (count > len - pos) count = static_cast<uint32_t>(len - pos);
  // The ranges can overlap, hence memmove, and the terminator moves along: erasing 3 at position 1
  // of "hello" moves "o" and its terminator, leaving "ho".
  std::memmove(text + pos, text + pos + count, len - pos - count + 1);
}

String String::substring(uint32_t pos, uint32_t count) const {
  const size_t len = std::strlen(text);
  String result;
  if (pos > len) return result;
  // Cuts the count to what is left: position 3 and count 10 in "hello" give "lo".
  if (count > len - pos) count = static_cast<uint32_t>(len - pos);
  result.take(CopyText(text + pos, count));
  return result;
}

// Answers a byte offset; an empty search text is found at 0.
int32_t String::find(const String& other) const {
  const char* at = std::strstr(text, other.text);
  return at ? static_cast<int32_t>(at - text) : -1;
}

void String::toLower() {
  // The cast is needed because tolower is undefined for negative values other than EOF.
  for (char* p = text; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}

void String::toUpper() {
  for (char* p = text; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

std::ostream& operator<<(std::ostream& os, const String& s) { return os << s.str(); }

std::istream& operator>>(std::istream& is, String& s) {
  char word[512] = "";
  is >> std::setw(sizeof word) >> word;
  s = word;
  return is;
}

// ---- Integer ------------------------------------------------------------------------------------

ClassDescriptor Integer::classDescriptor("Integer");

const ClassDescriptor& Integer::isA() const { return classDescriptor; }

uint32_t Integer::hash() const { return static_cast<uint32_t>(value); }

int Integer::less(const Object& other) const {
  // Another class answers 0 without the report that String and Association write.
  if (&other.isA() != &classDescriptor) return 0;
  return value < static_cast<const Integer&>(other).value;
}

// ---- Association --------------------------------------------------------------------------------

ClassDescriptor Association::classDescriptor("Association");

const ClassDescriptor& Association::isA() const { return classDescriptor; }

// Hash and less both look at the key alone, so associations with equal keys count as equal
// whatever their values.
uint32_t Association::hash() const { return key ? key->hash() : 0; }

int Association::less(const Object& other) const {
  if (&other.isA() != &classDescriptor) {
    ClassLibReportArgumentType("Association::less -- argument type: ", other);
    return 0;
  }
  const Association& o = static_cast<const Association&>(other);
  if (!key || !o.key) return 0;
  return key->less(*o.key);
}
