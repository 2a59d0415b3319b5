#include "game/battle/wave_rules.h"

#include <algorithm>

#include "engine/core/object/fields.h"
#include "game/core/limits.h"
#include "game/core/numbers.h"

namespace game {

namespace {

// The stages of a chapter; the stage display counts the same way.
constexpr int64_t CHAPTER_STAGES = 9;

// The strength factor of a player level: (L − 1) × levelFactor + 1 in 32-bit floats.
float LevelScale(int32_t level, float levelFactor) {
  return static_cast<float>(int64_t{level} - 1) * levelFactor + 1.0f;
}

WaveRules::DrawRange Spread(int32_t value, float low, float high) {
  return {TruncToInt(static_cast<float>(value) * low),
          TruncToInt(static_cast<float>(value) * high)};
}

}  // namespace

void WaveRules::DeclareFields(engine::FieldList& f) {
  // Health stays within what a 32-bit count can hold at the highest levels a save reaches.
  f.Field("healthStart", healthStart).Range(0, 1000000000);
  f.Field("healthSpan", healthSpan).Range(0, 1000000000);
  f.Field("levelFactor", levelFactor).Range(0, 100);
  f.Field("spreadLow", spreadLow).Range(0, 1);
  f.Field("spreadHigh", spreadHigh).Range(1, 10);
  f.Field("damageBase", damageBase).Range(0, 1000000000);
  f.Field("enemyCountMin", enemyCountMin).Range(0, 100);
  f.Field("enemyCountMax", enemyCountMax).Range(0, 100);
  f.Field("kindsBelow", kindsBelow).Range(0, 100);
  f.Field("kindsAbove", kindsAbove).Range(0, 100);
}

WaveRules::DrawRange WaveRules::HealthRange(int32_t stage, int32_t level) const {
  const float t = static_cast<float>(stage) / static_cast<float>(MAX_STAGE);
  const float base = t >= 0.0f ? healthStart + healthSpan * std::min(t, 1.0f) : healthStart;
  const int32_t b = TruncToInt(base);
  const int32_t h = TruncToInt(static_cast<float>(b) * LevelScale(level, levelFactor));
  return Spread(h, spreadLow, spreadHigh);
}

WaveRules::DrawRange WaveRules::DamageRange(int32_t level) const {
  const int32_t d = TruncToInt(LevelScale(level, levelFactor) * damageBase);
  return Spread(d, spreadLow, spreadHigh);
}

WaveRules::DrawRange WaveRules::EnemyIndexRange(int32_t stage, int kinds) const {
  if (kinds <= 0) {
    return {0, 0};
  }
  const float t = std::clamp(static_cast<float>(stage) / static_cast<float>(MAX_STAGE), 0.0f, 1.0f);
  const int c = TruncToInt(t * static_cast<float>(kinds - 1));
  return {std::clamp(c - kindsBelow, 0, kinds - 1), std::clamp(c + kindsAbove + 1, 0, kinds - 1)};
}

WaveRules::DrawRange WaveRules::EnemyCountRange(int32_t stage) const {
  // The step within the chapter; a stored stage below 1 (a damaged save) gets the first
  // step's small wave.
  const auto step =
      static_cast<size_t>(std::max<int64_t>(0, (int64_t{stage} - 1) % CHAPTER_STAGES));
  // A table shorter than the chapter (check-data refuses it) repeats its last entry.
  const auto pick = [step](const std::vector<int32_t>& table) {
    return table.empty() ? 0 : table[std::min(step, table.size() - 1)];
  };
  return {pick(enemyCountMin), pick(enemyCountMax) + 1};
}

}  // namespace game
