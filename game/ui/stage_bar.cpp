/*
 * Drives the stage bar and its text for the main screen's states. Each Show method sets the fill
 * and then the text, and the boss and time battles also trigger the text's animation. It keeps
 * references to the owner's fields, so the owner must outlive it.
 */
#include "game/ui/stage_bar.h"

#include "engine/render/animator.h"
#include "game/core/format.h"
#include "game/core/game_manager.h"
#include "game/ui/optional_ui.h"

namespace game {

namespace {

constexpr std::string_view MOVE_TRIGGER = "Move";

}  // namespace

std::string NormalStageLabel(std::string_view format, int32_t stage) {
  // 64-bit so that a damaged stored stage cannot overflow.
  const int64_t s = static_cast<int64_t>(stage) - 1;
  // Counting from 0 makes the ninth step stay in its chapter: stage 9 gives s = 8, so 1 and 9;
  // stage 891 gives s = 890, so 99 and 9.
  return Format(format, s / 9 + 1, s % 9 + 1);
}

void StageBar::SetValue(float value) {
  if (engine::ProgressBar* bar = bar_.Get()) {
    bar->SetValue(value);
  }
}

void StageBar::SetTextShown(bool shown) {
  SetShown(text_, shown);
}

void StageBar::ShowNormalStage(int32_t stage) {
  SetValue(static_cast<float>(stage) / static_cast<float>(GameManager::MAX_STAGE));
  SetLabel(text_, NormalStageLabel(normalStageFormat_, stage));
}

void StageBar::ShowBoss() {
  SetValue(1.0f);
  SetLabel(text_, bossText_);
  Move();
}

void StageBar::ShowTime(float distance, float currentDistance) {
  // A distance of zero or less shows an empty bar and avoids dividing by zero.
  SetValue(distance > 0.0f ? currentDistance / distance : 0.0f);
  SetLabel(text_, timeText_);
  Move();
}

void StageBar::ShowMain() {
  SetValue(1.0f);
  SetTextShown(false);
}

void StageBar::Move() {
  engine::Text* text = text_.Get();
  if (!text) {
    return;
  }
  if (auto* animator = text->GetEntity().GetComponent<engine::Animator>()) {
    animator->SetTrigger(std::string(MOVE_TRIGGER));
  }
}

}  // namespace game
