// Any bytes as a statistics data file with an offset table before it: the record reader either
// refuses a record or fills the slot with arrays as large as its header says.
#include <stdio.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/kernel.h"
#include "stats/statdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A count byte, that many 32-bit little-endian offsets, then the file.
  if (size < 1) return 0;
  const size_t offsets = data[0] % 8;
  if (size < 1 + offsets * 4) return 0;
  const uint8_t* file = data + 1 + offsets * 4;
  const size_t fileSize = size - 1 - offsets * 4;
  if (fileSize == 0) return 0;
  FILE* f = fmemopen(const_cast<uint8_t*>(file), fileSize, "rb");
  if (!f) return 0;
  Statistic slot{};
  for (size_t i = 0; i < offsets; ++i) {
    int32_t offset;
    std::memcpy(&offset, data + 1 + i * 4, sizeof offset);
    if (ReadStatisticRecord(f, long(fileSize), offset, &slot) != kStatReadOk) {
      if (slot.values || slot.countryIds || slot.countryCount) std::abort();
      continue;
    }
    const size_t years = size_t(StatYearCount(&slot));
    const size_t values = years * slot.countryCount;
    if (slot.yearStep == 0 || slot.firstYear > slot.lastYear || slot.countryCount > kMaxStatCountries) std::abort();
    if (values && (!slot.values || GlobalSize(GlobalHandle(slot.values)) < values * sizeof(float))) std::abort();
    if (slot.countryCount && GlobalSize(GlobalHandle(slot.countryIds)) < slot.countryCount * sizeof(int16_t)) std::abort();
    volatile float sum = 0;
    for (size_t v = 0; v < values; ++v) sum = sum + slot.values[v];
  }
  FreeStatisticArrays(&slot);
  std::fclose(f);
  return 0;
}
