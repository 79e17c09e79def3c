// The C run time as the program knew it: stdio on Windows paths with text modes that translate
// CR LF, rand with RAND_MAX 32767, _access/_chdir/_chdrive/_getcwd and friends, wsprintf, and a
// printf family whose %e/%E/%g write three exponent digits ("1.0E+003").
//
// Names that glibc also defines are remapped to plat_ functions by macros, so the program's calls
// compile unchanged:
//   fopen  rename  rand  srand  RAND_MAX
//   printf  fprintf  sprintf  vprintf  vfprintf  vsprintf  sscanf  fscanf
// The macros are function-like (`printf` alone, as in a format attribute, is left alone), and the
// standard headers are included first, so <cstdio> or <cstdlib> included later changes nothing;
// std::fopen, std::sprintf, std::rand … reach the same functions; std::filesystem::rename is
// forwarded. `remove` is left alone: the program's containers have remove operations of their own,
// so a file is deleted through _unlink (or plat_remove) on its Windows path.
// Layer code that means the host's own stdio (binary files opened with "r", 64-bit %ld) defines
// ORBEL_NO_CRT_REMAP before including this header, or includes only the headers it needs.
//
// Length modifiers follow the platform: `l` is the 32-bit LONG. The scanf family stores into each
// argument's own type. The variadic print forms (sprintf,
// printf, fprintf, _snprintf, wsprintf) know each argument's real type, so a 64-bit host `long`
// passed for %ld still prints whole; the va_list forms read `l` as 32 bits (use ll, I64 or z for
// 64-bit values there).
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

#include "platform/types.h"

// ---- formatted output ------------------------------------------------------------------------------
namespace plat::crt {

// One argument of a variadic print call, with its real type kept.
struct FmtArg {
  enum Kind { Signed, Unsigned, Double, Pointer, String } kind;
  int bits;  // 8, 16, 32 or 64 for integers
  union {
    long long i;
    unsigned long long u;
    double d;
    const void* p;
    const char* s;
  };
};

template <class T>
FmtArg MakeArg(const T& v) {
  using U = std::decay_t<T>;
  FmtArg a{};
  if constexpr (std::is_same_v<U, bool>) {
    a.kind = FmtArg::Signed;
    a.bits = 32;
    a.i = v ? 1 : 0;
  } else if constexpr (std::is_enum_v<U>) {
    using R = std::underlying_type_t<U>;
    return MakeArg(static_cast<R>(v));
  } else if constexpr (std::is_integral_v<U>) {
    // Integers narrower than int travel as int, as the C promotion has them.
    a.bits = sizeof(U) < 4 ? 32 : static_cast<int>(sizeof(U) * 8);
    if constexpr (std::is_signed_v<U> || sizeof(U) < 4) {
      a.kind = FmtArg::Signed;
      a.i = static_cast<long long>(v);
    } else {
      a.kind = FmtArg::Unsigned;
      a.u = static_cast<unsigned long long>(v);
    }
  } else if constexpr (std::is_floating_point_v<U>) {
    a.kind = FmtArg::Double;
    a.bits = 64;
    a.d = static_cast<double>(v);
  } else if constexpr (std::is_same_v<U, char*> || std::is_same_v<U, const char*> ||
                       std::is_same_v<U, unsigned char*> || std::is_same_v<U, const unsigned char*> ||
                       std::is_same_v<U, signed char*> || std::is_same_v<U, const signed char*>) {
    a.kind = FmtArg::String;
    a.bits = 64;
    a.s = reinterpret_cast<const char*>(v);
  } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
    a.kind = FmtArg::Pointer;
    a.bits = 64;
    a.p = reinterpret_cast<const void*>(v);
  } else {
    static_assert(std::is_pointer_v<U>, "a print argument must be a number, a character or a pointer");
  }
  return a;
}

// The formatters behind every print call. `user_subset` is wsprintf's set: d i u x X s c with
// '-', '0', '#', width and precision; anything else prints as its letter.
std::string FormatArgs(const char* format, const FmtArg* args, size_t count, bool user_subset);
std::string FormatVa(const char* format, va_list ap, bool user_subset);

}  // namespace plat::crt

