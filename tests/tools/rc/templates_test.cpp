// What each statement of a script turns into: the bytes of the platform's resource formats.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tools/rc/rc_test_util.h"

using namespace rctest;

namespace {

std::vector<uint8_t> MustGet(const Compiled& c, uint16_t type, const ResId& name) {
  auto d = c.Get(type, name);
  if (!d) ADD_FAILURE() << "resource missing";
  return d.value_or(std::vector<uint8_t>{});
}

TEST(RcDialog, TemplateHoldsHeaderFontAndDwordAlignedItems) {
  Compiled c = Compile(R"(
#define IDC_NAME 101
TESTDLG DIALOG 10, 20, 200, 100
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Caf\xe9"
FONT 8, "MS Sans Serif"
BEGIN
  DEFPUSHBUTTON "OK", IDOK, 5, 6, 50, 14
  EDITTEXT IDC_NAME, 1, 2, 3, 4, ES_AUTOHSCROLL | NOT WS_TABSTOP
  CONTROL "x", 102, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 8, 9, 10
  ICON 1, -1, 11, 12
  CONTROL "", 103, "MyClass", NOT WS_VISIBLE, 0, 0, 1, 1, WS_EX_CLIENTEDGE
END
)");
  ASSERT_TRUE(c.result.ok) << c.result.error;
  Reader r{MustGet(c, 5, S("TESTDLG"))};
  EXPECT_EQ(r.U32(), 0x80C000C0u);  // the STYLE, WS_CAPTION for the caption, DS_SETFONT for the font
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.U16(), 5);
  EXPECT_EQ(r.U16(), 10);
  EXPECT_EQ(r.U16(), 20);
  EXPECT_EQ(r.U16(), 200);
  EXPECT_EQ(r.U16(), 100);
  EXPECT_EQ(r.U16(), 0);  // no menu
  EXPECT_EQ(r.U16(), 0);  // the standard dialog class
  EXPECT_EQ(r.WStr(), u"Caf\u00e9");
  EXPECT_EQ(r.U16(), 8);
  EXPECT_EQ(r.WStr(), u"MS Sans Serif");

  struct Want {
    uint32_t style, exstyle;
    int16_t x, y, cx, cy;
    uint16_t id;
    bool class_atom;
    uint16_t atom;
    std::u16string class_name;
    bool text_ordinal;
    uint16_t ordinal;
    std::u16string text;
  };
  const Want want[] = {
      {0x50010001, 0, 5, 6, 50, 14, 1, true, 0x80, u"", false, 0, u"OK"},
      {0x50800080, 0, 1, 2, 3, 4, 101, true, 0x81, u"", false, 0, u""},
      {0x50010003, 0, 7, 8, 9, 10, 102, true, 0x80, u"", false, 0, u"x"},
      {0x50000003, 0, 11, 12, 0, 0, 0xFFFF, true, 0x82, u"", true, 1, u""},
      {0x40000000, 0x200, 0, 0, 1, 1, 103, false, 0, u"MyClass", false, 0, u""},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.id);
    r.Align4();
    EXPECT_EQ(r.U32(), w.style);
    EXPECT_EQ(r.U32(), w.exstyle);
    EXPECT_EQ(int16_t(r.U16()), w.x);
    EXPECT_EQ(int16_t(r.U16()), w.y);
    EXPECT_EQ(int16_t(r.U16()), w.cx);
    EXPECT_EQ(int16_t(r.U16()), w.cy);
    EXPECT_EQ(r.U16(), w.id);
    if (w.class_atom) {
      EXPECT_EQ(r.U16(), 0xFFFF);
      EXPECT_EQ(r.U16(), w.atom);
    } else {
      EXPECT_EQ(r.WStr(), w.class_name);
    }
    if (w.text_ordinal) {
      EXPECT_EQ(r.U16(), 0xFFFF);
      EXPECT_EQ(r.U16(), w.ordinal);
    } else {
      EXPECT_EQ(r.WStr(), w.text);
    }
    EXPECT_EQ(r.U16(), 0);  // no creation data
  }
  EXPECT_TRUE(r.Done());
}

