// Tokens of a resource script, after preprocessing, and the compiler's one error type.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

// A script or header: the name errors give, and the folder its relative file names start from.
struct SourceFile {
  std::string name;
  std::string dir;
};

struct Location {
  std::shared_ptr<const SourceFile> file;
  int line = 0;
  std::string Text() const { return (file ? file->name : std::string("<input>")) + ":" + std::to_string(line); }
};

// A script fault: where it is and what is wrong.
struct Error : std::runtime_error {
  Location where;
  Error(Location at, const std::string& what) : std::runtime_error(what), where(std::move(at)) {}
};

enum class Tok { Ident, Number, String, Punct, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;     // identifier spelling, punctuation ("|", "<<"), or a narrow string's bytes
  std::u16string wide;  // a wide string's units (L"...")
  bool is_wide = false;
  int64_t value = 0;    // numbers
  bool is_long = false; // numbers written with an L suffix
  Location where;

  bool Is(const char* punct) const { return kind == Tok::Punct && text == punct; }
};

// Walks a token list; past the end it answers an End token placed at the last token.
class Cursor {
 public:
  explicit Cursor(const std::vector<Token>& tokens);
  const Token& Peek(size_t ahead = 0) const;
  const Token& Next();
  bool AtEnd() const { return Peek().kind == Tok::End; }
  bool AtPunct(const char* p) const { return Peek().Is(p); }
  bool AcceptPunct(const char* p);
  void ExpectPunct(const char* p, const char* context);
  bool AtKeyword(const char* kw, size_t ahead = 0) const;  // an identifier, any letter case
  bool AcceptKeyword(const char* kw);
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  const std::vector<Token>& tokens_;
  size_t pos_ = 0;
  Token end_;
};

struct Value {
  int64_t v = 0;
  bool is_long = false;
};

// C integer expressions: numbers, ( ), unary - ~ ! NOT, * / % + - << >> < > <= >= == != & ^ |
// && ||, and casts to the usual integer type names (ignored). An identifier left after macro
// expansion is an error, or 0 when `unknown_is_zero` (as #if wants it).
Value ParseExpr(Cursor& c, bool unknown_is_zero = false);
// Stops before a top-level '|' (style expressions combine their terms themselves).
Value ParseExprAboveOr(Cursor& c);

bool EqualsNoCase(const std::string& a, const char* b);

}  // namespace rc
