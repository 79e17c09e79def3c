// The kernel's string calls (Windows-1252, as the program's text is) and MulDiv.
#include <cstdint>
#include <cstring>

#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"

using plat::kernel::FoldLower1252;
using plat::kernel::FoldUpper1252;

LPSTR WINAPI lstrcpy(LPSTR lpString1, LPCSTR lpString2) {
  if (!lpString1 || !lpString2) return nullptr;
  std::memmove(lpString1, lpString2, std::strlen(lpString2) + 1);
  return lpString1;
}

// Copies at most iMaxLength - 1 characters and always ends the copy with a NUL.
LPSTR WINAPI lstrcpyn(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
  if (!lpString1 || !lpString2 || iMaxLength <= 0) return iMaxLength == 0 ? lpString1 : nullptr;
  int i = 0;
  for (; i < iMaxLength - 1 && lpString2[i]; ++i) lpString1[i] = lpString2[i];
  lpString1[i] = '\0';
  return lpString1;
}

LPSTR WINAPI lstrcat(LPSTR lpString1, LPCSTR lpString2) {
  if (!lpString1 || !lpString2) return nullptr;
  std::memmove(lpString1 + std::strlen(lpString1), lpString2, std::strlen(lpString2) + 1);
  return lpString1;
}

int WINAPI lstrlen(LPCSTR lpString) { return lpString ? static_cast<int>(std::strlen(lpString)) : 0; }

// In the platform's word order (see CompareText1252); NULL sorts before every string.
int WINAPI lstrcmp(LPCSTR a, LPCSTR b) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  return plat::kernel::CompareText1252(a, b, false);
}

int WINAPI lstrcmpi(LPCSTR a, LPCSTR b) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  return plat::kernel::CompareText1252(a, b, true);
}

LPSTR WINAPI CharUpper(LPSTR s) {
  // A value below 65536 is one character in the low word, answered in place.
  if (reinterpret_cast<uintptr_t>(s) < 0x10000)
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(FoldUpper1252(static_cast<unsigned char>(reinterpret_cast<uintptr_t>(s)))));
  for (char* p = s; *p; ++p) *p = static_cast<char>(FoldUpper1252(static_cast<unsigned char>(*p)));
  return s;
}

LPSTR WINAPI CharLower(LPSTR s) {
  if (reinterpret_cast<uintptr_t>(s) < 0x10000)
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(FoldLower1252(static_cast<unsigned char>(reinterpret_cast<uintptr_t>(s)))));
  for (char* p = s; *p; ++p) *p = static_cast<char>(FoldLower1252(static_cast<unsigned char>(*p)));
  return s;
}

LPSTR WINAPI AnsiUpper(LPSTR s) { return CharUpper(s); }
LPSTR WINAPI AnsiLower(LPSTR s) { return CharLower(s); }

// nNumber * nNumerator / nDenominator with a 64-bit product, rounded half away from zero;
// -1 when the denominator is 0 or the result does not fit in 32 bits.
int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  int64_t p = static_cast<int64_t>(nNumber) * nNumerator;
  int64_t d = nDenominator;
  bool negative = (p < 0) != (d < 0);
  uint64_t up = p < 0 ? static_cast<uint64_t>(-p) : static_cast<uint64_t>(p);
  uint64_t ud = d < 0 ? static_cast<uint64_t>(-d) : static_cast<uint64_t>(d);
  uint64_t q = (up + ud / 2) / ud;
  if (q > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return -1;
  return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}