TEST(RcDialog, DefaultStylesOfTheControlStatements) {
  Compiled c = Compile(R"(
1 DIALOG 0, 0, 10, 10
BEGIN
  LTEXT "", 1, 0,0,1,1
  CTEXT "", 2, 0,0,1,1
  RTEXT "", 3, 0,0,1,1
  PUSHBUTTON "", 4, 0,0,1,1
  CHECKBOX "", 5, 0,0,1,1
  AUTOCHECKBOX "", 6, 0,0,1,1
  RADIOBUTTON "", 7, 0,0,1,1
  AUTORADIOBUTTON "", 8, 0,0,1,1
  GROUPBOX "", 9, 0,0,1,1
  LISTBOX 10, 0,0,1,1
  COMBOBOX 11, 0,0,1,1, CBS_DROPDOWNLIST | WS_VSCROLL
  SCROLLBAR 12, 0,0,1,1, SBS_VERT
END
)");
  ASSERT_TRUE(c.result.ok) << c.result.error;
  const uint32_t want[] = {0x50020000, 0x50020001, 0x50020002, 0x50010000, 0x50010002, 0x50010003,
                           0x50010004, 0x50010009, 0x50000007, 0x50800001, 0x50210003, 0x50000001};
  Reader r{MustGet(c, 5, N(1))};
  EXPECT_EQ(r.U32(), 0x80880000u);  // no STYLE: WS_POPUP | WS_BORDER | WS_SYSMENU
  r.at = 8;
  ASSERT_EQ(r.U16(), 12);
  r.at = 18;
  r.U16();
  r.U16();
  r.WStr();  // menu, class, title
  for (uint32_t style : want) {
    r.Align4();
    EXPECT_EQ(r.U32(), style);
    r.at += 4 + 8 + 2 + 4;  // exstyle, rectangle, id, class atom
    r.WStr();
    r.U16();
  }
  EXPECT_TRUE(r.Done());
}

TEST(RcDialog, DialogExWritesTheExtendedTemplate) {
  Compiled c = Compile(R"(
EXDLG DIALOGEX 1, 2, 30, 40, 77
STYLE WS_POPUP | DS_SETFONT
EXSTYLE WS_EX_TOOLWINDOW
MENU MENU_APPW
CLASS "OrbelDlg"
FONT 9, "Arial", 700, 1, 0
BEGIN
  PUSHBUTTON "Go", 70000, 1, 2, 3, 4, WS_GROUP, WS_EX_STATICEDGE, 5
END
)");
  ASSERT_TRUE(c.result.ok) << c.result.error;
  Reader r{MustGet(c, 5, S("EXDLG"))};
  EXPECT_EQ(r.U16(), 1);       // dlgVer
  EXPECT_EQ(r.U16(), 0xFFFF);  // signature
  EXPECT_EQ(r.U32(), 77u);     // help id
  EXPECT_EQ(r.U32(), 0x80u);   // extended style
  EXPECT_EQ(r.U32(), 0x80000040u);
  EXPECT_EQ(r.U16(), 1);
  for (int v : {1, 2, 30, 40}) EXPECT_EQ(r.U16(), v);
  EXPECT_EQ(r.WStr(), u"MENU_APPW");
  EXPECT_EQ(r.WStr(), u"OrbelDlg");
  EXPECT_EQ(r.WStr(), u"");
  EXPECT_EQ(r.U16(), 9);
  EXPECT_EQ(r.U16(), 700);
  EXPECT_EQ(r.U8(), 1);
  EXPECT_EQ(r.U8(), 0);
  EXPECT_EQ(r.WStr(), u"Arial");
  r.Align4();
  EXPECT_EQ(r.U32(), 5u);           // help id
  EXPECT_EQ(r.U32(), 0x20000u);     // WS_EX_STATICEDGE
  EXPECT_EQ(r.U32(), 0x50030000u);  // child, visible, tab stop, group
  for (int v : {1, 2, 3, 4}) EXPECT_EQ(r.U16(), v);
  EXPECT_EQ(r.U32(), 70000u);       // a DWORD id
  EXPECT_EQ(r.U16(), 0xFFFF);
  EXPECT_EQ(r.U16(), 0x80);
  EXPECT_EQ(r.WStr(), u"Go");
  EXPECT_EQ(r.U16(), 0);
  EXPECT_TRUE(r.Done());
}

