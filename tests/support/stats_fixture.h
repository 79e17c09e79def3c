// Statistics sets for tests: a set written by the statistics writer into a scratch installation
// (its "stats" folder and resource files), the resources compiled and made the program's own, and
// everything undone at the end of the scope.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/types.h"
#include "stats/statwriter.h"
#include "support/globe_places_fixture.h"
#include "support/scratch_folder.h"

namespace stats_test {

// A series over the years first..last by step for the countries, value(row, yearIndex) per value.
// The value count is the record's, so a grid that does not end on `last` gets its extra values.
statwriter::Series MakeSeries(uint16_t first, uint16_t last, uint16_t step, std::vector<int16_t> countries,
                              const std::function<float(int row, int yearIndex)>& value, std::string shortName = "",
                              int unitsIndex = 0);

// The CountryIDs 51, 52, ... of n countries: the rows of the print tests' series.
std::vector<int16_t> CountryIds(int n);

// The scratch installation with one statistics set in place.
class StatInstall {
 public:
  StatInstall() = default;
  ~StatInstall();
  StatInstall(const StatInstall&) = delete;
  StatInstall& operator=(const StatInstall&) = delete;

  // Writes and registers the set (a test failure when that fails); any earlier set goes first.
  // `replace` swaps resource files by id before they are compiled, to give a damaged set (an
  // empty entry leaves the resource out); `extra` adds lines of resource script (with absolute
  // file names), such as place tables.
  bool Install(const statwriter::Set& set, const std::map<int, std::vector<uint8_t>>& replace = {},
               const std::string& extra = "");
  // The same with the place tables (the standard test places, or the given ones) beside the set,
  // for the charts' names, flags' ids and groups.
  bool InstallWithPlaces(const statwriter::Set& set, const globe_places_fixture::PlaceSet* places = nullptr);
  // The same with the resources of an installation (its place tables, picture tables and the rest,
  // but not its statistics set) and the pictures the charts load from its folders.
  bool InstallWithInstallation(const statwriter::Set& set, const std::filesystem::path& installation);
  // Writes into this installation folder (the working folder of the test) instead of a scratch
  // folder of its own; call before Install.
  void UseFolder(const std::filesystem::path& folder) { base_ = folder; }
  // Where the set's files go: the installation folder.
  std::filesystem::path Folder() const { return base_.empty() ? folder_.path() : base_; }
  // The data file, for tests that damage it.
  std::filesystem::path DataFile() const;
  const statwriter::Encoded& encoded() const { return encoded_; }

 private:
  void Remove();
  ScratchFolder folder_;
  std::filesystem::path base_;
  HINSTANCE module_ = nullptr;
  HINSTANCE oldInstance_ = nullptr;
  bool installed_ = false;
  statwriter::Encoded encoded_;
};

}  // namespace stats_test
