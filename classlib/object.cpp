// theUndefined, ObjectsEqual, and the library's diagnostics and its end hook.
#include "classlib/object.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

ClassDescriptor::ClassDescriptor(const char* text) {
  const size_t n = std::strlen(text) + 1;
  name_ = new char[n];
  std::memcpy(name_, text, n);
}

// Runs at program end, in reverse order of construction, as the exit handler that frees the copy.
ClassDescriptor::~ClassDescriptor() {
  delete[] name_;
  name_ = nullptr;
}

constinit Undefined theUndefined;
ClassDescriptor Undefined::classDescriptor("Undefined");

const ClassDescriptor& Undefined::isA() const { return classDescriptor; }

uint32_t Undefined::hash() const { return 0; }

int Undefined::less(const Object& other) const {
  if (&other.isA() != &classDescriptor) ClassLibReportArgumentType("Undefined::less -- argument type: ", other);
  return 0;
}

int ObjectsEqual(const Object& first, const Object& second) {
  const bool firstUndefined = &first == &theUndefined;
  const bool secondUndefined = &second == &theUndefined;
  if (firstUndefined || secondUndefined) return firstUndefined && secondUndefined;
  return !first.less(second) && !second.less(first);
}

// ---- misuse reports ---------------------------------------------------------------------------

// Straight to the descriptor: no buffer to lose when the program ends right after the report.
void ClassLibWrite(const char* piece) {
  size_t left = std::strlen(piece);
  while (left > 0) {
    const ssize_t n = ::write(2, piece, left);
    if (n <= 0) return;
    piece += n;
    left -= static_cast<size_t>(n);
  }
}

void ClassLibWriteUnsigned(uint32_t n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(n));
  ClassLibWrite(digits);
}

void ClassLibReportArgumentType(const char* text, const Object& argument) {
  ClassLibWrite(text);
  ClassLibWrite(argument.isA().name());
  ClassLibWrite("\n");
}

namespace {
void DefaultEnd(int status) { std::exit(status); }
ClassLibEndHook endHook = DefaultEnd;
}  // namespace

ClassLibEndHook SetClassLibEndHook(ClassLibEndHook hook) {
  ClassLibEndHook old = endHook;
  endHook = hook ? hook : DefaultEnd;
  return old;
}

void ClassLibEnd(int status) {
  endHook(status);
  std::exit(status);
}