int plat_vsprintf(char* buffer, const char* format, va_list ap);
int plat_vprintf(const char* format, va_list ap);
int plat_vfprintf(FILE* stream, const char* format, va_list ap);
int _vsnprintf(char* buffer, size_t count, const char* format, va_list ap);
int wvsprintf(LPSTR buffer, LPCSTR format, va_list ap);

namespace plat::crt {
int WriteOut(FILE* stream, const std::string& text);
int CopySprintf(char* buffer, const std::string& text);
int CopySnprintf(char* buffer, size_t count, const std::string& text);
int CopyWsprintf(char* buffer, const std::string& text);
}  // namespace plat::crt

template <class... A>
int plat_sprintf(char* buffer, const char* format, const A&... args) {
  const plat::crt::FmtArg packed[] = {plat::crt::MakeArg(args)..., plat::crt::FmtArg{}};
  return plat::crt::CopySprintf(buffer, plat::crt::FormatArgs(format, packed, sizeof...(A), false));
}

template <class... A>
int plat_fprintf(FILE* stream, const char* format, const A&... args) {
  const plat::crt::FmtArg packed[] = {plat::crt::MakeArg(args)..., plat::crt::FmtArg{}};
  return plat::crt::WriteOut(stream, plat::crt::FormatArgs(format, packed, sizeof...(A), false));
}

template <class... A>
int plat_printf(const char* format, const A&... args) {
  return plat_fprintf(stdout, format, args...);
}

// Writes at most `count` characters; answers -1 when the text did not fit (then there is no NUL),
// and adds a NUL only when there is room for it.
template <class... A>
int _snprintf(char* buffer, size_t count, const char* format, const A&... args) {
  const plat::crt::FmtArg packed[] = {plat::crt::MakeArg(args)..., plat::crt::FmtArg{}};
  return plat::crt::CopySnprintf(buffer, count, plat::crt::FormatArgs(format, packed, sizeof...(A), false));
}

// At most 1024 bytes with the NUL, as on the platform; answers the characters stored.
template <class... A>
int wsprintf(LPSTR buffer, LPCSTR format, const A&... args) {
  const plat::crt::FmtArg packed[] = {plat::crt::MakeArg(args)..., plat::crt::FmtArg{}};
  return plat::crt::CopyWsprintf(buffer, plat::crt::FormatArgs(format, packed, sizeof...(A), true));
}

// ---- formatted input ---------------------------------------------------------------------------
// sscanf and fscanf store each conversion into the argument's real type: "%ld" into a LONG fills
// 32 bits, into a host long 64; "%f" into a float or a double alike. The format's own length
// letters are read and passed over. A conversion whose argument is of the wrong kind (a number
// into a char buffer) stops the scan there, as a matching failure does.
namespace plat::crt {

struct ScanArg {
  enum Kind { Int, Float, Chars, Pointer } kind;
  int size;  // bytes of the pointed-to value
  void* p;
};

template <class T>
ScanArg MakeScanArg(T* p) {
  using U = std::remove_cv_t<T>;
  static_assert(!std::is_const_v<T>, "a scan argument must be writable");
  if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char> || std::is_same_v<U, unsigned char>) {
    return {ScanArg::Chars, 1, p};
  } else if constexpr (std::is_same_v<U, bool>) {
    static_assert(!std::is_same_v<U, bool>, "scanf cannot store into a bool");
    return {};
  } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
    return {ScanArg::Int, static_cast<int>(sizeof(U)), p};
  } else if constexpr (std::is_floating_point_v<U>) {
    return {ScanArg::Float, static_cast<int>(sizeof(U)), p};
  } else {
    static_assert(std::is_pointer_v<U>, "a scan argument must point to a number, characters or a pointer");
    return {ScanArg::Pointer, static_cast<int>(sizeof(U)), p};
  }
}

int ScanText(const char* input, const char* format, const ScanArg* args, size_t count);
int ScanStream(FILE* stream, const char* format, const ScanArg* args, size_t count);

}  // namespace plat::crt

template <class... A>
int plat_sscanf(const char* input, const char* format, A*... args) {
  const plat::crt::ScanArg packed[] = {plat::crt::MakeScanArg(args)..., plat::crt::ScanArg{}};
  return plat::crt::ScanText(input, format, packed, sizeof...(A));
}

