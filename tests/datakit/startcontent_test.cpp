// What the main window reads from its first mode on: the backgrounds, strips, Contents strips,
// scale picture, buttons and sounds of the test installation, opened through the program's own
// path resolver, bitmap loader and WAV reader, and the kit's layouts they were drawn from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "datakit/backgrounds.h"
#include "datakit/buttons.h"
#include "datakit/contents.h"
#include "datakit/countries.h"
#include "datakit/infotexts.h"
#include "datakit/kit.h"
#include "datakit/places.h"
#include "imaging/bbits.h"
#include "media/filename.h"
#include "platform/kernel/hostpath.h"
#include "platform/mm/wav.h"
#include "platform/win.h"

namespace {

namespace fs = std::filesystem;

// Checks a finished installation from the outside: each test asks the program's or the platform's
// own code for an installed picture, sound or text and compares it with the kit's layout tables or
// with fixed limits. The fixture makes the installation the working folder for the whole suite,
// because the resolver hands back relative paths such as ".\credits.". Pictures pass through one
// small wrapper that resolves, loads, locks and frees them and reads single pixels as plain
// colours, so pictures of different depths can be compared. Where the test and full installations
// differ in length of sound, the stamp file in the installation's root decides which limits apply.
const fs::path kInstall = fs::path(ORBEL_BINARY_DIR) / "install";

// The test build keeps a full installation it finds in its place.
bool FullProfile() {
  // A stamp that can't be opened leaves the line empty, so the answer is then false and the test
  // installation's limits apply. Only the first line counts, and it must match exactly.
  std::ifstream f(kInstall / "datakit.stamp");
  std::string line;
  std::getline(f, line);
  return line == "profile=full";
}

// A bitmap file of the installation, found by the program's resolver and read by its loader.
struct Picture {
  // Both members stay null when the file can't be loaded, and the destructor then frees nothing. h
  // points into the locked block, so it is valid only as long as the Picture lives; tests look at
  // h before reading pixels.
  HGLOBAL dib = nullptr;
  BITMAPINFOHEADER* h = nullptr;
  explicit Picture(const std::string& name) {
    char path[260];
    FileName(name.c_str(), path);
    dib = LoadDibFile(path);
    if (dib) h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  }
  ~Picture() {
    if (dib) {
      GlobalUnlock(dib);
      GlobalFree(dib);
    }
  }
  // Colour of (x, y), top row 0, as 0xRRGGBB.
  uint32_t At(int x, int y) const {
    // Rows are stored bottom up, so the top row is the last one: in a picture 480 high, y = 0
    // reads stored row 479. DibStride is used instead of the width because DIB rows are padded to
    // four bytes.
    const uint8_t* row = DibBits(h) + size_t(h->biHeight - 1 - y) * DibStride(h);
    // A 24-bit pixel is stored blue, green, red, hence the red byte at 3 * x + 2. Any other depth
    // is taken to be 8-bit: the byte is an index into the colour table that directly follows the
    // header.
    if (h->biBitCount == 24) return uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    const RGBQUAD& q = reinterpret_cast<const RGBQUAD*>(h + 1)[row[x]];
    return uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue;
  }
};

class StartContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(fs::exists(kInstall / "datakit.stamp")) << "build the datakit_test_install target first";
    old_ = fs::current_path();
    fs::current_path(kInstall);
    // The installation paths are reset on both sides of the folder change, here and in the
    // teardown, so that no path worked out for one working folder is used in the other.
    ResetInstallPaths();
  }
  static void TearDownTestSuite() {
    ResetInstallPaths();
    fs::current_path(old_);
  }
  static inline fs::path old_;
};