TEST(RcMenu, NormalTemplateMarksPopupsAndTheLastItemOfEachLevel) {
  Compiled c = Compile(R"(
M1 MENU
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&Open", 100, CHECKED
    MENUITEM SEPARATOR
    POPUP "Sub", GRAYED
    BEGIN
      MENUITEM "Deep\tCtrl+D", 101 GRAYED, HELP
    END
  END
  MENUITEM "&Help", 102, HELP, INACTIVE, MENUBREAK, MENUBARBREAK
END
)");
  ASSERT_TRUE(c.result.ok) << c.result.error;
  Reader r{MustGet(c, 4, S("M1"))};
  EXPECT_EQ(r.U16(), 0);
  EXPECT_EQ(r.U16(), 0);
  EXPECT_EQ(r.U16(), 0x10);
  EXPECT_EQ(r.WStr(), u"&File");
  EXPECT_EQ(r.U16(), 0x08);
  EXPECT_EQ(r.U16(), 100);
  EXPECT_EQ(r.WStr(), u"&Open");
  EXPECT_EQ(r.U16(), 0);  // separator: no flags, id 0, empty text
  EXPECT_EQ(r.U16(), 0);
  EXPECT_EQ(r.WStr(), u"");
  EXPECT_EQ(r.U16(), 0x10 | 0x01 | 0x80);
  EXPECT_EQ(r.WStr(), u"Sub");
  EXPECT_EQ(r.U16(), 0x01 | 0x4000 | 0x80);
  EXPECT_EQ(r.U16(), 101);
  EXPECT_EQ(r.WStr(), u"Deep\tCtrl+D");
  EXPECT_EQ(r.U16(), 0x4000 | 0x02 | 0x40 | 0x20 | 0x80);
  EXPECT_EQ(r.U16(), 102);
  EXPECT_EQ(r.WStr(), u"&Help");
  EXPECT_TRUE(r.Done());
}

TEST(RcMenu, MenuExTemplateAlignsItemsAndCarriesPopupHelpIds) {
  Compiled c = Compile(R"(
MX MENUEX
BEGIN
  POPUP "&File", 200, MFT_STRING, MFS_ENABLED, 7
  BEGIN
    MENUITEM "&Open", 201, MFT_STRING, MFS_CHECKED
    MENUITEM SEPARATOR
  END
  MENUITEM "Last", 202
END
)");
  ASSERT_TRUE(c.result.ok) << c.result.error;
  Reader r{MustGet(c, 4, S("MX"))};
  EXPECT_EQ(r.U16(), 1);
  EXPECT_EQ(r.U16(), 4);
  EXPECT_EQ(r.U32(), 0u);
  struct Want {
    uint32_t type, state, id;
    uint16_t info;
    std::u16string text;
    bool popup;
    uint32_t help;
  };
  const Want want[] = {{0, 0, 200, 0x01, u"&File", true, 7},
                       {0, 8, 201, 0x00, u"&Open", false, 0},
                       {0x800, 0, 0, 0x80, u"", false, 0},
                       {0, 0, 202, 0x80, u"Last", false, 0}};
  for (const Want& w : want) {
    SCOPED_TRACE(w.id);
    EXPECT_EQ(r.at % 4, 0u);
    EXPECT_EQ(r.U32(), w.type);
    EXPECT_EQ(r.U32(), w.state);
    EXPECT_EQ(r.U32(), w.id);
    EXPECT_EQ(r.U16(), w.info);
    EXPECT_EQ(r.WStr(), w.text);
    r.Align4();
    if (w.popup) {
      EXPECT_EQ(r.U32(), w.help);
    }
  }
  EXPECT_TRUE(r.Done());
}

TEST(RcAccelerators, EntriesAreEightBytesWithTheEndFlagOnTheLast) {
  Compiled c = Compile(R"(
5 ACCELERATORS
BEGIN
  "^C", 300
  "a", 301, VIRTKEY, SHIFT
  "a", 302
  VK_F1, 303, VIRTKEY, ALT, NOINVERT
  65, 304, ASCII
  VK_OEM_PLUS, 305, VIRTKEY, CONTROL
END
)");
  ASSERT_TRUE(c.result.ok) << c.result.error;
  Reader r{MustGet(c, 9, N(5))};
  const uint16_t want[][3] = {{0x00, 3, 300},    {0x05, 'A', 301},  {0x00, 'a', 302},
                              {0x13, 0x70, 303}, {0x00, 65, 304},   {0x89, 0xBB, 305}};
  for (const auto& w : want) {
    EXPECT_EQ(r.U16(), w[0]);
    EXPECT_EQ(r.U16(), w[1]);
    EXPECT_EQ(r.U16(), w[2]);
    EXPECT_EQ(r.U16(), 0);
  }
  EXPECT_TRUE(r.Done());
}

