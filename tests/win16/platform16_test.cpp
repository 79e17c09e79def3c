// What the 16-bit profile answers where the 32-bit one differs: the DOS interrupts, procedure
// instances, and the record sizes of the common dialogs.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/commdlg.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/kernel/drives.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

namespace {

namespace pt = plat::testing;

// Checks a set of platform calls under the 16-bit profile and, in every test, switches to the
// 32-bit one to show the contrast. The profile is process-wide state: the fixture starts the
// platform in win16, the test bodies change it midway, and the teardown puts win16 back. Drive
// table, recorded procedure instances and instance lock are shared in the same way, so each test
// empties or restores what it touched before it ends. Expected answers mostly sit in tables whose
// rows are run through one loop.
class Profile16 : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pt::Start({.profile = "win16"})); }
  void TearDown() override {
    pt::Stop();
    // The tests leave the profile at win32, so it is put back for whatever runs next in this
    // process.
    plat::kernel::SetProfile("win16");
  }
};

// One call and its expected answer. With carry set only the flag is compared, and outBx counts
// only for interrupt 0x2F.
struct Interrupt {
  int number;
  unsigned short ax, cx;
  unsigned short outAx, outBx;
  bool carry;
};

TEST_F(Profile16, Int86AnswersTheCdRomCheckAndTheSelectorStepAndSetsCarryForTheRest) {
  // The variable takes effect only through the reload that follows it.
  setenv("ORBEL_DRIVES", "D=/tmp,cdrom", 1);
  plat::kernel::ReloadDriveTable();
  // Drive numbers in cx count from A: as 0, so 3 is D: and 2 is C:. The drive check leaves the
  // same bx for all three drives; ax alone tells them apart.
  const Interrupt table[] = {
      {0x2F, 0x150B, 3, 0x5AD8, 0xADAD, false},  // D: is a CD-ROM
      {0x2F, 0x150B, 2, 0, 0xADAD, false},       // C: is not
      {0x2F, 0x150B, 300, 0, 0xADAD, false},     // no such drive
      {0x31, 0x0003, 0, 8, 0, false},
      {0x31, 0x0000, 0, 0, 0, true},
      {0x2F, 0x1500, 0, 0x1500, 0, true},
      {0x21, 0x3000, 0, 0x3000, 0, true},
  };
  for (const Interrupt& c : table) {
    REGS in{}, out{};
    in.x.ax = c.ax;
    in.x.cx = c.cx;
    const int answer = int86(c.number, &in, &out);
    EXPECT_EQ(out.x.cflag != 0, c.carry) << std::hex << c.number << " " << c.ax;
    if (c.carry) continue;
    EXPECT_EQ(out.x.ax, c.outAx) << std::hex << c.number << " " << c.cx;
    // The return value of int86 is the ax it leaves.
    EXPECT_EQ(answer, c.outAx);
    if (c.number == 0x2F) EXPECT_EQ(out.x.bx, c.outBx);
  }
  unsetenv("ORBEL_DRIVES");
  plat::kernel::ReloadDriveTable();
  // The 32-bit platform has no such interrupts.
  plat::kernel::SetProfile("win32");
  // The same call as the table's fourth row, which answered 8 with carry clear.
  REGS in{}, out{};
  in.x.ax = 0x0003;
  int86(0x31, &in, &out);
  EXPECT_NE(out.x.cflag, 0);
}

// The two procedures answer differently, so a call through an instance shows which one ran.
INT_PTR CALLBACK SomeProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
INT_PTR CALLBACK OtherProc(HWND, UINT, WPARAM, LPARAM) { return 1; }

TEST_F(Profile16, ProcedureInstancesAreRecordedUntilFreedOnlyOnThe16BitProfile) {
  const auto some = reinterpret_cast<FARPROC>(SomeProc);
  const auto other = reinterpret_cast<FARPROC>(OtherProc);
  const HINSTANCE program = plat::kernel::MainModule();
  ASSERT_TRUE(plat::kernel::LiveProcInstances().empty());
  EXPECT_EQ(MakeProcInstance(nullptr, program), nullptr);
  // Neither a null procedure nor a foreign module handle gets an instance, and neither leaves a
  // record.
  EXPECT_EQ(MakeProcInstance(some, reinterpret_cast<HINSTANCE>(0x1234)), nullptr);
  EXPECT_TRUE(plat::kernel::LiveProcInstances().empty());

  FARPROC a = MakeProcInstance(some, program);
  // A repeated procedure gets a record of its own: two for some and one for other make three, and
  // freeing a takes away just one of the pair.
  FARPROC b = MakeProcInstance(some, program);
  FARPROC c = MakeProcInstance(other, program);
  ASSERT_EQ(a, some);  // still the procedure, so it can be called
  EXPECT_EQ(reinterpret_cast<DLGPROC>(c)(nullptr, 0, 0, 0), 1);
  EXPECT_EQ(plat::kernel::LiveProcInstances().size(), 3u);
  FreeProcInstance(a);
  auto live = plat::kernel::LiveProcInstances();
  EXPECT_EQ(std::count(live.begin(), live.end(), some), 1);  // b is still held
  FreeProcInstance(b);
  FreeProcInstance(c);
  FreeProcInstance(c);  // a second release of the same instance changes nothing
  EXPECT_TRUE(plat::kernel::LiveProcInstances().empty());

  plat::kernel::SetProfile("win32");
  EXPECT_EQ(MakeProcInstance(some, nullptr), some);  // the identity, with nothing kept
  EXPECT_TRUE(plat::kernel::LiveProcInstances().empty());
}

