// Feeds arbitrary bytes to the private-profile reader and writer as a settings file: every
// section, every key and every value is read back, with small buffers too, and one write is made.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel.h"

namespace {

std::string ScratchFile() {
  // The static initialiser runs once per process, so the variable naming the Windows directory is
  // set before the first profile call and every input reuses one file.
  static std::string path = [] {
    char tmpl[] = "/tmp/orbel-fuzz-profile-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    std::string d = dir ? dir : "/tmp";
    setenv("ORBEL_WINDOWS_DIR", d.c_str(), 1);
    return d + "/fuzz.ini";
  }();
  return path;
}

// Walks the first n characters of a list of zero-terminated names. With "a\0bc\0" and n = 5, i
// goes 0, 2, 5 and gives "a" and "bc"; the extra 1 steps over the terminator, so even an empty
// name moves i on.
std::vector<std::string> Split(const char* list, DWORD n) {
  std::vector<std::string> out;
  for (DWORD i = 0; i < n;) {
    std::string s(list + i);
    i += static_cast<DWORD>(s.size()) + 1;
    out.push_back(s);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = ScratchFile();
  // Mode "wb" empties the file, so nothing written at the end of the previous run carries over.
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  const char* name = "fuzz.ini";  // a bare name: the Windows directory
  std::vector<char> buf(4096);
  DWORD n = GetPrivateProfileString(nullptr, nullptr, "", buf.data(), static_cast<DWORD>(buf.size()), name);
  for (const std::string& section : Split(buf.data(), n)) {
    std::vector<char> keys(4096);
    DWORD k = GetPrivateProfileString(section.c_str(), nullptr, "", keys.data(), static_cast<DWORD>(keys.size()), name);
    for (const std::string& key : Split(keys.data(), k)) {
      char value[260];
      GetPrivateProfileString(section.c_str(), key.c_str(), "default ", value, sizeof value, name);
      // Room for two characters and the terminator, so longer values have to be cut.
      char tiny[3];
      GetPrivateProfileString(section.c_str(), key.c_str(), "", tiny, sizeof tiny, name);
      GetPrivateProfileInt(section.c_str(), key.c_str(), 7, name);
    }
    char cut[5];
    GetPrivateProfileString(section.c_str(), nullptr, "", cut, sizeof cut, name);
    std::vector<char> whole(1024);
    GetPrivateProfileSection(section.c_str(), whole.data(), static_cast<DWORD>(whole.size()), name);
  }
  // Two bytes hold just the double terminator that ends a list of names, with no room for a name.
  char cut[2];
  GetPrivateProfileString(nullptr, nullptr, "", cut, sizeof cut, name);
  WritePrivateProfileString("Others", "RunCount", "1", name);
  // A null key deletes the whole section: the first one listed, as buf starts with its name, or
  // "Any" when the list was empty.
  WritePrivateProfileString(n ? buf.data() : "Any", nullptr, nullptr, name);
  return 0;
}
