// Accelerator tables: the resource format and which key message matches which entry.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dialogs.h"
#include "platform/user.h"
#include "platform/user/accel.h"

using plat::user::accel::Match;
using plat::user::accel::ParseResource;

TEST(AcceleratorTable, ParsesEightByteEntriesUpToTheEndFlag) {
  const uint8_t data[] = {
      FVIRTKEY | FCONTROL, 0, 'B', 0, 0xD5, 0x07, 0, 0,         // Ctrl+B → 2005
      FVIRTKEY | 0x80, 0,  VK_F1, 0, 0x00, 0x01, 0, 0,          // F1 → 256, last
      FVIRTKEY, 0,         'X', 0, 1, 0, 0, 0,                  // after the end: ignored
  };
  std::vector<ACCEL> table;
  ASSERT_TRUE(ParseResource(data, sizeof data, &table));
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].cmd, 2005);
  EXPECT_EQ(table[1].key, VK_F1);
  EXPECT_EQ(table[1].fVirt, FVIRTKEY);  // the end flag is not an accelerator flag
  EXPECT_FALSE(ParseResource(data, 12, &table));  // cut before the end flag
  EXPECT_FALSE(ParseResource(data, 0, &table));
}

TEST(AcceleratorTable, MatchesKeysWithExactlyTheirModifiers) {
  const std::vector<ACCEL> table = {
      {FVIRTKEY | FCONTROL | FNOINVERT, VK_OEM_PLUS, 135},
      {FVIRTKEY | FCONTROL, VK_ADD, 135},
      {FVIRTKEY, VK_DELETE, 114},
      {FVIRTKEY | FSHIFT | FALT, 'Q', 900},
      {0, 3, 112},                 // "^C": the character Ctrl+C types
      {FALT, 'k', 901},            // Alt+k as a character
  };
  struct Case {
    UINT message;
    WPARAM key;
    bool shift, ctrl, alt;
    int entry;
  } cases[] = {
      {WM_KEYDOWN, VK_OEM_PLUS, false, true, false, 0},
      {WM_KEYDOWN, VK_OEM_PLUS, true, true, false, -1},  // an extra Shift is another key
      {WM_KEYDOWN, VK_OEM_PLUS, false, false, false, -1},
      {WM_KEYDOWN, VK_ADD, false, true, false, 1},
      {WM_KEYDOWN, VK_DELETE, false, false, false, 2},
      {WM_KEYDOWN, VK_DELETE, false, true, false, -1},
      {WM_SYSKEYDOWN, 'Q', true, false, true, 3},
      {WM_KEYUP, VK_DELETE, false, false, false, -1},
      {WM_CHAR, VK_DELETE, false, false, false, -1},  // a virtual key is not a character
      {WM_CHAR, 3, false, true, false, 4},
      {WM_KEYDOWN, 3, false, true, false, -1},
      {WM_SYSCHAR, 'k', false, false, true, 5},
      {WM_CHAR, 'k', false, false, false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Match(table, c.message, c.key, c.shift, c.ctrl, c.alt), c.entry)
        << std::hex << c.message << " key " << c.key;
  }
}

TEST(AcceleratorTable, CreateCopyDestroy) {
  ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'X', 111}, {FVIRTKEY | FCONTROL, 'C', 112}};
  HACCEL h = CreateAcceleratorTable(entries, 2);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(CopyAcceleratorTable(h, nullptr, 0), 2);
  ACCEL out[1];
  EXPECT_EQ(CopyAcceleratorTable(h, out, 1), 1);
  EXPECT_EQ(out[0].cmd, 111);
  EXPECT_TRUE(DestroyAcceleratorTable(h));
  EXPECT_FALSE(DestroyAcceleratorTable(h));
  EXPECT_EQ(CreateAcceleratorTable(entries, 0), nullptr);
}
