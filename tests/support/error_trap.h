// Captures the program's error boxes in tests: every box is recorded, continuable errors are
// answered Yes (or No on request), and an ending of the program becomes a ProgramEnded exception
// that the test can expect instead of the test run ending.
#pragma once

#include <string>
#include <vector>

#include "app/errors.h"

struct ProgramEnded {
  ErrorEnd how;
  int status;
};

struct ErrorBox {
  std::string text, caption;
  unsigned style;
};

class ErrorTrap {
 public:
  explicit ErrorTrap(bool answerYes = true);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  const std::vector<ErrorBox>& boxes() const;
  // The text of the first box, or "" when none was shown.
  std::string firstText() const;

 private:
  ErrorBoxFunction oldBox_;
  ErrorEndHook oldEnd_;
};
