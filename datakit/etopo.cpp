// Reads the ETOPO5 variable from its netCDF file into a height grid from 180 W and the north pole.
#include "datakit/etopo.h"

#include <vector>

#include "datakit/netcdf.h"

namespace datakit {

bool LoadEtopo(const std::filesystem::path& path, const std::string& variable, EarthGrid* grid, std::string* error) {
  NetcdfFile file;
  if (!file.Open(path, error)) return false;
  size_t rows = 0, cols = 0;
  std::vector<float> values;
  if (!file.Grid(variable, &rows, &cols, &values) || rows < 2 || cols < 2 || cols % 2 != 0) {
    *error = path.string() + ": no float grid named " + variable;
    return false;
  }
  // Rows run south to north and columns from 0 E; the grid wants north first and 180 W first.
  grid->width = static_cast<int>(cols);
  grid->height = static_cast<int>(rows);
  grid->step = 360.0 / double(cols);
  grid->north = 90.0 + grid->step / 2;
  grid->west = -180.0 - grid->step / 2;
  grid->values.assign(rows * cols, 0.0f);
  for (size_t y = 0; y < rows; ++y) {
    for (size_t x = 0; x < cols; ++x) {
      size_t gx = (x + cols / 2) % cols;
      grid->values[(rows - 1 - y) * cols + gx] = values[y * cols + x];
    }
  }
  return true;
}

}  // namespace datakit
