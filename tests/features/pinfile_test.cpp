// Pin files: the bytes the writer gives, what the reader makes of good and damaged files, saves
// that fail halfway, the Save dialogs and the folder of the user's own files.
#include "features/pinfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "features/atomicsave.h"
#include "features/mappins.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "support/error_trap.h"
#include "support/pin_files_fixture.h"
#include "support/rc_support.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

using pin_files::AddPin;
using pin_files::Answering;
using pin_files::Box;
using pin_files::Bytes;
using pin_files::FolderNames;
using pin_files::Write;

// A file with the given pin lines and a check line that fits them (or is off by `skew`).
std::string PinFile(const std::vector<std::string>& lines, int skew = 0) {
  // This line counts towards the check as it stands, newline included: "Count = 0" gives 10, the
  // whole check number of an empty list.
  std::string text = "Count = " + std::to_string(lines.size()) + "\n";
  int check = static_cast<int>(text.size());
  for (const std::string& l : lines) {
    text += l + "\n";
    // A pin line counts as its length plus 2, although a single newline follows it in the file.
    // For kLondon that is 65 + 2 = 67, and with the 10 of the count line the check is 77.
    check += static_cast<int>(l.size()) + 2;
  }
  // The literal is split after \x1a because the hex escape would otherwise take in the C of CRC as
  // one more digit. No newline follows the check line.
  return text + "\x1a" + "CRC(" + std::to_string(check + skew) + ")";
}

// The fields are latitude, longitude, kind, icon, text file, picture file and the quoted name.
// Ninety degrees are 2^30 = 1073741824 units, so 614418932 is 51.5 degrees north; a negative
// longitude lies west.
const char kLondon[] = "614418932 -1988809 1 196 nullpinfilename nullpinfilename \"London\"";

// Gives each test a scratch folder that is also the working folder, the program's resources and an
// empty pin list. Plain names such as trip.pin therefore mean files in the scratch folder, where
// FolderNames finds them beside the folder "home".
class PinFiles : public ::testing::Test {
 protected:
  pin_files::PinScratch folder;
  // Gathers the boxes of the whole test; a loop over cases has to look at the last one or at how
  // many were added.
  ErrorTrap errors;
  std::unique_ptr<orbel::test::ProgramResources> resources;

  void SetUp() override {
    ASSERT_TRUE(folder.Enter("/tmp/orbel_pinfile_"));
    ASSERT_TRUE(pt::Start());
    resources = std::make_unique<orbel::test::ProgramResources>();
    AppInstance = resources->module();
    // The pin list belongs to the program and outlives the fixture, so it is cleared before and
    // after every test.
    pin_files::ClearMapPins();
  }
  void TearDown() override {
    pin_files::ClearMapPins();
    AppInstance = nullptr;
    resources.reset();
    pt::Stop();
    folder.Leave();
  }
};

TEST_F(PinFiles, TheWorkedExampleAndTheEmptyListAreWrittenByteForByte) {
  ASSERT_EQ(WriteMapPinFile("empty.pin", nullptr), 1);
  EXPECT_EQ(Bytes("empty.pin"), std::string("Count = 0\n\x1a" "CRC(10)"));
  // 10 bytes of count line, the byte 0x1A and the 7 characters of CRC(10).
  EXPECT_EQ(Bytes("empty.pin").size(), 18u);

  AddPin("London", 614418932, -1988809);
  // Both flags are raised by hand, so that finding them at 0 afterwards shows that the save
  // cleared them.
  SetMapPinListAltered(1);
  SetMapPinFileAltered(1);
  ASSERT_EQ(WriteMapPinFile("london.pin", nullptr), 1);
  // 65 characters and the newline are what the file holds for this pin; the check number counts
  // one more.
  EXPECT_EQ(std::strlen(kLondon) + 1, 66u);
  EXPECT_EQ(Bytes("london.pin"), std::string("Count = 1\n") + kLondon + "\n\x1a" + "CRC(77)");
  EXPECT_STREQ(GetCurrentPinFileName(), "london.pin");
  EXPECT_EQ(GetMapPinListAltered() | GetMapPinFileAltered(), 0);
  // The exact list of names also shows that a good save leaves no helper file behind.
  EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"empty.pin", "home", "london.pin"}));

  // The list is emptied first, so the London found at the end can have come from the file alone.
  RemoveAllMapPins();
  EXPECT_EQ(LoadMapPinFile("empty.pin"), 1);
  EXPECT_EQ(GetMapPinCount(), 0);
  EXPECT_STREQ(GetCurrentPinFileName(), "empty.pin");
  EXPECT_EQ(LoadMapPinFile("london.pin"), 1);
  ASSERT_EQ(GetMapPinCount(), 1);
  EXPECT_STREQ(GetMapPinName(GetMapPinIDList()[0]), "London");
}