TEST_F(StartContent, EveryPictureLoadsAtItsSizeAndDepth) {
  struct Want {
    std::string name;
    int width, height, bits;
  };
  // The names of the tshnk pictures give the display depth they serve, not their own: those for 16
  // and 32 bits are stored with 24 bits per pixel like tshnk24.bmp.
  std::vector<Want> want = {{"contents.bmp", 164, 272, 8}, {"cont_hil.bmp", 164, 272, 8}, {"cntryprn.bmp", 1440, 720, 8},
                            {"about.bmp", 400, 300, 8},     {"ptelvex.bmp", 400, 300, 8},
                            {"tbig8.bmp", 200, 150, 8},     {"tbig24.bmp", 200, 150, 24},
                            {"tshnk8.bmp", 120, 72, 8},     {"tshnk16.bmp", 120, 72, 24},
                            {"tshnk24.bmp", 120, 72, 24},   {"tshnk32.bmp", 120, 72, 24}};
  for (const datakit::BackgroundLayout& b : datakit::BackgroundLayouts()) want.push_back({b.file, 640, 480, 8});
  for (const datakit::ScaleLayout& s : datakit::ScaleLayouts())
    want.push_back({s.file, s.piece.width, s.piece.height, 8});
  for (const char* stem : {"envstr", "phystr", "polstr", "othstr"}) {
    want.push_back({std::string(stem) + "8.bmp", 192, 18, 8});
    want.push_back({std::string(stem) + "24.bmp", 192, 18, 24});
  }
  for (const datakit::ButtonFile& f : datakit::ButtonFiles()) want.push_back({f.name, f.width, f.height, 8});
  // The number is fixed here because the list of wanted files is built from the kit's own tables:
  // a layout dropped from them would otherwise just shorten the list and pass. The names looked up
  // next guard the other tables in the same way.
  EXPECT_EQ(datakit::BackgroundLayouts().size(), 59u);  // mode indexes 0-59 but 47
  for (const char* needed : {"bgenv.bmp", "bgphy.bmp", "bgpol.bmp", "scalephy.bmp", "envmpn_u.bmp", "polmpn_d.bmp",
                             "citzot_x.bmp", "phyzin_d.bmp", "glozone.bmp", "bgpcard.bmp", "game.bmp", "altear.bmp",
                             "ozoch_dn.bmp", "stat4_b.bmp", "splayup.bmp"})
    EXPECT_TRUE(std::any_of(want.begin(), want.end(), [&](const Want& w) { return w.name == needed; })) << needed;
  for (const Want& w : want) {
    SCOPED_TRACE(w.name);
    Picture p(w.name);
    ASSERT_NE(p.h, nullptr);
    EXPECT_EQ(p.h->biWidth, w.width);
    EXPECT_EQ(p.h->biHeight, w.height);
    EXPECT_EQ(p.h->biBitCount, w.bits);
  }
}

TEST_F(StartContent, BackgroundsKeepWhatTheProgramDrawsIntoClear) {
  for (const datakit::BackgroundLayout& b : datakit::BackgroundLayouts()) {
    SCOPED_TRACE(b.file);
    // A layout rule, checked before the picture is opened: the box of the title may not overlap an
    // area the layout keeps free.
    for (const datakit::Area& k : b.kept) EXPECT_FALSE(b.title_box.Meets(k)) << k.x << "," << k.y;
    // Each blank area is sampled at its first pixel, its last pixel and its middle. right() and
    // bottom() lie one past the area, so the last pixel is at right() - 1, bottom() - 1.
    Picture p(b.file);
    ASSERT_NE(p.h, nullptr);
    // Black under the globe, the small globe, the info line and the movies, into their corners.
    for (const datakit::Area& a : b.blank)
      for (auto [x, y] : {std::pair{a.x, a.y}, {a.right() - 1, a.bottom() - 1}, {a.x + a.width / 2, a.y + a.height / 2}})
        EXPECT_EQ(p.At(x, y), 0u) << x << "," << y;
  }
  // The list panels in the modes' own colours, exactly (they are palette entries).
  EXPECT_EQ(Picture("bgenv.bmp").At(500, 180), 0xB0A07Bu);
  EXPECT_EQ(Picture("bgphy.bmp").At(420, 95), 0x8D9EB0u);
  EXPECT_EQ(Picture("bgpol.bmp").At(600, 225), 0xB78971u);
}

TEST_F(StartContent, MetricScaleDiffersFromItsBackgroundOnlyInTheLabels) {
  for (const datakit::ScaleLayout& s : datakit::ScaleLayouts()) {
    SCOPED_TRACE(s.file);
    Picture scale(s.file);
    // backgroundIndex is used as a position in the list, which has 59 entries, 0 to 58. The scale
    // piece is compared from the background's top left corner, with the same x and y in both
    // pictures.
    Picture background(datakit::BackgroundLayouts()[size_t(s.backgroundIndex)].file);
    ASSERT_NE(scale.h, nullptr);
    ASSERT_NE(background.h, nullptr);
    int outside = 0, inside = 0;
    for (int y = 0; y < s.piece.height; ++y)
      for (int x = 0; x < s.piece.width; ++x) {
        const bool differs = scale.At(x, y) != background.At(x, y);
        // The pixel is treated as an area of one by one so that the overlap test decides whether
        // it belongs to the labels. Differences are then counted apart: none may fall outside, and
        // more than 50 must fall inside, or the piece would be a mere copy of the background.
        const bool label = datakit::Area{x, y, 1, 1}.Meets(s.labels);
        (label ? inside : outside) += differs;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 50);  // the metre labels are not the foot labels
  }
}

