// FindResource and friends over resource archives: the embedded one for the program's own
// module, and any registered at run time.
#include "platform/kernel/resource.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/kernel/resarchive.h"
#include "platform/kernel/resource_cp1252.h"

namespace {

using plat::kernel::resarchive::Entry;
using plat::kernel::resarchive::ResId;

// Finds resources in parsed archives and hands out pointers straight into their bytes, without
// copying each resource. A module handle leads to a Module, a search over its entries yields a
// ResourceInfo whose address serves as the HRSRC, and loading that gives the address of the data
// as the HGLOBAL. One Registry holds the modules and tables of the HRSRC and data addresses in
// use, against which incoming handles are checked. A module must be indexed once its entries are
// final, and unindexed before it is destroyed.
void SetError(DWORD code) { SetLastError(code); }

struct Module;

// What an HRSRC points at.
struct ResourceInfo {
  Module* module;
  // Points into the module's entries vector, which must not grow or be replaced after Index.
  const Entry* entry;
};

struct Module {
  // Words rather than bytes, so that data at offsets that are multiples of 4 is aligned in memory
  // too. It stays empty for the embedded archive, whose entries point at the program's own image.
  std::vector<uint32_t> storage;  // registered archives: a 4-byte-aligned copy of the bytes
  std::vector<Entry> entries;
  // Each is allocated separately because its address is handed out as the HRSRC and must not move.
  std::vector<std::unique_ptr<ResourceInfo>> infos;  // one per entry, same order
};

struct Registry {
  std::map<HINSTANCE, std::unique_ptr<Module>> registered;
  std::unique_ptr<Module> embedded;     // parsed on first use
  bool embedded_tried = false;
  HINSTANCE main_override = nullptr;    // a registered archive standing in for the main module
  std::unordered_map<const void*, ResourceInfo*> infos;  // live HRSRC values
  std::unordered_map<const void*, ResourceInfo*> data;   // live LoadResource answers
};

Registry& Reg() {
  static Registry* r = new Registry;  // never destroyed: resource data may be used during exit
  return *r;
}

void Index(Module* m) {
  Registry& r = Reg();
  m->infos.reserve(m->entries.size());
  for (const Entry& e : m->entries) {
    m->infos.push_back(std::make_unique<ResourceInfo>(ResourceInfo{m, &e}));
    r.infos[m->infos.back().get()] = m->infos.back().get();
    // Entries may share the same bytes; emplace keeps the first of them as the owner of that
    // address.
    r.data.emplace(e.data.data(), m->infos.back().get());
  }
}

void Unindex(Module* m) {
  Registry& r = Reg();
  for (auto& info : m->infos) {
    r.infos.erase(info.get());
    auto it = r.data.find(info->entry->data.data());
    // Only the entry that owns the address removes it, so one that merely shares the data leaves
    // the table alone.
    if (it != r.data.end() && it->second == info.get()) r.data.erase(it);
  }
}

Module* Embedded() {
  Registry& r = Reg();
  if (!r.embedded_tried) {
    // Set before parsing, so a malformed archive is not tried again; the module then stays empty,
    // but it is never null.
    r.embedded_tried = true;
    r.embedded = std::make_unique<Module>();
    auto begin = reinterpret_cast<uintptr_t>(&orbel_resource_archive[0]);
    auto end = reinterpret_cast<uintptr_t>(&orbel_resource_archive_end[0]);
    if (end > begin) {
      std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(begin), size_t(end - begin));
      if (auto entries = plat::kernel::resarchive::Parse(bytes)) r.embedded->entries = std::move(*entries);
    }
    // Runs after the entries are moved in, because the infos point at the vector's elements.
    Index(r.embedded.get());
  }
  return r.embedded.get();
}

bool IsMain(HMODULE h) { return h == nullptr || h == plat::kernel::MainModule(); }

// The archive behind a module handle, or null for a handle that is no resource module.
Module* ModuleOf(HMODULE h) {
  Registry& r = Reg();
  if (IsMain(h)) {
    // A registered archive may stand in for the main module; without one the embedded archive
    // answers.
    if (r.main_override) {
      auto it = r.registered.find(r.main_override);
      if (it != r.registered.end()) return it->second.get();
    }
    return Embedded();
  }
  auto it = r.registered.find(h);
  return it == r.registered.end() ? nullptr : it->second.get();
}

