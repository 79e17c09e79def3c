// The pins' text and picture files: what the pin information dialog reads, and where what it
// saves goes: never over a file outside the user's folder and the pin list's own folder.
#include "features/mappinsfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "features/mappins.h"
#include "features/pinfile.h"
#include "imaging/bbits.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "support/error_trap.h"
#include "support/pin_files_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

using pin_files::Bytes;
using pin_files::Win;
using pin_files::Write;

// Runs saveOutText and saveOutImage on real files in a scratch folder and checks both where the
// bytes land and which name is left in the caller's buffer. A test copies a Windows-style path
// into a buffer of kPinPathSize, calls the save, which may rewrite that buffer, and then compares
// buffer and disk. SetUp makes lists/trip.pin the current pin file, so two folders count as the
// pin's own: the user folder and lists/trip. The scratch folder has to be entered before the
// platform starts, and TearDown undoes the steps in reverse order.
class PinOwnFiles : public ::testing::Test {
 protected:
  pin_files::PinScratch folder;
  // Collects the message boxes raised during a test, so that their number and texts can be checked
  // afterwards.
  ErrorTrap errors;
  fs::path user, outside, lists;

  void SetUp() override {
    ASSERT_TRUE(folder.Enter("/tmp/orbel_pinown_"));
    ASSERT_TRUE(pt::Start());
    user = folder.UserFolder();
    outside = folder.path() / "elsewhere";
    lists = folder.path() / "lists";
    // The program's own answer for the user folder must be the scratch one; otherwise the saves
    // would go to one folder and the checks would look in another.
    char u[MAX_PATH];
    GetUserDataFolder(u, sizeof u);
    ASSERT_EQ(std::string(u), Win(user));
    // The list's folder is the pin file's path without its extension: lists/trip.pin makes
    // lists/trip the second place where a save may overwrite.
    ResetCurrentPinFileName(Win(lists / "trip.pin").c_str());
  }
  void TearDown() override {
    // The current pin file name is kept by the program and not by this fixture, so it would still
    // be set in the next test.
    ResetCurrentPinFileName(nullptr);
    pt::Stop();
    folder.Leave();
  }
};

TEST_F(PinOwnFiles, ChangedTextsOutsideTheTwoFoldersGoToNewNumberedFiles) {
  Write(outside / "notes.txt", "outside text");
  fs::create_directories(user);
  // By its name the link lies in the user folder, but its target does not. Like the path with ..
  // below, it begins with the user folder's own path, so comparing the start of the text would not
  // keep a save inside.
  fs::create_directory_symlink(outside, user / "link");
  const struct {
    const char* what;
    std::string name;
  } cases[] = {
      {"an absolute path", Win(outside / "notes.txt")},
      {"a way through ..", Win(user) + "\\..\\..\\elsewhere\\notes.txt"},
      {"a link inside the user folder", Win(user / "link" / "notes.txt")},
      {"the user folder itself", Win(user)},
  };
  // Each of the four cases uses up one number, giving pint0.txt to pint3.txt.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    char name[kPinPathSize];
    std::snprintf(name, sizeof name, "%s", c.name.c_str());
    // Being sent to another file still counts as success; the caller learns the new place from the
    // rewritten buffer.
    ASSERT_EQ(saveOutText("edited text", name), 1);
    EXPECT_EQ(Bytes(outside / "notes.txt"), "outside text");
    const fs::path fresh = user / ("pint" + std::to_string(n++) + ".txt");
    EXPECT_EQ(std::string(name), Win(fresh));
    EXPECT_EQ(Bytes(fresh), "edited text");
  }
  // Inside the user folder, and in the pin list's own folder, a text is saved in place.
  for (const fs::path& own : {user / "pint0.txt", lists / "trip" / "tokyo.txt"}) {
    // pint0.txt exists since the first case above. Named as the pin's own file it is overwritten,
    // where a search for a free number would have gone on to pint4.txt.
    Write(own, "before");
    char name[kPinPathSize];
    std::snprintf(name, sizeof name, "%s", Win(own).c_str());
    ASSERT_EQ(saveOutText("after", name), 1);
    EXPECT_EQ(std::string(name), Win(own));
    EXPECT_EQ(Bytes(own), "after");
  }
  // An emptied text drops the reference and deletes nothing.
  char name[kPinPathSize];
  std::snprintf(name, sizeof name, "%s", Win(user / "pint0.txt").c_str());
  // An empty text turns the name into the null name, and the file it pointed to is left for
  // whoever else may use it.
  ASSERT_EQ(saveOutText("", name), 1);
  EXPECT_STREQ(name, kNullPinFileName);
  EXPECT_TRUE(fs::exists(user / "pint0.txt"));
}

