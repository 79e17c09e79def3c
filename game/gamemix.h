// The game mix file "gamemix.sts": for every row of a globe frame, where the globe's disc starts
// and how long it runs, so that the game can lay its background round the disc. Text, one pair
// "%i %i" a line: the row count (312) and 0, then a start and a length per row, -1 -1 for a row
// off the disc.
#pragma once

#include <cstdint>

struct GlobeRecord;

constexpr int kGameMixRows = 312;  // the height of a globe frame
constexpr const char* kGameMixFile = "gamemix.sts";

// The table: kGameMixRows + 1 pairs of 32-bit integers, the header pair first. Freed with
// FreeGameMixTable. Every failure is fatal.
int32_t* LoadGameMixFile(const char* name);
// The same from the file at `path`, without the installed-file lookup.
int32_t* LoadGameMixFileAt(const char* path);
void FreeGameMixTable(int32_t* table);

// Writes the file at `path` from the main globe's geometry: the point (60 + x, 87 + i) of the
// record's screen for column x and row i of a 312 x 312 frame, the last run on the globe per row.
void CreateAndWriteGameMixFile(GlobeRecord* record, const char* path);
