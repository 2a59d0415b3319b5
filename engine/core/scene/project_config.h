#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object/layer_set.h"
#include "engine/core/scene/data_report.h"

namespace engine {

/// The project file (data/project.json): layer names and numbers, the tags, and which
/// layers meet in the physics simulation. Scene data refers to layers and tags by name.
class ProjectConfig {
 public:
  /// Far more tags than a game needs; a longer list is refused.
  static constexpr std::size_t MAX_TAGS = 256;

  /// Reads the project file at `path`. On failure the settings are left as they were.
  DataReport LoadFile(const std::string& path);
  /// As LoadFile, from text; `fileName` is only used in messages.
  DataReport LoadText(std::string_view text, const std::string& fileName);

  /// The layer number (0..31) of a declared layer name.
  std::optional<int> LayerByName(std::string_view name) const;
  /// The name of a layer, or an empty text when the layer has none.
  const std::string& LayerName(int layer) const;
  bool HasTag(std::string_view tag) const;
  const std::vector<std::string>& Tags() const { return tags_; }

  /// Whether bodies on layers a and b meet (symmetric). Layers named in no collision list
  /// meet nothing.
  bool LayersCollide(int a, int b) const;
  /// Every pair (a <= b) of layers that meet.
  std::vector<std::pair<int, int>> CollisionPairs() const;
  /// The layers that `layer` meets.
  LayerSet CollisionRow(int layer) const;

  /// Sets every pair of layers on a physics world (or system) that has
  /// SetLayerCollision(int, int, bool). Call once after loading, before the first step.
  template <class Physics>
  void ApplyCollisions(Physics& physics) const {
    for (int a = 0; a < LAYER_COUNT; ++a) {
      for (int b = a; b < LAYER_COUNT; ++b) {
        physics.SetLayerCollision(a, b, LayersCollide(a, b));
      }
    }
  }

 private:
  std::array<std::string, LAYER_COUNT> layerNames_{};
  std::vector<std::string> tags_;
  std::set<std::string, std::less<>> tagSet_;
  std::array<LayerSet, LAYER_COUNT> collisions_{};
};

}  // namespace engine
