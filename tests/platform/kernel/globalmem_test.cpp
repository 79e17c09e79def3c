#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/win.h"

namespace {

TEST(GlobalMemory, FixedBlockHandleIsItsZeroedPointer) {
  HGLOBAL h = GlobalAlloc(GPTR, 64);
  ASSERT_NE(h, nullptr);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(static_cast<void*>(p), h);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0);
  EXPECT_EQ(GlobalSize(h), 64u);
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);  // fixed blocks never count locks
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, MovableBlocksCountLocks) {
  HGLOBAL h = GlobalAlloc(GHND, 10);
  ASSERT_NE(h, nullptr);
  void* p = GlobalLock(h);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, h);
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_TRUE(GlobalUnlock(h));  // still locked once
  SetLastError(1234);
  EXPECT_FALSE(GlobalUnlock(h));  // now unlocked: FALSE with no error
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, ReallocOfAMovableBlockKeepsItsContents) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  for (int i = 0; i < 100; ++i) p[i] = static_cast<unsigned char>(i);
  // Locked and without GMEM_MOVEABLE the block may only shrink in place.
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_ZEROINIT), h);  // same handle, moved data
  EXPECT_EQ(GlobalSize(h), static_cast<SIZE_T>(1 << 20));
  p = static_cast<unsigned char*>(GlobalLock(h));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], i);
  for (int i = 100; i < (1 << 20); i += 4093) ASSERT_EQ(p[i], 0) << i;
  GlobalUnlock(h);
  GlobalFree(h);
}

TEST(GlobalMemory, FixedBlocksMoveOnlyWhenAllowedAndModifyMakesThemMovable) {
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, 16);
  std::memcpy(h, "fixed block", 12);
  EXPECT_EQ(GlobalReAlloc(h, 8, 0), h);  // shrinking stays in place
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
  HGLOBAL moved = GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(std::memcmp(moved, "fixed bl", 8), 0);
  HGLOBAL movable = GlobalReAlloc(moved, 0, GMEM_MODIFY | GMEM_MOVEABLE);
  ASSERT_NE(movable, nullptr);
  EXPECT_NE(movable, moved);
  EXPECT_EQ(GlobalLock(movable), moved);  // same bytes behind a table handle now
  EXPECT_EQ(GlobalFlags(movable) & GMEM_LOCKCOUNT, 1u);
  GlobalUnlock(movable);
  EXPECT_EQ(GlobalSize(moved), 0u);  // the old handle is gone
  GlobalFree(movable);
}

TEST(GlobalMemory, EmptyMovableBlocksAreDiscardedUntilResized) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISCARDED));
  EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_DISCARDED | GMEM_DISCARDABLE));
  ASSERT_EQ(GlobalReAlloc(h, 32, GMEM_MOVEABLE), h);
  EXPECT_NE(GlobalLock(h), nullptr);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalDiscard(h), h);
  EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDED, static_cast<UINT>(GMEM_DISCARDED));
  GlobalFree(h);
}

