/*
 * Tracks which popups are shown and in what order they opened, and closes the latest one on a back
 * press. Follow turns changes of active state into that order, and Back reads its end. OnFrame
 * calls Follow before it looks at the key, and Back calls it again so that a direct call also sees
 * the current state.
 */
#include "game/ui/back_button_handler.h"

#include <algorithm>

#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_event.h"
#include "game/core/game_manager.h"

namespace game {

void BackButtonHandler::DeclareFields(engine::FieldList& f) {
  f.Field("popups", popups);
  f.Field("closeTargets", closeTargets);
  f.Field("closeActions", closeActions);
  f.Field("fallbackTarget", fallbackTarget);
  f.Field("fallbackAction", fallbackAction);
}

void BackButtonHandler::Follow() {
  shown_.resize(popups.size(), false);
  for (size_t i = 0; i < popups.size(); ++i) {
    const engine::Entity* popup = popups[i].Get();
    const bool shown = popup && popup->IsActive();
    if (shown == shown_[i]) {
      continue;
    }
    shown_[i] = shown;
    // Removing the index first keeps it in the list at most once. Popups that open between two
    // passes rank by list position: 0 and 2 together leave 2 on top.
    std::erase(openOrder_, i);
    if (shown) {
      openOrder_.push_back(i);
    }
  }
}

void BackButtonHandler::OnFrame() {
  Follow();
  if (engine::GetInput(GetWorld()).BackPressed()) {
    Back();
  }
}

bool BackButtonHandler::Back() {
  Follow();
  if (!openOrder_.empty()) {
    const size_t top = openOrder_.back();
    engine::Component* target = top < closeTargets.size() ? closeTargets[top].Get() : nullptr;
    const std::string action = top < closeActions.size() ? closeActions[top] : std::string();
    auto* receiver = dynamic_cast<engine::UiActionReceiver*>(target);
    if (!receiver || action.empty() || !receiver->OnUiAction(action, engine::UiActionValue{})) {
      if (engine::Entity* popup = popups[top].Get()) {
        popup->SetActive(false);
      }
    }
    // Dropping the closed popup now lets a second call in the same frame reach the one beneath.
    Follow();
    return true;
  }
  GameManager* game = GameManager::instance.Get();
  if (game && game->IsOnBattle()) {
    if (!game->IsBattlePaused()) {
      game->PauseBattle();
    }
    // A battle that is already paused still consumes the press, so the fallback is not reached
    // during a battle.
    return true;
  }
  auto* fallback = dynamic_cast<engine::UiActionReceiver*>(fallbackTarget.Get());
  return fallback && !fallbackAction.empty() &&
         fallback->OnUiAction(fallbackAction, engine::UiActionValue{});
}

}  // namespace game