TEST_F(PinFiles, EightyPinsComeBackWithBlanksInTheirNamesAndPaths) {
  // Fills the list to its limit; a count line of 81 is refused by the reader in the next test.
  for (int i = 0; i < kMaxMapPins; ++i) {
    std::string name = "Pin number " + std::to_string(i);
    std::string text = "C:\\My Documents\\pin texts\\t" + std::to_string(i) + ".txt";
    // Latitudes run from -40000000 to 39000000 and longitudes down to -614444383, so both signs
    // are covered. Pins with an even number have no picture.
    AddPin(name.c_str(), i * 1000000 - 40000000, -i * 7777777, 196 + i % 25, text.c_str(), i % 2 ? "/home/me/My Pictures/a b.jpg" : nullptr);
  }
  ASSERT_EQ(WriteMapPinFile("all.pin", nullptr), 1);
  std::vector<std::string> before;
  // The id list ends with a zero.
  for (const int16_t* id = GetMapPinIDList(); *id; ++id) {
    const PlaceRecord* r = GetMapPinRecord(*id);
    const char* files = GetPinFileNames(*id);
    // The two names share one block, the picture's kPinPathSize bytes after the text's. A pin
    // added without a picture has an empty second name but comes back from the file with the null
    // name, so the null name is put in here to make both lists comparable.
    before.push_back(std::to_string(r->latitude) + " " + std::to_string(r->longitude) + " " +
                     std::to_string(r->mapPinField) + " " + GetMapPinName(*id) + "|" + files + "|" +
                     (*(files + kPinPathSize) ? files + kPinPathSize : kNullPinFileName));
  }
  RemoveAllMapPins();
  ASSERT_EQ(LoadMapPinFile("all.pin"), 1);
  std::vector<std::string> after;
  for (const int16_t* id = GetMapPinIDList(); *id; ++id) {
    const PlaceRecord* r = GetMapPinRecord(*id);
    const char* files = GetPinFileNames(*id);
    after.push_back(std::to_string(r->latitude) + " " + std::to_string(r->longitude) + " " +
                    std::to_string(r->mapPinField) + " " + GetMapPinName(*id) + "|" + files + "|" + (files + kPinPathSize));
  }
  EXPECT_EQ(after, before);
  // Paths must come back with ordinary blanks: the 0xA0 that stands for a blank in the file would
  // make it a different path.
  EXPECT_EQ(after[1].substr(after[1].find('|')), "|C:\\My Documents\\pin texts\\t1.txt|/home/me/My Pictures/a b.jpg");
}

