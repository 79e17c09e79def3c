// Any bytes as a picon table (an RCDATA resource of 26-byte records ending in the end record):
// the loader refuses it with its message or gives records that its readers may walk up to the
// end record without leaving the resource.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imaging/picon.h"
#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  fuzz::Module module({{10, 27001, {}, std::vector<uint8_t>(data, data + size)}});  // RT_RCDATA
  HRSRC resource = nullptr;
  HGLOBAL memory = nullptr;
  try {
    const PiconRecord* records = LoadPiconResources(module.handle(), &resource, &memory, 27001);
    if (records) {
      const size_t room = SizeofResource(module.handle(), resource) / sizeof(PiconRecord);
      size_t i = 0;
      PiconRecord copy;
      for (; i < room && !IsPiconListTerminator(&records[i]); ++i) assignPiconStructs(&copy, &records[i]);
      if (i == room) std::abort();  // the walk would have left the resource
    }
  } catch (const fuzz::ProgramEnded&) {
  }
  FreePiconResources(memory);
  return 0;
}
