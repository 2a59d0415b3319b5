/*
 * Emits particles in cycles and moves them with the world's frame time. Play starts a cycle with a
 * burst, and OnFrame ages and removes particles before it emits new ones, so a newborn is first
 * moved on the next frame. Every particle enters through Emit, which holds the cap on living ones.
 * AppendBillboards then turns each particle into a coloured disc for the draw list.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"

namespace engine {

void ParticleEffect::DeclareFields(FieldList& f) {
  f.Field("duration", duration).Range(MIN_CYCLE_SECONDS, MAX_SECONDS);
  f.Field("looping", looping);
  f.Field("playOnActivate", playOnActivate);
  f.Field("burstCount", burstCount).Range(0, MAX_EMIT);
  f.Field("rate", rate).Range(0, MAX_EMIT);
  f.Field("lifetime", lifetime).Range(0, MAX_SECONDS);
  f.Field("speed", speed);
  f.Field("direction", direction);
  f.Field("spread", spread);
  f.Field("size", size).Range(0, MAX_SIZE);
  f.Field("endSize", endSize).Range(0, MAX_SIZE);
  f.Field("startColor", startColor);
  f.Field("endColor", endColor);
  f.Field("gravity", gravity);
}

void ParticleEffect::OnCreate() {
  // The factor is odd, so the wrapping 64-bit product keeps the seeds of different ids different.
  random_.Seed(ObjectId() * 0x9E3779B97F4A7C15ULL + 1);
}

void ParticleEffect::OnActivate() {
  if (playOnActivate) {
    Play();
  }
}

void ParticleEffect::OnDeactivate() {
  Stop(true);
}

void ParticleEffect::Play() {
  // An effect on an inactive entity is not simulated, so it would never stop playing.
  if (!GetEntity().IsActive() || !IsEnabled()) {
    return;
  }
  emitting_ = true;
  cycleTime_ = 0.0f;
  rateDebt_ = 0.0f;
  Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
  emitting_ = false;
  if (clear) {
    particles_.clear();
  }
}

void ParticleEffect::Emit(int count) {
  // Also data that was never checked cannot grow an effect without end.
  count = std::min(count, MAX_PARTICLES - static_cast<int>(particles_.size()));
  if (count <= 0) {
    return;
  }
  const Transform& t = GetTransform();
  // Origin and axis are taken once in world space, so particles already emitted do not follow the
  // entity.
  glm::vec3 origin = t.Position();
  glm::vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(t.Rotation() * direction)
                                                  : glm::vec3(0, 1, 0);
  for (int i = 0; i < count; ++i) {
    glm::vec3 v;
    // Points outside the unit ball are drawn again to keep directions even, and those near its
    // centre because normalizing them would be unstable.
    do {
      v = {random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
    } while (glm::dot(v, v) > 1.0f || glm::dot(v, v) < 1e-4f);
    v = glm::normalize(v);
    // Mirroring puts every direction in the half space around the axis.
    if (glm::dot(v, axis) < 0.0f) {
      v = -v;
    }
    glm::vec3 dir =
        glm::normalize(glm::mix(axis, v, std::clamp(spread, 0.0f, 1.0f)) + 1e-6f * axis);
    float s = speed * random_.Range(0.6f, 1.0f);
    particles_.push_back({origin, dir * s, 0.0f});
  }
}

void ParticleEffect::OnFrame() {
  float dt = GetWorld().Time().DeltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  const float life = std::min(lifetime, MAX_SECONDS);
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= life; });
  if (!emitting_) {
    return;
  }
  cycleTime_ += dt;
  const float cycle = std::clamp(duration, MIN_CYCLE_SECONDS, MAX_SECONDS);
  if (rate > 0.0f) {
    // Only the part of the frame inside the cycle counts: starting at 0.49 of 0.5 seconds with dt
    // 0.02, 0.01 seconds emit. The fraction left after whole particles is carried over, so low
    // rates still emit.
    rateDebt_ += std::min(rate, static_cast<float>(MAX_EMIT)) *
                 std::min(dt, std::max(0.0f, cycle - (cycleTime_ - dt)));
    int n = static_cast<int>(rateDebt_);
    rateDebt_ -= static_cast<float>(n);
    Emit(n);
  }
  if (cycleTime_ >= cycle) {
    if (looping) {
      cycleTime_ = 0.0f;
      Emit(burstCount);
    } else {
      emitting_ = false;
    }
  }
}

void ParticleEffect::AppendBillboards(std::vector<Billboard>& out) const {
  std::uint32_t layerBit = 1u << GetEntity().Layer();
  for (const Particle& p : particles_) {
    // A lifetime of zero would divide by zero, so it takes the end look.
    float t = lifetime > 0.0f ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    Color c{startColor.r + (endColor.r - startColor.r) * t,
            startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t,
            startColor.a + (endColor.a - startColor.a) * t};
    out.push_back({p.position, size + (endSize - size) * t, c, layerBit});
  }
}

}  // namespace engine
