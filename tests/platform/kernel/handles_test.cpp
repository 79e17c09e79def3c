// The handle table every kind of handle uses: a handle names its item until the item is removed,
// never after (not even once its slot is reused, nor across a reset), and a handle of another kind,
// a forged value or a null one names nothing. Then every kind of the layer's handles through its
// own calls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/aviwriter.h"
#include "platform/kernel/handles.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/scratch_folder.h"

namespace {

using Strings = plat::HandleTable<std::string, plat::HandleKind::Menu>;
using Others = plat::HandleTable<std::string, plat::HandleKind::Accelerator>;

// Follows one table through adding, finding and removing. Both handles must work first, since a
// Find that always answered null would pass the stale checks further down.
TEST(HandleTable, AHandleNamesItsItemUntilRemovedAndNeverAgain) {
  Strings table;
  void* a = table.Add(std::make_unique<std::string>("a"));
  void* b = table.Add(std::make_unique<std::string>("b"));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(*table.Find(a), "a");
  EXPECT_EQ(*table.Find(b), "b");

  // Remove hands the owner back to the caller, so the string is still readable here although its
  // handle has already stopped naming it.
  std::unique_ptr<std::string> taken = table.Remove(a);
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, "a");
  EXPECT_EQ(table.Find(a), nullptr);
  EXPECT_FALSE(table.Remove(a)) << "a second remove finds nothing";

  // The freed slot comes back with a new generation: the old handle stays stale.
  void* c = table.Add(std::make_unique<std::string>("c"));
  EXPECT_NE(c, a);
  EXPECT_EQ(table.Find(a), nullptr);
  EXPECT_EQ(*table.Find(c), "c");
  // Three adds less one remove leave two items, b and c. The failed second remove of a must not
  // have lowered the count.
  EXPECT_EQ(table.size(), 2u);
}

// Checks that a lookup compares the whole handle value. A lookup that used only the slot bits
// would find "mine" for several of the values below.
TEST(HandleTable, StaleForgedNullAndOtherKindsNameNothing) {
  Strings table;
  Others others;
  void* mine = table.Add(std::make_unique<std::string>("mine"));
  void* theirs = others.Add(std::make_unique<std::string>("theirs"));
  // Each is the first handle of a new table, so the slot and the generation cannot be relied on to
  // tell them apart. The kind bits have to do it.
  EXPECT_NE(mine, theirs) << "kinds never share a value";
  EXPECT_EQ(table.Find(theirs), nullptr);
  EXPECT_EQ(others.Find(mine), nullptr);

  // The changes below follow the layout of a handle: the slot in the low 16 bits, the generation
  // in the 12 bits from bit 16, and the kind from bit 28 up. Flipping bit 16 turns an even
  // generation into the next one, say 4 into 5, and the mask 0x0FFFFFFF keeps slot and generation
  // but clears the kind.
  const uintptr_t v = reinterpret_cast<uintptr_t>(mine);
  const void* forged[] = {
      nullptr,
      reinterpret_cast<void*>(v & ~uintptr_t{0xFFFF}),           // no slot
      reinterpret_cast<void*>(v + 1),                            // a slot never used
      reinterpret_cast<void*>(v ^ (uintptr_t{1} << 16)),         // another generation
      reinterpret_cast<void*>(v & 0x0FFFFFFF),                   // no kind
      reinterpret_cast<void*>(v | (uintptr_t{1} << 40)),         // bits above the kind
      reinterpret_cast<void*>(uintptr_t{0xFFFFFFFFFFFFFFFF}),
  };
  for (const void* h : forged) {
    // All the values are checked by the same line, so the trace is what tells which of them was
    // wrongly accepted.
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(h));
    EXPECT_EQ(table.Find(h), nullptr);
  }
  // The real handle still works, so the nulls above came from the forged values and not from a
  // table that had lost its item.
  EXPECT_EQ(*table.Find(mine), "mine");
}

// Reset drops the items but must remember how often each slot was used. If the generations started
// over, the first add after it would give out the value of `before` again, and a handle kept from
// earlier would name the new item.
TEST(HandleTable, AResetKeepsTheGenerationsSoOldHandlesStayStale) {
  Strings table;
  void* before = table.Add(std::make_unique<std::string>("before"));
  table.Reset();
  EXPECT_EQ(table.Find(before), nullptr);
  EXPECT_EQ(table.size(), 0u);
  void* after = table.Add(std::make_unique<std::string>("after"));
  EXPECT_NE(after, before) << "the same slot, a later generation";
  EXPECT_EQ(table.Find(before), nullptr);
}

