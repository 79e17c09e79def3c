// The JSON reader: one pass over the text building JsonValue trees, \u escapes written as UTF-8.
#include "datakit/json.h"

#include <cstdlib>

namespace datakit {

namespace {

// Recursive descent over one string: Value looks at the next non-blank character and hands over to
// String, to Word, to the number branch or, for the elements of arrays and objects, to itself. All
// of them move the shared cursor `at`, and the first false ends the whole parse, so `at` then
// shows ParseJson roughly where the text went wrong. Nothing steps back after a failure, which is
// why depth need not be restored on those paths.
struct Reader {
  const std::string& s;
  size_t at = 0;
  int depth = 0;

  void Blanks() {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r')) ++at;
  }
  bool Eat(char c) {
    Blanks();
    if (at < s.size() && s[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  bool Word(const char* w, size_t n) {
    // compare clips at the end of the text, so a cut-off word such as "tru" is merely unequal and
    // the cursor stays put for the next attempt.
    if (s.compare(at, n, w) != 0) return false;
    at += n;
    return true;
  }
  static void Utf8(unsigned u, std::string* out) {
    if (u < 0x80) {
      *out += char(u);
    } else if (u < 0x800) {
      *out += char(0xC0 | u >> 6);
      *out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      *out += char(0xE0 | u >> 12);
      *out += char(0x80 | (u >> 6 & 0x3F));
      *out += char(0x80 | (u & 0x3F));
    } else {
      *out += char(0xF0 | u >> 18);
      *out += char(0x80 | (u >> 12 & 0x3F));
      *out += char(0x80 | (u >> 6 & 0x3F));
      *out += char(0x80 | (u & 0x3F));
    }
  }
  bool Hex4(unsigned* u) {
    if (at + 4 > s.size()) return false;
    char* end = nullptr;
    const std::string h = s.substr(at, 4);
    *u = unsigned(std::strtoul(h.c_str(), &end, 16));
    if (end != h.c_str() + 4) return false;
    at += 4;
    return true;
  }
  bool String(std::string* out) {
    if (!Eat('"')) return false;
    while (at < s.size() && s[at] != '"') {
      const char c = s[at++];
      if (c != '\\') {
        *out += c;
        continue;
      }
      if (at >= s.size()) return false;
      const char e = s[at++];
      switch (e) {
        case '"': case '\\': case '/': *out += e; break;
        case 'b': *out += '\b'; break;
        case 'f': *out += '\f'; break;
        case 'n': *out += '\n'; break;
        case 'r': *out += '\r'; break;
        case 't': *out += '\t'; break;
        case 'u': {
          unsigned u;
          if (!Hex4(&u)) return false;
          if (u >= 0xD800 && u < 0xDC00 && s.compare(at, 2, "\\u") == 0) {
            at += 2;
            unsigned low;
            if (!Hex4(&low) || low < 0xDC00 || low >= 0xE000) return false;
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
            // which Utf8 writes as four bytes.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          }
          Utf8(u, out);
          break;
        }
        default: return false;
      }
    }
    return Eat('"');
  }
  bool Value(JsonValue* v) {
    // Bounds the recursion, and so the stack. Scalars count as a level too: 64 nested arrays pass
    // when the innermost is empty, but not with a number in it.
    if (++depth > 64) return false;
    Blanks();
    bool ok = true;
    if (at >= s.size()) {
      ok = false;
    } else if (s[at] == '{') {
      ++at;
      v->kind = JsonValue::Kind::Object;
      if (!Eat('}')) {
        // A comma always demands another member, so {"a":1,} fails in String at the brace.
        do {
          std::pair<std::string, JsonValue> m;
          ok = String(&m.first) && Eat(':') && Value(&m.second);
          if (ok) v->members.push_back(std::move(m));
        } while (ok && Eat(','));
        ok = ok && Eat('}');
      }
    } else if (s[at] == '[') {
      ++at;
      v->kind = JsonValue::Kind::Array;
      if (!Eat(']')) {
        do {
          // The element is filled in place. The reference stays good during the recursion because
          // that only grows the element's own vectors.
          v->items.emplace_back();
          ok = Value(&v->items.back());
        } while (ok && Eat(','));
        ok = ok && Eat(']');
      }
    } else if (s[at] == '"') {
      v->kind = JsonValue::Kind::String;
      ok = String(&v->text);
    } else if (Word("true", 4) || Word("false", 5)) {
      v->kind = JsonValue::Kind::Bool;
      // Both words end in e; the letter before it, u or s, tells true from false.
      v->boolean = s[at - 1] == 'e' && s[at - 2] == 'u';
    } else if (Word("null", 4)) {
      v->kind = JsonValue::Kind::Null;
    } else {
      const char* begin = s.c_str() + at;
      char* end = nullptr;
      v->number = std::strtod(begin, &end);
      ok = end != begin;
      v->kind = JsonValue::Kind::Number;
      at += size_t(end - begin);
    }
    --depth;
    return ok;
  }
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
  static const JsonValue none;
  // A linear search, so the first of several members with the same name wins. Values that aren't
  // objects have no members and give `none`, which lets lookups be chained without checks.
  for (const auto& [k, v] : members)
    if (k == key) return v;
  return none;
}

bool ParseJson(const std::string& text, JsonValue* value, std::string* error) {
  Reader r{text};
  *value = JsonValue{};
  // The trailing blanks are skipped before the end is compared, so a final newline is accepted but
  // a second value is not. On failure *value may hold a partly built tree.
  if (!r.Value(value) || (r.Blanks(), r.at != text.size())) {
    *error = "malformed JSON at offset " + std::to_string(r.at);
    return false;
  }
  return true;
}

}  // namespace datakit
