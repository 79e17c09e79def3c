/*
 * Drives the error reporters without showing a message box or ending the program. The fixture
 * swaps in a box function that records text, caption and style and gives a preset answer, and an
 * end hook that throws, so control leaves the reporter at the point where the program would end.
 * Run turns that throw into a value the tests can compare. The recorded boxes and the answer are
 * globals shared by the tests, so they are reset before each fixture test and cleared between
 * cases. One death test leaves the end hook alone and lets a child process exit for real.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "support/rc_support.h"
#include "platform/win.h"

namespace {

struct Box {
  std::string text, caption;
  UINT style;
};

struct Ended {
  ErrorEnd how;
  int status;
};

std::vector<Box> boxes;
// Given to every box in a test, the closing warning included, so a test sets it before the report
// it is meant for.
int answer = IDYES;

// A plain function, because the box hook is a function pointer; its results therefore go to the
// globals above.
int CaptureBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  EXPECT_EQ(owner, nullptr);
  boxes.push_back({text, caption, style});
  return answer;
}

class ReportErrorTest : public testing::Test {
 protected:
  void SetUp() override {
    boxes.clear();
    answer = IDYES;
    oldBox = SetErrorBoxFunction(CaptureBox);
    // The hook must not simply return, or the reporter would run on past its own end. The lambda
    // captures nothing, so that it converts to the hook's type.
    oldEnd = SetErrorEndHook([](ErrorEnd how, int status) { throw Ended{how, status}; });
  }
  // The hooks outlive the fixture object, so the saved ones go back for tests that do not use it.
  void TearDown() override {
    SetErrorBoxFunction(oldBox);
    SetErrorEndHook(oldEnd);
  }
  // Runs the report; answers how it ended the program, or nothing when it returned.
  template <typename F>
  std::optional<Ended> Run(F report) {
    // Only Ended is caught; another exception passes through and fails the test.
    try {
      report();
    } catch (const Ended& e) {
      return e;
    }
    return std::nullopt;
  }
  ErrorBoxFunction oldBox;
  ErrorEndHook oldEnd;
};

constexpr const char* kRestart = "We recommend you restart Windows before running the 3D Orbel again.";
constexpr UINT kFatalStyle = MB_SYSTEMMODAL | MB_ICONHAND;
constexpr UINT kAskStyle = MB_SYSTEMMODAL | MB_ICONHAND | MB_YESNO;

TEST_F(ReportErrorTest, EachKindComposesItsOwnText) {
  struct Case {
    std::function<void()> report;
    const char* text;
  } cases[] = {
      {[] { ReportError(1, 1, "globe.avi"); }, "Resource file \"globe.avi\" not found."},
      {[] { ReportError(2, 1); }, "Memory allocation failed."},
      {[] { ReportError(3, 1, "bbits.cpp", 212); }, "Internal error detected in file \"bbits.cpp\" at line \"212\"."},
      {[] { ReportError(4, 1); }, "Windows resource exhausted."},
      {[] { ReportError(5, 1, "pins.pin"); }, "Failure to write to file \"pins.pin\"."},
      {[] { ReportError(6, 1, "%s on file %s", "Bad header", "gnight.avi"); }, "Bad header on file gnight.avi"},
      {[] { ReportError(7, 1, "blends.sts"); }, "Could not read from file \"blends.sts\"."},
  };
  for (const Case& c : cases) {
    boxes.clear();
    int result = 0;
    // The assignment runs only if the report came back, so result proves the return and not the
    // value returned.
    EXPECT_FALSE(Run([&] { c.report(); result = IDYES; }));
    EXPECT_EQ(result, IDYES);
    // Stops the test before boxes[0] is read from an empty vector.
    ASSERT_EQ(boxes.size(), 1u) << c.text;
    EXPECT_EQ(boxes[0].text, std::string(c.text) + "\nDo you want to continue?");
    EXPECT_EQ(boxes[0].caption, "A potentially fatal error has occurred.");
    EXPECT_EQ(boxes[0].style, kAskStyle);
  }
}

TEST_F(ReportErrorTest, ContinuableAnsweredYesReturnsIdYes) {
  int result = 0;
  // The second argument, 1, asks for a report the user may continue from; 0 makes it fatal.
  EXPECT_FALSE(Run([&] { result = ReportError(6, 1, "CopyBmpRegionOntoWindow - passed NULL region."); }));
  EXPECT_EQ(result, IDYES);
}

TEST_F(ReportErrorTest, ContinuableAnsweredNoWarnsAndExitsWithOne) {
  answer = IDNO;
  auto ended = Run([] { ReportError(7, 1, "info.txt"); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->how, ErrorEnd::Exit);
  EXPECT_EQ(ended->status, 1);
  // The first box is the question answered with No, the second the advice to restart.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, kRestart);
  EXPECT_EQ(boxes[1].caption, "Warning");
  EXPECT_EQ(boxes[1].style, kFatalStyle);
}

TEST_F(ReportErrorTest, FatalErrorsExitWithMinusOneExceptMemoryWhichAborts) {
  struct Case {
    int kind;
    ErrorEnd how;
    int status;
  } cases[] = {{1, ErrorEnd::Exit, -1}, {2, ErrorEnd::Abort, 0}, {6, ErrorEnd::Exit, -1}, {4, ErrorEnd::Exit, -1}};
  for (const Case& c : cases) {
    boxes.clear();
    // One call serves the four kinds: "x" fills the texts that take an argument, and kinds 2 and 4
    // have fixed texts.
    auto ended = Run([&] { ReportError(c.kind, 0, "x", 1, 2); });
    ASSERT_TRUE(ended) << c.kind;
    EXPECT_EQ(ended->how, c.how) << c.kind;
    // An abort carries no exit status worth comparing, so the 0 in its row is not checked.
    if (c.how == ErrorEnd::Exit) {
      EXPECT_EQ(ended->status, c.status);
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "An unrecoverable error has occurred.");
    EXPECT_EQ(boxes[0].style, kFatalStyle);
    EXPECT_EQ(boxes[1].text, kRestart);
  }
  // Each round clears the boxes, so what is left here belongs to the last case, kind 4.
  EXPECT_EQ(boxes[0].text, "Windows resource exhausted.\nThe program must quit.");
}

TEST_F(ReportErrorTest, AnUnknownKindIsAFaultyInvocationAndAlwaysFatal) {
  // 0 and 8 lie just outside the known kinds 1 to 7. The call asks for a continuable report, yet
  // the program ends.
  for (int kind : {0, 8, -3}) {
    boxes.clear();
    auto ended = Run([&] { ReportError(kind, 1); });
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, -1);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, "Faulty invocation of the error handler!\nThe program must quit.");
    EXPECT_EQ(boxes[0].caption, "An unrecoverable error has occurred.");
  }
}

TEST_F(ReportErrorTest, ALongTextIsCutSoThatTheQuestionStillFits) {
  // The path has 3 + 400 + 10 = 413 characters, more than the whole box text may hold.
  const std::string path = "C:\\" + std::string(400, 'd') + "\\globe.avi";
  Run([&] { ReportError(1, 1, path.c_str()); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.size(), 255u);
  // The question with its line break takes 25 characters, so the message is cut to 230 and the
  // total comes to 255. Cutting the joined text instead would lose the question.
  EXPECT_EQ(boxes[0].text.rfind("\nDo you want to continue?"), 255u - 25u);
  EXPECT_EQ(boxes[0].text.substr(0, 18), "Resource file \"C:\\");
}

TEST_F(ReportErrorTest, SmallerReportersComposeFileAndLine) {
  EXPECT_EQ(ReportErrorText("bad", "menu.cpp", 12), 1);
  // A null file drops the place from the text, and the line with it.
  EXPECT_EQ(ReportWarningText("odd", nullptr, 0), 1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "menu.cpp, Line: 12, bad");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_TASKMODAL | MB_ICONHAND));
  EXPECT_EQ(boxes[1].text, "odd");
  EXPECT_EQ(boxes[1].caption, "Warning");

  auto ended = Run([] { ReportFatalText("gone", "a.cpp", 0); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->how, ErrorEnd::Abort);
  EXPECT_EQ(boxes.back().caption, "Fatal error");
  EXPECT_EQ(boxes.back().text, "a.cpp, gone");

  boxes.clear();
  EXPECT_EQ(ReportPrecondition("x > 0", "globe.cpp", 7), IDYES);
  // Without a condition text the file and line are dropped too, although both are given.
  EXPECT_EQ(ReportCheck(nullptr, "globe.cpp", 7), IDYES);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Precondition failed: x > 0, File: globe.cpp, Line: 7\nDo you want to continue?");
  EXPECT_EQ(boxes[1].text, "Unknown check failed\nDo you want to continue?");

  boxes.clear();
  std::ostringstream s;
  s << "Stream broke";
  ShowStreamError(s, "ReadPins", 40);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Stream broke. Function: ReadPins, line: 40\n");
  // The reporter empties the stream once its text has been shown.
  EXPECT_EQ(s.str(), "");
}

// A plain TEST, so no throwing hook is installed. The statement runs in a child process, whose
// stderr must match the text written by the exit handler; an abort would skip that handler.
TEST(ReportErrorDeathTest, TheRealEndRunsExitHandlersWithStatusOneAfterNo) {
  EXPECT_EXIT(
      {
        SetErrorBoxFunction([](HWND, LPCSTR, LPCSTR, UINT) { return IDNO; });
        std::atexit([] { std::fputs("exit handlers ran", stderr); });
        ReportError(6, 1, "x");
      },
      testing::ExitedWithCode(1), "exit handlers ran");
}

TEST_F(ReportErrorTest, ReportersByStringResourceLoadTheirText) {
  orbel::test::ScopedRcScript strings("STRINGTABLE\nBEGIN\n  300, \"Disk is full\"\nEND\n");
  HINSTANCE old = AppInstance;
  // String lookups go through this global, so it points at the test's module for the length of the
  // test.
  AppInstance = strings.module();
  EXPECT_FALSE(Run([] { EXPECT_EQ(ReportWarningById(300, "pins.cpp", 12), 1); }));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "pins.cpp, Line: 12, Disk is full");
  EXPECT_EQ(boxes[0].caption, "Warning");
  // The script defines only string 300, so 301 cannot be loaded, and that failure is itself fatal.
  std::optional<Ended> end = Run([] { ReportErrorById(301, nullptr, 0); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->how, ErrorEnd::Abort);
  EXPECT_EQ(boxes.back().text, "Cannot load error string");
  EXPECT_EQ(boxes.back().caption, "Fatal Error");
  AppInstance = old;
}

}  // namespace
