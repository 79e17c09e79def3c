// Helpers for observing the library's misuse reports and its fatal end without ending the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "classlib/object.h"

struct ClassLibEnded {
  int status;
};

// Runs `body` with the error stream captured and the library's end turned into an exception;
// answers what was written and sets `endedWith` to the exit status (or -1 when it did not end).
inline std::string RunCapturingMisuse(const std::function<void()>& body, int* endedWith = nullptr) {
  ClassLibEndHook old = SetClassLibEndHook([](int status) { throw ClassLibEnded{status}; });
  int status = -1;
  testing::internal::CaptureStderr();
  try {
    body();
  } catch (const ClassLibEnded& e) {
    status = e.status;
  }
  std::string written = testing::internal::GetCapturedStderr();
  SetClassLibEndHook(old);
  if (endedWith) *endedWith = status;
  return written;
}
