// The program's own resource script compiles and holds what start-up and the frame window load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resource.h"
#include "tools/rc/rc.h"

namespace {

// Compiles orbel.rc from the source tree anew for each test, registers the archive as a module and
// reads resources back through the Win32 calls. Words turns a resource into 16-bit units, and the
// tests then walk the binary layouts by index: accelerators, a menu, an icon group and two dialog
// templates. The expected numbers are therefore tied both to the script and to the Windows
// template formats. A change to a command id, a control's box or a caption in the script has to be
// repeated here.
class OrbelRc : public testing::Test {
 protected:
  void SetUp() override {
    rc::Options options;
    options.include_dirs.push_back(std::string(ORBEL_SOURCE_DIR) + "/resources");
    rc::Result r = rc::CompileFile(std::string(ORBEL_SOURCE_DIR) + "/resources/orbel.rc", options);
    // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
    // module_ for null.
    ASSERT_TRUE(r.ok) << r.error;
    module_ = plat::RegisterResourceArchive(r.archive.data(), r.archive.size());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_) plat::UnregisterResourceArchive(module_);
  }
  // Returns a copy of the resource as little-endian words, so the bytes BB 00 become 0x00BB. An
  // odd last byte is dropped. A missing resource is reported and gives an empty vector, which the
  // callers' size checks then stop at.
  std::vector<uint16_t> Words(LPCSTR name, LPCSTR type) {
    HRSRC r = FindResource(module_, name, type);
    // Not ASSERT_NE, because a fatal assertion can only be used in a function that returns void.
    EXPECT_NE(r, nullptr);
    if (!r) return {};
    auto p = static_cast<const uint8_t*>(LockResource(LoadResource(module_, r)));
    std::vector<uint16_t> w(SizeofResource(module_, r) / 2);
    for (size_t i = 0; i < w.size(); ++i) w[i] = uint16_t(p[2 * i] | p[2 * i + 1] << 8);
    return w;
  }
  HINSTANCE module_ = nullptr;
};

TEST_F(OrbelRc, AcceleratorTable136) {
  std::vector<uint16_t> w = Words(MAKEINTRESOURCE(136), RT_ACCELERATOR);
  // fVirt, key, command: every entry a virtual key without inversion; Ctrl on all but Del and F1.
  const uint16_t want[12][3] = {{0x0B, 0xBB, 135}, {0x0B, 0xBD, 136}, {0x0B, 'B', 2005}, {0x0B, 'C', 112},
                                {0x0B, 'I', 137},  {0x0B, 'L', 3202}, {0x0B, 'V', 113},  {0x0B, 0x6B, 135},
                                {0x03, 0x2E, 114}, {0x03, 0x70, 256}, {0x0B, 0x6D, 136}, {0x8B, 'X', 111}};
  // Twelve entries of four words. The fourth word of an entry is padding and is not compared. The
  // last entry's flags are 0x8B rather than 0x0B because 0x80 marks the end of the table.
  ASSERT_EQ(w.size(), 48u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(w[4 * i], want[i][0]) << i;
    EXPECT_EQ(w[4 * i + 1], want[i][1]) << i;
    EXPECT_EQ(w[4 * i + 2], want[i][2]) << i;
  }
}

// Walks a normal menu template into "text=id" lines, popups as "text{", their ends as "}".
void WalkMenu(const std::vector<uint16_t>& w, size_t& at, std::vector<std::string>& out) {
  // One call handles one level of the menu and returns after the item flagged 0x80, the last of
  // that level. Reads go through at(), so a template without its end mark throws instead of
  // running past the vector.
  for (;;) {
    uint16_t flags = w.at(at++);
    // A popup (0x10) has no id word; its text follows the flags directly.
    uint16_t id = (flags & 0x10) ? 0 : w.at(at++);
    std::string text;
    while (uint16_t u = w.at(at++)) text.push_back(char(u));
    if (flags & 0x10) {
      out.push_back(text + "{");
      // The position is shared by reference, so the parent level goes on right behind the popup's
      // last item. The parent's own flags are kept in this frame for the end test below.
      WalkMenu(w, at, out);
      out.push_back("}");
    } else {
      // A separator is an item with neither text nor id.
      out.push_back(text.empty() && id == 0 ? "-" : text + "=" + std::to_string(id));
    }
    if (flags & 0x80) return;
  }
}