TEST(GlobalMemory, FreedAndForeignHandlesAreRejected) {
  HGLOBAL movable = GlobalAlloc(GMEM_MOVEABLE, 8);
  void* data = GlobalLock(movable);
  int on_stack = 0;
  HGLOBAL fixed = GlobalAlloc(GPTR, 8);
  GlobalFree(fixed);
  // A movable block's data pointer is not its handle; a freed handle and any other address are
  // not handles at all.
  for (HGLOBAL bad : {data, fixed, static_cast<HGLOBAL>(&on_stack)}) {
    SetLastError(0);
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GlobalUnlock(bad));
    EXPECT_EQ(GlobalSize(bad), 0u);
    EXPECT_EQ(GlobalFlags(bad), static_cast<UINT>(GMEM_INVALID_HANDLE));
    EXPECT_EQ(GlobalReAlloc(bad, 16, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalFree(bad), bad);  // failure answers the handle back
  }
  GlobalUnlock(movable);
  GlobalFree(movable);
  EXPECT_EQ(GlobalFree(movable), movable);
  EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(GlobalMemory, ImpossibleSizesFailCleanly) {
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, ~static_cast<SIZE_T>(0) / 2), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  HGLOBAL h = GlobalAlloc(GHND, 4);
  EXPECT_EQ(GlobalReAlloc(h, ~static_cast<SIZE_T>(0) / 2, GMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GlobalSize(h), 4u);  // the block is unharmed
  GlobalFree(h);
}

TEST(GlobalMemory, FreeMemoryIsTheHostsAndLocalBlocksShareTheHeap) {
  MEMORYSTATUS ms{};
  GlobalMemoryStatus(&ms);
  EXPECT_GT(ms.dwAvailPhys, 0u);
  EXPECT_LE(ms.dwAvailPhys, ms.dwTotalPhys);
  EXPECT_GT(GetFreeSpace(0), 5u * 1024 * 1024);
  EXPECT_GT(GlobalCompact(0x500000), 0u);

  HLOCAL l = LocalAlloc(LHND, 12);
  ASSERT_NE(LocalLock(l), nullptr);
  EXPECT_EQ(LocalFlags(l) & LMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(LocalSize(l), 12u);
  EXPECT_FALSE(LocalUnlock(l));
  EXPECT_EQ(LocalFree(l), nullptr);
}

}  // namespace

namespace {

// The quiz game's loop asks for the free memory on every pass: the host is read at most once a
// second, and a test's figure wins over the host's.
TEST(GlobalMemory, FreeMemoryIsReadFromTheHostAtMostOnceASecond) {
  auto start = std::chrono::steady_clock::now();
  GlobalCompact(0);
  uint64_t before = plat::kernel::HostMemoryReads();
  SIZE_T first = GlobalCompact(0);
  for (int i = 0; i < 10000; ++i) ASSERT_GT(GlobalCompact(0), 0u);
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LE(plat::kernel::HostMemoryReads() - before, static_cast<uint64_t>(seconds) + 1);
  EXPECT_GT(first, 0u);

  plat::kernel::OverrideFreeMemory(600 * 1024);
  EXPECT_EQ(GlobalCompact(0), static_cast<SIZE_T>(600 * 1024));
  EXPECT_EQ(GetFreeSpace(0), 600u * 1024);
  plat::kernel::OverrideFreeMemory(std::nullopt);
  EXPECT_GT(GetFreeSpace(0), 5u * 1024 * 1024);
}

// $ORBEL_FREE_MEMORY sets the figure for a whole run (the quiz game's threshold is tried by hand
// at 5 MB less a byte); a test's figure wins over it, and a value that is no number is ignored.
TEST(GlobalMemory, TheFreeMemorySettingStandsInForTheHostsFigure) {
  const struct {
    const char* setting;
    std::optional<uint64_t> bytes;  // nullopt: the host's figure
  } table[] = {{"5242879", 5242879}, {"5242880", 5242880},         {"0", 0},
               {"5 MB", std::nullopt}, {"-1", std::nullopt},       {"", std::nullopt},
               {"99999999999", 99999999999ull}, {"184467440737095516160", std::nullopt}};
  for (const auto& c : table) {
    SCOPED_TRACE(c.setting);
    setenv("ORBEL_FREE_MEMORY", c.setting, 1);
    if (c.bytes) {
      EXPECT_EQ(GlobalCompact(0), static_cast<SIZE_T>(*c.bytes));
      EXPECT_EQ(GetFreeSpace(0), *c.bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(*c.bytes));
    } else {
      EXPECT_GT(GetFreeSpace(0), 5u * 1024 * 1024) << "the host's figure";
    }
  }
  setenv("ORBEL_FREE_MEMORY", "4096", 1);
  plat::kernel::OverrideFreeMemory(1024);
  EXPECT_EQ(GetFreeSpace(0), 1024u);
  plat::kernel::OverrideFreeMemory(std::nullopt);
  EXPECT_EQ(GetFreeSpace(0), 4096u);
  unsetenv("ORBEL_FREE_MEMORY");
  EXPECT_GT(GetFreeSpace(0), 5u * 1024 * 1024);
}

}  // namespace
