// Picons: 160 x 80 pictures with an opacity movie beside them, two frames each (normal and
// highlighted), and their record tables. The flags come from the public-domain flag set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/kit.h"
#include "datakit/palette.h"
#include "datakit/places.h"

namespace datakit {

constexpr int kFlagPicons = 193;

struct PiconRecordSpec {
  double latitude, longitude;
  int16_t homeMode, code, placeId, frame, zoom, weight, targetMode;
  int32_t range;
};

// 26 bytes per record, then the terminator record.
std::vector<uint8_t> EncodePiconRecords(const std::vector<PiconRecordSpec>& records);

struct Earth;

// exhib.avi, exhbmask.avi and RCDATA 27000: one exhibit per mode it leads to, a view of the
// globe over the mode's place.
bool WriteExhibitPicons(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                        const std::vector<uint32_t>& palette, std::string* rc, std::string* error);

// flag.avi, flagmask.avi and RCDATA 27001.
bool WriteFlagPicons(const Kit& kit, const std::vector<CountryPlace>& places, const ColourIndexer& indexer,
                     const std::vector<uint32_t>& palette, std::string* rc, std::string* error);

}  // namespace datakit
