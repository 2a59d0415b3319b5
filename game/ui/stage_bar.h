#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object/ref.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

/// The stage bar of the main screen and the text over it: how far a normal battle has come
/// through the stages, the name of a boss or time battle, a full bar outside battles. The
/// texts come from scene data; the text's object carries an Animator with the trigger "Move".
class StageBar {
 public:
  StageBar(const engine::Ref<engine::ProgressBar>& bar, const engine::Ref<engine::Text>& text,
           const std::string& normalStageFormat, const std::string& bossText,
           const std::string& timeText)
      : bar_(bar),
        text_(text),
        normalStageFormat_(normalStageFormat),
        bossText_(bossText),
        timeText_(timeText) {}

  void SetTextShown(bool shown);
  /// The bar at `stage` / 892 and the stage read as chapter and step.
  void ShowNormalStage(int32_t stage);
  void ShowBoss();
  /// `currentDistance` of `distance` covered by the time-battle runner.
  void ShowTime(float distance, float currentDistance);
  /// A full bar and no text.
  void ShowMain();
  /// Plays the text's "Move" animation.
  void Move();

 private:
  void SetValue(float value);

  const engine::Ref<engine::ProgressBar>& bar_;
  const engine::Ref<engine::Text>& text_;
  const std::string& normalStageFormat_;
  const std::string& bossText_;
  const std::string& timeText_;
};

/// A normal stage (1 to 891, read as 99 chapters of 9 steps) written with `format`, whose {0}
/// is the chapter and {1} the step: "STAGE {0}-{1}" makes stage 10 "STAGE 2-1".
std::string NormalStageLabel(std::string_view format, int32_t stage);

}  // namespace game