TEST_F(StartContent, ContentsStripsShowTheSelectedBandsOtherwise) {
  Picture normal("contents.bmp"), selected("cont_hil.bmp");
  ASSERT_NE(normal.h, nullptr);
  ASSERT_NE(selected.h, nullptr);
  int bottom = 0;
  for (const datakit::ContentsBand& b : datakit::ContentsBands()) {
    SCOPED_TRACE(b.name);
    // Together with the final check that bottom is 272, the height of the picture, this proves
    // that the bands cover the strip from top to bottom without gap or overlap.
    EXPECT_EQ(b.y, bottom);  // bands follow each other down the strip
    bottom = b.y + b.height;
    int differ = 0;
    for (int y = b.y; y < b.y + b.height; ++y)
      for (int x = 0; x < 164; ++x) differ += normal.At(x, y) != selected.At(x, y);
    // More than half of the band's pixels must change. A band 20 high has 3280 pixels, so at least
    // 1641 have to differ.
    EXPECT_GT(differ, 164 * b.height / 2);
    // The white check marks go at x 5-12: the strip is dark there.
    const uint32_t c = normal.At(8, b.y + b.height / 2);
    // The three channels are summed, so the limit of 288 means an average below 96 of 255. Red
    // needs no mask, since At leaves the bits above it zero.
    EXPECT_LT((c >> 16) + (c >> 8 & 255) + (c & 255), 3u * 96);
  }
  EXPECT_EQ(bottom, 272);
}

TEST_F(StartContent, SoundsHaveTheirFormatsAndLengths) {
  struct Want {
    const char* name;
    int channels;
    double least, most;  // seconds
  };
  const bool full = FullProfile();  // the test installation's music is a few bars
  const double least = full ? 30 : 6, most = full ? 60 : 12;
  const Want want[] = {{"trans.wav", 1, 0.1, 0.4},       {"quizsnd0.wav", 1, 0.2, 1.0},
                       {"quizsnd4.wav", 1, 0.2, 1.0},    {"quizsnd5.wav", 1, 0.2, 1.0},
                       {"quizsnd9.wav", 1, 0.2, 1.0},    {"musicenv.wav", 2, least, most},
                       {"musicphy.wav", 2, least, most}, {"musicpol.wav", 2, least, most}};
  for (const Want& w : want) {
    SCOPED_TRACE(w.name);
    char path[260];
    FileName(w.name, path);
    plat::mm::Pcm pcm;
    // The file is read straight from the sounds folder, while the resolver's path is only checked
    // for naming that folder.
    ASSERT_EQ(plat::mm::LoadWav((kInstall / "sounds" / w.name).string(), pcm), plat::mm::WavError::None);
    EXPECT_NE(std::string(path).find("sounds"), std::string::npos);
    EXPECT_EQ(pcm.rate, 22050);
    EXPECT_EQ(pcm.channels, w.channels);
    EXPECT_EQ(pcm.block_align, 2 * w.channels);  // 16-bit samples
    // A frame holds one sample for each channel, so stereo music isn't counted at twice its
    // length.
    const double seconds = double(pcm.frames()) / pcm.rate;
    EXPECT_GE(seconds, w.least);
    EXPECT_LE(seconds, w.most);
    int peak = 0;
    // Samples are widened to int before abs, because -32768 has no positive counterpart in 16
    // bits.
    for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 2000);  // audible
  }
  for (const char* midi : {"musicenv.mid", "musicphy.mid", "musicpol.mid"})
    EXPECT_TRUE(fs::exists(kInstall / "sounds" / midi)) << midi << " ships beside its recording";
}

TEST_F(StartContent, ProgramArchiveHoldsTheHiddenPictureAndTheWindowIcon) {
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC stup = FindResource(module, "DIB_BMP_STUP", "DIB");
  ASSERT_NE(stup, nullptr);
  const auto* h = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, stup)));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->biWidth, 62);
  EXPECT_EQ(h->biHeight, 62);
  EXPECT_EQ(h->biBitCount, 24);
  // The resource starts at the info header, without a file header. A row of 62 pixels takes 186
  // bytes, padded to 188, so header and pixels need 40 + 62 * 188 = 11696 bytes; a larger resource
  // is accepted.
  EXPECT_GE(SizeofResource(module, stup), 40u + 62u * 188u);
  EXPECT_NE(LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(223)), nullptr);
}

