#pragma once

#include <array>
#include <cstdint>

#include "engine/core/object/layer_set.h"

namespace engine {

/// Which pairs of layers meet in the simulation (symmetric). Every pair meets by default.
class CollisionMatrix {
 public:
  CollisionMatrix() { rows_.fill(ALL_LAYERS); }

  /// Out-of-range layers are ignored.
  void Set(int a, int b, bool collide) {
    if (LayerBit(a) == 0 || LayerBit(b) == 0) {
      return;
    }
    if (collide) {
      rows_[a] |= LayerBit(b);
      rows_[b] |= LayerBit(a);
    } else {
      rows_[a] &= ~LayerBit(b);
      rows_[b] &= ~LayerBit(a);
    }
  }
  bool Collide(int a, int b) const { return LayerBit(a) != 0 && (rows_[a] & LayerBit(b)) != 0; }
  /// The layers that `layer` meets.
  LayerSet Row(int layer) const { return LayerBit(layer) != 0 ? rows_[layer] : LayerSet{0}; }

 private:
  std::array<LayerSet, LAYER_COUNT> rows_;
};

}  // namespace engine
