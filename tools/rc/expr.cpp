// Token cursor and integer expressions of resource scripts and #if lines.
#include <cctype>
#include <cstring>

#include "tools/rc/token.h"

namespace rc {

// Comparing the lengths first keeps both indexes in range. The casts matter because toupper is
// undefined for a negative char.
bool EqualsNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

Cursor::Cursor(const std::vector<Token>& tokens) : tokens_(tokens) {
  end_.kind = Tok::End;
  // The end token borrows the position of the last real one, so an error at the end still points
  // into the script.
  if (!tokens.empty()) end_.where = tokens.back().where;
}

// Looking past the last token gives the end token, so callers may look ahead without checking how
// many remain.
const Token& Cursor::Peek(size_t ahead) const {
  return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead] : end_;
}

const Token& Cursor::Next() {
  // Fetched before the position moves. At the end the position stays put, so repeated calls keep
  // returning the end token.
  const Token& t = Peek();
  if (pos_ < tokens_.size()) ++pos_;
  return t;
}

bool Cursor::AcceptPunct(const char* p) {
  if (!AtPunct(p)) return false;
  Next();
  return true;
}

void Cursor::ExpectPunct(const char* p, const char* context) {
  if (!AcceptPunct(p)) Fail(std::string("expected '") + p + "' " + context);
}

bool Cursor::AtKeyword(const char* kw, size_t ahead) const {
  const Token& t = Peek(ahead);
  // A quoted string never counts as a keyword, whatever its text.
  return t.kind == Tok::Ident && EqualsNoCase(t.text, kw);
}

bool Cursor::AcceptKeyword(const char* kw) {
  if (!AtKeyword(kw)) return false;
  Next();
  return true;
}

// Throws on every path, which is why value-returning callers such as Primary can end with it and
// have no return.
void Cursor::Fail(const std::string& what) const {
  const Token& t = Peek();
  std::string near;
  switch (t.kind) {
    case Tok::End: near = " (at the end of the statement)"; break;
    case Tok::String: near = " (near a string)"; break;
    case Tok::Number: near = " (near " + std::to_string(t.value) + ")"; break;
    default: near = " (near '" + t.text + "')";
  }
  throw Error(t.where, what + near);
}

namespace {

// Compares letter case exactly: DWORD and int are cast types, Dword is not.
bool IsCastType(const std::string& s) {
  static const char* const kTypes[] = {"WORD", "DWORD", "UINT", "INT", "LONG", "ULONG", "BYTE", "SHORT", "USHORT",
                                       "int", "long", "short", "unsigned", "signed", "char", "UINT_PTR", "LONG_PTR",
                                       "INT_PTR", "ULONG_PTR", "DWORD_PTR", "WPARAM", "LPARAM", "LPSTR", "LPCSTR"};
  for (const char* t : kTypes)
    if (s == t) return true;
  return false;
}

// A precedence-climbing parser over the caller's cursor: Binary handles operators, Unary prefixes,
// and Primary numbers, casts and parentheses.
struct ExprParser {
  Cursor& c;
  bool unknown_is_zero;
  int depth = 0;

  // Nesting is bounded so that a pathological expression is an error, not a stack overflow.
  struct Nest {
    ExprParser& p;
    explicit Nest(ExprParser& parser) : p(parser) {
      // Unary holds one Nest while it runs, so prefixes, casts and parentheses all count, and the
      // destructor gives the level back for the next operand.
      if (++p.depth > 200) p.c.Fail("expression nested too deeply");
    }
    ~Nest() { --p.depth; }
  };

  // A higher number binds tighter. The -1 for other tokens is below any minimum passed in, so it
  // ends the loop in Binary.
  static int Precedence(const Token& t) {
    if (t.kind != Tok::Punct) return -1;
    const std::string& p = t.text;
    if (p == "||") return 1;
    if (p == "&&") return 2;
    if (p == "|") return 3;
    if (p == "^") return 4;
    if (p == "&") return 5;
    if (p == "==" || p == "!=") return 6;
    if (p == "<" || p == ">" || p == "<=" || p == ">=") return 7;
    if (p == "<<" || p == ">>") return 8;
    if (p == "+" || p == "-") return 9;
    if (p == "*" || p == "/" || p == "%") return 10;
    return -1;
  }