TEST_F(StartContent, InfoTextsAreMacRomanWithinTheDialogsBuffer) {
  std::set<int> ids;
  for (const datakit::InfoText& t : datakit::InfoTexts()) {
    SCOPED_TRACE(t.name);
    ids.insert(t.stringId);
    char path[260];
    FileName((t.name + ".sts").c_str(), path);
    std::ifstream f(kInstall / "stats" / (t.name + ".sts"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(std::string(path).find("stats"), std::string::npos);
    ASSERT_FALSE(text.empty());
    // The limit is half the buffer for the worst case, a text of nothing but line feeds. The text
    // may hold no CR of its own, so the doubling applies to LF alone.
    EXPECT_LT(text.size(), 20480u / 2);  // every LF is read back as two characters
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text, datakit::ToMacRoman(datakit::InfoTextBody(t), ""));
    EXPECT_NE(text.find("Where the data come from"), std::string::npos);
  }
  std::set<int> want;
  // The ids must be exactly 1000 to 1057 and 2000 to 2003, 62 in all. Comparing sets makes the
  // order of the texts irrelevant and reports a missing id as well as an extra one.
  for (int id = 1000; id <= 1057; ++id) want.insert(id);
  for (int id = 2000; id <= 2003; ++id) want.insert(id);
  EXPECT_EQ(ids, want);
  // Stand-ins say so in the text of their mode.
  for (const char* name : {"contdrif", "acidrain", "plankton", "pinatubo", "ozonecio"})
    EXPECT_NE(datakit::FindInfoText(name)->notShown.find("not installed"), std::string::npos) << name;
}

TEST_F(StartContent, NarrationsAreSpokenInTheModesSoundFormat) {
  const bool full = FullProfile();
  EXPECT_EQ(datakit::Narrations().size(), 29u);
  for (const datakit::Narration& n : datakit::Narrations()) {
    SCOPED_TRACE(n.wav);
    plat::mm::Pcm pcm;
    ASSERT_EQ(plat::mm::LoadWav((kInstall / "sounds" / n.wav).string(), pcm), plat::mm::WavError::None);
    EXPECT_EQ(pcm.rate, 22050);
    EXPECT_EQ(pcm.channels, 1);
    const double seconds = double(pcm.frames()) / pcm.rate;
    // Only the lower limit depends on the installation; 90 seconds is the most in both.
    EXPECT_GE(seconds, full ? 30 : 1);
    EXPECT_LE(seconds, 90);
  }
}

TEST_F(StartContent, CreditsAreFoundThroughTheSettingsAndHaveAHeadingAfterEachGap) {
  char path[260];
  FileName("credits.", path);
  EXPECT_STREQ(path, ".\\credits.");
  // The resolver's answer is a Windows path with a backslash, so HostPath must translate it before
  // the standard library can open it.
  std::ifstream f(plat::kernel::HostPath(path), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), {});
  ASSERT_FALSE(text.empty());
  EXPECT_LT(text.size(), 30000u);
  EXPECT_FALSE(fs::exists(kInstall / "credits.txt"));
  std::vector<std::string> lines;
  // Every line, the last one too, must end in CR LF, and at moves past both characters. "A", an
  // empty line and "B" give three entries, the middle one empty. An LF without its CR stays inside
  // an entry and is caught by the next loop.
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a line without CR LF";
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  for (const std::string& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos);
  // Two empty lines in a row fail, since the second stands where a heading is due. The last line
  // has no successor and is left out, so the text may end with an empty line.
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].empty()) {
      EXPECT_FALSE(lines[i + 1].empty()) << "no heading after line " << i;
    }
  for (const char* source : {"simplemaps.com", "CC BY-SA", "GPL-2", "ETOPO5", "Natural Earth", "kgeography"})
    EXPECT_NE(text.find(source), std::string::npos) << source;
}

TEST_F(StartContent, PrintedCountryMapHoldsTheCountryIds) {
  Picture map("cntryprn.bmp");
  ASSERT_NE(map.h, nullptr);
  auto index = [&](double lat, double lon) {
    // The map has four pixels to a degree, starting at 180 west and 90 north. Latitude 46.6,
    // longitude 2.4 gives x = 729 and y = 173, which is stored row 719 - 173 = 546. The raw byte
    // is returned instead of a colour, because the palette index itself is the country's pixel
    // value.
    const int x = int((lon + 180) / 360 * 1440), y = int((90 - lat) / 180 * 720);
    return int(DibBits(map.h)[size_t(719 - y) * DibStride(map.h) + size_t(x)]);
  };
  std::string error;
  datakit::CountryTable table;
  ASSERT_TRUE(datakit::LoadCountries(datakit::MakeKit(datakit::Profile::Test, kInstall).WorldMap(), &table, &error));
  EXPECT_EQ(index(46.6, 2.4), table.FindIso2("fr")->pixel);
  EXPECT_EQ(index(-25, 134), table.FindIso2("au")->pixel);
  EXPECT_EQ(index(0, -140), datakit::kNoCountry);  // the Pacific
}

