// Helpers of the compiler tests: compile a script, pick a resource out of the archive, and read
// template bytes field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/resarchive.h"
#include "tools/rc/rc.h"

namespace rctest {

using plat::kernel::resarchive::ResId;

struct Compiled {
  rc::Result result;
  std::vector<plat::kernel::resarchive::Entry> entries;

  // The data of the one resource with this type and name (any language); empty optional if none.
  std::optional<std::vector<uint8_t>> Get(const ResId& type, const ResId& name) const {
    for (const auto& e : entries)
      if (e.type == type && e.name == name) return std::vector<uint8_t>(e.data.begin(), e.data.end());
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> Get(uint16_t type, const ResId& name) const { return Get(ResId::Number(type), name); }
};

inline Compiled Compile(const std::string& script, const std::string& base_dir = "", rc::Options options = {}) {
  Compiled c;
  c.result = rc::CompileText(script, "test.rc", base_dir, options);
  if (c.result.ok) {
    std::string error;
    auto parsed = plat::kernel::resarchive::Parse(c.result.archive, &error);
    EXPECT_TRUE(parsed.has_value()) << "the compiler wrote an archive its reader refuses: " << error;
    if (parsed) c.entries = *parsed;
  }
  return c;
}

inline ResId N(uint16_t n) { return ResId::Number(n); }
inline ResId S(const char* s) { return ResId::Name(s); }

// Reads little-endian fields in order and says where it ran out.
struct Reader {
  std::vector<uint8_t> b;
  size_t at = 0;

  uint16_t U16() {
    if (at + 2 > b.size()) {
      ADD_FAILURE() << "template ends at " << at;
      at = b.size();
      return 0;
    }
    uint16_t v = uint16_t(b[at] | b[at + 1] << 8);
    at += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t lo = U16();
    return lo | uint32_t(U16()) << 16;
  }
  uint8_t U8() {
    if (at >= b.size()) {
      ADD_FAILURE() << "template ends at " << at;
      return 0;
    }
    return b[at++];
  }
  std::u16string WStr() {
    std::u16string s;
    while (at < b.size()) {
      uint16_t u = U16();
      if (u == 0) return s;
      s.push_back(char16_t(u));
    }
    ADD_FAILURE() << "unterminated string in template";
    return s;
  }
  void Align4() { at = (at + 3) & ~size_t(3); }
  bool Done() const { return at == b.size(); }
};

}  // namespace rctest

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rctest {

// A scratch folder for the files a script names; removed with the scope.
class TempDir {
 public:
  TempDir() {
    static int n = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("orbel-rc-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string path() const { return path_.string(); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    auto p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p.string();
  }
  std::string Write(const std::string& name, const std::string& text) const {
    return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

 private:
  std::filesystem::path path_;
};

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace rctest