// The generation has 12 bits, which gives 4096 patterns. One of them is not given out, so a single
// slot yields 4095 different handles before a value returns.
TEST(HandleTable, ReusedSlotsCycleSoAValueComesBackOnlyAfterEveryGeneration) {
  // One item added and removed over and over: its handle value repeats only once the slot has
  // gone through all 4095 generations.
  Strings table;
  std::set<void*> seen;
  // The table is empty again at the end of each round, so each add can take the same slot with the
  // next generation. The insert reports false as soon as a value repeats too early.
  for (int i = 0; i < 4095; ++i) {
    void* h = table.Add(std::make_unique<std::string>("x"));
    EXPECT_TRUE(seen.insert(h).second) << "round " << i;
    table.Remove(h);
  }
  // This is add number 4096, and its value must already be in the set. It would be missing if the
  // table had moved on to a new slot instead of cycling the old one.
  EXPECT_EQ(seen.count(table.Add(std::make_unique<std::string>("x"))), 1u);
}

// The third template argument replaces the owner type, here with a shared_ptr. Copying that owner
// while the handle is valid adds a second reference, so Remove ends the handle but the int lives
// on in `kept`.
TEST(HandleTable, SharedOwnersLetAnItemOutliveItsHandle) {
  plat::HandleTable<int, plat::HandleKind::Gdi, std::shared_ptr<int>> table;
  void* h = table.Add(std::make_shared<int>(7));
  std::shared_ptr<int> kept = *table.FindOwner(h);
  table.Remove(h);
  EXPECT_EQ(table.Find(h), nullptr);
  EXPECT_EQ(*kept, 7);
}

}  // namespace

// ---- the handle kinds of the layer --------------------------------------------------------------

namespace {

// Runs the layer inside a scratch folder. The folder is entered before the layer starts and left
// after it stops, so the layer is at work only while the folder is there.
class LayerHandles : public testing::Test {
 protected:
  // A failed ASSERT here makes the framework skip the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("/tmp/orbel_handles_"));
    ASSERT_TRUE(plat::testing::Start());
  }
  void TearDown() override {
    plat::testing::Stop();
    folder_.Leave();
  }
  // Writes the movie that the AVI rows open. Its one frame has 16 bytes for 4 x 4 pixels, all of
  // them 1, the index of the palette's 0xFFFFFF entry. An ASSERT that fails in here returns from
  // this helper only, and the test then goes on to rows that cannot open their file.
  static void WriteMovie() {
    plat::vfw::AviWriter avi;
    plat::vfw::AviVideoOptions video;
    video.width = 4;
    video.height = 4;
    video.palette = {0x000000, 0xFFFFFF};
    ASSERT_TRUE(avi.Create("small.avi", video));
    const std::vector<uint8_t> frame(16, 1);
    ASSERT_TRUE(avi.AddFrame(frame.data(), 4));
    ASSERT_TRUE(avi.Close());
  }
  ScratchFolder folder_;
};

// One kind of handle: how to make one, free it, and use it; `refused` answers whether the call
// refused the handle, `error` the last error the refusal sets (0: the call's answer says it all).
struct Kind {
  const char* name;
  // Called twice for each kind. It answers null when nothing could be made, which the loop catches
  // before the handle is used.
  std::function<void*()> make;
  std::function<void(void*)> free;
  std::function<bool(void*)> refused;
  DWORD error;
};

