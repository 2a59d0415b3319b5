#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene/data_edit.h"

namespace app {

/// One `--set PATH=V1,V2,...`: a field of the data and the values it takes in turn.
struct FieldSweep {
  std::string pathText;  ///< PATH as written
  engine::DataFieldPath path;
  std::vector<std::string> values;
};

/// Reads "PATH=V1,V2,...". A comma inside brackets, braces or quotes belongs to its value, so
/// lists and texts may be values too ("PATH=[0,1],[1,2]").
bool ParseFieldSweep(const std::string& text, FieldSweep& sweep, std::string& error);

/// The data one set of battles plays on: a data folder with some of its fields set.
struct DataVariant {
  std::string label;  ///< how the summary names it
  std::string baseDir;
  std::vector<std::pair<engine::DataFieldPath, std::string>> settings;
};

/// At most this many variants in one simulation.
inline constexpr std::size_t MAX_VARIANTS = 1000;

/// Every base folder with every combination of the sweeps' values, in reading order: the
/// first folder before the second, and the first sweep's values changing slowest. Labels name
/// the folder when there are several (or `nameFolders`), then each field set, by its last key
/// unless two sweeps share one. Refuses more than MAX_VARIANTS.
bool VariantGrid(const std::vector<std::string>& baseDirs, bool nameFolders,
                 const std::vector<FieldSweep>& sweeps, std::vector<DataVariant>& variants,
                 std::string& error);

/// Temporary data folders for variants that set fields, removed with this object.
class VariantFolders {
 public:
  VariantFolders() = default;
  VariantFolders(const VariantFolders&) = delete;
  VariantFolders& operator=(const VariantFolders&) = delete;
  ~VariantFolders();

  /// The folder the battles of `variant` read: its base itself when it sets nothing, else a
  /// folder made from the base with its fields set. Returns false with a message naming the
  /// field that cannot be set.
  bool Make(const DataVariant& variant, std::string& folder, std::string& error);

 private:
  std::string root_;
  int made_ = 0;
};

}  // namespace app