template <class... A>
int plat_fscanf(FILE* stream, const char* format, A*... args) {
  const plat::crt::ScanArg packed[] = {plat::crt::MakeScanArg(args)..., plat::crt::ScanArg{}};
  return plat::crt::ScanStream(stream, format, packed, sizeof...(A));
}

// ---- files and folders through the path mapping ------------------------------------------------------
// Modes as the platform reads them: "r", "w", "a", each with "+", and "t" (the default) or "b".
// Text mode turns CR LF into LF on reading (a Ctrl-Z ends the text) and LF into CR LF on writing;
// ftell on a text stream counts host bytes.
FILE* plat_fopen(const char* path, const char* mode);
int plat_remove(const char* path);
int plat_rename(const char* old_name, const char* new_name);

// The run time's write and flush of a stream, for the program's saves that must see each failure;
// _commit takes what the stream's descriptor holds down to the disk (a flush alone leaves it in
// the host's cache). Tests can make the n-th write, flush or rename fail (platform/testing).
size_t plat_fwrite(const void* data, size_t size, size_t count, FILE* stream);
int plat_fflush(FILE* stream);
int _fileno(FILE* stream);
int _commit(int fd);

// Modes of _access: 0 exists, 2 writable, 4 readable, 6 both.
int _access(const char* path, int mode);
int _mkdir(const char* path);
inline int mkdir(const char* path) { return _mkdir(path); }
int _rmdir(const char* path);
int _unlink(const char* path);
int _chdir(const char* path);
int _chdrive(int drive);  // 1 = A:
int _getdrive(void);
char* _getcwd(char* buffer, int maxlen);  // a NULL buffer is allocated with malloc

// ---- software interrupts of the 16-bit platform ------------------------------------------------------
// The registers of an int86 call, as the 16-bit compilers' run time gave them.
struct WORDREGS {
  unsigned short ax, bx, cx, dx, si, di, cflag;
};
struct BYTEREGS {
  unsigned char al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
  WORDREGS x;
  BYTEREGS h;
};
// Answers what the 16-bit profile's DOS extender and CD-ROM extension answer, and out's AX:
//   0x2F, AX 0x150B, CX = drive (0 = A:): BX 0xADAD; AX nonzero when the drive table calls the drive
//     a CD-ROM, else 0.
//   0x31, AX 0x0003: AX 8 (the selector step), carry clear.
// Any other call, and every call on the 32-bit profile (which has no such interrupts): carry set.
int int86(int interrupt, union REGS* in, union REGS* out);

// ---- random numbers ------------------------------------------------------------------------------
// The platform's generator: seed * 214013 + 2531011, answering bits 16-30 (0..32767).
int plat_rand(void);
void plat_srand(unsigned int seed);

// ---- the remapping -------------------------------------------------------------------------------
#ifndef ORBEL_NO_CRT_REMAP

namespace std::filesystem {
inline void plat_rename(const path& a, const path& b) { rename(a, b); }
inline void plat_rename(const path& a, const path& b, error_code& ec) noexcept { rename(a, b, ec); }
}  // namespace std::filesystem

namespace std {
using ::plat_fopen;
using ::plat_fprintf;
using ::plat_fscanf;
using ::plat_printf;
using ::plat_rand;
using ::plat_remove;
using ::plat_rename;
using ::plat_sprintf;
using ::plat_sscanf;
using ::plat_srand;
using ::plat_vfprintf;
using ::plat_vprintf;
using ::plat_vsprintf;
}  // namespace std

#undef RAND_MAX
#define RAND_MAX 0x7fff

#define fopen(...) plat_fopen(__VA_ARGS__)
#define rename(...) plat_rename(__VA_ARGS__)
#define rand() plat_rand()
#define srand(seed) plat_srand(seed)
#define printf(...) plat_printf(__VA_ARGS__)
#define fprintf(...) plat_fprintf(__VA_ARGS__)
#define sprintf(...) plat_sprintf(__VA_ARGS__)
#define vprintf(...) plat_vprintf(__VA_ARGS__)
#define vfprintf(...) plat_vfprintf(__VA_ARGS__)
#define vsprintf(...) plat_vsprintf(__VA_ARGS__)
#define sscanf(...) plat_sscanf(__VA_ARGS__)
#define fscanf(...) plat_fscanf(__VA_ARGS__)

#endif  // ORBEL_NO_CRT_REMAP