// A name or type argument as the platform reads it: a number in the low word, "#123", or a name.
std::optional<ResId> IdFromArg(LPCSTR arg) {
  // A small value is a number, not an address, so it must not be read as text. Null lands here as
  // 0 and is refused.
  if (IS_INTRESOURCE(arg)) {
    auto n = uint16_t(reinterpret_cast<uintptr_t>(arg));
    if (n == 0) return std::nullopt;
    return ResId::Number(n);
  }
  std::string_view s(arg);
  if (s.empty()) return std::nullopt;
  // Five digits at most keep stoul within range: "#65535" is accepted, while "#70000" and "#0"
  // give nothing.
  if (s[0] == '#' && s.size() > 1 && s.size() <= 6 &&
      std::all_of(s.begin() + 1, s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    unsigned long n = std::stoul(std::string(s.substr(1)));
    if (n == 0 || n > 0xFFFF) return std::nullopt;
    return ResId::Number(uint16_t(n));
  }
  return ResId::Name(plat::kernel::resarchive::UpperName(s));
}

// wLanguage: an exact language, or neutral (0) meaning "the neutral one first, then any".
// A language with a neutral sub-language matches any sub-language of its primary language.
HRSRC Find(HMODULE h, LPCSTR type_arg, LPCSTR name_arg, std::optional<WORD> language) {
  Module* m = ModuleOf(h);
  if (!m) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto type = IdFromArg(type_arg);
  auto name = IdFromArg(name_arg);
  if (!type) {
    SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  if (!name) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // These remember how far the search got, so that the error can tell a missing type from a
  // missing name or language.
  bool type_seen = false, name_seen = false;
  ResourceInfo* neutral = nullptr;
  ResourceInfo* primary = nullptr;
  ResourceInfo* any = nullptr;
  WORD want = language.value_or(0);
  for (size_t i = 0; i < m->entries.size(); ++i) {
    const Entry& e = m->entries[i];
    if (!(e.type == *type)) continue;
    type_seen = true;
    if (!(e.name == *name)) continue;
    name_seen = true;
    ResourceInfo* info = m->infos[i].get();
    // An exact language wins at once; the other candidates are only noted, the first of each kind,
    // until all entries have been seen.
    if (language && e.language == want) return reinterpret_cast<HRSRC>(info);
    if (e.language == 0 && !neutral) neutral = info;
    // The low 10 bits are the primary language. Asking for 0x0009 accepts 0x0409 or 0x0809, while
    // asking for 0x0409 has a sub-language of 1 and takes only an exact match.
    if ((e.language & 0x3ff) == (want & 0x3ff) && !primary) primary = info;
    if (!any) any = info;
  }
  if (!language || want == 0) {
    if (neutral) return reinterpret_cast<HRSRC>(neutral);
    if (any) return reinterpret_cast<HRSRC>(any);
  } else if ((want >> 10) == 0 && primary) {
    return reinterpret_cast<HRSRC>(primary);
  }
  SetError(!type_seen ? ERROR_RESOURCE_TYPE_NOT_FOUND
           : !name_seen ? ERROR_RESOURCE_NAME_NOT_FOUND
                        : ERROR_RESOURCE_LANG_NOT_FOUND);
  return nullptr;
}

// The record behind an HRSRC, checked against the module it was asked for.
ResourceInfo* InfoOf(HMODULE h, HRSRC res) {
  Registry& r = Reg();
  auto it = r.infos.find(res);
  if (it == r.infos.end()) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // A null module skips this test, so a handle from any live archive is accepted with it.
  if (h != nullptr && ModuleOf(h) != it->second->module) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

// Takes ownership and uses the Module's address as its handle. Moving the unique_ptr leaves the
// object in place, so what Index recorded stays valid.
HINSTANCE Adopt(std::unique_ptr<Module> m) {
  Index(m.get());
  auto handle = reinterpret_cast<HINSTANCE>(m.get());
  Reg().registered.emplace(handle, std::move(m));
  return handle;
}

}  // namespace

HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  return Find(hModule, lpType, lpName, std::nullopt);
}

// Takes the type before the name, the reverse of FindResource.
HRSRC FindResourceEx(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
  return Find(hModule, lpType, lpName, wLanguage);
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
  ResourceInfo* info = InfoOf(hModule, hResInfo);
  if (!info) return nullptr;
  // The bytes are the archive's own, not a copy; the cast only fits the return type.
  return const_cast<uint8_t*>(info->entry->data.data());
}

LPVOID LockResource(HGLOBAL hResData) {
  // Only the exact start of some entry's data is accepted, not an address inside it.
  if (!Reg().data.count(hResData)) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return hResData;
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  ResourceInfo* info = InfoOf(hModule, hResInfo);
  if (!info) return 0;
  return DWORD(info->entry->data.size());
}

// FALSE means success here. Nothing is released, since the data lives as long as its archive.
BOOL FreeResource(HGLOBAL hResData) {
  if (!Reg().data.count(hResData)) {
    SetError(ERROR_INVALID_HANDLE);
    return TRUE;
  }
  return FALSE;
}

int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  lpBuffer[0] = '\0';
  if (uID > 0xFFFF) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  bool found = false;
  // Strings are grouped by 16 and blocks count from 1: id 35 is string 3 of block 3.
  auto block = plat::kernel::ResourceBytes(hInstance, RT_STRING, MAKEINTRESOURCE(uID / 16 + 1), &found);
  if (!found) return 0;
  // A block holds 16 counted UTF-16 strings; walk to ours, never past the block's end.
  size_t at = 0;
  // Each string is a 2-byte count followed by that many 2-byte units. The step is capped at the
  // bytes left, so the position never passes the end and the subtractions cannot wrap.
  for (UINT i = 0; i < uID % 16; ++i) {
    if (block.size() - at < 2) break;
    size_t len = block[at] | block[at + 1] << 8;
    at += 2 + std::min(len * 2, block.size() - at - 2);
  }
  if (block.size() < 2 || block.size() - at < 2) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  size_t len = block[at] | block[at + 1] << 8;
  at += 2;
  len = std::min(len, (block.size() - at) / 2);
  // An empty slot in a block looks like an absent string and is reported as one.
  if (len == 0) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // One byte is kept for the NUL: "Hello" into 4 bytes gives "Hel" and answers 3.
  size_t n = std::min(len, size_t(cchBufferMax - 1));
  for (size_t i = 0; i < n; ++i)
    lpBuffer[i] = plat::kernel::cp1252::FromUnit(uint16_t(block[at + 2 * i] | block[at + 2 * i + 1] << 8));
  lpBuffer[n] = '\0';
  return int(n);
}