TEST_F(PinFiles, AMissingOrDamagedFileLeavesTheListAndStaysAsItWas) {
  // 10 + 230 + 23 = 263 characters. Its check number fits, so the length is the one thing wrong
  // with it.
  const std::string bigLine = "1 2 1 196 " + std::string(230, 'x') + " nullpinfilename \"Long\"";
  // Two kinds of damage. In the first six cases the file is refused before the list is touched. In
  // the last four count and check fit, but the second pin has a value out of range: by then the
  // old list is gone and London has been added, so one pin remains and the current name is
  // dropped.
  const struct {
    const char* what;
    bool exists;
    std::string bytes;
    int pinsAfter;            // -1: the list, its file and its flags are left as they were
    const char* message;      // the start of the box, "" for none
  } cases[] = {
      {"missing (a special list not installed)", false, "", -1, ""},
      {"count 81", true, "Count = 81\n", -1, ""},
      {"no count", true, "Pins = 3\n", -1, ""},
      {"check off by one", true, PinFile({kLondon}, 1), -1, "The map-pin file "},
      {"cut halfway", true, PinFile({kLondon, kLondon}).substr(0, 60), -1, "The map-pin file "},
      {"line past 254 characters", true, PinFile({bigLine}), -1, "The map-pin file "},
      {"icon 127", true, PinFile({kLondon, "1 2 1 127 a b \"Bad\""}), 1, "couldntLoad() - map pin load error on "},
      {"icon 2305", true, PinFile({kLondon, "1 2 1 2305 a b \"Bad\""}), 1, "couldntLoad() - map pin load error on "},
      {"latitude past 90", true, PinFile({kLondon, "1073741825 0 1 196 a b \"Pole\""}), 1, "couldntLoad() - map pin load error on "},
      {"longitude past 32 bits", true, PinFile({kLondon, "0 2147483648 1 196 a b \"Far\""}), 1, "couldntLoad() - map pin load error on "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pin_files::ClearMapPins();
    // A pin with a known id shows later whether the very same list is still there, and not just
    // one of equal length.
    int kept = AddPin("Before", 5, 5);
    ResetCurrentPinFileName("before.pin");
    SetMapPinListAltered(1);
    std::error_code ec;
    fs::remove("bad.pin", ec);
    if (c.exists) Write("bad.pin", c.bytes);
    // The trap keeps the boxes of earlier rounds, so the number is compared with what it was
    // before this load.
    size_t boxes = errors.boxes().size();
    EXPECT_EQ(LoadMapPinFile("bad.pin"), 0);
    if (c.exists) {
      // Reading must not mend or rewrite a damaged file.
      EXPECT_EQ(Bytes("bad.pin"), c.bytes);
    }
    ASSERT_EQ(errors.boxes().size(), boxes + (c.message[0] ? 1 : 0));
    if (c.message[0]) {
      EXPECT_EQ(errors.boxes().back().text.find(c.message), 0u) << errors.boxes().back().text;
      EXPECT_NE(errors.boxes().back().text.find("bad.pin"), std::string::npos);
    }
    if (c.pinsAfter < 0) {
      EXPECT_STREQ(GetCurrentPinFileName(), "before.pin");
      EXPECT_EQ(GetMapPinCount(), 1);
      EXPECT_NE(GetMapPinRecord(kept), nullptr);
      EXPECT_EQ(GetMapPinListAltered(), 1);
      continue;
    }
    EXPECT_EQ(GetCurrentPinFileName(), nullptr);  // so a later Save asks for a name
    EXPECT_EQ(GetMapPinCount(), c.pinsAfter);
  }
}

TEST_F(PinFiles, PinLinesAreCheckedFieldByField) {
  // The ends of the ranges are accepted: icons 128 and 2304, latitude -2^30 and longitude -2^31.
  // The neighbours 127 and 2305 are refused in the test before.
  const struct {
    const char* line;
    bool added;
    // A name keeps 35 characters: of the 40 digits three full runs and 01234 are left. A quote
    // that is opened and not closed gives an empty name, but no quote at all refuses the line.
    const char* name;
    // An app pin, kind 2, may name files by bare names alone, so a path turns into the null name
    // while the pin itself is still added. A user pin keeps its full path.
    const char* text;
  } cases[] = {
      {"0 0 1 128 a.txt b.bmp \"Low\"", true, "Low", "a.txt"},
      {"0 0 1 2304 nullpinfilename b \"High\"", true, "High", kNullPinFileName},
      {"-1073741824 -2147483648 1 196 a b \"South pole\"", true, "South pole", "a"},
      {"0 0 1 196 C:\\My\xA0" "Files\\a.txt b \"Blank\"", true, "Blank", "C:\\My Files\\a.txt"},
      {"0 0 1 196 a b \"0123456789012345678901234567890123456789\"", true, "01234567890123456789012345678901234", "a"},
      {"0 0 2 196 ..\\..\\etc\\passwd pic.bmp \"App\"", true, "App", kNullPinFileName},
      {"0 0 2 196 /etc/passwd pic.bmp \"App\"", true, "App", kNullPinFileName},
      {"0 0 2 196 notes.txt pic.bmp \"App\"", true, "App", "notes.txt"},
      {"0 0 1 196 a b Unquoted", false, nullptr, nullptr},
      {"0 0 1 196 a", false, nullptr, nullptr},
      {"0 0 1 196 a b \"", true, "", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    pin_files::ClearMapPins();
    EXPECT_EQ(ParseMapPinLine(c.line), c.added ? 1 : 0);
    if (!c.added) {
      EXPECT_EQ(GetMapPinCount(), 0);
      continue;
    }
    ASSERT_EQ(GetMapPinCount(), 1);
    int id = GetMapPinIDList()[0];
    std::string name = GetMapPinName(id);
    // A name may be held with 0xA0 for its blanks, so it is brought to ordinary blanks before it
    // is compared.
    for (char& ch : name)
      if (ch == '\xA0') ch = ' ';
    EXPECT_EQ(name, c.name);
    EXPECT_STREQ(GetPinFileNames(id), c.text);
  }
}

TEST_F(PinFiles, AFailedSaveLeavesTheOldFileByteForByte) {
  // The nth call of the given kind fails, which stops the save at its beginning, among the pins
  // and at its end. At the rename the new file is already complete, and even then the old one has
  // to stay.
  const struct {
    pt::FileCall call;
    int nth;
    const char* what;
  } cases[] = {
      {pt::FileCall::Write, 1, "the count line"},
      {pt::FileCall::Write, 3, "a pin line"},
      {pt::FileCall::Flush, 1, "the first flush"},
      {pt::FileCall::Flush, 7, "the flush to the disk"},
      {pt::FileCall::Rename, 1, "the rename"},
  };
  const std::string old = PinFile({kLondon});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pin_files::ClearMapPins();
    Write("trip.pin", old);
    // The one app pin among the three; the save has to turn it into a user pin, which is the
    // change that could be left half done.
    AddPin("Tokyo", 1, 2, MakePinFlags(kAppPin, 200), "tokyo.txt", nullptr);
    AddPin("Paris", 3, 4);
    AddPin("Rome", 5, 6);
    ResetCurrentPinFileName("C:\\LISTS\\LARGEST.PIN");
    pt::FailFileCall(c.call, c.nth, ENOSPC);
    // The second argument names the list the pins came from. An app pin's bare tokyo.txt is
    // resolved against it and becomes C:\LISTS\LARGEST\tokyo.txt, which still leads to the text
    // when the new file lies in another folder.
    std::vector<Box> boxes = Answering([] { EXPECT_EQ(WriteMapPinFile("trip.pin", "C:\\LISTS\\LARGEST.PIN"), 0); });
    pt::ClearFileFaults();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Could not write : trip.pin map-pin file.");
    EXPECT_EQ(boxes[0].text, "Try saving the file to a different location.");
    EXPECT_EQ(Bytes("trip.pin"), old);
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"home", "trip.pin"}));  // no new file left
    // Had the name moved on to trip.pin, the program would take an old file for the list it has in
    // memory.
    EXPECT_STREQ(GetCurrentPinFileName(), "C:\\LISTS\\LARGEST.PIN");
    // The app pin is still the list's own, with its bare name.
    const int16_t* ids = GetMapPinIDList();
    EXPECT_TRUE(IsAppPin(static_cast<uint16_t>(GetMapPinRecord(ids[0])->mapPinField)));
    EXPECT_STREQ(GetPinFileNames(ids[0]), "tokyo.txt");
  }
  // Unhindered, the same save converts the app pin once the file is in place.
  ASSERT_EQ(WriteMapPinFile("trip.pin", "C:\\LISTS\\LARGEST.PIN"), 1);
  const int16_t* ids = GetMapPinIDList();
  EXPECT_TRUE(IsUserPin(static_cast<uint16_t>(GetMapPinRecord(ids[0])->mapPinField)));
  EXPECT_STREQ(GetPinFileNames(ids[0]), "C:\\LISTS\\LARGEST\\tokyo.txt");
  // In the file the pin is now kind 1 with its full path, and the missing picture is written as
  // the null name.
  EXPECT_NE(Bytes("trip.pin").find(" 1 200 C:\\LISTS\\LARGEST\\tokyo.txt nullpinfilename \"Tokyo\""), std::string::npos);
}

