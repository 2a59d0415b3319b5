/*
 * Each frame reads the speed-up state from the game manager and shows or hides the label to match.
 */
#include "game/metal/boost_time_label.h"

#include <cmath>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "game/core/format.h"
#include "game/core/game_manager.h"

namespace game {

void BoostTimeLabel::DeclareFields(engine::FieldList& f) {
  f.Field("label", label);
  f.Field("format", format);
}

void BoostTimeLabel::OnFrame() {
  engine::Text* text = label.Get();
  if (!text) {
    return;
  }
  const GameManager* game = GameManager::instance.Get();
  const bool running = game && game->IsOnMetalSpeedUp();
  // The object is switched only when its state differs, not on every frame.
  if (text->GetEntity().IsSwitchedOn() != running) {
    text->GetEntity().SetActive(running);
  }
  if (!running) {
    return;
  }
  // Whole seconds, rounded up, so the label reads 00:00 only as the speed-up ends.
  const auto left = static_cast<int>(std::ceil(game->MetalSpeedUpSecondsLeft()));
  // With 75.2 seconds left, `left` is 76, which splits into 1 minute and 16 seconds.
  text->SetText(Format(format, left / 60, left % 60));
}

}  // namespace game