TEST(RcStringTable, StringsGoIntoBlocksOfSixteenCountedStrings) {
  Compiled c = Compile(R"(
STRINGTABLE
BEGIN
  1, "one"
  15 "fifteen"
  16, "sixteen\tTab"
END
STRINGTABLE
BEGIN
  40, "\x80uro ""q"""
END
)");
  ASSERT_TRUE(c.result.ok) << c.result.error;
  auto block = [&](uint16_t id) {
    Reader r{MustGet(c, 6, N(id))};
    std::vector<std::u16string> out;
    for (int i = 0; i < 16; ++i) {
      std::u16string s;
      uint16_t n = r.U16();
      for (uint16_t k = 0; k < n; ++k) s.push_back(char16_t(r.U16()));
      out.push_back(s);
    }
    EXPECT_TRUE(r.Done());
    return out;
  };
  auto b1 = block(1);
  EXPECT_EQ(b1[0], u"");
  EXPECT_EQ(b1[1], u"one");
  EXPECT_EQ(b1[15], u"fifteen");
  EXPECT_EQ(block(2)[0], u"sixteen\tTab");
  EXPECT_EQ(block(3)[8], u"\u20acuro \"q\"");
  EXPECT_FALSE(c.Get(6, N(4)));
}

TEST(RcData, InlineDataIsWordsDoubleWordsAndStringBytes) {
  Compiled c = Compile(R"(
7 RCDATA
BEGIN
  1, 2L, 0x10 | 0x01, "ab", L"c\x1234", -1
  (3 + 4) * 2
END
)");
  ASSERT_TRUE(c.result.ok) << c.result.error;
  std::vector<uint8_t> want = {1, 0, 2, 0, 0, 0, 0x11, 0, 'a', 'b', 'c', 0, 0x34, 0x12, 0xFF, 0xFF, 14, 0};
  EXPECT_EQ(MustGet(c, 10, N(7)), want);
}

TEST(RcData, CustomTypesByNameAndNumberTakeTheFileAsItIs) {
  TempDir dir;
  std::vector<uint8_t> bytes = {0, 1, 2, 3, 0xFF, 'x', 7};
  dir.Write("data/tile.bin", bytes);
  Compiled c = Compile(R"(
16100 TILE "data\\tile.bin"
DIB_X DIB "DATA/TILE.BIN"
9 RCDATA "data/tile.bin"
300 256 "data/tile.bin"
)", dir.path());
  ASSERT_TRUE(c.result.ok) << c.result.error;
  EXPECT_EQ(c.Get(S("TILE"), N(16100)), bytes);
  EXPECT_EQ(c.Get(S("DIB"), S("DIB_X")), bytes);
  EXPECT_EQ(c.Get(10, N(9)), bytes);
  EXPECT_EQ(c.Get(256, N(300)), bytes);
  EXPECT_THAT(c.result.dependencies, testing::Contains(testing::EndsWith("tile.bin")));
}

TEST(RcImages, BitmapDropsItsFileHeader) {
  TempDir dir;
  std::vector<uint8_t> bmp = {'B', 'M'};
  Put32(bmp, 14 + 40 + 4);
  Put32(bmp, 0);
  Put32(bmp, 14 + 40);
  Put32(bmp, 40);  // BITMAPINFOHEADER
  Put32(bmp, 1);
  Put32(bmp, 1);
  Put16(bmp, 1);
  Put16(bmp, 24);
  for (int i = 0; i < 24; ++i) bmp.push_back(0);
  for (uint8_t p : {0x10, 0x20, 0x30, 0x00}) bmp.push_back(p);
  dir.Write("pix.bmp", bmp);
  Compiled c = Compile("BMP_PLAYUP BITMAP \"pix.bmp\"\n185 BITMAP DISCARDABLE \"pix.bmp\"\n", dir.path());
  ASSERT_TRUE(c.result.ok) << c.result.error;
  std::vector<uint8_t> want(bmp.begin() + 14, bmp.end());
  EXPECT_EQ(c.Get(2, S("BMP_PLAYUP")), want);
  EXPECT_EQ(c.Get(2, N(185)), want);
}

