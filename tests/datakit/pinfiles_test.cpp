// The test installation's pin files as the program opens them: each passes the reader's check,
// holds app pins with bare names, icons of the mini-icon table and names the list keeps, and
// names a text and a picture that exist beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "datakit/features.h"
#include "datakit/minicons.h"
#include "datakit/pinfiles.h"
#include "features/mappins.h"
#include "features/pinfile.h"
#include "installed.h"
#include "media/filename.h"
#include "platform/kernel/hostpath.h"

namespace {

namespace fs = std::filesystem;

using kit_test::Contents;

// Loads installed pin files through the program's own reader and compares the pins with the kit's
// lists and with the texts and pictures on disk. Load turns a file name into a path, checks the
// raw lines, fills the program's pin list and copies each record of it into a Pin, so the tests
// work on plain values that outlast the next load. The pin list is shared by the whole program,
// which is why the fixture empties it around every test. Load reports trouble mostly by returning
// few or no pins, so callers must check the count before indexing.
struct Pin {
  std::string name, text;
  int icon;
  bool app;
  fs::path picture;
};

class InstalledPinFiles : public kit_test::InstalledFolderTest {
 protected:
  void SetUp() override {
    InstalledFolderTest::SetUp();
    // After the base class has set up, so each test starts from an empty list whatever ran before
    // it.
    RemoveAllMapPins();
  }
  void TearDown() override {
    RemoveAllMapPins();
    // The current file name outlives the pins and is reset separately, before the base class takes
    // its own set-up down.
    ResetCurrentPinFileName(nullptr);
    InstalledFolderTest::TearDown();
  }
  // The file's pins through the program's reader, their files resolved beside it as the pin
  // information dialog resolves an app pin's.
  static std::vector<Pin> Load(const char* file) {
    char path[260] = "";
    std::vector<Pin> pins;
    if (!FileName(file, path)) return pins;
    char lines[kPinFileBufferSize];
    // Starts as true, so a reader that never reports success fails the check below.
    bool failed = true;
    EXPECT_GT(ReadMapPinFileLines(lines, path, &failed), 0) << file;
    EXPECT_FALSE(failed) << file;
    // A file that does not load gives an empty list. The callers' counts also rely on each load
    // replacing the pins of the one before: rivers after oceandep must give 10, not 20.
    if (LoadMapPinFile(path) != 1) return pins;
    // The list of IDs ends with a 0; a null list yields no pins.
    for (const int16_t* id = GetMapPinIDList(); id && *id; ++id) {
      const PlaceRecord* r = GetMapPinRecord(*id);
      char text[kPinPathSize], picture[kPinPathSize];
      std::snprintf(text, sizeof text, "%s", GetPinFileNames(*id));
      // Both names lie in one block, the text's at its start and the picture's kPinPathSize
      // further on.
      std::snprintf(picture, sizeof picture, "%s", GetPinFileNames(*id) + kPinPathSize);
      // Must be asked before the next two calls, which rewrite the names in place as full paths.
      const bool bare = IsBarePinFileName(text) && IsBarePinFileName(picture);
      MakeAppPinFilePath(text, path);
      MakeAppPinFilePath(picture, path);
      // When either name is not bare the text is left empty, and the caller's check on the text's
      // length then fails.
      pins.push_back({GetMapPinName(*id), bare ? Contents(plat::kernel::HostPath(text)) : "",
                      GetPinIconID(static_cast<uint16_t>(r->mapPinField)),
                      IsAppPin(static_cast<uint16_t>(r->mapPinField)) != 0, plat::kernel::HostPath(picture)});
    }
    return pins;
  }
};

TEST_F(InstalledPinFiles, EveryListIsWholeAndNamesItsOwnTextsAndPictures) {
  const std::vector<int16_t> iconTable = datakit::MiniIconIds();
  const std::set<int> icons(iconTable.begin(), iconTable.end());
  struct Expected {
    const char* file;
    size_t pins;
  };
  std::vector<Expected> files = {{"cities.pin", 10}, {"mountain.pin", 10}, {"oceandep.pin", 10}, {"rivers.pin", 10},
                                 {"lakes.pin", 10},  {"volcanoe.pin", 10}, {"us_state.pin", 50}, {"plates.pin", 14},
                                 {"populati.pin", 25}};
  // An event list brings its own expected count, so a new one is covered without a change here.
  for (const datakit::EventList& list : datakit::EventLists()) files.push_back({list.file, list.events.size()});
  for (const Expected& e : files) {
    SCOPED_TRACE(e.file);
    const std::vector<Pin> pins = Load(e.file);
    ASSERT_EQ(pins.size(), e.pins);
    std::set<std::string> names;
    for (const Pin& p : pins) {
      SCOPED_TRACE(p.name);
      EXPECT_TRUE(p.app);
      EXPECT_TRUE(icons.count(p.icon));
      EXPECT_TRUE(names.insert(p.name).second) << "twice in the list";
      EXPECT_LE(p.name.size(), size_t(kPinNameLength));
      EXPECT_EQ(p.name.find(' '), std::string::npos);  // blanks are stored as 160
      // The text: Windows lines, every line feed after a carriage return; its first line the name.
      ASSERT_GT(p.text.size(), 10u);
      for (size_t at = p.text.find('\n'); at != std::string::npos; at = p.text.find('\n', at + 1))
        ASSERT_EQ(p.text[at - 1], '\r');
      // Only the start of the first line has to match, as more may follow the name. The pin's 160s
      // are turned back into blanks because the text has plain ones.
      std::string first = p.text.substr(0, p.text.find("\r\n")), shown = p.name;
      std::replace(shown.begin(), shown.end(), '\xA0', ' ');
      EXPECT_EQ(first.substr(0, shown.size()), shown);
      // The picture: an 8-bit 320 x 240 bitmap file.
      const std::string bmp = Contents(p.picture);
      // 54 is the 14-byte file header plus the 40-byte info header, so the fields read below, up
      // to byte 28, are all there.
      ASSERT_GT(bmp.size(), 54u) << p.picture;
      EXPECT_EQ(bmp.substr(0, 2), "BM");
      // Low byte first: 320 is stored as 0x40, 0x01. A top-down bitmap stores its height as -240,
      // whose low 16 bits are 65296, and so fails the next check.
      EXPECT_EQ(uint8_t(bmp[18]) | uint8_t(bmp[19]) << 8, 320);
      EXPECT_EQ(uint8_t(bmp[22]) | uint8_t(bmp[23]) << 8, 240);
      EXPECT_EQ(bmp[28], 8);
    }
  }
}

// The ranked lists follow their sources: the largest first, each value the table's.
TEST_F(InstalledPinFiles, RankedListsComeFromTheirTablesLargestFirst) {
  // Reads the number right after a label, skipping its commas: "Population: 3,615,000" gives
  // 3615000. The first other character ends it; a missing label or no digit at all gives -1.
  auto value = [](const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    if (at == std::string::npos) return -1L;
    std::string digits;
    for (size_t i = at + label.size(); i < text.size() && (std::isdigit(uint8_t(text[i])) || text[i] == ','); ++i)
      if (text[i] != ',') digits += text[i];
    return digits.empty() ? -1L : std::stol(digits);
  };
  const std::vector<Pin> cities = Load("cities.pin");
  ASSERT_EQ(cities.size(), 10u);
  for (size_t i = 1; i < cities.size(); ++i)
    EXPECT_GE(value(cities[i - 1].text, "Population: "), value(cities[i].text, "Population: ")) << cities[i].name;
  // Being the smallest, the last city puts the others above five million too. It also rules out a
  // list of -1s, which the order check alone would accept.
  EXPECT_GT(value(cities.back().text, "Population: "), 5000000);

  // The expected summit is worked out from the facts rather than written down; of equal heights
  // the first is kept.
  int highest = 0;
  std::string summit;
  for (const datakit::FeatureFact& f : datakit::MountainFacts())
    if (f.value > highest) highest = f.value, summit = f.name;
  const std::vector<Pin> mountains = Load("mountain.pin");
  ASSERT_FALSE(mountains.empty());
  std::string first = mountains[0].name;
  std::replace(first.begin(), first.end(), '\xA0', ' ');
  EXPECT_EQ(first, summit);
  EXPECT_EQ(value(mountains[0].text, "Height: "), highest);

  const std::vector<Pin> states = Load("us_state.pin");
  ASSERT_EQ(states.size(), 50u);
  // The first state is Alabama, so this list, unlike the two above, is not in order of size.
  EXPECT_NE(states[0].text.find("Capital: Montgomery"), std::string::npos) << states[0].text;
  EXPECT_EQ(value(states[0].text, "Population: "), 3615000);
}

}  // namespace
