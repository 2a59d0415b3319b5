// The steps of rigid bodies moved as point masses: integrated here rather than by Bullet, so
// that a show object (a thrown coin) costs a few multiplications a step and a ray when it
// comes down.
#include <algorithm>
#include <cmath>

#include "engine/core/object/entity.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// The friction of every surface, as Bullet's bodies have it.
constexpr float FRICTION = 0.6f;
// Rays start this far above the foot, so that one from a foot on a surface still meets it.
constexpr float LIFT = 0.01f;
// A bounce slower than this comes to rest instead (world units per second).
constexpr float REST_SPEED = 0.3f;
constexpr glm::vec3 DOWN{0.0f, -1.0f, 0.0f};

// Slows the horizontal motion by a friction impulse of at most `impulse` (speed units).
void Rub(glm::vec3& velocity, float impulse) {
  const glm::vec2 across(velocity.x, velocity.z);
  const float speed = glm::length(across);
  if (speed <= impulse || speed == 0.0f) {
    velocity.x = 0.0f;
    velocity.z = 0.0f;
    return;
  }
  const float kept = (speed - impulse) / speed;
  velocity.x *= kept;
  velocity.z *= kept;
}

}  // namespace

void PhysicsSystem::StepPointMasses(float dt) {
  for (RigidBody* body : points_) {
    StepPointMass(*body, dt);
  }
}

std::optional<float> PhysicsSystem::SurfaceAlong(const glm::vec3& from, const glm::vec3& direction,
                                                 float length, int layer) {
  const std::optional<QueryHit> hit =
      bodies_.Raycast(from, direction, length, bodies_.Matrix().Row(layer));
  if (!hit) {
    return std::nullopt;
  }
  return hit->point.y;
}

// Kept whole: one fixed step of a point mass: push, gravity, landing, bounce, slide.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void PhysicsSystem::StepPointMass(RigidBody& body, float dt) {
  if (body.movedByCode) {
    return;
  }
  Transform& t = body.GetTransform();
  PointMotion& m = body.point_;
  const int layer = body.GetEntity().Layer();
  if (t.WorldVersion() != m.seenVersion) {
    // Moved by code (thrown from somewhere): the surface under it is looked for again.
    m.floorKnown = false;
    m.grounded = false;
  }
  glm::vec3 v = body.velocity_ + body.pendingForce_ * (dt / std::max(body.mass, 1e-6f));
  body.pendingForce_ = glm::vec3(0.0f);
  if (m.grounded && v == glm::vec3(0.0f)) {
    return;  // at rest: nothing to do until something moves it
  }
  if (body.hasGravity) {
    v += Gravity() * dt;
  }
  const glm::vec3 was = t.Position();
  const glm::vec3 foot = was - glm::vec3(0.0f, m.bottom, 0.0f);
  if (m.grounded) {
    if (v.y <= 0.0f) {
      // The surface holds it: what gravity took is the push friction works with.
      Rub(v, FRICTION * -v.y);
      v.y = 0.0f;
    } else {
      m.grounded = false;
    }
  }
  glm::vec3 now = was + v * dt;
  if (m.grounded) {
    if (v.x != 0.0f || v.z != 0.0f) {
      // Sliding: still over the surface?
      const glm::vec3 lifted = now - glm::vec3(0.0f, m.bottom - LIFT, 0.0f);
      if (!SurfaceAlong(lifted, DOWN, 2.0f * LIFT, layer)) {
        m.grounded = false;
        m.floorKnown = false;
      }
    }
  } else {
    if (!m.floorKnown) {
      const glm::vec3 lifted = foot + glm::vec3(0.0f, LIFT, 0.0f);
      const std::optional<float> floor = SurfaceAlong(lifted, DOWN, INFINITE_DISTANCE, layer);
      m.floor = floor.value_or(-INFINITE_DISTANCE);
      m.floorKnown = true;
    }
    if (now.y - m.bottom < m.floor) {
      // Coming down past the surface last seen below: find where it meets one on the way.
      const glm::vec3 from = foot + glm::vec3(0.0f, LIFT, 0.0f);
      const glm::vec3 path = now - glm::vec3(0.0f, m.bottom, 0.0f) - from;
      const float length = glm::length(path);
      const std::optional<float> hit =
          length > 0.0f ? SurfaceAlong(from, path / length, length, layer) : std::nullopt;
      if (hit) {
        now.y = *hit + m.bottom;
        m.floor = *hit;
        const float into = -v.y;
        v.y = into * std::clamp(body.bounciness, 0.0f, 1.0f);
        Rub(v, FRICTION * (into + v.y));
        if (v.y < REST_SPEED) {
          v.y = 0.0f;
          m.grounded = true;
        }
      } else {
        m.floorKnown = false;  // past an edge: the next step looks below again
      }
    }
  }
  body.velocity_ = v;
  t.SetPosition(now);
  m.seenVersion = t.WorldVersion();
}

}  // namespace engine
