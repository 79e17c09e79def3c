// The resource compiler: a script in the familiar resource-script syntax (the subset the program
// uses) in, one resource archive (platform/kernel/resarchive.h) out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rc {

struct Options {
  std::vector<std::string> include_dirs;                     // searched for #include and resource files
  std::vector<std::pair<std::string, std::string>> defines;  // -D NAME=value (value may be empty)
};

struct Result {
  bool ok = false;
  std::string error;                      // "file:line: error: what", when !ok
  std::vector<uint8_t> archive;           // when ok
  std::vector<std::string> dependencies;  // every file read: the script, headers, data files
};

// Compiles the script in `path`.
Result CompileFile(const std::string& path, const Options& options);

// Compiles script text held in memory; `name` is the file name errors give and `base_dir` the
// folder relative names start from (the working folder when empty).
Result CompileText(std::string_view text, const std::string& name, const std::string& base_dir,
                   const Options& options);

}  // namespace rc
