// The resource compiler's driver and shared parsing: numbers, texts, names, styles, options, the
// statements dispatched by kind, and the archive written at the end.
#include "tools/rc/compiler.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/kernel/resource_cp1252.h"

namespace rc {

namespace res = plat::kernel::resarchive;

// A wide token keeps UTF-16 units in wide, an ordinary one keeps bytes in text that are read as
// code page 1252, so is_wide decides which field may be used.
std::u16string ToUtf16(const Token& t) {
  if (t.is_wide) return t.wide;
  return plat::kernel::cp1252::ToUtf16(t.text);
}

namespace {

// Matches bare words in any letter case. A quoted "FIXED" is a String token, so after a resource
// type it is left to be read as a file name.
bool IsLoadOption(const Token& t) {
  static const char* const kOpts[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE",
                                      "PURE",    "IMPURE",     "SHARED", "NONSHARED"};
  if (t.kind != Tok::Ident) return false;
  for (const char* o : kOpts)
    if (EqualsNoCase(t.text, o)) return true;
  return false;
}

std::string Describe(const ResId& id) { return id.is_name() ? "\"" + id.name + "\"" : std::to_string(id.number); }

}  // namespace

// ---- shared pieces of statements ------------------------------------------------------------------

int64_t Compiler::ParseNumber(Cursor& c, int64_t lo, int64_t hi, const char* what) {
  const Token& at = c.Peek();
  if (at.kind == Tok::End) c.Fail(std::string("expected ") + what);
  // Saved before ParseExpr moves the cursor, so a range error points at the start of the
  // expression and not at the token after it.
  Location where = at.where;
  Value v = ParseExpr(c);
  // Both bounds are inclusive, and callers rely on them before narrowing: ParseNameId asks for 1
  // to 0xFFFF, so 65536 stops here instead of wrapping to 0 in its uint16_t cast.
  if (v.v < lo || v.v > hi)
    throw Error(where, std::string(what) + " " + std::to_string(v.v) + " is out of range (" + std::to_string(lo) +
                           " to " + std::to_string(hi) + ")");
  return v.v;
}

std::u16string Compiler::ParseText(Cursor& c, const char* what) {
  if (c.Peek().kind != Tok::String) c.Fail(std::string("expected a quoted string for ") + what);
  return ToUtf16(c.Next());
}

ResId Compiler::ParseNameId(Cursor& c, const char* what) {
  const Token& t = c.Peek();
  if (t.kind == Tok::Ident || t.kind == Tok::String) {
    // The reference t outlives this step, because Next moves a position and leaves the tokens
    // alone; the errors below still use t.where.
    c.Next();
    if (t.is_wide) throw Error(t.where, std::string("a wide string cannot name ") + what);
    if (t.text.empty()) throw Error(t.where, std::string("empty name for ") + what);
    // "#123" is the platform's spelling of the number 123.
    if (t.text.size() > 1 && t.text[0] == '#' && t.text.find_first_not_of("0123456789", 1) == std::string::npos) {
      // Six characters mean at most five digits, so stoul can neither meet a bad character nor
      // overflow. "#65535" gives 65535, while "#65536", "#0" and a longer spelling such as
      // "#000001" are range errors.
      unsigned long n = t.text.size() <= 6 ? std::stoul(t.text.substr(1)) : 0;
      if (n == 0 || n > 0xFFFF) throw Error(t.where, "\"" + t.text + "\" is out of range for " + what);
      return ResId::Number(uint16_t(n));
    }
    // Names go through UpperName before they are stored, so Add compares spellings already brought
    // to one form.
    return ResId::Name(res::UpperName(t.text));
  }
  return ResId::Number(uint16_t(ParseNumber(c, 1, 0xFFFF, what)));
}

// Load options are read and dropped; nothing of them is kept in the Resource.
void Compiler::SkipLoadOptions(Cursor& c) {
  while (IsLoadOption(c.Peek())) c.Next();
}

// LANGUAGE, CHARACTERISTICS and VERSION before a resource's body; answers its language.
uint16_t Compiler::CommonOptions(Cursor& c, uint16_t lang) {
  // Options may come in any order and repeat, and the last LANGUAGE wins. The result is returned
  // and language_ stays untouched, so the choice holds for one statement.
  for (;;) {
    if (c.AcceptKeyword("LANGUAGE")) {
      auto primary = ParseNumber(c, 0, 0x3FF, "primary language");
      c.ExpectPunct(",", "between the primary language and the sub-language");
      auto sub = ParseNumber(c, 0, 0x3F, "sub-language");
      // The sub-language sits above the ten bits of the primary one: primary 9 with sub-language 1
      // gives 1 << 10 | 9 = 0x409. The two ranges keep the parts from overlapping and the result
      // within 16 bits.
      lang = uint16_t(sub << 10 | primary);
    } else if (c.AcceptKeyword("CHARACTERISTICS") || c.AcceptKeyword("VERSION")) {
      // Read for its syntax and discarded. The range covers signed and unsigned 32-bit spellings,
      // so both -1 and 0xFFFFFFFF pass.
      ParseNumber(c, INT32_MIN, UINT32_MAX, "value");
    } else {
      return lang;
    }
  }
}

bool Compiler::AcceptBegin(Cursor& c) { return c.AcceptKeyword("BEGIN") || c.AcceptPunct("{"); }

// Looks without consuming, unlike AcceptBegin, so callers step over the closing token themselves
// after their loop. The two spellings mix: a block opened by BEGIN may close with a brace.
bool Compiler::AtEndBlock(Cursor& c) { return c.AtKeyword("END") || c.AtPunct("}"); }

void Compiler::ExpectBegin(Cursor& c, const char* what) {
  if (!AcceptBegin(c)) c.Fail(std::string("expected BEGIN to open ") + what);
}

// A style expression: terms joined by '|'; "NOT term" clears the term's bits from the result,
// which starts from the statement's default style.
uint32_t Compiler::ParseStyle(Cursor& c, uint32_t base) {
  // Bits to set and bits to clear are gathered apart and the clearing is applied last, so the
  // order of terms does not matter. With base 0x50000000, "NOT 0x10000000 | 0x1" gives 0x40000001.
  uint64_t set = 0, clear = 0;
  do {
    if (c.AtEnd()) c.Fail("expected a style");
    // NOT has to be taken before the expression is parsed, because Unary would read it as a
    // bitwise complement. ParseExprAboveOr stops at '|', which leaves the separator to this loop.
    if (c.AcceptKeyword("NOT")) clear |= uint64_t(ParseExprAboveOr(c).v);
    else set |= uint64_t(ParseExprAboveOr(c).v);
  } while (c.AcceptPunct("|"));
  return uint32_t((base | set) & ~clear);
}

std::string Compiler::ResolveFile(Cursor& c, const char* what) {
  const Token& t = c.Peek();
  if (t.kind != Tok::String || t.is_wide) c.Fail(std::string("expected a quoted file name for ") + what);
  c.Next();
  // The directory belongs to the file the token came from, which need not be the main script. A
  // token without a file gives an empty directory.
  std::string dir = t.where.file ? t.where.file->dir : std::string();
  std::string path = pp_.FindFile(t.text, dir);
  if (path.empty()) throw Error(t.where, "cannot find file '" + t.text + "'");
  return path;
}

// Type, name and language together identify a resource, so one name may recur under another type
// or language. Both checks come before the push, so a rejected resource leaves resources_ as it
// was.
void Compiler::Add(ResId type, ResId name, uint16_t language, std::vector<uint8_t> data, const Location& where) {
  for (const Resource& r : resources_)
    if (r.type == type && r.name == name && r.language == language)
      throw Error(where, "duplicate resource: type " + Describe(type) + ", name " + Describe(name) +
                             " (first defined at " + r.where.Text() + ")");
  if (data.size() > 0x7FFFFFF0u) throw Error(where, "resource too large");
  resources_.push_back(Resource{std::move(type), std::move(name), language, std::move(data), where});
}

// ---- statements ---------------------------------------------------------------------------------

void Compiler::Statement(Cursor& c) {
  // Taken before any token is consumed, so a later "not closed" or "duplicate" error can point at
  // the start of the statement.
  Location where = c.Peek().where;
  // The keywords from here to STRINGTABLE are tried before a name is read, so a resource can bear
  // one of them as its name only in quotes.
  if (c.AcceptKeyword("LANGUAGE")) {
    auto primary = ParseNumber(c, 0, 0x3FF, "primary language");
    c.ExpectPunct(",", "between the primary language and the sub-language");
    auto sub = ParseNumber(c, 0, 0x3F, "sub-language");
    // Kept in the member, so it is the default for the statements that follow; resources already
    // added keep their own language.
    language_ = uint16_t(sub << 10 | primary);
    return;
  }
  if (c.AcceptKeyword("CHARACTERISTICS") || c.AcceptKeyword("VERSION")) {
    ParseNumber(c, INT32_MIN, UINT32_MAX, "value");
    return;
  }
  if (c.AcceptKeyword("STRINGTABLE")) {
    StringTable(c, where);
    return;
  }
  if (c.AtPunct(";")) {  // stray semicolons are tolerated
    c.Next();
    return;
  }
  ResId name = ParseNameId(c, "a resource name");
  const Token& kind = c.Peek();
  if (kind.kind == Tok::End) c.Fail("expected a resource type after the name");
  // AtKeyword matches bare words only. A quoted "BITMAP" therefore misses these branches and
  // reaches the last one, as a custom type of that name.
  auto is = [&](const char* kw) { return c.AtKeyword(kw); };
  if (is("DIALOG") || is("DIALOGEX")) {
    bool ex = is("DIALOGEX");
    c.Next();
    Dialog(c, name, ex, where);
  } else if (is("MENU") || is("MENUEX")) {
    bool ex = is("MENUEX");
    c.Next();
    Menu(c, name, ex, where);
  } else if (is("ACCELERATORS")) {
    c.Next();
    Accelerators(c, name, where);
  } else if (is("BITMAP")) {
    c.Next();
    Bitmap(c, name, where);
  } else if (is("ICON") || is("CURSOR")) {
    bool cursor = is("CURSOR");
    c.Next();
    IconOrCursor(c, name, cursor, where);
  } else if (is("RCDATA")) {
    c.Next();
    Data(c, ResId::Number(kRtRcdata), name, where);
  } else if (is("VERSIONINFO") || is("FONT") || is("MESSAGETABLE") || is("DLGINIT") || is("TOOLBAR")) {
    // Refused explicitly, since otherwise these words would reach the last branch and be stored as
    // custom types.
    c.Fail("resource type '" + kind.text + "' is not supported");
  } else if (is("STRINGTABLE")) {
    c.Fail("STRINGTABLE takes no name");
  } else {
    // A custom type: a name ("TILE", "DIB") or a number.
    ResId type = ParseNameId(c, "a resource type");
    // Numeric types come here too, so writing 10 as the type gives the same type as RCDATA.
    Data(c, type, name, where);
  }
}

void Compiler::StringTable(Cursor& c, const Location& where) {
  SkipLoadOptions(c);
  uint16_t lang = CommonOptions(c, language_);
  ExpectBegin(c, "the string table");
  while (!AtEndBlock(c)) {
    if (c.AtEnd()) throw Error(where, "string table not closed (missing END)");
    Location at = c.Peek().where;
    auto id = uint16_t(ParseNumber(c, 0, 0xFFFF, "string id"));
    c.AcceptPunct(",");
    std::u16string text = ParseText(c, "the string");
    // Adjacent strings join, as in C.
    while (c.Peek().kind == Tok::String) text += ToUtf16(c.Next());
    // Checked after joining, because FinishStrings stores the length of the joined text in a
    // single 16-bit word.
    if (text.size() > 0xFFFF) throw Error(at, "string " + std::to_string(id) + " is longer than 65535 characters");
    // With the language in the key, one id may have a text per language, while separate tables of
    // the same language share one set of ids.
    auto key = std::make_pair(lang, id);
    if (auto it = strings_.find(key); it != strings_.end())
      throw Error(at, "duplicate string id " + std::to_string(id) + " (first defined at " + it->second.where.Text() + ")");
    strings_[key] = StringEntry{std::move(text), at};
  }
  c.Next();
}

void Compiler::FinishStrings() {
  // Block n holds strings 16(n-1) .. 16(n-1)+15, each a count and that many UTF-16 units.
  std::map<std::pair<uint16_t, uint16_t>, std::vector<const StringEntry*>> blocks;
  // Id 35 goes to block 35 / 16 + 1 = 3, slot 35 % 16 = 3. The slots point into strings_, which
  // must not change until the blocks are written.
  for (const auto& [key, entry] : strings_) {
    auto& slots = blocks[{key.first, uint16_t(key.second / 16 + 1)}];
    // Creates sixteen empty slots on a block's first string and does nothing on later ones.
    slots.resize(16, nullptr);
    slots[key.second % 16] = &entry;
  }
  for (const auto& [key, slots] : blocks) {
    Bytes b;
    for (const StringEntry* e : slots) {
      if (!e) {
        // An unused id still takes a zero count, since a string is found by its position in the
        // block.
        b.U16(0);
        continue;
      }
      b.U16(uint32_t(e->text.size()));
      for (char16_t u : e->text) b.U16(u);
    }
    // A block exists only because a string was put in it, so the search cannot come back empty.
    // That string lends its position to errors from Add.
    const StringEntry* first = *std::find_if(slots.begin(), slots.end(), [](auto* p) { return p != nullptr; });
    Add(ResId::Number(kRtString), ResId::Number(key.second), key.first, std::move(b.b), first->where);
  }
}

// Inline data: numbers are words, or double words with an L suffix; strings give their bytes
// (wide strings their UTF-16 units) without a terminating NUL.
std::vector<uint8_t> Compiler::DataBlock(Cursor& c) {
  Location open = c.Peek().where;
  ExpectBegin(c, "the data");
  Bytes b;
  while (!AtEndBlock(c)) {
    if (c.AtEnd()) throw Error(open, "data block not closed (missing END)");
    const Token& t = c.Peek();
    if (t.kind == Tok::String) {
      c.Next();
      if (t.is_wide) {
        for (char16_t u : t.wide) b.U16(u);
      } else {
        for (char ch : t.text) b.U8(static_cast<unsigned char>(ch));
      }
    } else {
      Location at = t.where;
      Value v = ParseExpr(c);
      // The width follows the L mark, which Binary carries through operators: 1 takes two bytes,
      // 1L four, and 1 + 1L four as well.
      if (v.is_long) {
        if (v.v < INT32_MIN || v.v > int64_t(UINT32_MAX)) throw Error(at, "value does not fit in a double word");
        b.U32(uint32_t(v.v));
      } else {
        // Signed and unsigned spellings are both accepted, so -1 and 0xFFFF give the same two
        // bytes.
        if (v.v < -0x8000 || v.v > 0xFFFF) throw Error(at, "value " + std::to_string(v.v) + " does not fit in a word (write it with an L suffix)");
        b.U16(uint32_t(v.v) & 0xFFFF);
      }
    }
    // The comma is optional, but it matters before a sign: "1, -1" is two words, while "1 -1" is a
    // single subtraction giving 0.
    c.AcceptPunct(",");
  }
  c.Next();
  return std::move(b.b);
}

void Compiler::Data(Cursor& c, const ResId& type, const ResId& name, const Location& where) {
  SkipLoadOptions(c);
  uint16_t lang = CommonOptions(c, language_);
  // A string here names a file whose contents become the data; text meant as data has to stand
  // inside BEGIN and END.
  if (c.Peek().kind == Tok::String) {
    std::string path = ResolveFile(c, "the resource data");
    Add(type, name, lang, pp_.ReadFile(path), where);
    return;
  }
  Add(type, name, lang, DataBlock(c), where);
}

// ---- the archive ---------------------------------------------------------------------------------

std::vector<uint8_t> Compiler::WriteArchive() const {
  Bytes out;
  for (char m : res::kMagic) out.U8(uint8_t(m));
  out.U32(res::kVersion);
  out.U32(uint32_t(resources_.size()));
  out.U32(0);  // total size, filled in below
  out.U32(0);
  size_t table = out.size();
  // The table is reserved at full size first, so entries can be filled by index while names and
  // data are appended behind it.
  out.b.resize(table + resources_.size() * res::kEntrySize);

  std::map<std::string, uint32_t> names;
  // A number is returned as it is. A name is written once, as a 16-bit length and its bytes, and
  // the result is its offset marked with kNameFlag; later uses get the same offset from names.
  auto id_field = [&](const ResId& id) -> uint32_t {
    if (!id.is_name()) return id.number;
    auto it = names.find(id.name);
    if (it != names.end()) return it->second;
    uint32_t at = uint32_t(out.size()) | res::kNameFlag;
    out.U16(uint32_t(id.name.size()));
    for (char ch : id.name) out.U8(static_cast<unsigned char>(ch));
    names[id.name] = at;
    return at;
  };
  // Stores the low byte first. It works by offset because out.b may move in memory as it grows.
  auto put32 = [&](size_t at, uint32_t v) {
    out.b[at] = uint8_t(v);
    out.b[at + 1] = uint8_t(v >> 8);
    out.b[at + 2] = uint8_t(v >> 16);
    out.b[at + 3] = uint8_t(v >> 24);
  };
  std::vector<std::pair<uint32_t, uint32_t>> ids;
  // This pass appends the names, so it has to finish before the data loop starts; the names then
  // lie between the table and the first data.
  for (const Resource& r : resources_) {
    uint32_t t = id_field(r.type);
    uint32_t n = id_field(r.name);
    ids.push_back({t, n});
  }
  for (size_t i = 0; i < resources_.size(); ++i) {
    // Aligning comes before the offset is recorded, so the entry points at the data and not at the
    // padding. DialogBytes aligns relative to its own start and depends on this.
    out.Align4();
    size_t e = table + i * res::kEntrySize;
    put32(e, ids[i].first);
    put32(e + 4, ids[i].second);
    put32(e + 8, uint32_t(out.size()));
    put32(e + 12, uint32_t(resources_[i].data.size()));
    out.PutU16At(e + 16, resources_[i].language);
    out.PutU16At(e + 18, 0);
    out.Append(resources_[i].data);
  }
  out.Align4();
  // Fills in the total-size word. Offset 16 fits a kMagic of eight bytes, followed by four of
  // version and four of count.
  put32(16, uint32_t(out.size()));
  return std::move(out.b);
}

Result Compiler::Compile(std::string_view text, const std::string& name, const std::string& dir) {
  Result result;
  try {
    std::vector<Token> tokens = pp_.Run(text, name, dir);
    Cursor c(tokens);
    while (!c.AtEnd()) Statement(c);
    // Runs after the last statement, because strings of one block may come from several tables,
    // and before WriteArchive, which reads only resources_.
    FinishStrings();
    result.archive = WriteArchive();
    if (result.archive.size() > 0x7FFFFFFFu) throw Error(Location{}, "archive larger than 2 GB");
    result.ok = true;
  } catch (const Error& e) {
    // The first Error ends the compilation, so a single message is reported.
    result.error = e.where.Text() + ": error: " + e.what();
  }
  // Outside the try block, so a failed compilation reports its dependencies too.
  result.dependencies = pp_.Dependencies();
  return result;
}

// ---- entry points ----------------------------------------------------------------------------------

Result CompileText(std::string_view text, const std::string& name, const std::string& base_dir, const Options& options) {
  // A new Compiler for each call, since Compile does not reset the resources, strings or language
  // it gathers.
  Compiler compiler(options);
  return compiler.Compile(text, name, base_dir);
}

Result CompileFile(const std::string& path, const Options& options) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Result r;
    r.error = path + ": error: cannot open the script";
    return r;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Result r = CompileText(text, path, std::filesystem::path(path).parent_path().string(), options);
  // The script itself goes in front of the files the preprocessor reports, whether or not
  // compiling succeeded.
  r.dependencies.insert(r.dependencies.begin(), path);
  return r;
}

}  // namespace rc
