// The printf engine of the program's run time: the platform's conversions with three-digit
// exponents, and wsprintf's smaller set.
#define ORBEL_NO_CRT_REMAP
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/crt.h"

namespace plat::crt {
namespace {

// Where the arguments come from: an array of typed arguments, or a va_list read by the format.
class Source {
 public:
  // Each call consumes exactly one argument, so the formatter must ask in the order the format
  // names them: star width, star precision, then the value.
  virtual ~Source() = default;
  // An integer for a conversion with a length of `bits` (0: as the argument is, or int).
  virtual FmtArg Integer(int bits) = 0;
  virtual double Float() = 0;
  virtual FmtArg PointerOrString() = 0;
};

// Converts between kinds, so a mismatch between format and argument still gives a defined kind of
// value: a double of 3.9 under %d prints 3, and a signed 7 under %f prints as 7.0.
class ArraySource : public Source {
 public:
  ArraySource(const FmtArg* args, size_t count) : args_(args), count_(count) {}
  FmtArg Integer(int bits) override {
    FmtArg a = Next();
    if (a.kind == FmtArg::Double) {
      a.kind = FmtArg::Signed;
      a.i = static_cast<long long>(a.d);
      a.bits = 64;
    } else if (a.kind == FmtArg::Pointer || a.kind == FmtArg::String) {
      a.kind = FmtArg::Unsigned;
      a.u = reinterpret_cast<uintptr_t>(a.p);
      a.bits = 64;
    }
    // A length in the format replaces the argument's own width. The value is not cut here; the
    // formatter masks it later, so 300 under %hhd prints 44. Zero keeps the width the argument
    // came with.
    if (bits) a.bits = bits;
    return a;
  }
  double Float() override {
    FmtArg a = Next();
    if (a.kind == FmtArg::Double) return a.d;
    if (a.kind == FmtArg::Signed) return static_cast<double>(a.i);
    if (a.kind == FmtArg::Unsigned) return static_cast<double>(a.u);
    // A pointer or string under a floating conversion gives zero, but its slot is still used up,
    // so later arguments stay in step.
    return 0.0;
  }
  FmtArg PointerOrString() override {
    FmtArg a = Next();
    if (a.kind == FmtArg::Unsigned || a.kind == FmtArg::Signed) {
      // A pointer that travelled as a pointer-sized integer (DWORD_PTR, LPARAM).
      a.p = a.bits == 64 ? reinterpret_cast<const void*>(static_cast<uintptr_t>(a.u)) : nullptr;
      a.kind = FmtArg::Pointer;
    } else if (a.kind == FmtArg::Double) {
      a.kind = FmtArg::Pointer;
      a.p = nullptr;
    }
    return a;
  }

 private:
  // The index only moves while it is below the count, so the array may be null when the count is
  // zero.
  FmtArg Next() {
    if (index_ < count_) return args_[index_++];
    FmtArg none{};
    none.kind = FmtArg::Signed;
    none.bits = 32;
    return none;  // a missing argument prints as 0 rather than reading past the end
  }
  const FmtArg* args_;
  size_t count_;
  size_t index_ = 0;
};

// A va_list carries no types, so the format alone decides what is read, and the caller's arguments
// must match it. The list is copied, so reading here leaves the caller's own list for the caller
// to end.
class VaSource : public Source {
 public:
  explicit VaSource(va_list ap) { va_copy(ap_, ap); }
  ~VaSource() override { va_end(ap_); }
  FmtArg Integer(int bits) override {
    FmtArg a{};
    a.kind = FmtArg::Signed;
    // The 8- and 16-bit lengths still read a whole int, because C promotes smaller integers when
    // they pass through an ellipsis. The kind is Signed even for %u; masking to the width later
    // turns -1 back into 4294967295.
    a.bits = bits ? bits : 32;
    if (a.bits == 64)
      a.i = va_arg(ap_, long long);
    else
      a.i = va_arg(ap_, int);
    return a;
  }
  double Float() override { return va_arg(ap_, double); }
  FmtArg PointerOrString() override {
    FmtArg a{};
    a.kind = FmtArg::Pointer;
    a.bits = 64;
    a.p = va_arg(ap_, const void*);
    return a;
  }

