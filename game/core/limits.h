#pragma once

#include <cstdint>

namespace game {

// Game-wide bounds. `GameManager` exposes the same values under the same names.

/// The lowest normal stage.
inline constexpr int32_t MIN_STAGE = 1;
/// One past the highest normal stage: the stored stage runs 1..891 and wraps before 892.
inline constexpr int32_t MAX_STAGE = 892;
/// The ceiling of every currency credit.
inline constexpr int32_t MAX_ITEM_COUNT = 1999999999;

// What scene data may give the game's counts, times and sizes (check-data and the game's start
// refuse other values).
/// Seconds an effect, a bullet or a shown panel may last.
inline constexpr float MAX_EFFECT_SECONDS = 600.0f;
/// Seconds between two attacks of a turret or an enemy.
inline constexpr float MIN_ATTACK_SECONDS = 0.01f;
inline constexpr float MAX_ATTACK_SECONDS = 3600.0f;
/// Seconds a button may cool down: a week (the boss cooldowns are 100 minutes and more).
inline constexpr float MAX_COOL_TIME_SECONDS = 7.0f * 24.0f * 3600.0f;
/// The highest level an upgrade row may have.
inline constexpr int32_t MAX_LEVEL = 100000;
/// The largest scale of a made object (a bullet's size).
inline constexpr float MAX_OBJECT_SIZE = 100.0f;
/// The number of tutorial steps.
inline constexpr int32_t TOTAL_TUTORIAL_STAGE = 11;

}  // namespace game
