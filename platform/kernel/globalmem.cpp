// Global and local memory blocks. A fixed block's handle is its address, as on the platform; a
// movable block's handle is the address of a table entry whose first word points at the data,
// so handles and data pointers never coincide. Every call checks its handle against the table.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <mutex>
#include <unordered_map>

#include "platform/kernel.h"

namespace {

struct Block {
  void* data = nullptr;  // first, so that a movable handle points at its data pointer
  size_t size = 0;
  bool movable = false;
  bool discardable = false;
  unsigned locks = 0;
};

struct Heap {
  std::mutex mutex;
  std::unordered_map<const void*, std::unique_ptr<Block>> fixed;    // by address
  std::unordered_map<const void*, std::unique_ptr<Block>> movable;  // by handle (the Block's address)
};

Heap& TheHeap() {
  static Heap* heap = new Heap;  // lives to the very end: blocks may be freed from exit handlers
  return *heap;
}

// Requests past the machine's physical memory cannot be met; refusing them up front keeps a
// wild size from reaching the allocator.
size_t LargestRequest() {
  static const size_t limit = [] {
    long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(page) : size_t{1} << 32;
  }();
  return limit;
}

void* Allocate(size_t size, bool zero) {
  if (size > LargestRequest()) return nullptr;
  size_t n = size ? size : 1;
  return zero ? std::calloc(1, n) : std::malloc(n);
}

// The block behind a handle (movable) or a pointer (fixed); a miss sets ERROR_INVALID_HANDLE.
Block* Find(Heap& heap, const void* h, bool* movable) {
  if (auto it = heap.movable.find(h); it != heap.movable.end()) {
    *movable = true;
    return it->second.get();
  }
  if (auto it = heap.fixed.find(h); it != heap.fixed.end()) {
    *movable = false;
    return it->second.get();
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

HGLOBAL Alloc(UINT flags, SIZE_T bytes) {
  Heap& heap = TheHeap();
  auto block = std::make_unique<Block>();
  block->movable = (flags & GMEM_MOVEABLE) != 0;
  block->discardable = (flags & GMEM_DISCARDABLE) != 0;
  if (block->movable && bytes == 0) {
    // A movable block of no bytes is born discarded; GlobalReAlloc gives it memory later.
    std::lock_guard<std::mutex> g(heap.mutex);
    Block* b = block.get();
    heap.movable.emplace(b, std::move(block));
    return b;
  }
  block->data = Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (!block->data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block->size = bytes;
  std::lock_guard<std::mutex> g(heap.mutex);
  if (block->movable) {
    Block* b = block.get();
    heap.movable.emplace(b, std::move(block));
    return b;
  }
  void* p = block->data;
  heap.fixed.emplace(p, std::move(block));
  return p;
}

HGLOBAL ReAlloc(HGLOBAL h, SIZE_T bytes, UINT flags) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> g(heap.mutex);
  bool movable = false;
  Block* b = Find(heap, h, &movable);
  if (!b) return nullptr;
  if (flags & GMEM_MODIFY) {
    b->discardable = (flags & GMEM_DISCARDABLE) != 0;
    if (movable || !(flags & GMEM_MOVEABLE)) return h;
    // A fixed block becomes movable: same data, a new handle.
    auto node = heap.fixed.extract(h);
    std::unique_ptr<Block> owned = std::move(node.mapped());
    owned->movable = true;
    Block* nb = owned.get();
    heap.movable.emplace(nb, std::move(owned));
    return nb;
  }
  bool may_move = (flags & GMEM_MOVEABLE) || (movable && b->locks == 0);
  if (movable && bytes == 0) {
    // Resizing a movable block to nothing discards it (only while nobody holds it locked).
    if (b->locks) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    std::free(b->data);
    b->data = nullptr;
    b->size = 0;
    return h;
  }
  if (movable && !b->data) {
    b->data = Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!b->data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    b->size = bytes;
    return h;
  }
  if (bytes <= b->size && !may_move) {  // in place: the block only gets shorter
    b->size = bytes;
    return h;
  }
  if (!may_move) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (bytes > LargestRequest()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* p = std::realloc(b->data, bytes ? bytes : 1);
  if (!p) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if ((flags & GMEM_ZEROINIT) && bytes > b->size) std::memset(static_cast<char*>(p) + b->size, 0, bytes - b->size);
  b->size = bytes;
  if (movable) {
    b->data = p;
    return h;
  }
  auto node = heap.fixed.extract(h);
  node.mapped()->data = p;
  node.key() = p;
  heap.fixed.insert(std::move(node));
  return p;
}

HGLOBAL Free(HGLOBAL h) {
  if (!h) return nullptr;
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> g(heap.mutex);
  bool movable = false;
  Block* b = Find(heap, h, &movable);
  if (!b) return h;
  std::free(b->data);
  if (movable)
    heap.movable.erase(h);
  else
    heap.fixed.erase(h);
  return nullptr;
}

LPVOID Lock(HGLOBAL h) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> g(heap.mutex);
  bool movable = false;
  Block* b = Find(heap, h, &movable);
  if (!b) return nullptr;
  if (!movable) return b->data;
  if (!b->data) {
    SetLastError(ERROR_DISCARDED);
    return nullptr;
  }
  ++b->locks;
  return b->data;
}

BOOL Unlock(HGLOBAL h) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> g(heap.mutex);
  bool movable = false;
  Block* b = Find(heap, h, &movable);
  if (!b) return FALSE;
  if (!movable || b->locks == 0) {  // a fixed block's lock count is always zero
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--b->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T Size(HGLOBAL h) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> g(heap.mutex);
  bool movable = false;
  Block* b = Find(heap, h, &movable);
  if (!b) return 0;
  return b->size;
}

UINT Flags(HGLOBAL h) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> g(heap.mutex);
  bool movable = false;
  Block* b = Find(heap, h, &movable);
  if (!b) return GMEM_INVALID_HANDLE;
  UINT flags = b->locks > 0xFF ? 0xFF : b->locks;
  if (b->discardable) flags |= GMEM_DISCARDABLE;
  if (movable && !b->data) flags |= GMEM_DISCARDED;
  return flags;
}

HGLOBAL HandleOf(LPCVOID p) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> g(heap.mutex);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (heap.fixed.count(p)) return const_cast<void*>(p);
  if (heap.movable.count(p)) return const_cast<void*>(p);  // a handle names itself
  for (auto& [handle, block] : heap.movable)
    if (block->data == p) return const_cast<void*>(handle);
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

struct MemInfo {
  uint64_t total = 0, available = 0, swap_total = 0, swap_free = 0;
};

// What the host can still give: MemAvailable of /proc/meminfo (bytes).
MemInfo ReadMemInfo() {
  MemInfo m;
  if (FILE* f = std::fopen("/proc/meminfo", "r")) {
    char name[64];
    unsigned long long kb;
    while (std::fscanf(f, "%63s %llu kB\n", name, &kb) == 2) {
      if (!std::strcmp(name, "MemTotal:")) m.total = kb * 1024;
      if (!std::strcmp(name, "MemAvailable:")) m.available = kb * 1024;
      if (!std::strcmp(name, "SwapTotal:")) m.swap_total = kb * 1024;
      if (!std::strcmp(name, "SwapFree:")) m.swap_free = kb * 1024;
    }
    std::fclose(f);
  }
  if (m.total == 0) {
    long pages = sysconf(_SC_PHYS_PAGES), avail = sysconf(_SC_AVPHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    m.total = static_cast<uint64_t>(pages) * static_cast<uint64_t>(page);
    m.available = static_cast<uint64_t>(avail) * static_cast<uint64_t>(page);
  }
  return m;
}

// The figure the memory calls answer: the quiz game asks on every pass of its loop, so the host
// is read at most once a second. A test's override stands in for the host's figure.
struct MemFigure {
  std::mutex mutex;
  MemInfo info;
  bool read = false;
  std::chrono::steady_clock::time_point when;
  uint64_t reads = 0;
  std::optional<uint64_t> free_override;
};

MemFigure& Figure() {
  static auto& f = *new MemFigure();  // never destroyed: see platform/layer.h
  return f;
}

// $ORBEL_FREE_MEMORY: a free-memory figure in bytes that stands in for the host's (to try the
// program's low-memory paths by hand); anything but a plain decimal number is ignored.
std::optional<uint64_t> FreeMemorySetting() {
  const char* text = std::getenv("ORBEL_FREE_MEMORY");
  if (!text || *text < '0' || *text > '9') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long long bytes = std::strtoull(text, &end, 10);
  if (errno == ERANGE || *end != '\0') return std::nullopt;
  return static_cast<uint64_t>(bytes);
}

MemInfo CurrentMemInfo() {
  MemFigure& f = Figure();
  std::lock_guard<std::mutex> g(f.mutex);
  auto now = std::chrono::steady_clock::now();
  if (!f.read || now - f.when >= std::chrono::seconds(1)) {
    f.info = ReadMemInfo();
    f.read = true;
    f.when = now;
    ++f.reads;
  }
  MemInfo m = f.info;
  if (f.free_override)
    m.available = *f.free_override;
  else if (std::optional<uint64_t> set = FreeMemorySetting())
    m.available = *set;
  return m;
}

DWORD ClampDword(uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(v); }

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) { return Alloc(uFlags, dwBytes); }
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) { return ReAlloc(hMem, dwBytes, uFlags); }
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) { return Free(hMem); }
LPVOID WINAPI GlobalLock(HGLOBAL hMem) { return Lock(hMem); }
BOOL WINAPI GlobalUnlock(HGLOBAL hMem) { return Unlock(hMem); }
SIZE_T WINAPI GlobalSize(HGLOBAL hMem) { return Size(hMem); }
UINT WINAPI GlobalFlags(HGLOBAL hMem) { return Flags(hMem); }
HGLOBAL WINAPI GlobalHandle(LPCVOID pMem) { return HandleOf(pMem); }