TEST_F(PinFiles, WhatCannotBeWrittenWholeIsNotWrittenAtAll) {
  Write("trip.pin", "old");
  AllowTemporaryMapPin(1);
  // The loop runs up to and including kMaxMapPins, which makes 81 pins; the last one needs the
  // temporary allowance. A file with that count would be refused on loading, so it must not be
  // written.
  for (int i = 0; i <= kMaxMapPins; ++i) AddPin("pin", i, i);
  AllowTemporaryMapPin(0);
  EXPECT_EQ(WriteMapPinFile("trip.pin", nullptr), 0);
  EXPECT_EQ(errors.firstText().find("The map-pin list holds 81 pins"), 0u) << errors.firstText();
  pin_files::ClearMapPins();
  std::string longName = "C:\\" + std::string(200, 'd') + "\\text.txt";
  // Each path has 212 characters, so the two make a line far past the 254 the reader takes.
  // Refusing the save keeps the pin from going into a file that could not be loaded again.
  AddPin("Long way", 1, 1, 196, longName.c_str(), longName.c_str());
  EXPECT_EQ(WriteMapPinFile("trip.pin", nullptr), 0);
  // The box names the pin at fault as it is stored, with 0xA0 for the blank.
  EXPECT_NE(errors.boxes().back().text.find("Long\xA0way"), std::string::npos) << errors.boxes().back().text;
  EXPECT_EQ(Bytes("trip.pin"), "old");
}

