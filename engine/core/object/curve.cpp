/*
 * Evaluates a keyed curve by cubic Hermite interpolation and holds the end values outside the key
 * range. The constructor and Linear both go through SetKeys, whose sorting the binary search in
 * Evaluate depends on.
 */
#include "engine/core/object/curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Key> keys) {
  SetKeys(std::move(keys));
}

void Curve::SetKeys(std::vector<Key> keys) {
  keys_ = std::move(keys);
  // A stable sort keeps keys of equal time in the order given, so inner keys (0.5, 0) and (0.5, 1)
  // form a step that reads 1 at 0.5.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) {
    return 0.0f;
  }
  // Written so that a NaN time reads as before the first key instead of past the last one.
  if (!(time > keys_.front().time)) {
    return keys_.front().value;
  }
  if (time >= keys_.back().time) {
    return keys_.back().value;
  }
  // The two range checks above guarantee a key on either side, so next is neither the first key
  // nor the end.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float dt = b.time - a.time;
  if (dt <= 0.0f) {
    return b.value;
  }
  const float s = (time - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs 0..1, hence the factor dt. Linear(0, 0, 2,
  // 4) at time 1 gives 0.5 + 2 - 0.5 = 2.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