// Each row makes a handle, uses it, frees it, makes a second one and then tries the first again.
// The newcomer matters: with the slot left empty, a table that ignored generations would refuse
// the old handle too.
TEST_F(LayerHandles, AStaleHandleOfEveryKindIsRefusedAfterANewcomerCame) {
  WriteMovie();
  // Mono, 16 bits: 2 bytes a sample at 11025 samples a second make the 22050 bytes a second given
  // here. The fields have to agree with each other.
  WAVEFORMATEX wave{WAVE_FORMAT_PCM, 1, 11025, 22050, 2, 16, 0};
  ACCEL keys[] = {{FVIRTKEY, VK_F1, 1}};
  // The pointer starts out null, so a failed open reaches the loop as a null handle. The AVI file
  // and wave output rows do the same.
  auto stream = [] {
    PAVISTREAM s = nullptr;
    AVIStreamOpenFromFile(&s, "small.avi", streamtypeVIDEO, 0, OF_READ, nullptr);
    return s;
  };
  // Room for the window and GDI rows. The windows here have an empty title, so GetWindowText
  // answers 0 for a live one as well, and only IsWindow beside it tells the two apart.
  char text[8];
  const Kind kinds[] = {
      {"window",
       [] { return CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr); },
       [](void* h) { DestroyWindow(static_cast<HWND>(h)); },
       [&](void* h) { return GetWindowText(static_cast<HWND>(h), text, sizeof text) == 0 && !IsWindow(static_cast<HWND>(h)); },
       ERROR_INVALID_WINDOW_HANDLE},
      {"GDI object", [] { return CreatePen(PS_SOLID, 1, 0); }, [](void* h) { DeleteObject(h); },
       [&](void* h) { return GetObject(h, sizeof text, text) == 0; }, ERROR_INVALID_HANDLE},
      {"menu", [] { return CreateMenu(); }, [](void* h) { DestroyMenu(static_cast<HMENU>(h)); },
       [](void* h) { return GetMenuItemCount(static_cast<HMENU>(h)) == -1; }, ERROR_INVALID_MENU_HANDLE},
      {"accelerator table", [&] { return CreateAcceleratorTable(keys, 1); },
       [](void* h) { DestroyAcceleratorTable(static_cast<HACCEL>(h)); },
       [](void* h) { return CopyAcceleratorTable(static_cast<HACCEL>(h), nullptr, 0) == 0; },
       ERROR_INVALID_ACCEL_HANDLE},
      {"AVI file",
       [] {
         PAVIFILE f = nullptr;
         AVIFileOpen(&f, "small.avi", OF_READ, nullptr);
         return f;
       },
       [](void* h) { AVIFileRelease(static_cast<PAVIFILE>(h)); },
       [](void* h) {
         AVIFILEINFO info{};
         return AVIFileInfo(static_cast<PAVIFILE>(h), &info, sizeof info) == AVIERR_BADHANDLE;
       },
       0},
      {"AVI stream", stream, [](void* h) { AVIStreamRelease(static_cast<PAVISTREAM>(h)); },
       [](void* h) {
         AVISTREAMINFO info{};
         return AVIStreamInfo(static_cast<PAVISTREAM>(h), &info, sizeof info) == AVIERR_BADHANDLE;
       },
       0},
      {"frame getter", [&] { return AVIStreamGetFrameOpen(stream(), nullptr); },
       [](void* h) { AVIStreamGetFrameClose(static_cast<PGETFRAME>(h)); },
       [](void* h) { return AVIStreamGetFrame(static_cast<PGETFRAME>(h), 0) == nullptr; }, 0},
      {"DrawDib context", [] { return DrawDibOpen(); }, [](void* h) { DrawDibClose(static_cast<HDRAWDIB>(h)); },
       [](void* h) { return !DrawDibClose(static_cast<HDRAWDIB>(h)); }, 0},
      {"wave output",
       [&] {
         HWAVEOUT out = nullptr;
         waveOutOpen(&out, WAVE_MAPPER, &wave, 0, 0, CALLBACK_NULL);
         return out;
       },
       [](void* h) { waveOutClose(static_cast<HWAVEOUT>(h)); },
       [](void* h) { return waveOutReset(static_cast<HWAVEOUT>(h)) == MMSYSERR_INVALHANDLE; }, 0},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    void* stale = k.make();
    ASSERT_TRUE(stale);
    EXPECT_FALSE(k.refused(stale)) << "a live handle works";
    k.free(stale);
    void* fresh = k.make();  // may take the slot the stale handle had
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, stale);
    // A marker no row expects. If a call refused the handle without setting an error, the marker
    // would still be there and the comparison would fail.
    SetLastError(0xDEADu);
    EXPECT_TRUE(k.refused(stale));
    if (k.error) {
      EXPECT_EQ(GetLastError(), k.error);
    }
    // Asked after the stale handle was used, so a stale call that had reached the reused slot
    // would show here.
    EXPECT_FALSE(k.refused(fresh)) << "the newcomer in the slot is not disturbed";
    k.free(fresh);
  }
}

// Both kinds are cast to each other's type, so a shared value would let a window call act on a
// brush. Eight of each are made in turn and all 64 pairs compared.
TEST_F(LayerHandles, WindowsAndGdiObjectsNeverShareAHandleValue) {
  std::vector<HWND> windows;
  std::vector<HGDIOBJ> objects;
  for (int i = 0; i < 8; ++i) {
    windows.push_back(CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr));
    objects.push_back(CreateSolidBrush(RGB(i, 0, 0)));
  }
  for (HWND w : windows) {
    ASSERT_TRUE(w);
    // Zero is the answer for a value that is no GDI object.
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(w)), 0u);
    for (HGDIOBJ o : objects) EXPECT_NE(reinterpret_cast<void*>(w), o);
  }
  for (HGDIOBJ o : objects) EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(o)));
  for (HWND w : windows) DestroyWindow(w);
  for (HGDIOBJ o : objects) DeleteObject(o);
}

// A program may hold a window handle while the layer stops and starts again, so the stop must end
// the handle's life without a DestroyWindow.
TEST_F(LayerHandles, AWindowKeptAcrossARestartOfTheLayerStaysInvalid) {
  HWND before = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(before);
  plat::testing::Stop();
  // The second start is matched by the Stop in TearDown.
  ASSERT_TRUE(plat::testing::Start());
  // The newcomers give the old slot a chance to be filled again. In an empty slot `before` would
  // be refused whatever its generation.
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(IsWindow(before));
}

}  // namespace
