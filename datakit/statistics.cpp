// Writes the installation's statistics set through the statistics writer.
#include "datakit/statistics.h"

#include "stats/statwriter.h"

namespace datakit {

bool WriteStatistics(const Kit& kit, std::string* rc, std::string* error) {
  // No series yet, and so no data source to credit: the printed charts' credit line then ends
  // after its first sentence.
  const statwriter::Set set;
  return statwriter::WriteSet(set, kit.Folder("stats"), kit.Resources(), rc, error);
}

}  // namespace datakit
