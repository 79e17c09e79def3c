// Runs Rscript to export an R data set as CSV into a temporary file, and parses the CSV it wrote.
#include "datakit/rdata.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "datakit/wave.h"

namespace datakit {

namespace fs = std::filesystem;

int CsvTable::Column(const std::string& name) const {
  for (size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return int(i);
  return -1;
}

bool ParseCsv(const std::string& text, CsvTable* table) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !field.empty()) {
        row.push_back(field);
        rows.push_back(row);
      }
      row.clear();
      field.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  if (quoted) return false;
  if (any || !field.empty()) {
    row.push_back(field);
    rows.push_back(row);
  }
  if (rows.empty()) return false;
  table->header = rows.front();
  table->rows.assign(rows.begin() + 1, rows.end());
  for (const auto& r : table->rows)
    if (r.size() != table->header.size()) return false;
  return true;
}

bool LoadRDataSet(const Kit& kit, const std::string& package, const std::string& dataset, CsvTable* table,
                  std::string* error, const std::string& object, bool rowNames) {
  static std::atomic<int> serial{0};
  const fs::path out = fs::temp_directory_path() /
                       ("orbel-kit-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".csv");
  const std::string libraries = (kit.cache / "pkgroot").string();
  // The script takes everything it needs as arguments: no text of ours is pasted into it.
  static const char* kScript =
      "a <- commandArgs(TRUE);"
      ".libPaths(c(Sys.glob(file.path(a[1], '*', 'usr', 'lib', 'R', 'site-library')), .libPaths()));"
      "e <- new.env();"
      "utils::data(list = a[3], package = a[2], envir = e);"
      "x <- as.data.frame(e[[a[5]]]);"
      "x$geometry <- NULL;"
      "if (identical(a[6], 'rows')) x <- cbind(data.frame(rowname = rownames(x)), x);"
      "utils::write.csv(x, a[4], row.names = FALSE)";
  std::string why;
  if (!RunTool({"Rscript", "--vanilla", "-e", kScript, libraries, package, dataset, out.string(),
                object.empty() ? dataset : object, rowNames ? "rows" : "columns"}, &why)) {
    std::error_code ec;
    fs::remove(out, ec);
    *error = "R data set " + package + "::" + dataset + " cannot be read: " + why;
    return false;
  }
  std::ifstream in(out, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::error_code ec;
  fs::remove(out, ec);
  if (!ParseCsv(text.str(), table) || table->rows.empty()) {
    *error = "R data set " + package + "::" + (object.empty() ? dataset : object) + ": no table came back";
    return false;
  }
  return true;
}

}  // namespace datakit
