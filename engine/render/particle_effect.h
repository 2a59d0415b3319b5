#pragma once

#include <vector>

#include "engine/core/object/component.h"
#include "engine/platform/random.h"
#include "engine/render/draw_list.h"

namespace engine {

/// Bursts and short emissions of coloured round billboards (sparks, flashes, coins of light).
/// Simulated in the per-frame hook with game time, so it plays the same headless. It draws
/// its own random numbers: effects never change the game's random sequence.
class ParticleEffect : public Component {
  SCRAPLINE_COMPONENT(ParticleEffect)
 public:
  /// What scene data may ask of an effect (and what it gets, even unchecked): no cycle is
  /// shorter than MIN_CYCLE_SECONDS, no time longer than MAX_SECONDS, at most MAX_EMIT
  /// particles a burst or a second, at most MAX_PARTICLES alive at once.
  static constexpr float MIN_CYCLE_SECONDS = 0.01f;
  static constexpr float MAX_SECONDS = 60.0f;
  static constexpr int MAX_EMIT = 1000;
  static constexpr int MAX_PARTICLES = 5000;
  static constexpr float MAX_SIZE = 100.0f;

  float duration = 0.5f;         ///< Seconds of one emission cycle.
  bool looping = false;          ///< Start the next cycle when one ends, until stopped.
  bool playOnActivate = true;    ///< Plays each time the entity becomes active.
  std::int32_t burstCount = 12;  ///< Particles at the start of each cycle.
  float rate = 0.0f;             ///< Further particles per second during a cycle.
  float lifetime = 0.6f;         ///< Seconds one particle lives.
  float speed = 3.0f;            ///< Initial speed, world units per second.
  /// Main direction of emission (local to the entity); particles spread around it.
  glm::vec3 direction{0.0f, 1.0f, 0.0f};
  float spread = 1.0f;    ///< 0: along direction only, 1: every way of the half space.
  float size = 0.2f;      ///< Diameter at birth, world units.
  float endSize = 0.05f;  ///< Diameter at death.
  Color startColor{1.0f, 0.85f, 0.3f, 1.0f};
  Color endColor{1.0f, 0.3f, 0.1f, 0.0f};
  float gravity = 4.0f;  ///< Downward acceleration, world units per second squared.

  void DeclareFields(FieldList& f) override;

  /// Starts a new cycle (particles alive stay).
  void Play();
  /// Ends emission; particles alive finish their lives. With clear, they vanish at once.
  void Stop(bool clear = false);
  /// Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsStopped() const { return !IsPlaying(); }
  bool IsEmitting() const { return emitting_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  void AppendBillboards(std::vector<Billboard>& out) const;

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
  };
  void Emit(int count);

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float rateDebt_ = 0.0f;
  Random random_;
};

}  // namespace engine
