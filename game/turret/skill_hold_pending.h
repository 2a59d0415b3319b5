#pragma once

namespace game {

// TEMPORARY until the skill manager exists: whether the player is holding a skill to drop it
// on the field. The turret pointer ignores taps while it is true; the skill manager's
// IsHolding takes this over.
struct SkillHoldPending {
  static inline bool isHolding = false;
};

inline bool IsHoldingSkill() {
  return SkillHoldPending::isHolding;
}

}  // namespace game