TEST_F(StartContent, AboutPicturesAreDarkUnderTheScrollingCredits) {
  for (const char* name : {"about.bmp", "ptelvex.bmp"}) {
    Picture p(name);
    ASSERT_NE(p.h, nullptr) << name;
    // Three sample points stand for the area; at each the channels must sum to less than 144, an
    // average below 48.
    for (auto [x, y] : {std::pair{31, 106}, {367, 271}, {200, 190}}) {
      const uint32_t c = p.At(x, y);
      EXPECT_LT((c >> 16) + (c >> 8 & 255) + (c & 255), 3u * 48) << name << " " << x << "," << y;
    }
  }
}

// The video card test finds the display's stretch sound when it gives the expected picture: each
// display depth's picture is its source sampled at whole pixels.
TEST_F(StartContent, VideoCardTestPicturesAreTheirSourceSampledAtWholePixels) {
  for (const auto& [expected, source] : {std::pair{"tshnk8.bmp", "tbig8.bmp"}, {"tshnk16.bmp", "tbig24.bmp"},
                                         {"tshnk24.bmp", "tbig24.bmp"}, {"tshnk32.bmp", "tbig24.bmp"}}) {
    SCOPED_TRACE(expected);
    Picture small(expected), big(source);
    ASSERT_NE(small.h, nullptr);
    ASSERT_NE(big.h, nullptr);
    // The product is formed before the integer division, which rounds down: from 200 wide to 120,
    // x = 119 reads source column 119 * 200 / 120 = 198. Dividing first would give a step of 1 and
    // read the wrong columns. Not one pixel may differ, so a smoothed or rounded reduction fails.
    int differ = 0;
    for (int y = 0; y < small.h->biHeight; ++y)
      for (int x = 0; x < small.h->biWidth; ++x)
        differ += small.At(x, y) != big.At(x * big.h->biWidth / small.h->biWidth, y * big.h->biHeight / small.h->biHeight);
    EXPECT_EQ(differ, 0);
  }
  // The 8-bit source is the 24-bit one in the program palette, not another picture.
  Picture big8("tbig8.bmp"), big24("tbig24.bmp");
  ASSERT_TRUE(big8.h && big24.h);
  // The differences of all three channels are added up over 200 * 150 pixels. Matching to a
  // palette shifts colours a little, so an average of less than 12 per channel is allowed instead
  // of equality.
  long error = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x)
      for (int shift : {0, 8, 16}) error += std::abs(int(big8.At(x, y) >> shift & 255) - int(big24.At(x, y) >> shift & 255));
  EXPECT_LT(error / (200.0 * 150 * 3), 12.0);
}

TEST_F(StartContent, HelpRenditionOpensWhereTheHelpEngineLooksAndLinksOnlyItsOwnPages) {
  char path[260];
  FileName("3dorbel.hlp", path);
  EXPECT_STREQ(path, ".\\help\\3dorbel.hlp");
  // The help engine opens the rendition beside the help file's name: its stem's index page.
  const fs::path folder = plat::kernel::HostPath(".\\help\\3dorbel");
  // This has to stop the test when the folder is absent, as the directory iterator below throws on
  // a folder that doesn't exist.
  ASSERT_TRUE(fs::exists(folder / "index.html"));
  std::set<std::string> pages;
  // Every entry of the folder counts as a page, so each file in it must pass the checks for HTML
  // below, and a picture or style sheet placed there would fail.
  for (const auto& e : fs::directory_iterator(folder)) pages.insert(e.path().filename().string());
  EXPECT_GE(pages.size(), 10u);
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    std::ifstream f(folder / page);
    const std::string html((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    for (size_t at = html.find("href=\""); at != std::string::npos; at = html.find("href=\"", at + 1)) {
      // The target is the text between the quotes, starting 6 characters on, after href=" itself.
      // It must equal a file name in the folder: menus.html passes, while a web address or a page
      // name followed by # and an anchor fails.
      const std::string target = html.substr(at + 6, html.find('"', at + 6) - at - 6);
      EXPECT_TRUE(pages.count(target)) << "a link to " << target;
    }
  }
  std::ifstream index(folder / "index.html");
  const std::string contents((std::istreambuf_iterator<char>(index)), {});
  for (const char* page : {"menus.html", "sources.html", "missing.html", "globes.html", "timelapse.html"})
    EXPECT_NE(contents.find(page), std::string::npos) << page;
}

}  // namespace
