#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class FieldList;
}

namespace game {

/// The numbers of the normal battle's waves, given by the scene data of its controller: how
/// strong, how many and which enemies come at a stored stage and player level. The shapes of
/// the formulas are fixed; every number in them is here.
struct WaveRules {
  /// Enemy health before the level: healthStart at stage 0, growing by healthSpan over the
  /// stages up to MAX_STAGE.
  float healthStart = 0.0f;
  float healthSpan = 0.0f;
  /// Each player level above the first adds this share of the stage's health and damage.
  float levelFactor = 0.0f;
  /// Health and damage are drawn from spreadLow to spreadHigh times their value.
  float spreadLow = 0.0f;
  float spreadHigh = 0.0f;
  /// Enemy damage before the level.
  float damageBase = 0.0f;
  /// Enemies per wave by the step within the chapter (one entry per step), both included.
  std::vector<int32_t> enemyCountMin;
  std::vector<int32_t> enemyCountMax;
  /// Which kinds come: the stage's share of the kinds, and up to kindsBelow kinds before it
  /// and kindsAbove after it (the last kind only when there is one kind).
  int32_t kindsBelow = 0;
  int32_t kindsAbove = 0;

  /// Declares the numbers as fields of the component that holds them, with their ranges.
  void DeclareFields(engine::FieldList& f);

  /// Where a random figure is drawn from: [low, high), low alone when high <= low.
  struct DrawRange {
    int low;
    int high;
  };
  DrawRange HealthRange(int32_t stage, int32_t level) const;
  DrawRange DamageRange(int32_t level) const;
  /// Enemy kinds of `kinds` kinds.
  DrawRange EnemyIndexRange(int32_t stage, int kinds) const;
  /// Wave size by the step within the chapter.
  DrawRange EnemyCountRange(int32_t stage) const;
};

}  // namespace game