 private:
  va_list ap_;
};

// Widths and precisions beyond this are taken as this (a megabyte of padding is plenty).
constexpr int kMaxWidth = 1 << 20;

// One conversion's parsed form, built afresh at each percent sign. A precision of -1 means none
// was given, which differs from 0: zero under %d prints "0", but under %.0d prints nothing.
struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;
  int precision = -1;
  int bits = 0;  // 0: as the argument is
  char conv = 0;
};

// Width is a minimum, so longer text is never cut. With width 8, prefix "-" and body "42" give
// "-42     " when left-aligned, "-0000042" with zeros and "     -42" otherwise. Left is tested
// before zero, so '-' wins when both flags are set. The prefix is kept apart from the body so that
// zeros can go between them.
void Pad(std::string& out, const Spec& s, const std::string& prefix, const std::string& body, bool zero_ok) {
  size_t len = prefix.size() + body.size();
  size_t width = s.width > 0 ? static_cast<size_t>(s.width) : 0;
  if (len >= width) {
    out += prefix;
    out += body;
  } else if (s.left) {
    out += prefix;
    out += body;
    out.append(width - len, ' ');
  } else if (s.zero && zero_ok) {
    out += prefix;
    out.append(width - len, '0');
    out += body;
  } else {
    out.append(width - len, ' ');
    out += prefix;
    out += body;
  }
}

void Integer(std::string& out, const Spec& s, FmtArg a) {
  int bits = a.bits ? a.bits : 32;
  bool is_signed = s.conv == 'd' || s.conv == 'i';
  // A shift by 64 is undefined, so the full-width mask is spelled out.
  unsigned long long mask = bits >= 64 ? ~0ull : ((1ull << bits) - 1);
  unsigned long long raw = a.kind == FmtArg::Signed ? static_cast<unsigned long long>(a.i) : a.u;
  raw &= mask;
  bool negative = false;
  unsigned long long mag = raw;
  // The sign is taken from the top bit of the chosen width, not of the argument. 40000 under %hd
  // is 0x9C40, whose bit 15 is set, so the magnitude is 0x63C0 and it prints as -25536.
  if (is_signed && bits < 64 && (raw >> (bits - 1)) & 1) {
    negative = true;
    mag = ((~raw) & mask) + 1;
  } else if (is_signed && bits >= 64 && static_cast<long long>(raw) < 0) {
    negative = true;
    // Unsigned subtraction also gives the right magnitude for the lowest 64-bit value, which has
    // no positive signed counterpart.
    mag = 0ull - raw;
  }
  unsigned base = s.conv == 'o' ? 8 : (s.conv == 'x' || s.conv == 'X') ? 16 : 10;
  const char* digits = s.conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string body;
  for (unsigned long long v = mag; v; v /= base) body.insert(body.begin(), digits[v % base]);
  // The digit loop yields nothing for zero. Without a precision that becomes "0"; with one, only
  // the padding to that many digits is printed, so %.3d of 0 gives "000".
  if (s.precision < 0 && body.empty()) body = "0";
  if (s.precision >= 0 && body.size() < static_cast<size_t>(s.precision))
    body.insert(0, static_cast<size_t>(s.precision) - body.size(), '0');
  std::string prefix;
  if (negative)
    prefix = "-";
  else if (is_signed && s.plus)
    prefix = "+";
  else if (is_signed && s.space)
    prefix = " ";
  if (s.alt && mag != 0 && base == 16) prefix += s.conv == 'X' ? "0X" : "0x";
  // The octal mark is a digit, not a prefix, and is added only when padding has not already put a
  // zero in front. It also makes %#.0o of 0 print "0".
  if (s.alt && base == 8 && (body.empty() || body[0] != '0')) body.insert(0, "0");
  // An explicit precision switches off zero padding: %08.3d of 5 is padded with spaces to "
  // 005".
  Pad(out, s, prefix, body, s.precision < 0);
}

// The platform writes at least three exponent digits: 1.5e+003, 2E-010.
std::string WidenExponent(std::string text) {
  size_t e = text.find_first_of("eE");
  if (e == std::string::npos || e + 1 >= text.size()) return text;
  size_t d = e + 1;
  if (text[d] == '+' || text[d] == '-') ++d;
  size_t n = 0;
  while (d + n < text.size() && text[d + n] >= '0' && text[d + n] <= '9') ++n;
  // For "1.5e+03" the digits start at index 5 and n is 2, so one zero goes in to make "1.5e+003".
  // Exponents of three digits stay as they are, and "inf" and "nan" have no 'e' to find.
  if (n > 0 && n < 3) text.insert(d, 3 - n, '0');
  return text;
}

// The host's snprintf formats the magnitude only; sign, width and padding are added here.
// Otherwise the host would pad before the exponent is widened, and the field would come out too
// long.
void Float(std::string& out, const Spec& s, double v) {
  char fmt[16];
  char* f = fmt;
  *f++ = '%';
  if (s.alt) *f++ = '#';
  if (s.precision >= 0) {
    *f++ = '.';
    *f++ = '*';
  }
  *f++ = s.conv;
  *f = '\0';
  // The returned n is the length the whole text needs, even when it does not fit. 1e308 under
  // %.300f needs 309 digits, a point and 300 decimals, 610 characters, so it takes the second pass
  // below. Precisions above 300 count as 300.
  char buf[512];
  double mag = std::signbit(v) ? -v : v;
  int n = s.precision >= 0 ? std::snprintf(buf, sizeof buf, fmt, s.precision > 300 ? 300 : s.precision, mag)
                           : std::snprintf(buf, sizeof buf, fmt, mag);
  std::string body(buf, n > 0 ? (static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1) : 0);
  if (s.conv == 'f' && static_cast<size_t>(n) >= sizeof buf) {  // a huge %f: let the host size it
    std::string big(static_cast<size_t>(n) + 1, '\0');
    if (s.precision >= 0)
      std::snprintf(big.data(), big.size(), fmt, s.precision > 300 ? 300 : s.precision, mag);
    else
      std::snprintf(big.data(), big.size(), fmt, mag);
    big.resize(static_cast<size_t>(n));
    body = big;
  }
  if (s.conv != 'a' && s.conv != 'A') body = WidenExponent(body);
  // Testing the sign bit rather than v < 0 keeps the minus on negative zero. A NaN never gets a
  // minus, and infinities and NaNs are padded with spaces even under the zero flag.
  std::string prefix = std::signbit(v) && !std::isnan(v) ? "-" : s.plus ? "+" : s.space ? " " : "";
  Pad(out, s, prefix, body, std::isfinite(v));
}

void Text(std::string& out, const Spec& s, const char* str) {
  if (!str) str = "(null)";
  size_t len = s.precision >= 0 ? strnlen(str, static_cast<size_t>(s.precision)) : std::strlen(str);
  Pad(out, s, "", std::string(str, len), true);  // the platform pads strings with zeros when asked
}

// Pointers print as the platform printed them: upper-case hex, 8 digits or 16 for a wide value.
void Pointer(std::string& out, const Spec& s, const void* p) {
  char buf[32];
  uintptr_t v = reinterpret_cast<uintptr_t>(p);
  std::snprintf(buf, sizeof buf, v > 0xFFFFFFFFu ? "%016llX" : "%08llX", static_cast<unsigned long long>(v));
  Spec t = s;
  t.zero = false;
  Pad(out, t, "", buf, false);
}

// Walks the format once, copying plain text and parsing each conversion as flags, width,
// precision, length and letter. `user` selects the wsprintf subset: the '+' and space flags, stars
// and most lengths are not recognised there, so such a character is taken as the conversion letter
// and printed.
std::string Run(const char* format, Source& src, bool user) {
  std::string out;
  if (!format) return out;
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    const char* start = p++;
    Spec s;
    for (;; ++p) {
      if (*p == '-') s.left = true;
      else if (*p == '0') s.zero = true;
      else if (*p == '#') s.alt = true;
      else if (*p == '+' && !user) s.plus = true;
      else if (*p == ' ' && !user) s.space = true;
      else break;
    }
    if (*p == '*' && !user) {
      long long w = src.Integer(32).i;
      // A negative star width means left alignment in its absolute value, so -6 acts like "%-6".
      if (w < 0) {
        s.left = true;
        w = -w;
      }
      s.width = w > kMaxWidth ? kMaxWidth : static_cast<int>(w);
      ++p;
    } else {
      // Digits stop adding up once the cap is reached, so the value stays below about ten times
      // the cap and cannot overflow an int. The remaining digits are still skipped.
      for (s.width = 0; *p >= '0' && *p <= '9'; ++p)
        if (s.width < kMaxWidth) s.width = s.width * 10 + (*p - '0');
      if (s.width > kMaxWidth) s.width = kMaxWidth;
    }
    if (*p == '.') {
      ++p;
      if (*p == '*' && !user) {
        long long prec = src.Integer(32).i;
        // A negative star precision counts as none given, while a bare point with no digits means
        // 0.
        s.precision = prec < 0 ? -1 : prec > kMaxWidth ? kMaxWidth : static_cast<int>(prec);
        ++p;
      } else {
        for (s.precision = 0; *p >= '0' && *p <= '9'; ++p)
          if (s.precision < kMaxWidth) s.precision = s.precision * 10 + (*p - '0');
        if (s.precision > kMaxWidth) s.precision = kMaxWidth;
      }
    }
    // Length: h hh l ll L q j z t I I32 I64.
    if (p[0] == 'h' && p[1] == 'h' && !user) s.bits = 8, p += 2;
    else if (*p == 'h') s.bits = 16, ++p;
    else if (p[0] == 'l' && p[1] == 'l' && !user) s.bits = 64, p += 2;
    else if (*p == 'l') s.bits = 32, ++p;
    else if ((*p == 'L' || *p == 'q' || *p == 'j') && !user) s.bits = 64, ++p;
    else if ((*p == 'z' || *p == 't') && !user) s.bits = 64, ++p;
    else if (p[0] == 'I' && p[1] == '6' && p[2] == '4' && !user) s.bits = 64, p += 3;
    else if (p[0] == 'I' && p[1] == '3' && p[2] == '2' && !user) s.bits = 32, p += 3;
    else if (*p == 'I' && !user) s.bits = 64, ++p;
    // An `l` with a typed argument means the platform's 32-bit long: take the argument as it is
    // (a host long holding a LONG value prints whole), not cut to 32 bits.
    int want = s.bits == 32 ? 0 : s.bits;
    s.conv = *p;
    // The format ended inside a conversion, so its text is copied as written: "50%" prints "50%".
    if (!*p) {
      out.append(start, p);
      break;
    }
    ++p;
    switch (s.conv) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
        Integer(out, s, src.Integer(want));
        break;
      case 'o':
        if (user) {
          out += 'o';
          break;
        }
        Integer(out, s, src.Integer(want));
        break;
      // The character goes in as a one-byte string, so a zero byte is kept and counted in the
      // length. Precision has no effect.
      case 'c': {
        char c = static_cast<char>(src.Integer(32).i);
        Spec t = s;
        Pad(out, t, "", std::string(1, c), true);
        break;
      }
      case 's': {
        FmtArg a = src.PointerOrString();
        Text(out, s, static_cast<const char*>(a.p));
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        // The subset has no floating conversions: the letter is printed and no argument is
        // consumed.
        if (user) {
          out += s.conv;
          break;
        }
        Float(out, s, src.Float());
        break;
      case 'p':
        if (user) {
          out += 'p';
          break;
        }
        Pointer(out, s, src.PointerOrString().p);
        break;
      case 'n':
        // The pointer is still consumed, so the arguments after it stay in step.
        src.PointerOrString();  // never written: the platform refuses %n too
        break;
      case '%':
        out += '%';
        break;
      default:
        out += s.conv;  // an unknown conversion prints its letter
        break;
    }
  }
  return out;
}

}  // namespace

