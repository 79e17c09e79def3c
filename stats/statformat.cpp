// Formats a statistic value: leading digits cut, commas grouped, millions and exponent forms, with
// the value the text stands for.
#include "stats/statformat.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/crt.h"

namespace {

constexpr int kClearedCharacters = 30;

// The digits a caller may ask for: beyond 9 the whole part no longer fits the printed integer.
int ClampDigits(int d) { return d < 1 ? 1 : d > 9 ? 9 : d; }

// Commas between every three digits of the whole part, counted from its right end; the part from
// the point on and a leading minus sign stay as they are.
std::string Grouped(const std::string& s) {
  const size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
  size_t point = s.find('.');
  if (point == std::string::npos) point = s.size();
  std::string out = s.substr(0, start);
  const size_t digits = point - start;
  for (size_t i = 0; i < digits; ++i) {
    if (i > 0 && (digits - i) % 3 == 0) out += ',';
    out += s[start + i];
  }
  return out + s.substr(point);
}

// Keeps d - 1 decimals of the value normalised into 1..10^d, writes what is left and hands back
// the value that text stands for.
std::string Truncated(double x, int d, int group, double* shown) {
  d = ClampDigits(d);
  const double c = std::pow(10.0, d);
  int e = 0;
  if (x != 0) {
    while (x > -1 && x < 1) {
      x *= 10;
      --e;
    }
    while (x > c || x < -c) {
      x /= 10;
      ++e;
    }
  }
  const double t = x >= 0 ? std::floor(x * c / 10) : std::ceil(x * c / 10);
  double f = t / (c / 10);

  char s[400];
  if (e == 0) {
    char format[16];
    sprintf(format, "%%.%df", d);
    sprintf(s, format, f);
  } else if (e < 0) {
    std::string text = f < 0 ? "-0." : "0.";
    text.append(static_cast<size_t>(-e - 1), '0');
    text += static_cast<char>('0' + static_cast<int>(std::fabs(f)) % 10);
    for (int i = 0; i < -e; ++i) f /= 10;
    std::strcpy(s, text.c_str());
  } else {
    std::string text = std::to_string(static_cast<long long>(f));
    for (int i = 0; i < e; ++i) {
      text += '0';
      f *= 10;
    }
    std::strcpy(s, text.c_str());
  }
  if (shown) *shown = f;
  if (std::fabs(f) < 1 || group == 0) return s;
  return Grouped(s);
}

int CopyOut(const std::string& text, char* out) {
  const size_t n = text.size() < kStatValueTextSize - 1 ? text.size() : kStatValueTextSize - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

// "%1.1E" with the zeros that follow the exponent's sign removed, for that sign only.
std::string Exponent(double v, char sign) {
  char s[64];
  sprintf(s, "%1.1E", v);
  std::string text = s;
  const size_t e = text.find('E');
  if (e != std::string::npos && e + 1 < text.size() && text[e + 1] == sign) {
    size_t from = e + 2, to = from;
    while (to < text.size() && text[to] == '0') ++to;
    text.erase(from, to - from);
  }
  return text;
}

}  // namespace

int FormatTruncatedValue(double value, int digits, char* out, double* shown, int group) {
  std::memset(out, 0, kClearedCharacters);
  if (!std::isfinite(value)) {
    if (shown) *shown = value;
    return 0;
  }
  return CopyOut(Truncated(value, digits, group, shown), out);
}

int FormatGroupedValue(double value, int digits, char* out, double* shown) {
  return FormatTruncatedValue(value, digits, out, shown, 1);
}

int FormatStatValue(double v, int d, char* out, double* shown) {
  double ignored;
  if (!shown) shown = &ignored;
  const double magnitude = std::fabs(v);
  if (magnitude > 1e-6 && magnitude < 1e6) return FormatGroupedValue(v, d, out, shown);
  if (!std::isfinite(v)) return FormatTruncatedValue(v, d, out, shown, 0);
  if (magnitude < 1) {
    *shown = v;
    return CopyOut(Exponent(v, '-'), out);
  }
  // A million and more: the value in hundred-thousands, cut to d + 1 digits.
  double r = 0;
  const std::string cut = Truncated(v / 100000, d + 1, 0, &r);
  *shown = r * 100000;
  if (r >= 10000 || r <= -10000) return CopyOut(Exponent(*shown, '+'), out);
  // The whole part of the cut text: the digits after the first d + 1 already read as zeros.
  std::string n = std::to_string(static_cast<long long>(std::trunc(std::strtod(cut.c_str(), nullptr))));
  if (n.back() == '0')
    n.pop_back();
  else
    n.insert(n.size() - 1, ".");
  n += 'M';
  if (n.size() == 2) n.insert(1, ".0");
  return CopyOut(n, out);
}
