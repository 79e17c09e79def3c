// The preprocessor: lines joined and comments removed, tokens, #include found on the search path,
// macros defined and expanded, and the #if conditions evaluated.
#include "tools/rc/preprocessor.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/kernel/resource_cp1252.h"
#include "tools/rc/symbols.h"

namespace fs = std::filesystem;

namespace rc {

namespace {

constexpr int kMaxIncludeDepth = 32;

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool IsHeaderName(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".h" || ext == ".hh" || ext == ".hpp" || ext == ".hxx" || ext == ".c" || ext == ".cpp";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the escape after a backslash at s[i] (s[i] is the character after '\'), appending one
// unit; answers the index after the escape.
size_t ReadEscape(std::string_view s, size_t i, bool wide, std::u16string& out) {
  char c = s[i];
  switch (c) {
    case 'n': out.push_back(u'\n'); return i + 1;
    case 't': out.push_back(u'\t'); return i + 1;
    case 'r': out.push_back(u'\r'); return i + 1;
    case 'a': out.push_back(u'\b'); return i + 1;  // "\a" right-aligns menu text: the platform writes 0x08
    case 'b': out.push_back(u'\b'); return i + 1;
    case 'f': out.push_back(u'\f'); return i + 1;
    case 'v': out.push_back(u'\v'); return i + 1;
    case '\\': out.push_back(u'\\'); return i + 1;
    case '"': out.push_back(u'"'); return i + 1;
    case '\'': out.push_back(u'\''); return i + 1;
    case 'x':
    case 'X': {
      size_t max = wide ? 4 : 2, j = i + 1;
      uint32_t v = 0;
      while (j < s.size() && j - (i + 1) < max && HexDigit(s[j]) >= 0) v = v * 16 + HexDigit(s[j++]);
      if (j == i + 1) return ~size_t(0);
      out.push_back(char16_t(v));
      return j;
    }
    default:
      if (c >= '0' && c <= '7') {
        size_t j = i;
        uint32_t v = 0;
        while (j < s.size() && j - i < 3 && s[j] >= '0' && s[j] <= '7') v = v * 8 + (s[j++] - '0');
        out.push_back(char16_t(wide ? v : (v & 0xFF)));
        return j;
      }
      // Unknown escapes keep their backslash, as the platform's compiler does.
      out.push_back(u'\\');
      out.push_back(char16_t(static_cast<unsigned char>(c)));
      return i + 1;
  }
}

}  // namespace

Preprocessor::Preprocessor(const Options& options) : options_(options) {
  Location builtin;
  for (const auto& [name, value] : BuiltinSymbols()) {
    Token t;
    t.kind = Tok::Number;
    t.value = value;
    t.is_long = value > 0xFFFF || value < -0x8000;
    macros_[name].body = {t};
  }
  for (const auto& [name, value] : options.defines) DefineFromText(name, value.empty() ? "1" : value, builtin);
}

std::vector<Token> Preprocessor::Run(std::string_view text, const std::string& name, const std::string& dir) {
  std::vector<Token> out;
  auto file = std::make_shared<const SourceFile>(SourceFile{name, dir});
  ProcessFile(text, file, false, 0, out);
  return out;
}

std::string Preprocessor::FindFile(const std::string& name, const std::string& from_dir) const {
  std::string norm = name;
  std::replace(norm.begin(), norm.end(), '\\', '/');
  if (norm.empty()) return {};
  auto try_in = [&](const fs::path& base) -> std::string {
    fs::path want = base / norm;
    std::error_code ec;
    if (fs::is_regular_file(want, ec)) return want.string();
    // Component by component without regard to case: scripts written on a case-blind system.
    fs::path at = fs::path(norm).is_absolute() ? fs::path("/") : base;
    for (const auto& part : fs::path(norm).relative_path()) {
      if (part == "." || part.empty()) continue;
      if (part == "..") {
        at = at / "..";
        continue;
      }
      fs::path exact = at / part;
      if (fs::exists(exact, ec)) {
        at = exact;
        continue;
      }
      bool found = false;
      std::string lower = part.string();
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
        if (n == lower) {
          at = it->path();
          found = true;
          break;
        }
      }
      if (!found) return {};
    }
    return fs::is_regular_file(at, ec) ? at.string() : std::string();
  };
  if (fs::path(norm).is_absolute()) return try_in("/");
  if (std::string r = try_in(from_dir.empty() ? fs::path(".") : fs::path(from_dir)); !r.empty()) return r;
  for (const std::string& dir : options_.include_dirs)
    if (std::string r = try_in(dir); !r.empty()) return r;
  return {};
}

std::vector<uint8_t> Preprocessor::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (std::find(deps_.begin(), deps_.end(), path) == deps_.end()) deps_.push_back(path);
  return bytes;
}

// Logical lines: comments become blanks, backslash-newline joins lines, and each line keeps the
// number of the physical line it starts on.
std::vector<Preprocessor::Line> Preprocessor::SplitLines(std::string_view text, const Location& start) {
  std::vector<Line> lines;
  std::string cur;
  int line_no = 1, cur_start = 1;
  bool in_block = false;
  int block_start = 0;
  size_t i = 0;
  auto flush = [&]() {
    lines.push_back({cur, cur_start});
    cur.clear();
  };
  while (i < text.size()) {
    char c = text[i];
    if (in_block) {
      if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
        in_block = false;
        cur.push_back(' ');
        i += 2;
        continue;
      }
      if (c == '\n') {
        ++line_no;
        // A block comment that spans lines ends the logical line, keeping numbers right.
        flush();
        cur_start = line_no;
      }
      ++i;
      continue;
    }
    if (c == '\r') {
      ++i;
      continue;
    }
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\n' || (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n'))) {
      i += text[i + 1] == '\n' ? 2 : 3;
      ++line_no;
      continue;
    }
    if (c == '\n') {
      flush();
      ++line_no;
      cur_start = line_no;
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      in_block = true;
      block_start = line_no;
      i += 2;
      continue;
    }
    if (c == '"' || c == '\'') {
      // Copy a literal whole so that "//" or "/*" inside it stays text.
      char q = c;
      cur.push_back(c);
      ++i;
      while (i < text.size() && text[i] != '\n') {
        char d = text[i];
        if (d == '\r') {
          ++i;
          continue;
        }
        cur.push_back(d);
        ++i;
        if (d == '\\' && i < text.size() && text[i] != '\n') {
          cur.push_back(text[i++]);
          continue;
        }
        if (d == q) break;
      }
      continue;
    }
    cur.push_back(c);
    ++i;
  }
  if (in_block) throw Error(Location{start.file, block_start}, "comment not closed ('/*' without '*/')");
  if (!cur.empty()) flush();
  return lines;
}

