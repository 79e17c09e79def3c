// The postcards of every country, state and named territory of the place lists: the folder
// table (RCDATA 27200: 320 records of the name id and an eight-letter folder name) and each
// folder under "postcard\": "postcard.avi" (the cards: the country from space, and in the full
// installation its relief map with the capital and largest cities), "captions.txt" (a line per
// card), "type.jpg" (the flag page's texture: the country's relief, lightened), "flag.bmp" (300
// pixels wide, from the flag sources) and "country.wav" (the name, spoken); where the sources
// hold the flags of a country's parts, "flag2.bmp" and on with their names in "flgnames.txt".
#pragma once

#include <string>
#include <vector>

#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"
#include "datakit/places.h"

namespace datakit {

constexpr int kPostcardRecords = 320;
constexpr int kPostcardWidth = 416, kPostcardHeight = 312;

struct PostcardFolder {
  int nameId;
  std::string folder;  // up to 8 ASCII letters
  const CountryPlace* place;
};

// A country's further flags: the npm package and file each comes from, and its height at 300
// pixels wide where the drawing's box is not the flag's own shape (0: the drawing's).
struct ExtraFlag {
  const char* package;
  const char* file;
  int height;
  const char* name;  // its line in flgnames.txt
};
struct FlagList {
  const char* iso2;
  const char* first;  // the name of flag 1, "flag.bmp"
  std::vector<ExtraFlag> more;
};
const std::vector<FlagList>& FlagLists();
// "flgnames.txt" before its conversion to the Macintosh character set.
std::string FlagNamesText(const FlagList& list);

// The folder names, distinct, from the countries' names.
std::vector<PostcardFolder> PostcardFolders(const std::vector<CountryPlace>& places);
// The 11-byte records, unused ones with name id -1.
std::vector<uint8_t> EncodePostcardTable(const std::vector<PostcardFolder>& folders);

bool WritePostcards(const Kit& kit, const Earth& earth, const std::vector<CountryPlace>& places,
                    const Palette& palette, const ColourIndexer& indexer, std::string* rc, std::string* error);

}  // namespace datakit
