// The program's 8-bit character set (Windows-1252) against the host's UTF-8, and the case rules
// of that set, which lstrcmpi, profile keys and file-name matching share.
#pragma once

#include <string>
#include <string_view>

namespace plat::kernel {

std::string Cp1252ToUtf8(std::string_view text);
// Characters the set lacks become '?'; malformed UTF-8 bytes are taken as Windows-1252 bytes.
std::string Utf8ToCp1252(std::string_view text);

unsigned char FoldLower1252(unsigned char c);
unsigned char FoldUpper1252(unsigned char c);
// <0, 0 or >0 comparing without regard to case.
int CompareNoCase1252(std::string_view a, std::string_view b);
bool EqualNoCase1252(std::string_view a, std::string_view b);
// The order of the platform's string comparison: letters first by their base letter (accents and
// case aside, so "Equateur" and "\xC9quateur" sort together), then by accent, then (unless case is
// ignored) lower case before upper case.
int CompareText1252(std::string_view a, std::string_view b, bool ignore_case);

}  // namespace plat::kernel