// The program's own lists keep their app pins: kind 2 and bare names beside the file, read back
// as they were; the list, its current file and its flags are left alone, and a list whose app pin
// names a path is not written at all.
TEST_F(PinFiles, TheProgramsOwnListIsWrittenWithItsAppPinsAsTheyAre) {
  AddPin("New York", 489178304, -882442837, MakePinFlags(kAppPin, 301), "pint0.txt", "pini0.bmp");
  // A plain icon number without MakePinFlags makes a user pin. It is written as kind 1 with its
  // full path, next to the app pin of kind 2.
  AddPin("Home", 1, 2, 2304, "C:\\My Pins\\pint3.txt", nullptr);
  // Name and flag are set to values that WriteMapPinFile would change: it takes over the new
  // file's name and clears the flags. This writer must do neither.
  ResetCurrentPinFileName("trip.pin");
  SetMapPinListAltered(1);
  ASSERT_EQ(WriteProgramMapPinFile("cities.pin"), 1);
  const std::string york = "489178304 -882442837 2 301 pint0.txt pini0.bmp \"New\xA0York\"";
  const std::string home = "1 2 1 2304 C:\\My\xA0Pins\\pint3.txt nullpinfilename \"Home\"";
  // Count and check follow the same rule as in the user's files, so the ordinary reader can load
  // the result below.
  EXPECT_EQ(Bytes("cities.pin"), PinFile({york, home}));
  EXPECT_STREQ(GetCurrentPinFileName(), "trip.pin");
  EXPECT_EQ(GetMapPinListAltered(), 1);
  EXPECT_TRUE(IsAppPin(static_cast<uint16_t>(GetMapPinRecord(GetMapPinIDList()[0])->mapPinField)));

  ASSERT_EQ(LoadMapPinFile("cities.pin"), 1);
  const int16_t* ids = GetMapPinIDList();
  ASSERT_EQ(GetMapPinCount(), 2);
  EXPECT_TRUE(IsAppPin(static_cast<uint16_t>(GetMapPinRecord(ids[0])->mapPinField)));
  EXPECT_STREQ(GetPinFileNames(ids[0]), "pint0.txt");
  EXPECT_STREQ(GetPinFileNames(ids[0]) + kPinPathSize, "pini0.bmp");
  EXPECT_TRUE(IsUserPin(static_cast<uint16_t>(GetMapPinRecord(ids[1])->mapPinField)));

  // Read back as kind 2, a name with .. would be replaced by the null name and the text lost, so
  // the list is refused as a whole.
  AddPin("Away", 3, 4, MakePinFlags(kAppPin, 196), "..\\away.txt", nullptr);
  EXPECT_EQ(WriteProgramMapPinFile("cities.pin"), 0);
  EXPECT_EQ(Bytes("cities.pin"), PinFile({york, home}));
  // Here a refusal is told by the returned 0 alone, unlike WriteMapPinFile, which shows a box.
  EXPECT_TRUE(errors.boxes().empty());
}

