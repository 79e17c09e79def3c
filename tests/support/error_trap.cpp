/*
 * Puts a recording box function and a throwing end hook in place for a trap's lifetime. The
 * records are file-wide, so a new trap empties what an earlier one gathered.
 */
#include "error_trap.h"

#include "platform/win.h"

namespace {

std::vector<ErrorBox> recorded;
bool answer = true;

int CaptureBox(HWND, LPCSTR text, LPCSTR caption, UINT style) {
  recorded.push_back({text ? text : "", caption ? caption : "", style});
  return answer ? IDYES : IDNO;
}

}  // namespace

ErrorTrap::ErrorTrap(bool answerYes) {
  recorded.clear();
  answer = answerYes;
  oldBox_ = SetErrorBoxFunction(CaptureBox);
  // Throwing unwinds out of the program's ending code back to the test.
  oldEnd_ = SetErrorEndHook([](ErrorEnd how, int status) { throw ProgramEnded{how, status}; });
}

ErrorTrap::~ErrorTrap() {
  SetErrorBoxFunction(oldBox_);
  SetErrorEndHook(oldEnd_);
}

const std::vector<ErrorBox>& ErrorTrap::boxes() const { return recorded; }

std::string ErrorTrap::firstText() const { return recorded.empty() ? std::string() : recorded.front().text; }
