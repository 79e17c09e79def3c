// The scanf family with the platform's lengths: each conversion stores into the argument's real
// type, so "%ld" fills a 32-bit LONG without running over it. The format is cut into pieces of
// literal text and one conversion, and each piece is read by the host's scanf with the length
// modifier the argument's type needs and a "%n" that tells how far it got.
#define ORBEL_NO_CRT_REMAP
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/crt.h"

namespace plat::crt {
namespace {

// Where the pieces come from: a string read from a position, or a stream.
struct Source {
  const char* text = nullptr;  // string input, or null for a stream
  size_t pos = 0;
  FILE* stream = nullptr;
};

// Runs one host piece (its format ends in "%n") with an optional target; answers the host's
// result and sets `used` to the characters the piece consumed, or -1 when it did not get there.
int RunPiece(Source& src, const std::string& piece, void* target, int* used) {
  *used = -1;
  int r;
  if (src.text) {
    const char* at = src.text + src.pos;
    r = target ? std::sscanf(at, piece.c_str(), target, used) : std::sscanf(at, piece.c_str(), used);
  } else {
    r = target ? std::fscanf(src.stream, piece.c_str(), target, used) : std::fscanf(src.stream, piece.c_str(), used);
  }
  if (*used >= 0 && src.text) src.pos += static_cast<size_t>(*used);
  return r;
}

bool AtEnd(const Source& src) {
  if (src.text) return src.text[src.pos] == '\0';
  int c = std::getc(src.stream);
  if (c == EOF) return true;
  std::ungetc(c, src.stream);
  return false;
}

// The host length modifier for an integer of `size` bytes.
const char* IntModifier(int size) {
  switch (size) {
    case 1: return "hh";
    case 2: return "h";
    case 4: return "";
    default: return "ll";
  }
}

void StoreCount(const ScanArg& a, long long n) {
  if (a.kind != ScanArg::Int && !(a.kind == ScanArg::Chars && a.size == 1)) return;
  switch (a.size) {
    case 1: *static_cast<signed char*>(a.p) = static_cast<signed char>(n); break;
    case 2: *static_cast<short*>(a.p) = static_cast<short>(n); break;
    case 4: *static_cast<int*>(a.p) = static_cast<int>(n); break;
    default: *static_cast<long long*>(a.p) = n; break;
  }
}

int Scan(Source& src, const char* format, const ScanArg* args, size_t count) {
  if (!format) return EOF;
  int assigned = 0;
  bool converted = false;  // a conversion has completed: an input failure no longer answers EOF
  size_t next_arg = 0;
  long long total = 0;     // characters consumed so far, for %n
  const char* f = format;
  while (*f) {
    // Literal text (with %% as a percent sign) up to the next conversion.
    std::string piece;
    while (*f && !(f[0] == '%' && f[1] != '%')) {
      if (f[0] == '%') {
        piece += "%%";
        f += 2;
      } else {
        piece += *f++;
      }
    }
    if (!*f) {  // trailing literal text
      int used;
      RunPiece(src, piece + "%n", nullptr, &used);
      return used < 0 && !converted && AtEnd(src) ? EOF : assigned;
    }
    // The conversion: %[*][width][length]conversion.
    ++f;
    bool suppress = *f == '*';
    if (suppress) ++f;
    std::string width;
    while (*f >= '0' && *f <= '9') width += *f++;
    if (f[0] == 'I' && f[1] == '6' && f[2] == '4') f += 3;
    else if (f[0] == 'I' && f[1] == '3' && f[2] == '2') f += 3;
    while (*f && std::strchr("hlLqjztI", *f)) ++f;  // the argument's own type decides the length
    char conv = *f;
    if (!conv) return assigned;
    ++f;
    std::string set;
    if (conv == '[') {
      set = "[";
      if (*f == '^') set += *f++;
      if (*f == ']') set += *f++;
      while (*f && *f != ']') set += *f++;
      if (!*f) return assigned;  // an unclosed set
      set += *f++;
    }
    if (conv == 'n') {
      int used;
      RunPiece(src, piece + "%n", nullptr, &used);
      if (used < 0) return assigned;
      total += used;
      if (!suppress && next_arg < count) StoreCount(args[next_arg++], total);
      continue;
    }

    const ScanArg* arg = nullptr;
    if (!suppress) {
      if (next_arg >= count) return assigned;
      arg = &args[next_arg++];
    }
    std::string spec = "%" + std::string(suppress ? "*" : "") + width;
    if (std::strchr("diouxX", conv)) {
      if (arg && arg->kind != ScanArg::Int && !(arg->kind == ScanArg::Chars && arg->size == 1)) return assigned;
      spec += (arg ? IntModifier(arg->size) : "");
      spec += conv;
    } else if (std::strchr("eEfFgGaA", conv)) {
      if (arg && arg->kind != ScanArg::Float) return assigned;
      if (arg) spec += arg->size == sizeof(float) ? "" : arg->size == sizeof(double) ? "l" : "L";
      spec += conv;
    } else if (conv == 's' || conv == 'c' || conv == '[') {
      if (arg && arg->kind != ScanArg::Chars) return assigned;
      spec += conv == '[' ? set : std::string(1, conv);
    } else if (conv == 'p') {
      if (arg && arg->kind != ScanArg::Pointer) return assigned;
      spec += 'p';
    } else {
      return assigned;  // not a conversion the run time knows
    }
    int used;
    int r = RunPiece(src, piece + spec + "%n", arg ? arg->p : nullptr, &used);
    if (used < 0) return r == EOF && !converted ? EOF : assigned;
    total += used;
    converted = true;
    if (arg) ++assigned;
  }
  return assigned;
}

}  // namespace

int ScanText(const char* input, const char* format, const ScanArg* args, size_t count) {
  if (!input) return EOF;
  Source src;
  src.text = input;
  return Scan(src, format, args, count);
}

int ScanStream(FILE* stream, const char* format, const ScanArg* args, size_t count) {
  if (!stream) return EOF;
  Source src;
  src.stream = stream;
  return Scan(src, format, args, count);
}

}  // namespace plat::crt