std::vector<Token> Preprocessor::Tokenize(std::string_view s, const Location& at) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    Token t;
    t.where = at;
    bool wide = (c == 'L' || c == 'l') && i + 1 < s.size() && s[i + 1] == '"';
    if (c == '"' || wide) {
      if (wide) ++i;
      ++i;
      std::u16string units;
      bool closed = false;
      while (i < s.size()) {
        char d = s[i];
        if (d == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') {  // "" is a quote inside the string
            units.push_back(u'"');
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        if (d == '\\' && i + 1 < s.size()) {
          size_t next = ReadEscape(s, i + 1, wide, units);
          if (next == ~size_t(0)) throw Error(at, "malformed \\x escape in a string");
          i = next;
          continue;
        }
        units.push_back(wide ? char16_t(plat::kernel::cp1252::ToUnit(static_cast<unsigned char>(d)))
                             : char16_t(static_cast<unsigned char>(d)));
        ++i;
      }
      if (!closed) throw Error(at, "string not closed (missing '\"')");
      t.kind = Tok::String;
      t.is_wide = wide;
      if (wide) {
        // Plain characters of a wide string are Windows-1252 text; escapes are units already.
        t.wide = units;
      } else {
        for (char16_t u : units) t.text.push_back(static_cast<char>(u & 0xFF));
      }
      out.push_back(std::move(t));
      continue;
    }
    if (c == '\'') {
      std::u16string units;
      size_t j = i + 1;
      if (j < s.size() && s[j] == '\\' && j + 1 < s.size()) j = ReadEscape(s, j + 1, false, units);
      else if (j < s.size()) units.push_back(char16_t(static_cast<unsigned char>(s[j++])));
      if (j == ~size_t(0) || j >= s.size() || s[j] != '\'' || units.size() != 1)
        throw Error(at, "malformed character constant");
      t.kind = Tok::Number;
      t.value = units[0];
      out.push_back(std::move(t));
      i = j + 1;
      continue;
    }
    if (IsIdentStart(c)) {
      size_t j = i;
      while (j < s.size() && IsIdentChar(s[j])) ++j;
      t.kind = Tok::Ident;
      t.text = std::string(s.substr(i, j - i));
      out.push_back(std::move(t));
      i = j;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i;
      uint64_t v = 0;
      bool overflow = false;
      if (c == '0' && j + 1 < s.size() && (s[j + 1] == 'x' || s[j + 1] == 'X')) {
        j += 2;
        size_t first = j;
        while (j < s.size() && HexDigit(s[j]) >= 0) {
          v = v * 16 + HexDigit(s[j++]);
          overflow |= v > 0xFFFFFFFFull;
        }
        if (j == first) throw Error(at, "malformed number '" + std::string(s.substr(i, j - i)) + "'");
      } else {
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
          v = v * 10 + (s[j++] - '0');
          overflow |= v > 0xFFFFFFFFull;
        }
      }
      while (j < s.size() && (s[j] == 'L' || s[j] == 'l' || s[j] == 'U' || s[j] == 'u')) {
        if (s[j] == 'L' || s[j] == 'l') t.is_long = true;
        ++j;
      }
      if (j < s.size() && IsIdentChar(s[j]))
        throw Error(at, "malformed number '" + std::string(s.substr(i, j + 1 - i)) + "'");
      if (overflow) throw Error(at, "number '" + std::string(s.substr(i, j - i)) + "' does not fit in 32 bits");
      t.kind = Tok::Number;
      t.value = int64_t(v);
      out.push_back(std::move(t));
      i = j;
      continue;
    }
    static const char* const kTwo[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "##"};
    bool two = false;
    for (const char* p : kTwo) {
      if (s.substr(i, 2) == p) {
        t.kind = Tok::Punct;
        t.text = p;
        two = true;
        break;
      }
    }
    if (two) {
      out.push_back(std::move(t));
      i += 2;
      continue;
    }
    if (std::string_view(",|&+-*/%()~!^{}<>=?:;#").find(c) != std::string_view::npos) {
      t.kind = Tok::Punct;
      t.text = std::string(1, c);
      out.push_back(std::move(t));
      ++i;
      continue;
    }
    throw Error(at, std::string("unexpected character '") + c + "'");
  }
  return out;
}

