/*
 * Runs one creator on the metal screen: each fixed step adds `createAmount` to its progress, and a
 * full amount is traded for metal, a short text and a particle effect. Steps and the loaded value
 * both go through SetAmount, which stores, pays and draws the progress. The progress stored under
 * `index` is shared with MetalManager, which continues from it on the main screen, so the index
 * must be set before the first run.
 */
#include "game/metal/turret_metal_creator.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/scene/world.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/currency.h"
#include "game/core/game_manager.h"
#include "game/core/limits.h"
#include "game/core/numbers.h"
#include "game/metal/amount_per_metal.h"
#include "game/metal/metal_create_ui_manager.h"
#include "game/metal/metal_manager.h"
#include "game/progression/relic_manager.h"

namespace game {

namespace {

void SetEntityActive(const engine::Ref<engine::Entity>& object, bool active) {
  if (engine::Entity* e = object.Get()) {
    e->SetActive(active);
  }
}

}  // namespace

void TurretMetalCreator::DeclareFields(engine::FieldList& f) {
  f.Field("createAmount", createAmount).Range(0, MAX_ITEM_COUNT);
  f.Field("canvas", canvas);
  f.Field("createSlider", createSlider);
  f.Field("metalText", metalText);
  f.Field("particle", particle);
  f.Field("spawn", spawn);
}

void TurretMetalCreator::OnFirstRun() {
  if (engine::Entity* c = canvas.Get()) {
    if (engine::Camera* camera = engine::Camera::Primary(GetWorld())) {
      c->GetTransform().SetRotation(camera->GetTransform().Rotation());
    }
  }
  // The units come first: SetAmount does nothing while `amountPerMetal` is 0, so the stored
  // progress would not be loaded.
  UpdateAmountPerMetal();
  SetAmount(StoredCreatorAmount(index));
}

void TurretMetalCreator::OnFixedStep() {
  // Summed in 64 bits, so progress near the 32-bit maximum is clamped instead of overflowing.
  const int64_t next = static_cast<int64_t>(currentAmount) + createAmount;
  SetAmount(
      static_cast<int32_t>(std::clamp<int64_t>(next, 0, std::numeric_limits<int32_t>::max())));
}

void TurretMetalCreator::UpdateAmountPerMetal() {
  const GameManager* game = GameManager::instance.Get();
  amountPerMetal =
      ComputeAmountPerMetal(RelicValue(Relic::VersatileKey), game && game->IsOnMetalSpeedUp());
}

void TurretMetalCreator::SpeedUp() {
  // Progress is left as it is: with 300 of 400 units, halving to 200 makes the next step pay and,
  // at a `createAmount` of 1, leave 101.
  amountPerMetal = HalveAmountPerMetal(amountPerMetal);
}

void TurretMetalCreator::SpeedDown() {
  amountPerMetal = DoubleAmountPerMetal(amountPerMetal);
}

void TurretMetalCreator::SetAmount(int32_t amount) {
  // 0 means not computed yet; going on would pay metal even for an amount of 0 and divide by zero
  // for the bar.
  if (amountPerMetal == 0) {
    return;
  }
  if (amount < amountPerMetal) {
    currentAmount = amount;
    engine::Store::Current().SetInt(Constant::Indexed(Constant::MetalCreatorAmountData, index),
                                    amount);
  } else {
    // One subtraction only: a large help keeps its excess for the next steps. The store
    // keeps the amount of the previous step until then.
    currentAmount = amount - amountPerMetal;
    // Luck is drawn only when a metal is completed. At a luck of 15, draws 0 to 14 pay 2 and the
    // rest pay 1.
    const int32_t luck = TruncToInt(RelicValue(Relic::LuckyClover));
    const int32_t made = GetWorld().Random().Range(0, 100) < luck ? 2 : 1;
    Credit(Currency::Metal, made);
    if (MetalCreateUIManager* ui = MetalCreateUIManager::instance.Get()) {
      ui->UpdateMetalText();
    }
    ShowMetalText(made);
    if (engine::ParticleEffect* effect = particle.Get()) {
      effect->Play();
    }
  }
  if (engine::ProgressBar* bar = createSlider.Get()) {
    // Kept excess can push this above 1: 1000 units at 400 per metal leave 600, a value of 1.5.
    bar->SetValue(static_cast<float>(currentAmount) / static_cast<float>(amountPerMetal));
  }
}

void TurretMetalCreator::ShowMetalText(int32_t amount) {
  if (engine::Text* label = metalText.Get()) {
    // Appended rather than "+" + text: GCC's release build warns (-Wrestrict) on the insert
    // that operator+ makes of the latter.
    std::string text = "+";
    text += std::to_string(amount);
    label->SetText(std::move(text));
    label->GetEntity().SetActive(true);
  }
  // A hide still pending from the previous payout would cut the new text short.
  CancelCalls(&TurretMetalCreator::HideMetalText);
  CallLater(&TurretMetalCreator::HideMetalText, METAL_TEXT_SECONDS);
}

void TurretMetalCreator::HideMetalText() {
  if (engine::Text* label = metalText.Get()) {
    label->GetEntity().SetActive(false);
  }
}

void TurretMetalCreator::ShowSpawnEffect() {
  SetEntityActive(spawn, true);
  CallLater(&TurretMetalCreator::HideSpawnEffect, SPAWN_EFFECT_SECONDS);
}

void TurretMetalCreator::HideSpawnEffect() {
  SetEntityActive(spawn, false);
}

}  // namespace game
