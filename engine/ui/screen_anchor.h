#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"

namespace engine {

/// Keeps a screen-space UI element over a point of the 3D scene: every frame its pivot goes
/// where the main camera sees `target` (or, without one, the first active object tagged
/// `targetTag`, followed until it stops being active), raised by `worldOffset`. With nothing to
/// follow, or the point behind the camera, the element stays where it is. With `bounds` the pivot
/// is kept inside that element's rectangle (the nearest point of it). Markers that other UI points
/// at use it.
class ScreenAnchor : public Component {
  SCRAPLINE_COMPONENT(ScreenAnchor)

 public:
  Ref<Entity> target;
  std::string targetTag;
  glm::vec3 worldOffset{0.0f};
  Ref<Entity> bounds;  ///< a UI element of the same canvas, or none

  void DeclareFields(FieldList& f) override;

  /// Moves the element now (the per-frame hook calls it).
  void Follow();

 protected:
  void OnFrame() override { Follow(); }

 private:
  Entity* Followed();

  Ref<Entity> found_;  // the tagged object followed, while it stays active
  // The canvas point it was last placed for and where that put it, so that a marker over a
  // still object (and a still camera) skips the layout work.
  bool placed_ = false;
  glm::vec2 placedFor_{0.0f};
  const Entity* placedWithin_ = nullptr;  // compared only, never followed
  glm::vec2 placedAt_{0.0f};
};

}  // namespace engine
