// Reading what a run left behind: a file's bytes, a value of a settings file, what a command
// prints, a field of a PDF's description. Header-only and free of the test framework.
#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/kernel/inifile.h"

namespace orbel::test {

// The file's bytes; "" when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A key's value in the text of a settings file, read as the program's profile calls read it;
// nothing when the section or key is not there.
inline std::optional<std::string> IniValue(std::string_view text, std::string_view section, std::string_view key) {
  return plat::kernel::IniText(text).Value(section, key);
}

// What a shell command prints on its standard output; *status gets its exit status (-1 when it
// could not run or a signal ended it).
inline std::string CommandOutput(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int ended = pclose(pipe);
  if (status) *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
  return out;
}

// A field of pdfinfo's description of a PDF ("Pages", "Page size"); "" when it gives none.
inline std::string PdfInfo(const std::filesystem::path& pdf, const std::string& field) {
  const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  const size_t at = info.find(field + ":");
  if (at == std::string::npos || (at > 0 && info[at - 1] != '\n')) return "";
  const size_t from = info.find_first_not_of(' ', at + field.size() + 1);
  return from == std::string::npos ? "" : info.substr(from, info.find('\n', from) - from);
}

}  // namespace orbel::test
