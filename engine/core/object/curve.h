#pragma once

#include <vector>

namespace engine {

/// A keyframed curve evaluated with cubic Hermite segments between keys; constant
/// before the first and after the last key. Keys are kept sorted by time.
class Curve {
 public:
  struct Key {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };

  Curve() = default;
  explicit Curve(std::vector<Key> keys);
  /// A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  const std::vector<Key>& Keys() const { return keys_; }
  void SetKeys(std::vector<Key> keys);
  bool Empty() const { return keys_.empty(); }
  friend bool operator==(const Curve&, const Curve&) = default;

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
