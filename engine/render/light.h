#pragma once

#include "engine/core/object/component.h"
#include "engine/render/draw_list.h"

namespace engine {

/// The scene's sun: a directional light shining along its entity's forward axis, with the
/// ambient light and the blob shadows that set objects on the ground. The first active one
/// lights the frame.
class Light : public Component {
  SCRAPLINE_COMPONENT(Light)
 public:
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 0.85f;
  Color ambientColor{0.42f, 0.45f, 0.5f, 1.0f};
  /// Darkness of the blob under each object, 0 (none) to 1.
  float shadowStrength = 0.45f;
  /// World height of the ground the shadows lie on.
  float groundHeight = 0.0f;

  void DeclareFields(FieldList& f) override;
  Lighting ToLighting() const;
};

}  // namespace engine