// Nothing here needs compacting; the answer is the largest block the host could give now.
SIZE_T WINAPI GlobalCompact(DWORD dwMinFree) { return static_cast<SIZE_T>(CurrentMemInfo().available); }

// The 16-bit free-memory query answers a 32-bit byte count, which saturates on a large host.
DWORD WINAPI GetFreeSpace(UINT wFlags) { return ClampDword(CurrentMemInfo().available); }

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer) {
  if (!lpBuffer) return;
  MemInfo m = CurrentMemInfo();
  lpBuffer->dwLength = sizeof(MEMORYSTATUS);
  lpBuffer->dwMemoryLoad = m.total ? static_cast<DWORD>(100 - (m.available * 100 / m.total)) : 0;
  lpBuffer->dwTotalPhys = static_cast<SIZE_T>(m.total);
  lpBuffer->dwAvailPhys = static_cast<SIZE_T>(m.available);
  lpBuffer->dwTotalPageFile = static_cast<SIZE_T>(m.total + m.swap_total);
  lpBuffer->dwAvailPageFile = static_cast<SIZE_T>(m.available + m.swap_free);
  lpBuffer->dwTotalVirtual = static_cast<SIZE_T>(1) << 47;
  lpBuffer->dwAvailVirtual = static_cast<SIZE_T>(m.available);
}

