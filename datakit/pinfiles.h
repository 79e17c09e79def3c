// The program's special lists and the modes' own pins: pin files written by the program's own pin
// file writer, each pin with a text (Windows-1252, CR LF) and a 320 x 240 picture of the ground
// round it in the folder named after its file ("pins\cities.pin" -> "pins\cities\").
#pragma once

#include <string>
#include <vector>

#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

struct Earth;

// A pin as the kit makes it: its name (UTF-8, at most 35 characters), position in degrees, mini
// icon id, the lines of its text (UTF-8) and the width of its picture's window in degrees.
struct KitPin {
  std::string name;
  double latitude, longitude;
  int icon;
  std::vector<std::string> text;
  double span;
};

// A dated event of the kit's reviewed tables: where it happened, whether that place is at sea,
// when, what happened and where the fact is recorded.
struct PinEvent {
  const char* name;
  double latitude, longitude;
  bool atSea;
  const char* when;
  const char* what;
  const char* source;
};
struct EventList {
  const char* file;  // "nuclear.pin"
  int icon;
  std::vector<PinEvent> events;
};
const std::vector<EventList>& EventLists();

// Empty when every event lies on land or at sea as its row says (within 0.15 degrees, for
// places on a coast), else the rows that do not.
std::string CheckEventPlaces(const Earth& earth, const EventList& list);

// Every pin file of the special lists and the modes, with their texts and pictures.
bool WritePinFiles(const Kit& kit, const Earth& earth, const ColourIndexer& indexer, const Palette& palette,
                   std::string* error);

}  // namespace datakit