TEST_F(PinFiles, TheSaveDialogGivesEveryNameTheExtensionPin) {
  // Just the last extension is replaced, so trip.old.txt becomes trip.old.pin. A dot in a folder
  // name is not an extension, whether the folder ends in a backslash or a slash: my.dir/trip gets
  // .pin added.
  const pin_files::NameCase cases[] = {
      {"trip", "trip.pin"},
      {"trip.txt", "trip.pin"},
      {"c:\\my.dir\\trip", "c:\\my.dir\\trip.pin"},
      {"/home/me/my.dir/trip", "/home/me/my.dir/trip.pin"},
      {"trip.old.txt", "trip.old.pin"},
  };
  pin_files::ExpectNames(cases, [](const char* typed) {
    char name[256];
    std::snprintf(name, sizeof name, "%s", typed);
    ForcePinExtension(name, sizeof name);
    return std::string(name);
  });
}

TEST_F(PinFiles, SaveAsWritesTheTypedNameInTheUsersFolderAndLeavesTheWorkingFolder) {
  AddPin("Home", 1, 1);
  // A Save dialog can change the process's working folder, and relative names used afterwards
  // would then mean other files.
  const fs::path working = fs::current_path();
  char userFolder[MAX_PATH];
  GetUserDataFolder(userFolder, sizeof userFolder);
  // Queued first, because SaveMapPinFileAs waits for the dialog to close before it returns.
  pt::RunStepsWhenIdle({[] {
    HWND dialog = pt::OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(pt::Caption(dialog), "Save Map-pin file");
    EXPECT_EQ(pt::ButtonCaption(dialog, IDOK), "Save Pins");
    // Typed without folder or extension, so the save has to supply both; the name checked below is
    // the user folder's path with \trip.pin.
    SetDlgItemText(dialog, 1152, "trip");
    pt::PressButton(dialog, IDOK);
  }});
  EXPECT_EQ(SaveMapPinFileAs(), 1);
  EXPECT_EQ(fs::current_path(), working);
  std::string saved = GetCurrentPinFileName();
  EXPECT_EQ(saved, std::string(userFolder) + "\\trip.pin");
  // Loading by the reported name shows that it leads to the file really written.
  EXPECT_EQ(LoadMapPinFile(saved.c_str()), 1);
  EXPECT_EQ(GetMapPinCount(), 1);
}

TEST_F(PinFiles, SavingTheProgramsOwnListAsksForANameAndNeverWritesIt) {
  // Tokyo is kind 2 with a bare file name, as in the lists that come with the program.
  Write("largest.pin", PinFile({"0 0 2 196 tokyo.txt nullpinfilename \"Tokyo\""}));
  const std::string installed = Bytes("largest.pin");
  ASSERT_EQ(LoadMapPinFile("largest.pin"), 1);
  // A result of 0 could also mean that the save failed without asking, so the dialogs are counted.
  int dialogs = 0;
  pt::RunStepsWhenIdle({[&] {
    HWND dialog = pt::OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ++dialogs;
    pt::PressButton(dialog, IDCANCEL);
  }});
  EXPECT_EQ(SaveMapPinFile(), 0);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Bytes("largest.pin"), installed);
  EXPECT_STREQ(GetCurrentPinFileName(), "largest.pin");  // cancelled at once: nothing changes
}

TEST_F(PinFiles, TheUsersFolderIsAWritableFolderOfTheirOwn) {
  char userFolder[MAX_PATH];
  GetUserDataFolder(userFolder, sizeof userFolder);
  char windows[MAX_PATH];
  GetWindowsDirectory(windows, sizeof windows);
  std::string parent = windows;
  // Cuts the last part off the Windows folder: from C:\WINDOWS it leaves C:, and the user's folder
  // is then C:\3dorbel.
  parent.resize(parent.find_last_of('\\'));
  EXPECT_EQ(std::string(userFolder), parent + "\\3dorbel");
  // Mode 2 asks whether the folder may be written to.
  EXPECT_EQ(_access(userFolder, 2), 0);
  // The same folder seen from the real file system, inside the scratch folder, so tests do not
  // write to anyone's real one.
  EXPECT_TRUE(fs::is_directory(folder.path() / "home" / "3dorbel"));
  // Permission alone does not prove that a save works there, so one real file goes through the
  // whole atomic save.
  EXPECT_TRUE(SaveFileAtomically((std::string(userFolder) + "\\probe.txt").c_str(), "x", 1));
}

}  // namespace
