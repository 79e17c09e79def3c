// The root of the container class library and of the window framework: Object, the per-class
// descriptors that stand for class identity, and theUndefined, the one "no object" marker.
#pragma once

#include <cstdint>

// One per concrete class; its address is the class identity. The name is a heap copy of the text
// given to the constructor and is printed in the library's misuse reports.
class ClassDescriptor {
 public:
  explicit ClassDescriptor(const char* text);
  ~ClassDescriptor();
  ClassDescriptor(const ClassDescriptor&) = delete;
  ClassDescriptor& operator=(const ClassDescriptor&) = delete;

  // The class name; "" before the descriptor's initialiser has run or after its exit handler.
  const char* name() const { return name_ ? name_ : ""; }

 private:
  char* name_;
};

class Object {
 public:
  constexpr Object() = default;
  virtual ~Object() = default;
  virtual const ClassDescriptor& isA() const = 0;
  virtual uint32_t hash() const = 0;
  // 1 when this object orders before `other`, else 0. An argument of another class answers 0.
  virtual int less(const Object& other) const = 0;
};

// The "no object" marker: empty container slots hold it and look-ups answer it when nothing is
// found. Callers test a result by comparing its address with &theUndefined.
class Undefined : public Object {
 public:
  constexpr Undefined() = default;
  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;
};

// Constant-initialised, so its address and its vtable are in place before any static
// initialiser runs: containers built during static initialisation may already fill slots with it.
extern constinit Undefined theUndefined;

inline bool IsUndefined(const Object* p) { return p == nullptr || p == &theUndefined; }

// The library's equality: a and b are equal when neither is less than the other; `first` is asked
// first. theUndefined is equal only to itself, so an empty slot never matches a real element.
int ObjectsEqual(const Object& first, const Object& second);

// ---- misuse reports ---------------------------------------------------------------------------
// The library writes its misuse reports to the process's error stream (file descriptor 2), which
// the start-up's rebinding of the C++ streams does not touch, so the user can read why the program
// ended. A fatal misuse (a bad index, a vector of size zero, a missing object for an insertion)
// then ends the program with status 1 through ClassLibEnd.

// Writes one piece of a report (no newline added).
void ClassLibWrite(const char* piece);
void ClassLibWriteUnsigned(uint32_t n);

// Writes the "X::less -- argument type: <name>\n" report of a `less` against another class.
void ClassLibReportArgumentType(const char* text, const Object& argument);

// Ends the program after a fatal misuse. The default hook is std::exit; tests install one that
// leaves by other means (it must not return; if it does, the program exits anyway).
using ClassLibEndHook = void (*)(int status);
ClassLibEndHook SetClassLibEndHook(ClassLibEndHook hook);
[[noreturn]] void ClassLibEnd(int status);