// An icon file with a DIB image (planes and depth left 0 in its directory) and a PNG image.
std::vector<uint8_t> MakeIcon() {
  std::vector<uint8_t> dib;
  Put32(dib, 40);
  Put32(dib, 16);
  Put32(dib, 32);
  Put16(dib, 1);
  Put16(dib, 4);
  for (int i = 0; i < 24 + 8; ++i) dib.push_back(uint8_t(i));
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 1, 2, 3, 4};
  std::vector<uint8_t> f;
  Put16(f, 0);
  Put16(f, 1);
  Put16(f, 2);
  size_t first = 6 + 32;
  f.insert(f.end(), {16, 16, 16, 0});
  Put16(f, 0);
  Put16(f, 0);
  Put32(f, uint32_t(dib.size()));
  Put32(f, uint32_t(first));
  f.insert(f.end(), {0, 0, 0, 0});
  Put16(f, 1);
  Put16(f, 32);
  Put32(f, uint32_t(png.size()));
  Put32(f, uint32_t(first + dib.size()));
  f.insert(f.end(), dib.begin(), dib.end());
  f.insert(f.end(), png.begin(), png.end());
  return f;
}

TEST(RcImages, IconBecomesGroupDirectoryAndNumberedImages) {
  TempDir dir;
  std::vector<uint8_t> ico = MakeIcon();
  dir.Write("app.ico", ico);
  Compiled c = Compile("1 ICON \"app.ico\"\nflag6 ICON \"app.ico\"\n", dir.path());
  ASSERT_TRUE(c.result.ok) << c.result.error;
  Reader g{MustGet(c, 14, N(1))};
  EXPECT_EQ(g.U16(), 0);
  EXPECT_EQ(g.U16(), 1);
  EXPECT_EQ(g.U16(), 2);
  const uint16_t want[2][6] = {{16, 16, 1, 4, 48, 1}, {0, 0, 1, 32, 12, 2}};
  for (const auto& w : want) {
    EXPECT_EQ(g.U8(), w[0]);
    EXPECT_EQ(g.U8(), w[1]);
    g.U8();
    g.U8();
    EXPECT_EQ(g.U16(), w[2]);
    EXPECT_EQ(g.U16(), w[3]);
    EXPECT_EQ(g.U32(), w[4]);
    EXPECT_EQ(g.U16(), w[5]);
  }
  EXPECT_TRUE(g.Done());
  EXPECT_EQ(c.Get(3, N(1)), std::vector<uint8_t>(ico.begin() + 38, ico.begin() + 38 + 48));
  EXPECT_EQ(c.Get(3, N(2)), std::vector<uint8_t>(ico.end() - 12, ico.end()));
  // The second icon's images take the next numbers.
  Reader g2{MustGet(c, 14, S("FLAG6"))};
  g2.at = 6 + 12;
  EXPECT_EQ(g2.U16(), 3);
  EXPECT_TRUE(c.Get(3, N(4)));
}

TEST(RcImages, CursorImagesStartWithTheirHotSpot) {
  TempDir dir;
  std::vector<uint8_t> dib;
  Put32(dib, 40);
  Put32(dib, 32);
  Put32(dib, 64);
  Put16(dib, 1);
  Put16(dib, 1);
  for (int i = 0; i < 28; ++i) dib.push_back(0xAA);
  std::vector<uint8_t> f;
  Put16(f, 0);
  Put16(f, 2);
  Put16(f, 1);
  f.insert(f.end(), {32, 32, 0, 0});
  Put16(f, 3);  // hot spot x
  Put16(f, 5);  // hot spot y
  Put32(f, uint32_t(dib.size()));
  Put32(f, 22);
  f.insert(f.end(), dib.begin(), dib.end());
  dir.Write("spin.cur", f);
  Compiled c = Compile("123 CURSOR \"spin.cur\"\n", dir.path());
  ASSERT_TRUE(c.result.ok) << c.result.error;
  std::vector<uint8_t> img = {3, 0, 5, 0};
  img.insert(img.end(), dib.begin(), dib.end());
  EXPECT_EQ(c.Get(1, N(1)), img);
  Reader g{MustGet(c, 12, N(123))};
  for (uint32_t v : {0u, 2u, 1u, 32u, 64u, 1u, 1u}) EXPECT_EQ(g.U16(), v);
  EXPECT_EQ(g.U32(), uint32_t(img.size()));
  EXPECT_EQ(g.U16(), 1);
  EXPECT_TRUE(g.Done());
}

}  // namespace
