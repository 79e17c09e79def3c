// The picon tables loaded from their resources, their terminator, and PiconList walking the
// records.
#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "imaging/picon.h"

namespace {

// Loads a read-only picon table from a resource and checks that it ends properly, and lets a
// PiconList step through its own records in a circle. LoadPiconResources hands out a pointer only
// after finding a record equal to kTerminator, so readers can stop there without knowing the size.
// FreePiconResources takes the memory handle from that load, while PiconList keeps a separate
// array that FreeRecords gives back.
constexpr PiconRecord kTerminator = {0, 0, -1, -1, -1, -1, -1, -1, -1, -1};

}  // namespace

// On a small screen the place moves up by CaptionMenuHeight; width and height stay the same.
RECT PiconPlace() {
  const int top = kPiconTop - (SmallScreen ? CaptionMenuHeight : 0);
  return RECT{kPiconLeft, top, kPiconLeft + kPiconWidth, top + kPiconHeight};
}

int EqualPiconRecords(const PiconRecord* a, const PiconRecord* b) {
  return a->latitude == b->latitude && a->longitude == b->longitude && a->homeMode == b->homeMode &&
         a->code == b->code && a->placeId == b->placeId && a->frame == b->frame && a->zoom == b->zoom &&
         a->weight == b->weight && a->targetMode == b->targetMode && a->range == b->range;
}

// With either pointer null nothing is copied, and target comes back as it was, possibly null.
PiconRecord* assignPiconStructs(PiconRecord* target, const PiconRecord* source) {
  if (target && source) std::memcpy(target, source, sizeof(PiconRecord));
  return target;
}

int IsPiconListTerminator(const PiconRecord* record) { return EqualPiconRecords(record, &kTerminator); }

const PiconRecord* LoadPiconResources(HMODULE module, HRSRC* resource, HGLOBAL* memory, int tableId) {
  *resource = FindResource(module, MAKEINTRESOURCE(tableId), RT_RCDATA);
  if (!*resource) {
    ReportError(6, 1, "LoadPiconResources - failed to find resource.");
    return nullptr;
  }
  *memory = LoadResource(module, *resource);
  if (!*memory) {
    ReportError(6, 1, "LoadPiconResources - LoadResource H_PICON_RES failed");
    return nullptr;
  }
  // The lock yields a pointer into the resource itself, not a copy, so the records must not be
  // written or passed to free.
  auto* records = static_cast<const PiconRecord*>(LockResource(*memory));
  if (!records) {
    FreeResource(*memory);
    *memory = NULL;
    ReportError(6, 1, "LoadPiconResources - LockResource H_PICON_RES failed");
    return nullptr;
  }
  // The readers walk the records up to the end record: a table without one inside the resource
  // would lead them past its end.
  const size_t room = SizeofResource(module, *resource) / sizeof(PiconRecord);
  size_t i = 0;
  while (i < room && !IsPiconListTerminator(&records[i])) ++i;
  // Reaching room means no end record was met: with room for 5 records, indexes 0 to 4 were tried
  // and i is 5.
  if (i == room) {
    FreeResource(*memory);
    *memory = NULL;
    ReportError(6, 1, "LoadPiconResources - the picon table %d has no end record.", tableId);
    return nullptr;
  }
  return records;
}

void FreePiconResources(HGLOBAL memory) {
  if (memory) FreeResource(memory);
}

// The index starts at -1 so that the first Next on a filled list lands on record 0.
PiconList::PiconList() : index(-1), viewKey(-1), frames(nullptr), records(nullptr), count(-1) {}

// The records must come from the malloc family. The count and index keep their values; Next and
// Item test the null pointer instead, and pointers from Item are dead afterwards.
void PiconList::FreeRecords() {
  std::free(records);
  records = nullptr;
}

int PiconList::Next() {
  // A list without records has no next one.
  if (!records || count <= 0) return index = -1;
  // Wraps after the last record: with a count of 3 the index runs 0, 1, 2, 0.
  index = (index + 1) % count;
  // The remainder of a negative number is negative in C++: index -5 with count 3 gives -1, which
  // is raised to 0.
  if (index < 0) index = 0;
  return index;
}

PiconRecord* PiconList::Item(int i) {
  if (!records || i < 0 || i >= count) return nullptr;
  return &records[i];
}

// The texts are string literals, so the caller must not free them. An unlisted code gets the
// default text, never null.
const char* AviErrorText(HRESULT code) {
  switch (code) {
    case REGDB_E_CLASSNOTREG: return "Cannot find decompression handler";
    case AVIERR_UNSUPPORTED: return "Unsupported";
    case AVIERR_BADFORMAT: return "Invalid resource file format";
    case AVIERR_MEMORY: return "Out of memory";
    case AVIERR_INTERNAL: return "Internal Video For Windows error";
    case AVIERR_BADFLAGS: return "Bad flags";
    case AVIERR_BADPARAM: return "Bad param";
    case AVIERR_BADSIZE: return "Bad size";
    case AVIERR_BADHANDLE: return "Bad handle";
    case AVIERR_FILEREAD: return "Disk read error";
    case AVIERR_FILEWRITE: return "Cannot write";
    case AVIERR_FILEOPEN: return "Resource file open error";
    case AVIERR_COMPRESSOR: return "Bad compressor";
    case AVIERR_NOCOMPRESSOR: return "No compressor found";
    case AVIERR_READONLY: return "Read only";
    case AVIERR_NODATA: return "Cannot read data from AVI file";
    case AVIERR_BUFFERTOOSMALL: return "Buffer too small";
    case AVIERR_CANTCOMPRESS: return "Can't compress";
    case AVIERR_USERABORT: return "User abort";
    case AVIERR_ERROR: return "Generic error";
    default: return "Unkown error";
  }
}
