#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/contact.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/enum_names.h"
#include "engine/core/object/ref.h"
#include "engine/core/time/sequence.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_effect.h"
#include "engine/render/trail_renderer.h"

namespace game {

class Turret;

/// A pooled projectile of a turret weapon. It flies with its rigid body's velocity, damages
/// the first enemy it touches (sometimes critically), may put a status effect on it, plays a
/// hit effect and returns to its pool by deactivating. One that hits nothing retires after
/// `liveTime` seconds.
class Bullet : public engine::Component {
  SCRAPLINE_COMPONENT(Bullet)

 public:
  enum class Effect : int32_t { None = 0, Ice = 1, Electric = 2 };
  SCRAPLINE_NESTED_ENUM(Effect, "None", "Ice", "Electric")

  // Editor-set, in declaration order.
  float liveTime = 1.0f;  ///< seconds of flight before a bullet that hit nothing retires
  engine::Ref<engine::Entity> model;             ///< visible body; may be none
  engine::Ref<engine::ParticleEffect> particle;  ///< hit effect
  Effect bulletEffect = Effect::None;

  // Taken at creation.
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::Collider> col;
  engine::Ref<engine::TrailRenderer> trail;
  /// The rigid body's mass as the template gave it; each shot's mass is this × the size.
  float templateMass = 1.0f;

  void DeclareFields(engine::FieldList& f) override;

  /// Trail width multiplier = size; mass = the template's mass × size.
  void SetSize(float size);
  void SetVelocity(const glm::vec3& velocity);
  void SetDamage(int32_t value) { damage = value; }
  int32_t Damage() const { return damage; }
  bool DidHit() const { return didHit; }

  /// Starts the retirement: trail off, one frame later the object is deactivated.
  void DestroyBullet();
  engine::Sequence HideTrailAndDestroy();
  /// Stops the flight and plays the hit effect.
  void HitBullet();
  void ShowBullet();
  void HideBullet();
  void ShowTrail();
  void HideTrail();

  /// Critical chance in percent: CRITICAL_PERCENT + trunc(critical attribute value) +
  /// trunc(Knife relic value).
  static int32_t CriticalChance();

  /// The turret credited with this bullet's hits (set when it is fired); may be none.
  void SetShooter(Turret* turret);

 protected:
  static constexpr int32_t CRITICAL_PERCENT = 10;

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;
  void OnContactBegin(const engine::Contact& contact) override;

  int32_t damage = 0;
  bool didHit = false;
  engine::Ref<Turret> shooter_;
};

}  // namespace game