  Value Primary() {
    const Token& t = c.Peek();
    if (t.kind == Tok::Number) {
      c.Next();
      return {t.value, t.is_long};
    }
    if (c.AtPunct("(")) {
      // A cast such as (WORD) or (unsigned long) is read and dropped.
      size_t n = 1;
      while (c.Peek(n).kind == Tok::Ident && IsCastType(c.Peek(n).text)) ++n;
      // For "(unsigned long)" n reaches 3, and the loop takes tokens 0 to 3, both parentheses
      // included. The value is not narrowed: (BYTE)300 stays 300.
      if (n > 1 && c.Peek(n).Is(")")) {
        for (size_t i = 0; i <= n; ++i) c.Next();
        return Unary();
      }
      c.Next();
      Value v = Binary(1);
      c.ExpectPunct(")", "to close the expression");
      return v;
    }
    if (t.kind == Tok::Ident) {
      // With this mode on, an undefined name counts as 0, as in a C #if line; otherwise it is an
      // error.
      if (unknown_is_zero) {
        c.Next();
        return {0, false};
      }
      c.Fail("'" + t.text + "' is not a defined number");
    }
    c.Fail("expected a number");
  }

  Value Unary() {
    Nest nest(*this);
    if (c.AcceptPunct("-")) {
      Value v = Unary();
      return {-v.v, v.is_long};
    }
    if (c.AcceptPunct("+")) return Unary();
    if (c.AcceptPunct("~") || c.AcceptKeyword("NOT")) {
      Value v = Unary();
      return {~v.v, v.is_long};
    }
    if (c.AcceptPunct("!")) {
      Value v = Unary();
      return {v.v == 0, v.is_long};
    }
    return Primary();
  }

  Value Binary(int min_prec) {
    Value lhs = Unary();
    for (;;) {
      // In 1 + 2 * 3 the right side of + is parsed with minimum 10, takes 2 * 3 and gives 7.
      // Passing prec + 1 makes equal operators group to the left, so 10 - 4 - 3 is 3.
      int prec = Precedence(c.Peek());
      if (prec < min_prec) return lhs;
      Token op = c.Next();
      Value rhs = Binary(prec + 1);
      const std::string& p = op.text;
      int64_t a = lhs.v, b = rhs.v, r = 0;
      // Shift counts outside 0 to 62 give 0 without shifting, and products go through uint64_t,
      // because C++ leaves oversized shifts and signed overflow undefined.
      if (p == "||") r = a || b;
      else if (p == "&&") r = a && b;
      else if (p == "|") r = a | b;
      else if (p == "^") r = a ^ b;
      else if (p == "&") r = a & b;
      else if (p == "==") r = a == b;
      else if (p == "!=") r = a != b;
      else if (p == "<") r = a < b;
      else if (p == ">") r = a > b;
      else if (p == "<=") r = a <= b;
      else if (p == ">=") r = a >= b;
      else if (p == "<<") r = (b < 0 || b > 62) ? 0 : int64_t(uint64_t(a) << b);
      else if (p == ">>") r = (b < 0 || b > 62) ? 0 : a >> b;
      else if (p == "+") r = a + b;
      else if (p == "-") r = a - b;
      else if (p == "*") r = int64_t(uint64_t(a) * uint64_t(b));
      else {
        if (b == 0) throw Error(op.where, "division by zero");
        // This one quotient does not fit in 64 bits, and C++ leaves the division undefined.
        if (a == INT64_MIN && b == -1) throw Error(op.where, "arithmetic overflow");
        r = p == "/" ? a / b : a % b;
      }
      // Keep values in 32 bits as the platform's compiler does, so that a chain of shifts and
      // products cannot overflow.
      r = int64_t(int32_t(uint32_t(uint64_t(r))));
      // Wrapping to int32_t turns 0x80000000 | 1 negative; with two non-negative operands it is
      // restored to 0x80000001, so style bits stay positive. Subtraction is left out so that 1 - 2
      // remains -1.
      if (lhs.v >= 0 && rhs.v >= 0 && r < 0 && (p == "|" || p == "&" || p == "^" || p == "+" || p == "<<" || p == "*"))
        r = int64_t(uint32_t(r));
      lhs = {r, lhs.is_long || rhs.is_long};
    }
  }
};

}  // namespace

Value ParseExpr(Cursor& c, bool unknown_is_zero) { return ExprParser{c, unknown_is_zero}.Binary(1); }

// Minimum 4 shuts out '|', "&&" and "||", so "1 | 2" gives 1 and leaves the cursor on '|' for
// ParseStyle. Inside parentheses Primary starts again from 1, so "(1 | 2)" is a single term worth
// 3.
Value ParseExprAboveOr(Cursor& c) { return ExprParser{c, false}.Binary(4); }

}  // namespace rc
