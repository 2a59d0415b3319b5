#pragma once

namespace engine {
class Store;
}

namespace game {

/// Runs at every start, in this order: writes the first-run values of the keys that are
/// absent (max turret count 1, stage 1, player level 1, time record "0", both volumes 0.5;
/// present keys are never overwritten), then replaces a negative coin, gem or metal balance
/// by `MAX_ITEM_COUNT`.
void ApplyStartupDefaults(engine::Store& store);

}  // namespace game
