// The map pin list: the order of its ids, its names, its limits, its second list and its file
// names, as the globe, the dialogs and the pin files use them.
#include "features/mappins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "globe/camera.h"
#include "support/error_trap.h"
#include "support/pin_files_fixture.h"

namespace {

// Exercises the one global list of map pins: its ids, names, flags and file names, its limit of
// 80, and the second list that holds the user's pins while a mode shows its own. The ids are read
// from a 16-bit array that ends at a 0, which is why 0 can also serve as the answer for a pin that
// was refused. Since the list outlives a test, the fixture clears it before and after each one,
// and it traps message boxes so that both reported and quiet refusals can be checked.
std::vector<int> Ids() {
  std::vector<int> ids;
  for (const int16_t* id = GetMapPinIDList(); id && *id; ++id) ids.push_back(*id);
  return ids;
}

// The default 196 is a complete flag word: a user pin, whose kind adds no bits, with icon 196.
int Add(const char* name, double latitude = 0, double longitude = 0, int flags = 196) {
  return pin_files::AddPin(name, DegreesToBinaryAngle(latitude), DegreesToBinaryAngle(longitude), flags);
}

class MapPinList : public ::testing::Test {
 protected:
  ErrorTrap errors;
  void SetUp() override { pin_files::ClearMapPins(); }
  void TearDown() override { pin_files::ClearMapPins(); }
};

TEST_F(MapPinList, RemovalMovesTheLastIdIntoTheHoleAndFreedRecordsTakeNewIds) {
  // The list goes from a, b, c, d to a, d, c, because the last id fills the gap instead of the
  // rest moving up. The next pin is added at the end.
  int a = Add("a"), b = Add("b"), c = Add("c"), d = Add("d");
  RemoveMapPin(b);
  EXPECT_EQ(Ids(), (std::vector<int>{a, d, c}));
  EXPECT_EQ(GetMapPinRecord(b), nullptr);
  EXPECT_EQ(GetMapPinName(b), nullptr);
  int e = Add("e");
  EXPECT_GT(e, d);  // a new id, never b again
  EXPECT_EQ(GetMapPinCount(), 4);
  EXPECT_EQ(Ids(), (std::vector<int>{a, d, c, e}));
  RemoveMapPin(b);  // gone already: said, and nothing changes
  EXPECT_EQ(errors.firstText().find("Attempt to remove non-existant map pin"), 0u) << errors.firstText();
  EXPECT_EQ(Ids().size(), 4u);
  // The answer tells whether there was anything to remove.
  EXPECT_EQ(RemoveAllMapPins(), 1);
  EXPECT_EQ(RemoveAllMapPins(), 0);
  EXPECT_EQ(GetMapPinCount(), 0);
}

TEST_F(MapPinList, NamesKeep35CharactersAndStoreBlanksAsCharacter160) {
  // This must be a writable array, because AddMapPin replaces the blanks in the caller's own
  // buffer.
  char name[] = "New York";
  int id = AddMapPin(0, 0, name, 196, nullptr, nullptr);
  EXPECT_STREQ(name, "New\xA0York");  // in the caller's buffer too
  EXPECT_STREQ(GetMapPinName(id), "New\xA0York");
  // Of the 40 digits passed, 35 are kept: three full runs of 0 to 9 and then 01234.
  int longer = Add("0123456789012345678901234567890123456789");
  EXPECT_STREQ(GetMapPinName(longer), "01234567890123456789012345678901234");
}

TEST_F(MapPinList, FindMapPinAtAnswersTheFirstExactPosition) {
  // 0xFFFF means that no pin was found. It cannot be mistaken for an id, since ids end at 32767.
  EXPECT_EQ(FindMapPinAt(0, 0) & 0xFFFF, 0xFFFF);
  int first = Add("x", 10, 20);
  Add("y", 10, 20);
  EXPECT_EQ(FindMapPinAt(DegreesToBinaryAngle(10), DegreesToBinaryAngle(20)), first);
  // A single unit of the binary angle is enough to miss; the search has no tolerance.
  EXPECT_EQ(FindMapPinAt(DegreesToBinaryAngle(10), DegreesToBinaryAngle(20) + 1), 0xFFFF);
}

TEST_F(MapPinList, TheListHolds80PinsAndTheDialogsWorkingPinMayBeOneMore) {
  std::vector<int> ids;
  for (int i = 0; i < kMaxMapPins; ++i) ids.push_back(Add(("pin " + std::to_string(i)).c_str()));
  EXPECT_EQ(Add("one too many"), 0);
  EXPECT_TRUE(errors.boxes().empty());  // refused quietly
  EXPECT_EQ(GetMapPinCount(), kMaxMapPins);
  // The allowance raises the limit by one, to 81, so the next pin fits and the one after it is
  // refused.
  AllowTemporaryMapPin(1);
  int working = Add("edited pin");
  ASSERT_NE(working, 0);
  EXPECT_STREQ(GetMapPinName(working), "edited\xA0pin");  // a name slot of its own, never "Ouch!"
  EXPECT_EQ(Add("and another"), 0);
  // An original is removed while the extra pin stays, as when an edit is confirmed. That leaves
  // 80, so the list is full again once the allowance ends.
  RemoveMapPin(ids[5]);
  AllowTemporaryMapPin(0);
  EXPECT_EQ(GetMapPinCount(), kMaxMapPins);
  EXPECT_EQ(Add("no room"), 0);
}

TEST_F(MapPinList, IdsStayWithin1To32767AndUniqueThroughTheWrap) {
  std::vector<int> kept;
  // These ten stay in the list while 40000 further ids are handed out. That is more than the 32767
  // there are, so the numbering must start over and step past the ten.
  for (int i = 0; i < 10; ++i) kept.push_back(Add("kept"));
  for (int i = 0; i < 40000; ++i) {
    int id = Add("passing");
    ASSERT_GE(id, 1);
    ASSERT_LE(id, kHighestPinId);
    RemoveMapPin(id);
  }
  StashUserMapPins();
  // The numbering goes round once more while the kept pins are set aside. Their ids are still
  // taken, although the current list does not show them.
  for (int i = 0; i < 40000; ++i) RemoveMapPin(Add("mode pin"));
  int mode = Add("mode pin");
  RestoreUserMapPins();
  const std::vector<int> live = Ids();
  std::set<int> ids(live.begin(), live.end());
  EXPECT_EQ(ids.size(), kept.size());
  EXPECT_EQ(ids.count(mode), 0u);
  for (int i = 0; i < 30; ++i) {
    // A repeated id would make the insert fail, whether it belongs to a kept pin or to one added
    // just before.
    int id = Add("new");
    ASSERT_GE(id, 1);
    EXPECT_TRUE(ids.insert(id).second) << id;  // never an id still in use
  }
}

TEST_F(MapPinList, AStashPutsTheUsersListAsideUntilItIsRestored) {
  int home = Add("Home");
  ResetCurrentPinFileName("C:\\PINS\\MY TRIP.PIN");
  SetComboMenuTextFromPinFile(GetCurrentPinFileName());
  SetMapPinListAltered(1);
  // Only one list can be set aside. A second stash answers 0 and leaves the first in place, and a
  // second restore answers 0 as well.
  EXPECT_EQ(StashUserMapPins(), 1);
  EXPECT_EQ(StashUserMapPins(), 0);
  EXPECT_EQ(GetMapPinCount(), 0);
  EXPECT_EQ(GetCurrentPinFileName(), nullptr);
  EXPECT_EQ(GetMapPinListAltered(), 0);
  int modePin = Add("Mode pin");
  EXPECT_GT(modePin, home);
  // Changes the caption while the user's list is away, so the check after the restore shows that
  // the old caption came back with the pins.
  SetComboMenuText("special");
  EXPECT_EQ(RestoreUserMapPins(), 1);
  EXPECT_EQ(RestoreUserMapPins(), 0);
  EXPECT_EQ(Ids(), std::vector<int>{home});
  EXPECT_STREQ(GetMapPinName(home), "Home");
  EXPECT_STREQ(GetCurrentPinFileName(), "C:\\PINS\\MY TRIP.PIN");
  EXPECT_STREQ(GetComboMenuText(), "my trip");
  EXPECT_EQ(GetMapPinListAltered(), 1);
}

TEST_F(MapPinList, TheCaptionIsTheFilesNameLowerCasedWithoutItsFolderAndExtension) {
  // Either kind of slash ends the folder, and only the last extension goes: TRIP.OLD.PIN becomes
  // trip.old. A dot in a folder's name does not count.
  const pin_files::NameCase cases[] = {
      {"C:\\PINS\\MY TRIP.PIN", "my trip"},
      {"/home/me/my.dir/Trip", "trip"},
      {"C:\\MY.DIR\\TRIP.OLD.PIN", "trip.old"},
      {nullptr, "Map Pins"},
  };
  pin_files::ExpectNames(cases, [](const char* path) {
    SetComboMenuTextFromPinFile(path);
    return std::string(GetComboMenuText());
  });
}

TEST_F(MapPinList, AppPinNamesResolveBesideTheirPinFileOnlyWhenBare) {
  // A bare name goes into a folder called after the pin file without its extension. A name with a
  // slash, a drive letter or just two dots is replaced by the null name.
  const struct {
    const char* name;
    const char* pinFile;
    const char* path;
  } cases[] = {
      {"PINI0.BMP", "C:\\LISTS\\CITIES.PIN", "C:\\LISTS\\CITIES\\PINI0.BMP"},
      {"a.txt", "C:\\MY.DIR\\CITIES", "C:\\MY.DIR\\CITIES\\a.txt"},
      {"a.txt", "/home/me/lists/cities.pin", "/home/me/lists/cities/a.txt"},
      {"..\\..\\boot.ini", "C:\\LISTS\\CITIES.PIN", kNullPinFileName},
      {"sub/a.txt", "C:\\LISTS\\CITIES.PIN", kNullPinFileName},
      {"C:a.txt", "C:\\LISTS\\CITIES.PIN", kNullPinFileName},
      {"/etc/passwd", "C:\\LISTS\\CITIES.PIN", kNullPinFileName},
      {"..", "C:\\LISTS\\CITIES.PIN", kNullPinFileName},
  };
  for (const auto& c : cases) {
    // The buffer has the full path size because the longer path is written back over the name.
    char name[kPinPathSize];
    std::snprintf(name, sizeof name, "%s", c.name);
    MakeAppPinFilePath(name, c.pinFile);
    EXPECT_STREQ(name, c.path) << c.name;
  }
}

TEST_F(MapPinList, AppPinsBecomeUserPinsWithTheirFilesBesideTheOldList) {
  char name[] = "Tokyo";
  int app = AddMapPin(0, 0, name, MakePinFlags(kAppPin, 200), "tokyo.txt", kNullPinFileName);
  int user = Add("Mine");
  SetPinFileNames(user, "C:\\mine.txt", kNullPinFileName);
  EXPECT_TRUE(IsAppPin(static_cast<uint16_t>(GetMapPinRecord(app)->mapPinField)));
  // The app pin's bare name becomes a full path under the old list's folder, while its null name
  // and the user pin's own path stay as they are.
  ChangeAllMapPinsToUserMapPins("C:\\ORBEL\\PINS\\LARGEST.PIN");
  EXPECT_TRUE(IsUserPin(static_cast<uint16_t>(GetMapPinRecord(app)->mapPinField)));
  EXPECT_EQ(GetPinIconID(GetMapPinRecord(app)->mapPinField), 200);
  // A pin's two file names lie in one block, the second starting kPinPathSize characters after the
  // first.
  EXPECT_STREQ(GetPinFileNames(app), "C:\\ORBEL\\PINS\\LARGEST\\tokyo.txt");
  EXPECT_STREQ(GetPinFileNames(app) + kPinPathSize, kNullPinFileName);
  EXPECT_STREQ(GetPinFileNames(user), "C:\\mine.txt");
}

TEST_F(MapPinList, FileNamesAreCutTo259CharactersAndUnknownPinsAreSaid) {
  int id = Add("x");
  // With its end mark a name of 259 characters fills 260. The cut is reported, and the second name
  // is still stored whole.
  std::string longName(300, 'a');
  SetPinFileNames(id, longName.c_str(), "b.bmp");
  EXPECT_EQ(std::strlen(GetPinFileNames(id)), 259u);
  EXPECT_STREQ(GetPinFileNames(id) + kPinPathSize, "b.bmp");
  EXPECT_EQ(errors.firstText().find("SetPinFileNames passed text filename greater than _MAX_PATH"), 0u);
  EXPECT_EQ(GetPinFileNames(id + 100), nullptr);
  EXPECT_EQ(errors.boxes().back().text.find("GetPinFileNames failed to find a pin index."), 0u);
}

TEST(MapPinFlags, KindAndIconShareOneWord) {
  EXPECT_EQ(MakePinFlags(kUserPin, 196), 196);
  // The kind is the top bit and the icon lies below it: 196 is 0x00C4, and as an app pin 0x80C4.
  // Icon 2304 is 0x0900, so the icon needs more than the low byte.
  EXPECT_EQ(MakePinFlags(kAppPin, 196), 196 | 0x8000);
  EXPECT_EQ(GetPinKind(MakePinFlags(3, 200)), kUserPin);
  EXPECT_EQ(GetPinIconID(MakePinFlags(kAppPin, 2304)), 2304);
}

}  // namespace
