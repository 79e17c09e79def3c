// The statements of a resource script, turned into the platform's binary resource formats.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/resarchive.h"
#include "platform/kernel/resource_cp1252.h"
#include "tools/rc/bytes.h"
#include "tools/rc/preprocessor.h"
#include "tools/rc/rc.h"
#include "tools/rc/token.h"

namespace rc {

using plat::kernel::resarchive::ResId;

// The numbers are the Win32 RT_ resource types and are written into the archive as they stand, so
// they cannot be renumbered. Each group type is its single-image type plus 11: 1 and 12 for
// cursors, 3 and 14 for icons.
inline constexpr uint16_t kRtCursor = 1, kRtBitmap = 2, kRtIcon = 3, kRtMenu = 4, kRtDialog = 5, kRtString = 6,
                          kRtAccelerator = 9, kRtRcdata = 10, kRtGroupCursor = 12, kRtGroupIcon = 14;

// One finished resource, with data already in its binary form. The position is not archived; it
// serves the message about a duplicate.
struct Resource {
  ResId type;
  ResId name;
  uint16_t language = 0;
  std::vector<uint8_t> data;
  Location where;
};

// A name or ordinal field of a template (menu, class, control text).
struct NameOrOrdinal {
  // Decides which of the other two fields counts. False with an empty text is also how a dialog
  // says it has no menu or class.
  bool is_ordinal = false;
  uint16_t ordinal = 0;
  std::u16string text;
};

// Holds the state of one script. Statements either add finished resources or, for string tables,
// collect entries that FinishStrings turns into resources at the end.
class Compiler {
 public:
  explicit Compiler(const Options& options) : pp_(options) {}
  Result Compile(std::string_view text, const std::string& name, const std::string& dir);

 private:
  void Statement(Cursor& c);
  ResId ParseNameId(Cursor& c, const char* what);
  void SkipLoadOptions(Cursor& c);
  uint16_t CommonOptions(Cursor& c, uint16_t lang);
  bool AcceptBegin(Cursor& c);
  bool AtEndBlock(Cursor& c);
  void ExpectBegin(Cursor& c, const char* what);
  uint32_t ParseStyle(Cursor& c, uint32_t base);
  int64_t ParseNumber(Cursor& c, int64_t lo, int64_t hi, const char* what);
  std::u16string ParseText(Cursor& c, const char* what);
  std::string ResolveFile(Cursor& c, const char* what);
  void Add(ResId type, ResId name, uint16_t language, std::vector<uint8_t> data, const Location& where);

  void Dialog(Cursor& c, const ResId& name, bool ex, const Location& where);
  // The pieces of a dialog (dialog.cpp): its options, one control statement each, the bytes.
  struct DialogTemplate;
  struct DialogItem;
  void DialogOptions(Cursor& c, bool ex, DialogTemplate& d);
  DialogItem DialogControl(Cursor& c, bool ex);
  void ControlStatement(Cursor& c, bool ex, DialogItem& it);
  void IconStatement(Cursor& c, bool ex, DialogItem& it);
  void KindStatement(Cursor& c, bool ex, DialogItem& it);
  void ControlRect(Cursor& c, DialogItem& it);
  void ControlTail(Cursor& c, bool ex, DialogItem& it);
  uint32_t ControlId(Cursor& c, bool ex);
  NameOrOrdinal ControlText(Cursor& c);
  std::vector<uint8_t> CreationData(Cursor& c, const Location& at);
  int16_t Coord(Cursor& c, const char* what);
  // Static because the bytes depend on the template alone, not on the cursor or the compiler's
  // state.
  static std::vector<uint8_t> DialogBytes(const DialogTemplate& d, bool ex);
  void Menu(Cursor& c, const ResId& name, bool ex, const Location& where);
  void Accelerators(Cursor& c, const ResId& name, const Location& where);
  void StringTable(Cursor& c, const Location& where);
  void Bitmap(Cursor& c, const ResId& name, const Location& where);
  void IconOrCursor(Cursor& c, const ResId& name, bool cursor, const Location& where);
  void Data(Cursor& c, const ResId& type, const ResId& name, const Location& where);
  std::vector<uint8_t> DataBlock(Cursor& c);
  void FinishStrings();
  std::vector<uint8_t> WriteArchive() const;

  Preprocessor pp_;
  // Kept in order of addition, which is also the order of the table and the data in the archive.
  std::vector<Resource> resources_;
  struct StringEntry {
    std::u16string text;
    Location where;
  };
  // Sorted by language and then id, so string blocks come out in the same order however the script
  // arranges its tables.
  std::map<std::pair<uint16_t, uint16_t>, StringEntry> strings_;  // (language, id)
  // The default language set by a LANGUAGE statement; 0 until the script has one.
  uint16_t language_ = 0;
  uint16_t next_icon_id_ = 1;
  uint16_t next_cursor_id_ = 1;
};

std::u16string ToUtf16(const Token& t);

}  // namespace rc