TEST_F(PinOwnFiles, APipeInsideTheTwoFoldersIsNotWrittenOverEither) {
  // Inside the folders, yet not a regular file: a pipe, a link to one, a folder named like a text.
  const fs::path pins = lists / "trip";
  fs::create_directories(user);
  fs::create_directories(pins);
  // Opening a pipe for writing waits for a reader, so a save that checked the folder alone could
  // hang here.
  ASSERT_EQ(mkfifo((user / "notes.txt").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((pins / "pipe").c_str(), 0600), 0);
  // The link has an ordinary text name in the right folder; the pipe shows only when the link is
  // followed.
  fs::create_symlink(pins / "pipe", pins / "tokyo.txt");
  ASSERT_EQ(mkfifo((pins / "photo.bmp").c_str(), 0600), 0);
  fs::create_directories(pins / "folder.txt");
  int n = 0;
  for (const fs::path& target : {user / "notes.txt", pins / "tokyo.txt", pins / "folder.txt"}) {
    SCOPED_TRACE(target.string());
    char name[kPinPathSize];
    std::snprintf(name, sizeof name, "%s", Win(target).c_str());
    ASSERT_EQ(saveOutText("edited text", name), 1);
    // The new files go to the user folder even when the refused target lay in the pin list's
    // folder.
    const fs::path fresh = user / ("pint" + std::to_string(n++) + ".txt");
    EXPECT_EQ(std::string(name), Win(fresh));
    EXPECT_EQ(Bytes(fresh), "edited text");
  }
  HGLOBAL dib = NewDib(8, 2, 2);
  char picture[kPinPathSize];
  std::snprintf(picture, sizeof picture, "%s", Win(pins / "photo.bmp").c_str());
  ASSERT_EQ(saveOutImage(dib, picture), 1);
  FreeGlobalHandle(dib);
  // Pictures count in a series of their own: three texts have taken pint0 to pint2, yet the first
  // picture is pini0.
  EXPECT_EQ(std::string(picture), Win(user / "pini0.bmp"));
  EXPECT_TRUE(fs::is_fifo(user / "notes.txt"));
  // is_symlink looks at the name itself, so a save that replaced the link by a regular file would
  // be caught here even if the pipe behind it survived.
  EXPECT_TRUE(fs::is_symlink(pins / "tokyo.txt"));
  EXPECT_TRUE(fs::is_fifo(pins / "pipe"));
  EXPECT_TRUE(fs::is_fifo(pins / "photo.bmp"));
  EXPECT_TRUE(fs::is_directory(pins / "folder.txt"));
}

TEST_F(PinOwnFiles, PicturesAreSavedInPlaceOnlyOverABitmapOfTheirOwnFolders) {
  // One bitmap serves all the saves of this test: saveOutImage does not take it over, and the test
  // frees it at the end.
  HGLOBAL dib = NewDib(24, 4, 4);
  Write(outside / "photo.bmp", "outside bitmap");
  // Inside the user folder, but what is saved is a bitmap, which must not end up under a .jpg
  // name.
  Write(user / "holiday.jpg", "a jpeg");
  // Number 0 is taken from the start, so the two saves sent elsewhere get pini1.bmp and pini2.bmp,
  // while the third case writes back over pini0.bmp itself.
  Write(user / "pini0.bmp", "old bitmap");
  const struct {
    fs::path file;
    fs::path saved;
  } cases[] = {
      {outside / "photo.bmp", user / "pini1.bmp"},
      {user / "holiday.jpg", user / "pini2.bmp"},
      {user / "pini0.bmp", user / "pini0.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    char name[kPinPathSize];
    std::snprintf(name, sizeof name, "%s", Win(c.file).c_str());
    ASSERT_EQ(saveOutImage(dib, name), 1);
    EXPECT_EQ(std::string(name), Win(c.saved));
    // Reading the file back shows that a usable bitmap was written, not just a file of the
    // expected name.
    HGLOBAL back = LoadDibFile(name);
    ASSERT_NE(back, nullptr);
    FreeGlobalHandle(back);
  }
  EXPECT_EQ(Bytes(outside / "photo.bmp"), "outside bitmap");
  EXPECT_EQ(Bytes(user / "holiday.jpg"), "a jpeg");
  // No picture: the reference goes, the file stays.
  char name[kPinPathSize];
  std::snprintf(name, sizeof name, "%s", Win(user / "pini0.bmp").c_str());
  ASSERT_EQ(saveOutImage(nullptr, name), 1);
  EXPECT_STREQ(name, kNullPinFileName);
  EXPECT_TRUE(fs::exists(user / "pini0.bmp"));
  FreeGlobalHandle(dib);
}

TEST_F(PinOwnFiles, AFailedSaveKeepsTheOldFileAndTheOldName) {
  const fs::path own = user / "pint0.txt";
  Write(own, "before");
  // One fault for each stage of a save. For the old bytes to survive all three, the new ones must
  // go to a separate file that takes the old one's place at the rename.
  for (pt::FileCall call : {pt::FileCall::Write, pt::FileCall::Flush, pt::FileCall::Rename}) {
    char name[kPinPathSize];
    std::snprintf(name, sizeof name, "%s", Win(own).c_str());
    pt::FailFileCall(call, 1, ENOSPC);
    EXPECT_EQ(saveOutText("after", name), 0);
    // Cleared before the checks, so that no fault is left over for the file calls that follow.
    pt::ClearFileFaults();
    EXPECT_EQ(std::string(name), Win(own));
    EXPECT_EQ(Bytes(own), "before");
    EXPECT_EQ(errors.boxes().back().text.find("saveOutText failed to write file"), 0u) << errors.boxes().back().text;
  }
  HGLOBAL dib = NewDib(8, 2, 2);
  // A picture without a file: the save has to choose a new name, and may hand it to the caller
  // only once the file is there.
  char picture[kPinPathSize] = "nullpinfilename";
  pt::FailFileCall(pt::FileCall::Rename, 1, EIO);
  EXPECT_EQ(saveOutImage(dib, picture), 0);
  pt::ClearFileFaults();
  EXPECT_STREQ(picture, kNullPinFileName);  // not the new, missing name
  EXPECT_EQ(errors.boxes().back().text.find("saveOutImage - failed to save : "), 0u);
  FreeGlobalHandle(dib);
  // After four failed saves neither a half-written file nor pini0.bmp may be left beside the old
  // text.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(user)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"pint0.txt"});
}

TEST_F(PinOwnFiles, WithEveryNumberTakenASaveIsRefusedAndThePinKeepsItsFiles) {
  // The numbers run from 0 to 998, so 999 files of each kind leave neither series a free name.
  for (int n = 0; n <= 998; ++n) {
    Write(user / ("pint" + std::to_string(n) + ".txt"), "taken");
    Write(user / ("pini" + std::to_string(n) + ".bmp"), "taken");
  }
  Write(outside / "notes.txt", "outside text");
  Write(outside / "photo.jpg", "a jpeg");
  HGLOBAL dib = NewDib(8, 2, 2);
  const std::string text = Win(outside / "notes.txt"), image = Win(outside / "photo.jpg");
  char textName[kPinPathSize], imageName[kPinPathSize];
  std::snprintf(textName, sizeof textName, "%s", text.c_str());
  std::snprintf(imageName, sizeof imageName, "%s", image.c_str());
  // An error that ends the program arrives here as a ProgramEnded exception. Running out of names
  // has to be an ordinary failed save instead, which leaves the pin pointing at its old files.
  try {
    EXPECT_EQ(saveOutText("edited", textName), 0);
    EXPECT_EQ(saveOutImage(dib, imageName), 0);
  } catch (const ProgramEnded&) {
    ADD_FAILURE() << "the program ended instead of going on";
  }
  EXPECT_EQ(std::string(textName), text);
  EXPECT_EQ(std::string(imageName), image);
  EXPECT_EQ(Bytes(outside / "notes.txt"), "outside text");
  EXPECT_EQ(Bytes(outside / "photo.jpg"), "a jpeg");
  ASSERT_EQ(errors.boxes().size(), 2u);
  EXPECT_EQ(errors.boxes()[0].text.find("saveOutText - no free name"), 0u) << errors.boxes()[0].text;
  EXPECT_EQ(errors.boxes()[1].text.find("saveOutImage - no free name"), 0u) << errors.boxes()[1].text;
  EXPECT_EQ(Bytes(user / "pint998.txt"), "taken");
  // The last number is still a number of its own.
  fs::remove(user / "pint998.txt");
  // The search has to pass 0 to 997, all taken, and still try 998; a limit one too low would
  // refuse this save.
  ASSERT_EQ(saveOutText("edited", textName), 1);
  EXPECT_EQ(std::string(textName), Win(user / "pint998.txt"));
  FreeGlobalHandle(dib);
}

TEST_F(PinOwnFiles, PictureNamesAndAppPinNames) {
  // The file name may hold a single dot, the one before the extension. Dots in folder names do not
  // count, so my.pics/beach.jpg passes while HOLIDAY.PIC.BMP does not. Upper and lower case are
  // alike.
  const struct {
    const char* name;
    int picture;
  } names[] = {
      {"C:\\PICS\\HOLIDAY.BMP", 1}, {"/home/me/my.pics/beach.jpg", 1}, {"map.DIB", 1},
      {"HOLIDAY.PIC.BMP", 0}, {"flag.gif", 0}, {"noextension", 0}, {"a.jpeg", 0},
  };
  for (const auto& n : names) EXPECT_EQ(IsPinPictureName(n.name), n.picture) << n.name;
  char bare[kPinPathSize] = "tokyo.txt";
  appPinPrepareFilename(bare);
  EXPECT_EQ(std::string(bare), Win(lists / "trip" / "tokyo.txt"));
  // A bare name is placed in the pin list's folder, but .. would lead out of it again, so this
  // name becomes the null name and no path is built.
  char climbing[kPinPathSize] = "..\\secret.txt";
  appPinPrepareFilename(climbing);
  EXPECT_STREQ(climbing, kNullPinFileName);
}

}  // namespace