TEST_F(OrbelRc, MenuAppwHasTheFiveMenusWithTheirCommands) {
  std::vector<uint16_t> w = Words("MENU_APPW", RT_MENU);
  ASSERT_GE(w.size(), 2u);
  // Skips the two header words, version and header size.
  size_t at = 2;
  std::vector<std::string> items;
  WalkMenu(w, at, items);
  // The walk must use up the template exactly; words left over would mean a misplaced end mark.
  EXPECT_EQ(at, w.size());
  std::vector<std::string> tops;
  int depth = 0;
  for (const std::string& s : items) {
    // The depth rises for each popup, but only one opened at depth 0 is a top-level menu. WalkMenu
    // pushes no empty string, so back() is valid.
    if (s.back() == '{' && depth++ == 0) tops.push_back(s);
    if (s == "}") --depth;
  }
  EXPECT_THAT(tops, testing::ElementsAre("&File{", "&Edit{", "&Display{", "&Sound{", "&Help{"));
  using testing::Contains;
  for (const char* item : {"&New Map Pin List=103", "Ten Highest &Volcanoes=214", "&US States Information=215",
                           "E&xit=108", "&Undo=110", "P&references...=117", "&Just Globe=140", "&Grid=141",
                           "Zoom &In\tCtrl +=135", "&Zoom Out\tCtrl -=136", "Volume 7=157", "&Narration=206",
                           "Orbel &Help=256", "&About...=254"})
    EXPECT_THAT(items, Contains(item));
  // Display: Just Globe, separator, Grid, then two separators between which the place lists go.
  auto display = std::find(items.begin(), items.end(), "&Display{");
  ASSERT_NE(display, items.end());
  EXPECT_EQ(std::vector<std::string>(display + 1, display + 8),
            (std::vector<std::string>{"&Just Globe=140", "-", "&Grid=141", "-", "-", "Zoom &In\tCtrl +=135",
                                      "&Zoom Out\tCtrl -=136"}));
}

TEST_F(OrbelRc, ApplicationIconIsAGroupOfLoadableImages) {
  std::vector<uint16_t> g = Words(MAKEINTRESOURCE(1), RT_GROUP_ICON);
  ASSERT_GE(g.size(), 3u);
  EXPECT_EQ(g[1], 1);
  ASSERT_GE(g[2], 1);
  // Three header words, then seven per image: a group with one image has 10 words, and its id is
  // word 9.
  ASSERT_EQ(g.size(), 3u + 7u * g[2]);
  for (uint16_t i = 0; i < g[2]; ++i) {
    uint16_t id = g[3 + 7 * i + 6];
    // The byte count is a DWORD split over two words, low half first.
    uint32_t bytes = g[3 + 7 * i + 4] | uint32_t(g[3 + 7 * i + 5]) << 16;
    HRSRC r = FindResource(module_, MAKEINTRESOURCE(id), RT_ICON);
    ASSERT_NE(r, nullptr) << id;
    EXPECT_EQ(SizeofResource(module_, r), bytes);
    auto p = static_cast<const uint8_t*>(LockResource(LoadResource(module_, r)));
    EXPECT_EQ(p[0], 40);  // a BITMAPINFOHEADER
  }
}

