#pragma once

#include <cstdint>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

/// One metal creator on the metal screen (its object is tagged "Creator"). It adds
/// `createAmount` units of progress every fixed step; each `amountPerMetal` units pay one
/// metal (two on a lucky payout), shown by its bar, a "+n" label and a particle burst.
class TurretMetalCreator : public engine::Component {
  SCRAPLINE_COMPONENT(TurretMetalCreator)

 public:
  /// Seconds the "+n" label and the purchase effect stay shown.
  static constexpr float METAL_TEXT_SECONDS = 0.5f;
  static constexpr float SPAWN_EFFECT_SECONDS = 1.0f;

  /// The creator's slot in the store keys.
  int32_t index = 0;
  // Editor-set.
  int32_t createAmount = 1;            ///< units added per fixed step
  engine::Ref<engine::Entity> canvas;  ///< world-space canvas of the bar and the label
  engine::Ref<engine::ProgressBar> createSlider;
  engine::Ref<engine::Text> metalText;
  engine::Ref<engine::ParticleEffect> particle;
  engine::Ref<engine::Entity> spawn;  ///< shown for a second after the creator is bought

  // Runtime state.
  int32_t currentAmount = 0;
  /// Units per metal; 0 until the creator first runs, at least 1 afterwards.
  int32_t amountPerMetal = 0;

  void DeclareFields(engine::FieldList& f) override;

  int32_t CurrentAmount() const { return currentAmount; }

  /// Recomputes `amountPerMetal` from the VersatileKey relic, halved during a speed-up.
  void UpdateAmountPerMetal();
  /// Halves / doubles `amountPerMetal` (the metal speed-up).
  void SpeedUp();
  void SpeedDown();
  /// Sets the progress and pays one metal (two when lucky) when it reaches `amountPerMetal`.
  /// Nothing happens before the first run.
  void SetAmount(int32_t amount);
  /// "+n", shown for half a second.
  void ShowMetalText(int32_t amount);
  void HideMetalText();
  void ShowSpawnEffect();
  void HideSpawnEffect();

 protected:
  void OnFirstRun() override;
  void OnFixedStep() override;
};

}  // namespace game
