// The quiz game's data resources: the game's 190 countries (RCDATA 27105), the widths of their
// mini flags (27106), and the turn comments and movies (27100, 27101), lists of zero-terminated
// strings chosen by the miles a player won in the turn.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

enum : int {
  kTurnCommentsResource = 27100,
  kTurnMoviesResource = 27101,
  kGameCountriesResource = 27105,
  kMiniFlagWidthsResource = 27106,
};
constexpr int kGameCountries = 190;
constexpr int kTurnStrings = 20;
constexpr int kQuestionsPerTurn = 5;
constexpr int kMilesPerQuestion = 1000;

// Finds, loads and locks an RCDATA resource of the program; null (after a continuable report)
// when it cannot. `size` (when given) receives its size in bytes.
const void* LoadGameResource(HINSTANCE instance, HRSRC* resource, HGLOBAL* loaded, int id, DWORD* size = nullptr);
void UnloadGameResource(HGLOBAL loaded);
// The name of the country of entry `index` of the locked country table (count entries), in the
// Windows character set: at most max characters and a NUL.
void CopyGameResourceString(HINSTANCE instance, char* buffer, size_t max, const uint16_t* table, int count, int index);
// String k of an RCDATA list of `count` zero-terminated strings, k = value / (unit x parts) x
// (count - 1) cut to a whole number: at most max characters and a NUL. 1 when it was found.
int LoadScoreIndexedString(char* buffer, size_t max, int resource, int count, long value, int parts, int unit);
// The width in pixels of mini flag `index` (RCDATA 27106); -1 after a fatal report.
int MiniFlagWidth(HINSTANCE instance, int index);
// The CountryID of entry `index` of RCDATA 27105, 0 when there is none.
uint16_t GameCountryID(HINSTANCE instance, int index);
