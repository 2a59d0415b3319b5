#pragma once

namespace game {

// What turrets and bullets read from the attribute and relic levels, each part 0 while its
// holder is absent. Read at every use: a purchase takes effect at the next read.

/// Percent attack bonus: attack attribute + GiantHammer relic.
float AttackBonusPercent();
/// Percent range bonus: range attribute + DragonEye relic.
float RangeBonusPercent();
/// Percent health bonus: health attribute + LegendaryPotion relic.
float HealthBonusPercent();
/// Value of the critical attribute.
float CriticalAttributeValue();

}  // namespace game
