#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"
#include "engine/core/time/sequence.h"
#include "game/skill/skill_type.h"

namespace game {

class LevelHandler;
class Skill;
class SkillButtonHandler;

/// Keeps the held skill and turns a tap on the field into a dropped skill. It sits on the
/// surviving game-manager object, while its levels and buttons belong to the main scene: after
/// every load of "MainScene" the ones that are gone are found again in the new scene.
///
/// Idle (nothing held) -> HoldSkill -> Holding -> a tap on the ground -> Dropping (nothing
/// held, `IsHolding` still true for one frame) -> Idle. Holding -> CancelSkill (the same
/// button again, another button, a button cooling down, or the battle ended) -> Idle.
class SkillManager : public engine::Component {
  SCRAPLINE_COMPONENT(SkillManager)

 public:
  /// Height above the ground at which a dropped skill is made, whatever the tapped height.
  static constexpr float DROP_HEIGHT = 2.0f;

  static inline engine::Ref<SkillManager> instance;

  // Editor-set, indexed by SkillType.
  std::vector<engine::Ref<LevelHandler>> skillLevels;  ///< a level's Value is the strength
  std::vector<engine::Ref<SkillButtonHandler>> skillHandlers;
  std::vector<engine::TemplateRef> skills;  ///< what is dropped; each root carries a Skill
  /// Said on the main screen's hint line after a tap where a held skill cannot drop.
  std::string missedDropHint;

  // Runtime state.
  SkillType currentSkillType = SkillType::Bomb;  ///< the kind last held
  const Skill* currentSkill = nullptr;           ///< the held template; none when idle
  bool isHolding = false;

  void DeclareFields(engine::FieldList& f) override;

  /// From holding a skill until the frame after it was dropped, or until it was cancelled.
  bool IsHolding() const { return isHolding; }

  /// Holds `skill` when its button is ready. A skill already held is released first, and
  /// when it is `skill` itself nothing more happens (a second tap releases it).
  void HoldSkill(SkillType skill);
  /// The same by index; anything outside 0..3 is logged and ignored.
  void HoldSkill(int32_t skill);
  /// Releases the held skill and gives its button its own face back.
  void CancelSkill();
  /// Makes a copy of the held skill DROP_HEIGHT above `position`, lets it fall and
  /// activates it once it has reached the ground.
  engine::Sequence UseSkill(glm::vec3 position);
  /// Whether a UI element lies under the pointer.
  bool IsPointerOverUIButton() const;
  /// Whether a tap at `screenPoint` (pixels from the bottom left) away from the controls
  /// would drop a held skill: inside the margins and over the ground. Fills `point`, where it
  /// would land, when it would.
  bool CanDropAt(glm::vec2 screenPoint, glm::vec3* point = nullptr) const;

  /// The level of `skill`, or nullptr when it is not set.
  LevelHandler* SkillLevel(SkillType skill) const;
  /// The button of `skill`, or nullptr when it is not set.
  SkillButtonHandler* SkillHandler(SkillType skill) const;

  /// Fills the levels and buttons that are unset or gone from the active scene: buttons by
  /// their `type`, levels by the store key of each skill level.
  void FindSceneParts();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  /// The template of `skill`, or nullptr (logged) when it is unset or carries no Skill.
  const Skill* SkillTemplate(SkillType skill) const;
  /// What a tap in this frame means for a held skill.
  enum class Tap { None, Drop, Missed };
  /// A tap on the field drops the skill at `point`; one outside the margins or off the ground
  /// misses; no tap, or one on a control, is none.
  Tap FindGroundTap(glm::vec3& point) const;

  int loadListener_ = 0;
};

/// The store key of a skill's level ("SkillBombData" ... "SkillPowerupData").
std::string_view SkillLevelKey(SkillType skill);

}  // namespace game
