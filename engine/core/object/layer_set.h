#pragma once

#include <cstdint>

namespace engine {

/// Every entity lies on one of 32 layers.
inline constexpr int LAYER_COUNT = 32;
/// A set of layers, bit n standing for layer n. As an editor-set field (std::uint32_t) it is
/// written in scene data as a list of layer names.
using LayerSet = std::uint32_t;
inline constexpr LayerSet ALL_LAYERS = 0xFFFFFFFFu;
/// The mask holding only `layer` (0 to 31); an out-of-range layer gives the empty mask.
constexpr LayerSet LayerBit(int layer) {
  return (layer >= 0 && layer < LAYER_COUNT) ? (LayerSet{1} << layer) : LayerSet{0};
}

}  // namespace engine
