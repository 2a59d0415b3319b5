/*
 * Plays short procedural motions on an entity's transform. SetBool and SetTrigger put matching
 * clips into playing_; OnFrame advances each run, sums the weighted offsets, multiplies the scales
 * and hands the totals to Apply. Apply swaps the motion it added last time for the new one, so
 * appliedDelta_ and appliedScale_ must match what the transform holds at the moment.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"

namespace engine {
namespace {
constexpr float PI = 3.14159265358979f;
}

void AnimationClip::DeclareFields(FieldList& f) {
  f.Field("parameter", parameter);
  f.Field("loop", loop);
  f.Field("duration", duration).Range(0.01, 600);
  f.Field("wave", wave);
  f.Field("curve", curve);
  f.Field("positionOffset", positionOffset);
  f.Field("scaleOffset", scaleOffset);
}

// Time becomes a fraction u of the run, held to 0..1; a duration of zero or less counts as
// finished (u = 1). A curve with keys takes the place of the wave.
float AnimationClip::Weight(float t) const {
  float u = duration > 0.0f ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
  if (!curve.Empty()) {
    return curve.Evaluate(u);
  }
  switch (wave) {
    case ClipWave::Bump:
      return std::sin(PI * u);
    case ClipWave::Bounce:
      return std::fabs(std::sin(2.0f * PI * u));
    case ClipWave::Swing:
      return std::sin(2.0f * PI * u);
    // Rises in a straight line to 1 at u = 0.2, then falls as a square: u = 0.1 gives 0.5, and u =
    // 0.6 is halfway back, giving 0.25.
    case ClipWave::Punch: {
      float rise = 0.2f;
      if (u < rise) {
        return u / rise;
      }
      float back = (u - rise) / (1.0f - rise);
      return (1.0f - back) * (1.0f - back);
    }
  }
  return 0.0f;
}

void Animator::DeclareFields(FieldList& f) {
  f.Field("clips", clips);
}

template <class Visit>
void Animator::ForEachClip(Visit visit) const {
  if (clips.empty()) {
    for (const auto& c : GetEntity().Components()) {
      if (auto* clip = dynamic_cast<AnimationClip*>(c.get()); clip && !clip->IsDestroyed()) {
        visit(*clip);
      }
    }
    return;
  }
  for (const Ref<AnimationClip>& c : clips) {
    if (AnimationClip* clip = c.Get()) {
      visit(*clip);
    }
  }
}

// Only a change from false to true starts loops. Setting false stops nothing here: OnFrame lets
// the cycle run to its end, so the motion doesn't snap back halfway.
void Animator::SetBool(const std::string& name, bool value) {
  bool was = GetBool(name);
  bools_[name] = value;
  if (!value || was) {
    return;
  }
  ForEachClip([&](AnimationClip& c) {
    if (!c.loop || c.parameter != name) {
      return;
    }
    // A loop set to false and then true within one cycle is still in the list; a second entry
    // would double its motion.
    bool already = std::any_of(playing_.begin(), playing_.end(),
                               [&](const Playing& p) { return p.clip == &c; });
    if (!already) {
      playing_.push_back({&c, 0.0f});
    }
  });
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// The trigger itself isn't stored, so it has no effect on a clip added later. A clip already
// running goes back to time 0 in its own entry and never plays twice at once.
void Animator::SetTrigger(const std::string& name) {
  ForEachClip([&](AnimationClip& c) {
    if (c.loop || c.parameter != name) {
      return;
    }
    auto it = std::find_if(playing_.begin(), playing_.end(),
                           [&](const Playing& p) { return p.clip == &c; });
    if (it != playing_.end()) {
      it->time = 0.0f;
    } else {
      playing_.push_back({&c, 0.0f});
    }
  });
}

void Animator::ResetTrigger(const std::string& name) {
  // Triggers start their clips at once, so there is nothing left waiting to be reset.
  (void)name;
}

bool Animator::IsPlaying() const {
  return !playing_.empty();
}

bool Animator::IsPlaying(const std::string& parameter) const {
  return std::any_of(playing_.begin(), playing_.end(),
                     [&](const Playing& p) { return p.clip && p.clip->parameter == parameter; });
}

void Animator::OnFrame() {
  if (playing_.empty() && appliedDelta_ == glm::vec3(0.0f) && appliedScale_ == glm::vec3(1.0f)) {
    return;  // at rest: nothing to apply
  }
  float dt = GetWorld().Time().DeltaTime();
  glm::vec3 offset(0.0f), scale(1.0f);
  for (auto it = playing_.begin(); it != playing_.end();) {
    // A clip destroyed while it played simply stops.
    const AnimationClip* live = it->clip.Get();
    if (!live || live->IsDestroyed()) {
      it = playing_.erase(it);
      continue;
    }
    const AnimationClip& c = *live;
    it->time += dt;
    if (it->time >= c.duration) {
      // A loop whose parameter is still set goes round again; otherwise the run is over.
      if (c.loop && GetBool(c.parameter) && c.duration > 0.0f) {
        // Keeps the time past the end, so the rhythm doesn't drift: 0.35 s into a 0.3 s cycle goes
        // on at 0.05 s. A frame longer than several cycles works too.
        it->time = std::fmod(it->time, c.duration);
      } else {
        it = playing_.erase(it);
        continue;
      }
    }
    float w = c.Weight(it->time);
    offset += c.positionOffset * w;
    // Scales combine by multiplying: two clips at 1.2 each give 1.44.
    scale *= glm::vec3(1.0f) + c.scaleOffset * w;
    ++it;
  }
  Apply(offset, scale);
}

// Applying the neutral pose takes out the motion still added, leaving the transform where other
// code put it.
void Animator::OnDeactivate() {
  playing_.clear();
  Apply(glm::vec3(0.0f), glm::vec3(1.0f));
}

// The lower bound of 0.05 keeps every scale axis above zero, because the next call divides by the
// scale applied here. The offset is turned by the local rotation, from the entity's own axes into
// the parent's, where the local position is measured.
void Animator::Apply(glm::vec3 offset, glm::vec3 scale) {
  Transform& t = GetTransform();
  scale = glm::max(scale, glm::vec3(0.05f));
  const glm::quat& r = t.LocalRotation();
  // Take back what the last frame added, so moves made by other code in between are kept.
  glm::vec3 delta = r * offset;
  if (delta != appliedDelta_) {
    t.SetLocalPosition(t.LocalPosition() - appliedDelta_ + delta);
  }
  if (scale != appliedScale_) {
    // Going from an applied 1.2 to 1.5 divides the 1.2 out first, so a base scale of 2 goes from
    // 2.4 to 3, not to 3.6.
    t.SetLocalScale(t.LocalScale() / appliedScale_ * scale);
  }
  appliedDelta_ = delta;
  appliedScale_ = scale;
}

}  // namespace engine
