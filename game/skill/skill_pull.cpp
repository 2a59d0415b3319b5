/*
 * Catches the pullable enemies around the landing point and draws each toward a spot of its own
 * near it. Activate starts the visual and calls Pull, which starts one PullEnemy sequence per
 * enemy caught; these run side by side, a step per frame, with their own clocks. The particle
 * effect decides through IsEffectOver when the skill is finished.
 */
#include "game/skill/skill_pull.h"

#include <algorithm>
#include <string>

#include "engine/core/object/entity.h"
#include "engine/core/scene/world.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "game/core/limits.h"
#include "game/enemy/enemy.h"

namespace game {

namespace {

// A pull ends early for an enemy that died or went back to its pool: its next life must not
// be dragged by an old pull.
bool StillPullable(const engine::Ref<Enemy>& ref) {
  const Enemy* enemy = ref.Get();
  return enemy && enemy->GetEntity().IsActive() && !enemy->IsDead();
}

}  // namespace

void SkillPull::DeclareFields(engine::FieldList& f) {
  Skill::DeclareFields(f);
  f.Field("accuracy", accuracy);
  f.Field("speed", speed);
  f.Field("time", time).Range(0, MAX_EFFECT_SECONDS);
  f.Field("pull", pull);
}

void SkillPull::UpdateValue() {
  // A level value of 35 gives a radius of 3.5; the float divisor keeps the fraction.
  pullRadius = LevelValue(SkillType::Pull) / 10.0f;
}

void SkillPull::Activate() {
  Skill::Activate();
  MoveToGround();
  if (engine::ParticleEffect* effect = pull.Get()) {
    effect->GetEntity().SetActive(true);
  }
  Pull();
}

void SkillPull::Pull() {
  const GameManager* manager = GameManager::instance.Get();
  if (!manager) {
    return;
  }
  int pulled = 0;
  for (engine::Collider* collider : Overlap(pullRadius, manager->enemyLayer)) {
    Enemy* enemy = collider->GetEntity().GetComponent<Enemy>();
    if (!enemy || !enemy->canPull) {
      continue;
    }
    enemy->Pull();
    StartSequence(PullEnemy(engine::Ref<Enemy>(enemy)));
    ++pulled;
  }
  engine::LogInfo("skill: pull caught " + std::to_string(pulled) + " enemies");
}

engine::Sequence SkillPull::PullEnemy(engine::Ref<Enemy> enemy) {
  if (!StillPullable(enemy)) {
    co_return;
  }
  enemy->Pull();
  float elapsed = 0.0f;
  engine::World& world = GetWorld();
  // Read once, so the spot stays fixed for the whole pull. The y of the destination stays 0, which
  // draws the enemy toward height 0 as well.
  const glm::vec3 centre = GetTransform().Position();
  glm::vec3 destination(0.0f);
  destination.x = centre.x + world.Random().Range(0.0f, accuracy);
  destination.z = centre.z + world.Random().Range(0.0f, accuracy);
  while (elapsed < time) {
    // Checked again after every wait, as the enemy can die or be pooled between frames. Leaving
    // here skips StopPull.
    if (!StillPullable(enemy)) {
      co_return;
    }
    const float frame = world.Time().DeltaTime();
    // With speed 2 and a frame of 0.02 s the share is 0.04, so the enemy covers 4 % of the way
    // left and slows as it nears the spot. The clamp to 1 stops a long frame from throwing it
    // past.
    const float share = std::clamp(speed * frame, 0.0f, 1.0f);
    engine::Transform& body = enemy->GetTransform();
    const glm::vec3 position = body.Position();
    body.SetPosition(position + (destination - position) * share);
    elapsed += frame;
    co_await engine::WaitFrame{};
  }
  if (Enemy* e = enemy.Get()) {
    e->StopPull();
  }
}

bool SkillPull::IsEffectOver() const {
  const engine::ParticleEffect* effect = pull.Get();
  return !effect || effect->IsStopped();
}

}  // namespace game
