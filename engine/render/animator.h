#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/curve.h"
#include "engine/core/object/enum_names.h"
#include "engine/core/object/ref.h"

namespace engine {

/// How a clip's weight rises and falls over one run (t from 0 to 1).
enum class ClipWave {
  Bump,    ///< sin(pi t): out and back once (lunge, squash, pop).
  Bounce,  ///< |sin(2 pi t)|: two hops per cycle (walking bob, a step per foot).
  Swing,   ///< sin(2 pi t): there, back past the rest, and home (sway).
  Punch,   ///< Fast out in the first fifth, slow ease back (hit flinch, text pop).
};
SCRAPLINE_ENUM(ClipWave, "Bump", "Bounce", "Swing", "Punch")

/// A short procedural motion: the transform moves by up to `positionOffset` (in its own
/// axes) and scales by up to 1 + `scaleOffset`, shaped by `wave` (or by `curve` over 0..1
/// when it has keys). A looping clip runs while its bool parameter is true; a one-shot clip
/// runs once each time its trigger is set.
class AnimationClip : public Component {
  SCRAPLINE_COMPONENT(AnimationClip)
 public:
  std::string parameter;
  bool loop = false;
  float duration = 0.3f;  ///< Seconds of one run (one cycle when looping).
  ClipWave wave = ClipWave::Bump;
  Curve curve;
  glm::vec3 positionOffset{0.0f};
  glm::vec3 scaleOffset{0.0f};

  void DeclareFields(FieldList& f) override;
  /// Weight at time t into a run (0..duration).
  float Weight(float t) const;
};

/// Drives clips from bool parameters and triggers. It offsets its own entity's transform
/// relative to wherever other code puts it, so a walking enemy can bob while it moves; put
/// it on the model child when the root's pose must stay exact.
class Animator : public Component {
  SCRAPLINE_COMPONENT(Animator)
 public:
  /// The clips it plays; empty takes every AnimationClip on its own entity.
  std::vector<Ref<AnimationClip>> clips;

  void DeclareFields(FieldList& f) override;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  /// Starts (or restarts) every one-shot clip of this trigger.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  /// Any clip moving the transform now.
  bool IsPlaying() const;
  bool IsPlaying(const std::string& parameter) const;

 protected:
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  struct Playing {
    Ref<AnimationClip> clip;
    float time;
  };
  /// Calls `visit` with each clip it plays, without making a list.
  template <class Visit>
  void ForEachClip(Visit visit) const;
  void Apply(glm::vec3 offset, glm::vec3 scale);

  std::map<std::string, bool, std::less<>> bools_;
  std::vector<Playing> playing_;
  glm::vec3 appliedDelta_{0.0f};  // in the parent's axes
  glm::vec3 appliedScale_{1.0f};
};

}  // namespace engine
