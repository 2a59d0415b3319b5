#pragma once

#include <string_view>

namespace game::tutorial {

// The facts the tutorials wait for, read fresh each time they are asked.

/// The active scene is `name`.
bool IsScene(std::string_view name);
/// The integer stored under `key` is not 0.
bool IsStoredNonZero(std::string_view key);
/// The player holds at least `amount` metal.
bool HasMetal(int amount);
/// The main screen's turret menu, or its battle menu, is open.
bool IsTurretMenuOpen();
bool IsBattleMenuOpen();
/// A battle runs.
bool IsOnBattle();
/// A skill is picked up and not yet dropped.
bool IsHoldingSkill();

}  // namespace game::tutorial