std::string FormatArgs(const char* format, const FmtArg* args, size_t count, bool user_subset) {
  ArraySource src(args, count);
  return Run(format, src, user_subset);
}

std::string FormatVa(const char* format, va_list ap, bool user_subset) {
  VaSource src(ap);
  return Run(format, src, user_subset);
}

// Writes by length, so zero bytes from %c reach the stream. A short write returns -1 even though
// part of the text may have gone out.
int WriteOut(FILE* stream, const std::string& text) {
  if (!stream) return -1;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return -1;
  return static_cast<int>(text.size());
}

// There is no bound here: the buffer must hold the whole text and its terminator.
int CopySprintf(char* buffer, const std::string& text) {
  if (!buffer) return -1;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

// With count 4, "abc" is stored with its terminator and returns 3, "abcd" fills the buffer without
// one and returns 4, and "abcde" stores "abcd" and returns -1. Callers must terminate the buffer
// themselves in the last two cases.
int CopySnprintf(char* buffer, size_t count, const std::string& text) {
  if (!buffer && count) return -1;
  if (text.size() < count) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
  }
  if (count) std::memcpy(buffer, text.data(), count);
  return text.size() == count ? static_cast<int>(count) : -1;
}

int CopyWsprintf(char* buffer, const std::string& text) {
  if (!buffer) return 0;
  // At most 1023 characters plus the terminator are stored, so a buffer of 1024 bytes is enough
  // for any format.
  size_t n = text.size() < 1023 ? text.size() : 1023;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace plat::crt

// The text is complete before the buffer is touched, so an argument may point into the buffer
// itself.
int plat_vsprintf(char* buffer, const char* format, va_list ap) {
  return plat::crt::CopySprintf(buffer, plat::crt::FormatVa(format, ap, false));
}

int plat_vprintf(const char* format, va_list ap) {
  return plat::crt::WriteOut(stdout, plat::crt::FormatVa(format, ap, false));
}

int plat_vfprintf(FILE* stream, const char* format, va_list ap) {
  return plat::crt::WriteOut(stream, plat::crt::FormatVa(format, ap, false));
}

int _vsnprintf(char* buffer, size_t count, const char* format, va_list ap) {
  return plat::crt::CopySnprintf(buffer, count, plat::crt::FormatVa(format, ap, false));
}

int wvsprintf(LPSTR buffer, LPCSTR format, va_list ap) {
  return plat::crt::CopyWsprintf(buffer, plat::crt::FormatVa(format, ap, true));
}