TEST_F(OrbelRc, DialogYesNo) {
  std::vector<uint16_t> w = Words("DLG_YESNO", RT_DIALOG);
  ASSERT_GT(w.size(), 20u);
  uint32_t style = w[0] | uint32_t(w[1]) << 16;
  EXPECT_EQ(style, 0x80000000u | 0x10000000u | 0x00C00000u | 0x00080000u | 0x80u | 0x40u);
  // Words 0 to 3 hold the style and extended style, 5 to 8 the box as x, y, width and height.
  EXPECT_EQ(w[4], 3);  // controls
  EXPECT_EQ(w[7], 185);
  EXPECT_EQ(w[8], 92);
  EXPECT_EQ(w[9], 0);   // menu
  EXPECT_EQ(w[10], 0);  // class
  EXPECT_EQ(w[11], 0);  // empty caption
  EXPECT_EQ(w[12], 8);  // point size
  std::string face;
  size_t at = 13;
  while (uint16_t u = w[at++]) face.push_back(char(u));
  EXPECT_EQ(face, "MS Sans Serif");
  struct Want {
    uint32_t style;
    uint16_t x, y, cx, cy, id, atom;
    const char* text;
  };
  const Want want[] = {{0x50010001, 25, 70, 50, 14, 6, 0x80, "Yes"},
                       {0x50010000, 110, 70, 50, 14, 7, 0x80, "No"},
                       {0x50020000, 20, 20, 152, 27, 1001, 0x82, ""}};
  for (const Want& c : want) {
    // Items start on DWORD boundaries. The face name with its NUL fills words 13 to 26, so at is
    // 27 here and moves to 28 for the first item.
    at = (at + 1) & ~size_t(1);  // DWORD alignment, in words
    EXPECT_EQ(w[at] | uint32_t(w[at + 1]) << 16, c.style) << c.text;
    EXPECT_EQ(w[at + 4], c.x);
    EXPECT_EQ(w[at + 5], c.y);
    EXPECT_EQ(w[at + 6], c.cx);
    EXPECT_EQ(w[at + 7], c.cy);
    EXPECT_EQ(w[at + 8], c.id);
    // 0xFFFF announces that the class is given as an atom in the next word, not as a string.
    EXPECT_EQ(w[at + 9], 0xFFFF);
    EXPECT_EQ(w[at + 10], c.atom);
    // Eleven fixed words: two each for style and extended style, four for the box, one for the id
    // and two for the class.
    at += 11;
    std::string text;
    while (uint16_t u = w[at++]) text.push_back(char(u));
    EXPECT_EQ(text, c.text);
    // The count of creation data, zero for these controls, closes the item. Stepping over it is
    // what puts the next item's alignment right.
    EXPECT_EQ(w[at++], 0);
  }
}

TEST_F(OrbelRc, Windows95WarningHasYesNoTheCheckBoxAndItsText) {
  std::vector<uint16_t> w = Words(MAKEINTRESOURCE(225), RT_DIALOG);
  ASSERT_GT(w.size(), 14u);
  ASSERT_EQ(w[4], 4);
  EXPECT_EQ((std::vector<uint16_t>(w.begin() + 5, w.begin() + 9)), (std::vector<uint16_t>{0, 0, 231, 79}));
  // Walk past the header (no menu or class, the caption, the font) to each item's id and text.
  size_t at = 11;
  std::string caption;
  while (uint16_t u = w[at++]) caption.push_back(char(u));
  EXPECT_EQ(caption, "3D Orbel Warning");
  ++at;  // point size
  // Skips the face name and its NUL.
  while (w[at++]) {}
  struct Item {
    uint16_t id;
    std::vector<uint16_t> box;
    std::string text;
    bool operator==(const Item&) const = default;
  };
  std::vector<Item> items;
  for (int i = 0; i < 4; ++i) {
    at = (at + 1) & ~size_t(1);
    Item item{w[at + 8], std::vector<uint16_t>(w.begin() + at + 4, w.begin() + at + 8), {}};
    at += 11;
    while (uint16_t u = w[at++]) item.text.push_back(char(u));
    // Steps over the creation data count, taken to be zero; an item with such data would throw the
    // walk off.
    ++at;
    items.push_back(item);
  }
  EXPECT_EQ(items[0], (Item{1, {177, 6, 50, 14}, "&Yes"}));
  EXPECT_EQ(items[1], (Item{2, {177, 23, 50, 14}, "&No"}));
  EXPECT_EQ(items[2], (Item{1053, {4, 62, 208, 12}, "&Display this dialog in the future"}));
  // The text control has the id -1, which reads as 0xFFFF in a 16-bit word.
  EXPECT_EQ(items[3], (Item{0xFFFF, {4, 4, 169, 52},
                            "You are currently running 3D Orbel for Windows 3.1 under Windows 95.  You can "
                            "re-install 3D Orbel to use the Windows 95 version of 3D Orbel."}));
}

}  // namespace