void Preprocessor::Expand(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::string>& active) const {
  for (const Token& t : in) {
    if (t.kind == Tok::Ident && !active.count(t.text)) {
      auto it = macros_.find(t.text);
      if (it != macros_.end() && !it->second.function_like) {
        if (!it->second.bad_body.empty()) throw Error(t.where, "macro '" + t.text + "' cannot be used here: " + it->second.bad_body);
        std::vector<Token> body = it->second.body;
        for (Token& b : body) b.where = t.where;
        active.insert(t.text);
        Expand(body, out, active);
        active.erase(t.text);
        continue;
      }
    }
    out.push_back(t);
  }
}

void Preprocessor::DefineFromText(const std::string& name, std::string_view body, const Location& at) {
  Macro m;
  try {
    m.body = Tokenize(body, at);
  } catch (const Error& e) {
    m.bad_body = e.what();
  }
  macros_[name] = std::move(m);
}

bool Preprocessor::EvalCondition(std::string_view rest, const Location& at) {
  std::vector<Token> raw = Tokenize(rest, at), resolved;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i].kind == Tok::Ident && raw[i].text == "defined") {
      size_t j = i + 1;
      bool paren = j < raw.size() && raw[j].Is("(");
      if (paren) ++j;
      if (j >= raw.size() || raw[j].kind != Tok::Ident) throw Error(at, "'defined' needs a name");
      Token t;
      t.kind = Tok::Number;
      t.where = at;
      t.value = macros_.count(raw[j].text) ? 1 : 0;
      if (paren) {
        if (j + 1 >= raw.size() || !raw[j + 1].Is(")")) throw Error(at, "expected ')' after 'defined(name'");
        ++j;
      }
      resolved.push_back(t);
      i = j;
      continue;
    }
    resolved.push_back(raw[i]);
  }
  std::vector<Token> expanded;
  std::set<std::string> active;
  Expand(resolved, expanded, active);
  if (expanded.empty()) throw Error(at, "#if without a condition");
  Cursor c(expanded);
  Value v = ParseExpr(c, true);
  if (!c.AtEnd()) c.Fail("unexpected text after the #if condition");
  return v.v != 0;
}

