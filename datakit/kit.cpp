// The kit's profile and folders, where each source is found, progress lines, and the plain file
// reading and writing with little- and big-endian number writers, ASCII lower case.
#include "datakit/kit.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace datakit {

namespace fs = std::filesystem;

namespace {

// Sets up the paths the kit reads from and gives the products their file access and byte-order
// helpers. MakeKit only chooses locations, so a source that is absent shows when something tries
// to read it, not here. The file functions report failure by returning false, with a message if
// the caller passed a string for it. This clock is read during static initialisation, so the times
// Progress prints count from program start.
const auto kStart = std::chrono::steady_clock::now();

// Falls back to the first candidate when none exists, so the caller gets a usable name for its
// error message. The list must not be empty.
fs::path FirstExisting(std::initializer_list<fs::path> candidates) {
  for (const fs::path& p : candidates)
    if (fs::exists(p)) return p;
  return *candidates.begin();
}

}  // namespace

fs::path Kit::Folder(const std::string& category) const {
  fs::path p = out / category;
  // The error code keeps create_directories from throwing; a folder that could not be made shows
  // up when a file is written into it.
  std::error_code ec;
  fs::create_directories(p, ec);
  return p;
}

fs::path Kit::WorldMap() const {
  return cache / "pkgroot" / "qgis-common" / "usr/share/qgis/resources/data/world_map.gpkg";
}

fs::path Kit::NpmModule(const std::string& name) const { return cache / "npm" / "node_modules" / name; }

Kit MakeKit(Profile profile, const fs::path& out) {
  Kit kit;
  kit.profile = profile;
  kit.out = out;
  kit.marble = FirstExisting({"/usr/share/marble/data"});
  kit.ferret = FirstExisting({"/usr/share/ferret-vis/data", "/usr/share/ferret/data"});
  // A variable that is set but empty counts as unset. With only HOME=/home/u the cache is
  // /home/u/.cache/orbel.
  if (const char* c = std::getenv("ORBEL_DATA_CACHE"); c && *c)
    kit.cache = c;
  else if (const char* h = std::getenv("HOME"); h && *h)
    kit.cache = fs::path(h) / ".cache" / "orbel";
  else
    kit.cache = "/tmp/orbel-cache";
  return kit;
}

void Progress(const std::string& what) {
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
  std::fprintf(stderr, "datakit [%6.1f s] %s\n", s, what.c_str());
}

bool WriteFile(const fs::path& path, const void* data, size_t size, std::string* error) {
  // Written beside its name and renamed when complete, so that no half file ever carries it.
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const fs::path temporary = path.string() + ".part";
  std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing flushes the buffer, so a full disk marks the stream as failed before the rename below
  // is decided on.
  f.close();
  // The temporary file lies in the same folder, so this is a rename within one file system and
  // replaces an earlier file of that name. On success it also clears whatever ec held from
  // create_directories.
  if (f) fs::rename(temporary, path, ec);
  if (!f || ec) {
    fs::remove(temporary, ec);
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& data, std::string* error) {
  return WriteFile(path, data.data(), data.size(), error);
}

bool WriteText(const fs::path& path, const std::string& text, std::string* error) {
  return WriteFile(path, text.data(), text.size(), error);
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>* data, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot open " + path.string();
    return false;
  }
  f.seekg(0, std::ios::end);
  std::streamoff n = f.tellg();
  f.seekg(0);
  data->resize(static_cast<size_t>(n));
  // A read shorter than n sets the fail bit. The vector has been resized by then, so its old
  // content is lost even when this returns false.
  f.read(reinterpret_cast<char*>(data->data()), n);
  if (!f) {
    if (error) *error = "cannot read " + path.string();
    return false;
  }
  return true;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, which a plain char past 127 can be;
  // hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void PutLe16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  // Low half first: 0x12345678 is appended as 78 56 34 12, and by PutBe32 as 12 34 56 78.
  PutLe16(out, uint16_t(v));
  PutLe16(out, uint16_t(v >> 16));
}
void PutBe16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  PutBe16(out, uint16_t(v >> 16));
  PutBe16(out, uint16_t(v));
}

}  // namespace datakit
