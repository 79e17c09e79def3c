// Finds the n-th caption or flag-name line of a text, counts the flag names, turns file bytes into
// a text with CR LF line ends cut at a limit, and reads an info text.
#include "features/textlines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/textconv.h"

namespace {

// The n-th line (from 1): `pairs` makes a CR LF or LF CR pair one line end (captions); without
// it one CR or LF after a line end is skipped (flag names).
int NthLine(const char* text, size_t length, int n, char* out, int longest, bool pairs) {
  out[0] = 0;
  if (n < 1 || length == 0) return 0;
  size_t at = 0;
  for (int line = 1; at <= length; ++line) {
    size_t end = at;
    while (end < length && text[end] != '\r' && text[end] != '\n') ++end;
    if (line == n) {
      if (at == length && end == length && at > 0 && text[at - 1] != '\r' && text[at - 1] != '\n') return 0;
      size_t count = end - at;
      if (count > static_cast<size_t>(longest)) count = static_cast<size_t>(longest);
      std::memcpy(out, text + at, count);
      out[count] = 0;
      MacToAnsiString(out);
      return 1;
    }
    if (end >= length) return 0;
    const char first = text[end++];
    if (end < length && (pairs ? text[end] == (first == '\r' ? '\n' : '\r') : (text[end] == '\r' || text[end] == '\n')))
      ++end;
    at = end;
    if (at == length) return 0;  // the last line end closes the text
  }
  return 0;
}

}  // namespace

int GetCaptionLine(const char* text, size_t length, int n, char* out) {
  return NthLine(text, std::min<size_t>(length, kCaptionBytes), n, out, kCaptionLine, true);
}

int GetFlagNameLine(const char* text, size_t length, int n, char* out) {
  return NthLine(text, std::min<size_t>(length, kFlagNameBytes), n, out, kFlagNameLine, false);
}

int CountFlagNames(const char* text, size_t length) {
  char line[kFlagNameLine + 1];
  int n = 0;
  while (GetFlagNameLine(text, length, n + 1, line)) ++n;
  return n;
}

char* TextFromFileBytes(const char* bytes, size_t length, int limit, int* clipped) {
  if (clipped) *clipped = 0;
  if (limit < 1) limit = 1;
  char* text = static_cast<char*>(std::malloc(static_cast<size_t>(limit)));
  if (!text) return nullptr;
  const size_t room = static_cast<size_t>(limit) - 1;
  size_t stored = 0, at = 0;
  bool lineFeed = false, carriageReturn = false;
  while (at < length) {
    const char c = bytes[at];
    if (c == '\r' || c == '\n') {
      if (stored + 2 > room) break;
      (c == '\r' ? carriageReturn : lineFeed) = true;
      const char other = c == '\r' ? '\n' : '\r';
      ++at;
      if (at < length && bytes[at] == other) {  // a pair is one line end
        ++at;
        carriageReturn = lineFeed = true;
      }
      text[stored++] = '\r';
      text[stored++] = '\n';
      continue;
    }
    if (stored >= room) break;
    text[stored++] = c;
    ++at;
  }
  text[stored] = 0;
  if (clipped && at < length) *clipped = 1;
  // Macintosh texts end their lines in CR alone; LF-only texts are this system's own.
  if (carriageReturn && !lineFeed) MacToAnsiString(text);
  return text;
}

int ReadInfoText(FILE* file, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  int stored = 0;
  int c;
  while (stored < size - 1 && (c = std::fgetc(file)) != EOF) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (stored + 2 > size - 1) break;  // the pair and the end mark would not fit
      buffer[stored++] = '\r';
      buffer[stored++] = '\n';
      continue;
    }
    buffer[stored++] = static_cast<char>(c);
  }
  buffer[stored] = 0;
  return stored;
}