void Preprocessor::ProcessFile(std::string_view text, std::shared_ptr<const SourceFile> file, bool directives_only,
                               int depth, std::vector<Token>& out) {
  struct Cond {
    bool parent_active;
    bool active;
    bool taken;
    bool seen_else;
    int line;
  };
  std::vector<Cond> conds;
  auto active = [&]() { return conds.empty() || conds.back().active; };

  for (const Line& line : SplitLines(text, Location{file, 1})) {
    Location at{file, line.number};
    std::string_view s = Trim(line.text);
    if (s.empty()) continue;
    if (s[0] != '#') {
      if (!active() || directives_only) continue;
      std::vector<Token> raw = Tokenize(s, at);
      std::set<std::string> act;
      Expand(raw, out, act);
      continue;
    }
    s = Trim(s.substr(1));
    size_t n = 0;
    while (n < s.size() && IsIdentChar(s[n])) ++n;
    std::string dir(s.substr(0, n));
    std::string_view rest = Trim(s.substr(n));

    if (dir == "if" || dir == "ifdef" || dir == "ifndef") {
      bool parent = active();
      bool value = false;
      if (parent) {
        if (dir == "if") {
          value = EvalCondition(rest, at);
        } else {
          size_t m = 0;
          while (m < rest.size() && IsIdentChar(rest[m])) ++m;
          if (m == 0) throw Error(at, "#" + dir + " needs a name");
          value = macros_.count(std::string(rest.substr(0, m))) != 0;
          if (dir == "ifndef") value = !value;
        }
      }
      conds.push_back({parent, parent && value, parent && value, false, line.number});
      continue;
    }
    if (dir == "elif") {
      if (conds.empty()) throw Error(at, "#elif without #if");
      Cond& c = conds.back();
      if (c.seen_else) throw Error(at, "#elif after #else");
      if (c.parent_active && !c.taken && EvalCondition(rest, at)) {
        c.active = true;
        c.taken = true;
      } else {
        c.active = false;
      }
      continue;
    }
    if (dir == "else") {
      if (conds.empty()) throw Error(at, "#else without #if");
      Cond& c = conds.back();
      if (c.seen_else) throw Error(at, "second #else for one #if");
      c.seen_else = true;
      c.active = c.parent_active && !c.taken;
      c.taken = true;
      continue;
    }
    if (dir == "endif") {
      if (conds.empty()) throw Error(at, "#endif without #if");
      conds.pop_back();
      continue;
    }
    if (!active()) continue;

    if (dir == "define") {
      size_t m = 0;
      while (m < rest.size() && IsIdentChar(rest[m])) ++m;
      if (m == 0 || !IsIdentStart(rest[0])) throw Error(at, "#define needs a name");
      std::string name(rest.substr(0, m));
      if (m < rest.size() && rest[m] == '(') {
        Macro fm;
        fm.function_like = true;  // function-like macros belong to the code; scripts do not use them
        macros_[name] = std::move(fm);
        continue;
      }
      DefineFromText(name, Trim(rest.substr(m)), at);
      continue;
    }
    if (dir == "undef") {
      macros_.erase(std::string(Trim(rest)));
      continue;
    }
    if (dir == "include") {
      if (rest.size() < 2 || !((rest.front() == '"' && rest.find('"', 1) != std::string_view::npos) ||
                               (rest.front() == '<' && rest.find('>') != std::string_view::npos)))
        throw Error(at, "#include needs a \"file\" or <file>");
      char close = rest.front() == '"' ? '"' : '>';
      std::string name(rest.substr(1, rest.find(close, 1) - 1));
      if (depth + 1 > kMaxIncludeDepth) throw Error(at, "includes nested too deeply");
      std::string path = FindFile(name, file->dir);
      if (path.empty()) throw Error(at, "cannot find include file '" + name + "'");
      std::vector<uint8_t> bytes = ReadFile(path);
      std::string body(bytes.begin(), bytes.end());
      auto inc = std::make_shared<const SourceFile>(SourceFile{path, fs::path(path).parent_path().string()});
      ProcessFile(body, inc, directives_only || IsHeaderName(path), depth + 1, out);
      continue;
    }
    if (dir == "error") throw Error(at, "#error " + std::string(rest));
    if (dir == "pragma" || dir == "line" || dir == "warning" || dir.empty()) continue;
    throw Error(at, "unknown directive '#" + dir + "'");
  }
  if (!conds.empty()) throw Error(Location{file, conds.back().line}, "#if without #endif");
}

}  // namespace rc
