#pragma once

#include "engine/core/object/component.h"
#include "engine/math/camera_projection.h"
#include "engine/render/draw_list.h"

namespace engine {

/// A view of the world from its entity's transform (looking along +Z). Cameras draw in order
/// of depth, lowest first, each into its viewport; one with clearSolid paints its viewport
/// with backgroundColor first, otherwise it draws over what lower cameras left.
class Camera : public Component {
  SCRAPLINE_COMPONENT(Camera)
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;      ///< Vertical, degrees.
  float orthographicSize = 5.0f;  ///< Half the visible height, world units.
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  /// x, y, width, height in fractions of the screen, origin bottom left.
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  float depth = 0.0f;
  bool clearSolid = true;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  /// Bit n set: objects on layer n are drawn. -1 draws every layer, 0 none.
  std::int32_t cullingMask = -1;

  void DeclareFields(FieldList& f) override;

  Viewport GetViewport() const { return {viewport.x, viewport.y, viewport.z, viewport.w}; }
  void SetViewport(const Viewport& v) { viewport = {v.x, v.y, v.width, v.height}; }
  CameraPose Pose() const;
  CameraProjection Projection() const;
  CameraView View() const;

  /// Pixels from the bottom left of the screen, and distance in front of the camera in z.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  Ray RayThroughScreenPoint(glm::vec2 screenPoint) const;

  /// The camera tagged "PrimaryCamera" that is active and enabled, else the first active and
  /// enabled camera, else none.
  static Camera* Primary(World& world);
};

}  // namespace engine
