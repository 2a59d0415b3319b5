#pragma once

#include <cstdint>

#include "engine/core/object/fields.h"

namespace game {

/// The four skills; indexes the skill manager's levels, buttons and templates.
enum class SkillType : int32_t { Bomb = 0, Heal = 1, Pull = 2, Powerup = 3, Count = 4 };
SCRAPLINE_ENUM(SkillType, "Bomb", "Heal", "Pull", "Powerup", "Count")

constexpr int32_t SKILL_COUNT = static_cast<int32_t>(SkillType::Count);

}  // namespace game
