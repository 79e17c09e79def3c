// The value classes of the library: String (an owned ANSI text), Integer (a boxed signed 32-bit
// number) and Association (a key and a value, the entries of a Dictionary).
#pragma once

#include <cstdint>
#include <iosfwd>

#include "classlib/object.h"

class String : public Object {
 public:
  String(const char* text = nullptr);  // a null text gives the empty string
  String(char c, uint32_t count);
  String(const String& other);
  ~String() override;
  String& operator=(const String& other);
  String& operator=(const char* text);

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;

  const char* str() const { return text; }
  operator const char*() const { return text; }
  uint32_t length() const;

  String operator+(const String& right) const;
  // Positions past the end change nothing (insert, erase) or give the empty string (substring).
  void insert(char c, uint32_t pos);
  void insert(const String& other, uint32_t pos);
  void erase(uint32_t pos, uint32_t count);
  String substring(uint32_t pos, uint32_t count) const;
  // Position of the first occurrence of other's text, or -1; an empty pattern is found at 0.
  int32_t find(const String& other) const;
  void toLower();
  void toUpper();

 private:
  void take(char* buffer);
  char* text;  // never null; owned
};

std::ostream& operator<<(std::ostream& os, const String& s);
// Reads one word of at most 511 bytes.
std::istream& operator>>(std::istream& is, String& s);

class Integer : public Object {
 public:
  explicit Integer(int32_t v) : value(v) {}
  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;

  int32_t value;
};

// Owns neither key nor value; equal to another association exactly when the keys are equal.
class Association : public Object {
 public:
  Association(Object* k, Object* v) : key(k), value(v) {}
  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;

  Object* key;
  Object* value;
};