// Local memory is the same heap, as on the 32-bit platform; LMEM_ flags match GMEM_ ones except
// the discardable bit.
static UINT LocalToGlobalFlags(UINT f) {
  UINT g = f & ~static_cast<UINT>(LMEM_DISCARDABLE);
  if (f & LMEM_DISCARDABLE) g |= GMEM_DISCARDABLE;
  return g;
}
HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) { return Alloc(LocalToGlobalFlags(uFlags), uBytes); }
HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags) {
  return ReAlloc(hMem, uBytes, LocalToGlobalFlags(uFlags));
}
HLOCAL WINAPI LocalFree(HLOCAL hMem) { return Free(hMem); }
LPVOID WINAPI LocalLock(HLOCAL hMem) { return Lock(hMem); }
BOOL WINAPI LocalUnlock(HLOCAL hMem) { return Unlock(hMem); }
SIZE_T WINAPI LocalSize(HLOCAL hMem) { return Size(hMem); }
UINT WINAPI LocalFlags(HLOCAL hMem) {
  UINT g = Flags(hMem);
  if (g == GMEM_INVALID_HANDLE) return LMEM_INVALID_HANDLE;
  UINT l = g & ~static_cast<UINT>(GMEM_DISCARDABLE);
  if (g & GMEM_DISCARDABLE) l |= LMEM_DISCARDABLE;
  return l;
}
HLOCAL WINAPI LocalHandle(LPCVOID pMem) { return HandleOf(pMem); }

namespace plat::kernel {

void OverrideFreeMemory(std::optional<uint64_t> bytes) {
  MemFigure& f = Figure();
  std::lock_guard<std::mutex> g(f.mutex);
  f.free_override = bytes;
}

uint64_t HostMemoryReads() {
  MemFigure& f = Figure();
  std::lock_guard<std::mutex> g(f.mutex);
  return f.reads;
}

}  // namespace plat::kernel
