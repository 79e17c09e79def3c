// Data sets of R packages (installed, or unpacked into the kit's cache), read through Rscript,
// which writes them as CSV into a temporary file that the kit then parses.
#pragma once

#include <string>
#include <vector>

#include "datakit/kit.h"

namespace datakit {

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  int Column(const std::string& name) const;  // -1 when there is none
};

// RFC 4180 text: quoted fields may hold commas, quotes ("") and line breaks.
bool ParseCsv(const std::string& text, CsvTable* table);

// `dataset` of R package `package` as a table (a geometry column, where the set has one, left
// out); false and a message naming the package and set when R or either is missing. `object`
// names one of the objects a set loads where that is not the set's own name (R's "state" set
// holds state.x77 and state.name). With `rowNames`, the set's row names come first as a column
// "rowname" (the sets that name their rows by country).
bool LoadRDataSet(const Kit& kit, const std::string& package, const std::string& dataset, CsvTable* table,
                  std::string* error, const std::string& object = "", bool rowNames = false);

}  // namespace datakit