// The found flag tells a resource of zero length from a missing one, as both give an empty span.
std::span<const uint8_t> plat::kernel::ResourceBytes(HMODULE module, LPCSTR type, LPCSTR name, bool* found) {
  if (found) *found = false;
  HRSRC res = FindResource(module, name, type);
  if (!res) return {};
  ResourceInfo* info = InfoOf(nullptr, res);
  if (!info) return {};
  if (found) *found = true;
  return info->entry->data;
}

namespace plat {

HINSTANCE RegisterResourceArchive(const void* data, size_t size) {
  if (!data && size) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto m = std::make_unique<Module>();
  // Rounded up to whole words: 45 bytes take 12 words. The span below keeps the true size, which
  // Parse compares with the header's total.
  m->storage.resize((size + 3) / 4);
  if (size) std::memcpy(m->storage.data(), data, size);
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(m->storage.data()), size);
  // Parses the copy, not the caller's bytes, so the caller may free them once this returns.
  auto entries = kernel::resarchive::Parse(bytes);
  if (!entries) {
    SetError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  m->entries = std::move(*entries);
  return Adopt(std::move(m));
}

HINSTANCE RegisterResourceArchiveFile(const char* host_path) {
  if (!host_path) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::ifstream in(host_path, std::ios::binary);
  if (!in) {
    SetError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return RegisterResourceArchive(bytes.data(), bytes.size());
}

BOOL UnregisterResourceArchive(HINSTANCE module) {
  Registry& r = Reg();
  auto it = r.registered.find(module);
  if (it == r.registered.end()) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Cleared so that the main module goes back to the embedded archive.
  if (r.main_override == module) r.main_override = nullptr;
  // Must come before the erase, as it reads the module's infos and entries. Handles and data
  // pointers taken from this archive are no longer valid afterwards.
  Unindex(it->second.get());
  r.registered.erase(it);
  return TRUE;
}

void UseArchiveForMainModule(HINSTANCE registered) {
  Registry& r = Reg();
  // Null or an unregistered handle ends the substitution.
  r.main_override = r.registered.count(registered) ? registered : nullptr;
}

// True for null and the main module even when the embedded archive is empty.
bool IsResourceModule(HINSTANCE module) { return ModuleOf(module) != nullptr; }

}  // namespace plat
