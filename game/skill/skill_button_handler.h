#pragma once

#include <string>
#include <string_view>

#include "engine/core/object/color.h"
#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "game/skill/skill_type.h"

namespace game {

/// One in-battle skill button with its cooldown: a shrinking overlay and a seconds counter.
/// Each time it is shown (at the start of every battle) it works out its cooldown again and is
/// ready. Ready -> dropped (Refresh) -> Cooling (overlay and counter) -> Ready.
class SkillButtonHandler : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(SkillButtonHandler)

 public:
  // Editor-set, in declaration order.
  float coolTime = 0.0f;  ///< base cooldown, seconds
  SkillType type = SkillType::Bomb;
  /// Adds the skill level's Value (a duration, seconds) to the cooldown.
  bool useDuration = false;
  engine::Ref<engine::Image> main;  ///< the face; grey while its skill is held
  engine::Ref<engine::Image> mask;  ///< cooldown overlay, filled by the share of time left
  engine::Ref<engine::Text> timeText;
  /// Shown over the button while it cannot be used (a skill not bought yet); optional.
  engine::Ref<engine::Entity> lockMark;
  /// Said on the main screen's hint line when the locked button is tapped: where to buy it.
  std::string lockedHint;

  // Runtime state.
  float currentCoolTime = 0.0f;  ///< the cooldown in effect, seconds
  float initCoolTime = 0.0f;     ///< the cooldown before the relic shortens it
  float timer = 0.0f;            ///< seconds of cooldown left
  bool isReady = false;

  void DeclareFields(engine::FieldList& f) override;
  /// Holds this button's skill, to be dropped on the field.
  void HoldSkill();
  /// The button's click is bound in scene data to "HoldSkill".
  SCRAPLINE_UI_ACTIONS(SkillButtonHandler, HoldSkill)

  bool IsReady() const { return isReady; }

  void SetCoolTime(float time) { currentCoolTime = time; }
  /// Ready, with an empty overlay and no counter.
  void Reset();
  /// Its skill was dropped: the cooldown starts and the face is white again.
  void Refresh();
  /// Grey and white face, for binding; the skill manager tints the face itself.
  void OnHold();
  void OnCancel();
  /// The overlay's fill: the share of the cooldown left.
  void UpdateMask();
  /// The counter: the seconds left with one decimal.
  void UpdateText();
  /// The face in its own colour times `tint`.
  void TintMain(const engine::Color& tint);

 protected:
  void OnCreate() override;
  /// Works out the cooldown from the base, the skill level and the HolyWater relic; Reset.
  void OnActivate() override;
  void OnFrame() override;

 private:
  void KeepFaceColor();
  /// The lock mark follows whether the button can be pressed.
  void ShowLock();

  // The face's colour as the scene made it; tints multiply it.
  engine::Color faceColor_{1.0f, 1.0f, 1.0f, 1.0f};
  bool hasFaceColor_ = false;
};

}  // namespace game
