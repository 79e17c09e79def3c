// What every product of the data kit shares: the profile, the output folders, where the sources
// are, progress lines and plain file writing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit {

enum class Profile { Test, Full };

struct Kit {
  Profile profile = Profile::Test;
  std::filesystem::path out;     // the installation's root: data folders, orbel.ini, resources/
  std::filesystem::path marble;  // marble-qt-data's data folder
  std::filesystem::path ferret;  // ferret-datasets' data folder
  std::filesystem::path cache;   // packages setup unpacked or installed from npm (pkgroot/, npm/)
  int threads = 8;

  bool full() const { return profile == Profile::Full; }
  std::filesystem::path Folder(const std::string& category) const;  // created on first use
  std::filesystem::path Resources() const { return Folder("resources"); }
  std::filesystem::path WorldMap() const;     // the Natural Earth countries GeoPackage
  std::filesystem::path NpmModule(const std::string& name) const;
};

// Fills the source folders from the environment (ORBEL_DATA_CACHE) and the usual install places.
Kit MakeKit(Profile profile, const std::filesystem::path& out);

// One line per product on standard error, with the time since the kit started.
void Progress(const std::string& what);

bool WriteFile(const std::filesystem::path& path, const void* data, size_t size, std::string* error);
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& data, std::string* error);
bool WriteText(const std::filesystem::path& path, const std::string& text, std::string* error);
bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>* data, std::string* error);

// ASCII lower case, for the sources' codes and names (bytes past 127 are left as they are).
std::string Lower(std::string s);

// Little-endian appends for the resource formats.
void PutLe16(std::vector<uint8_t>& out, uint16_t v);
void PutLe32(std::vector<uint8_t>& out, uint32_t v);
void PutBe16(std::vector<uint8_t>& out, uint16_t v);
void PutBe32(std::vector<uint8_t>& out, uint32_t v);

// A product failed: the message names the file or source.
struct KitError {
  std::string message;
};

}  // namespace datakit