TEST_F(Profile16, TheCommonDialogsTakeThe16BitRecordSizesOrTheRecordsOwn) {
  struct Size {
    const char* profile;
    DWORD size;
    bool taken;
  };
  const Size printSizes[] = {{"win16", PRINTDLG_SIZE_16, true}, {"win16", sizeof(PRINTDLG), true},
                             {"win16", PRINTDLG_SIZE_32, false}, {"win16", 0, false},
                             {"win32", PRINTDLG_SIZE_16, false}, {"win32", PRINTDLG_SIZE_32, true}};
  for (const Size& s : printSizes) {
    plat::kernel::SetProfile(s.profile);
    PRINTDLG pd{};
    pd.lStructSize = s.size;
    // PD_RETURNDEFAULT answers without opening a dialog, so no step has to be queued to close one.
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    const BOOL ok = PrintDlg(&pd);
    if (s.taken) {
      EXPECT_TRUE(ok) << s.profile << " " << s.size << " " << CommDlgExtendedError();
    } else {
      EXPECT_FALSE(ok) << s.profile << " " << s.size;
      EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE)) << s.profile << " " << s.size;
    }
    // The DC and both memory blocks belong to the caller; the checks skip fields that stayed null.
    if (pd.hDC) DeleteDC(pd.hDC);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
  }
  const Size fileSizes[] = {{"win16", OPENFILENAME_SIZE_16, true}, {"win16", OPENFILENAME_SIZE_32, false},
                            {"win32", OPENFILENAME_SIZE_16, false}};
  for (const Size& s : fileSizes) {
    plat::kernel::SetProfile(s.profile);
    OPENFILENAME ofn{};
    ofn.lStructSize = s.size;
    char file[260] = "";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    if (s.taken) {
      // Taken: the dialog opens; Cancel closes it.
      pt::RunStepsWhenIdle({[] { pt::PressKey(VK_ESCAPE); }});
      // A cancel and a refused size both answer FALSE, so only the extended error separates them:
      // 0 here, CDERR_STRUCTSIZE below.
      EXPECT_FALSE(GetOpenFileName(&ofn));
      EXPECT_EQ(pt::StepsLeft(), 0);
      EXPECT_EQ(CommDlgExtendedError(), 0u);
    } else {
      EXPECT_FALSE(GetOpenFileName(&ofn));
      EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE)) << s.profile << " " << s.size;
    }
  }
}

// A second program of the same user is told of the first through the previous instance; the
// 32-bit platform never reports one.
TEST_F(Profile16, APreviousInstanceIsReportedWhileTheFirstProgramRuns) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char folder[] = "/tmp/orbel_instance_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  setenv("XDG_RUNTIME_DIR", folder, 1);
  // The second program is a process of its own, which holds no lock of the first one.
  const auto secondSees = [](bool previous) {
    // The closure runs inside EXPECT_EXIT, in a child process, so the release there leaves the
    // parent's lock held. Exit code 0 means the child saw what was expected.
    return [previous] {
      plat::kernel::ReleaseInstanceLock();
      std::_Exit((plat::kernel::PreviousInstance() != nullptr) == previous ? 0 : 1);
    };
  };
  // Besides finding nobody, this call makes the test process the first program, which the child
  // below then finds.
  EXPECT_EQ(plat::kernel::PreviousInstance(), nullptr) << "the first program";
  EXPECT_EXIT(secondSees(true)(), testing::ExitedWithCode(0), "");
  plat::kernel::ReleaseInstanceLock();
  EXPECT_EXIT(secondSees(false)(), testing::ExitedWithCode(0), "") << "the first program has ended";
  plat::kernel::SetProfile("win32");
  EXPECT_EQ(plat::kernel::PreviousInstance(), nullptr);
  plat::kernel::SetProfile("win16");
  // Makes this process the first 16-bit program again, so the 32-bit child below has one running
  // and still reports none.
  ASSERT_EQ(plat::kernel::PreviousInstance(), nullptr);
  plat::kernel::SetProfile("win32");
  EXPECT_EXIT(secondSees(false)(), testing::ExitedWithCode(0), "") << "a 32-bit program";
  plat::kernel::ReleaseInstanceLock();
  unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(folder);
}

}  // namespace
