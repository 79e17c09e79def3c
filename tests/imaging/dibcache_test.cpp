/*
 * Runs the DIB cache with two or three slots against one-colour bitmaps written into an install
 * folder. Each picture is filled with one known number, so a single byte tells which file a slot
 * holds. The tests take slots through loading, pinning, replacement and release, then look at them
 * by name and by slot number. Loads that cannot succeed are expected to throw ProgramEnded under
 * an ErrorTrap, which keeps the message.
 */
#include "imaging/dibcache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/error_trap.h"
#include "support/imaging_fixtures.h"

namespace {

using imaging_fixtures::GreyInstall;

struct Cache : ::testing::Test {
  GreyInstall install;
  // A 4 x 4 picture whose every pixel is `value`.
  std::string Bmp(const std::string& stem, uint8_t value) {
    HGLOBAL dib = NewDib(8, 4, 4);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    // Whole rows are filled, padding included: 4 pixels of 8 bits give a stride of 4, so 16 bytes.
    std::memset(DibBits(h), value, DibStride(h) * 4);
    GlobalUnlock(dib);
    std::string path = install.File(stem + ".bmp");
    EXPECT_EQ(SaveDibFile(path.c_str(), dib), 1);
    // The cache gets just the path and loads a picture of its own, so this one can go.
    GlobalFree(dib);
    return path;
  }
  static uint8_t First(const BITMAPINFOHEADER* h) { return DibBits(const_cast<BITMAPINFOHEADER*>(h))[0]; }
};

TEST_F(Cache, UnpinnedEntriesAreReplacedRoundRobinAndPinnedOnesStay) {
  DibCacheWithTemporary cache(3);
  std::string a = Bmp("a", 1), b = Bmp("b", 2), c = Bmp("c", 3), d = Bmp("d", 4), e = Bmp("e", 5);
  for (const std::string& n : {a, b, c}) ASSERT_NE(cache.GetUnpinned(n.c_str()), nullptr);
  EXPECT_EQ(First(cache.GetUnpinned(d.c_str())), 4);
  EXPECT_EQ(cache.Find(a.c_str()), nullptr);  // the fourth replaced the first
  EXPECT_EQ(std::string(cache.Entry(0)->name), d);

  EXPECT_EQ(cache.SetPinned(b.c_str(), 1), 1);
  // a lost its slot to d, and pinning by name does not load it again: the result is 0.
  EXPECT_EQ(cache.SetPinned(a.c_str(), 1), 0);
  cache.GetUnpinned(e.c_str());  // slot 1 is pinned: e goes to slot 2
  EXPECT_NE(cache.Find(b.c_str()), nullptr);
  EXPECT_EQ(cache.Find(c.c_str()), nullptr);
  EXPECT_EQ(std::string(cache.Entry(2)->name), e);
}

TEST_F(Cache, AllPinnedOrAMissingPictureEndsTheProgram) {
  DibCacheWithTemporary cache(3);
  for (const char* stem : {"p", "q", "r"}) cache.GetPinned(Bmp(stem, 9).c_str());
  {
    ErrorTrap trap;
    EXPECT_THROW(cache.GetPinned(Bmp("s", 9).c_str()), ProgramEnded);
    // rfind(text, 0) == 0 tests for a prefix, so the rest of the message is free to vary.
    EXPECT_EQ(trap.firstText().rfind("dib Cache size too small (3 entries)", 0), 0u);
  }
  // Pinned pictures go too. With the slots still taken, the loads below would end with the cache
  // size message instead.
  cache.FreeAll();
  // A missing file, a name without extension, and a name whose one dot belongs to the folder.
  for (std::string name : {install.File("gone.bmp"), install.File("no-extension"), install.File("dir.x/none")}) {
    ErrorTrap trap;
    EXPECT_THROW(cache.GetUnpinned(name.c_str()), ProgramEnded) << name;
    EXPECT_EQ(trap.firstText().rfind("Could not load required bitmap " + name + ".", 0), 0u) << trap.firstText();
  }
}

TEST_F(Cache, ABitmapOfTheSameStemWinsAndTheNameAskedForStaysTheKey) {
  Bmp("type", 7);
  ASSERT_TRUE(imaging_fixtures::WriteJpeg(install.File("type.jpg"), 8, 8, [](int, int) { return 0u; }));
  ASSERT_TRUE(imaging_fixtures::WriteJpeg(install.File("photo.jpg"), 8, 8, [](int, int) { return 0xFFFFFFu; }));
  DibCacheWithTemporary cache(3);
  char name[260];
  // A writable buffer, so that an extension swapped in place would show in the comparison below.
  std::snprintf(name, sizeof name, "%s", install.File("type.jpg").c_str());
  const BITMAPINFOHEADER* first = cache.GetUnpinned(name);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(First(first), 7);  // from type.bmp
  EXPECT_EQ(std::string(name), install.File("type.jpg"));  // the caller's name is left alone
  EXPECT_EQ(cache.GetUnpinned(name), first);  // found again, not loaded twice
  EXPECT_EQ(cache.Find(install.File("type.bmp").c_str()), nullptr);

  const BITMAPINFOHEADER* photo = cache.GetUnpinned(install.File("photo.bmp").c_str());
  ASSERT_NE(photo, nullptr);  // no photo.bmp: the JPEG of the same stem
  EXPECT_EQ(photo->biClrUsed, 256u);
  EXPECT_EQ(First(photo), imaging_fixtures::GreyOf565(0xFFFF));
}

TEST_F(Cache, GetKeepsFlagsAndTemporaryLoadsReplaceEachOther) {
  DibCacheWithTemporary cache(3);
  std::string a = Bmp("a", 1), t1 = Bmp("t1", 2), t2 = Bmp("t2", 3);
  cache.GetPinned(a.c_str());
  cache.GetUnpinned(a.c_str());
  EXPECT_EQ(cache.Find(a.c_str())->pinned, 1);

  cache.Get(t1.c_str(), 2, 0, 0);
  DibCacheEntry* firstTemporary = cache.Temporary();
  ASSERT_NE(firstTemporary, nullptr);
  // One slot is still free here, yet t2 pushes t1 out: there is one temporary picture at a time.
  cache.Get(t2.c_str(), 2, 0, 0);
  EXPECT_EQ(cache.Find(t1.c_str()), nullptr);
  EXPECT_EQ(std::string(cache.Temporary()->name), t2);

  BITMAPINFOHEADER* copy = cache.CopyPinned(a.c_str());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->biWidth, 4);
  EXPECT_EQ(DibBits(copy)[0], 1);
  FreeGlobalHandle(reinterpret_cast<HGLOBAL>(copy));

  cache.FreeAll();
  EXPECT_EQ(cache.Temporary(), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.Entry(i)->picture, nullptr);
}

TEST_F(Cache, ATemporaryEntryGivenToAnotherNameIsNotFreedForIt) {
  DibCacheWithTemporary cache(2);
  std::string t = Bmp("t", 1), b = Bmp("b", 2), c = Bmp("c", 3), u = Bmp("u", 4);
  cache.Get(t.c_str(), 2, 0, 0);  // slot 0
  cache.GetUnpinned(b.c_str());   // slot 1
  cache.GetUnpinned(c.c_str());   // slot 0 again: the temporary picture is gone
  // u takes slot 1 in turn. If slot 0 still counted as the temporary one, this load would free c.
  cache.Get(u.c_str(), 2, 0, 0);
  EXPECT_NE(cache.Find(c.c_str()), nullptr);
  EXPECT_NE(cache.Find(u.c_str()), nullptr);
}

}  // namespace
