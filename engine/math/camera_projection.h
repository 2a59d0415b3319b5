#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/ray.h"
#include "engine/math/viewport.h"

namespace engine {

/// Where a camera stands and where it looks: it looks along rotation × (0, 0, 1) with
/// rotation × (0, 1, 0) up (+X right, +Y up, +Z forward; left-handed).
struct CameraPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// How a camera projects the world onto its viewport.
struct CameraProjection {
  float fieldOfView = 60.0f;  ///< Vertical, in degrees (perspective only).
  float nearClip = 0.3f;      ///< World units in front of the camera.
  float farClip = 1000.0f;    ///< World units in front of the camera.
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< Half the visible height in world units (orthographic).
  Viewport viewport;
};

/// World to camera space (left-handed: the camera looks down +Z).
glm::mat4 ViewMatrix(const CameraPose& pose);
/// Camera space to clip space for a picture of the given width ÷ height (OpenGL depth range).
glm::mat4 ProjectionMatrix(const CameraProjection& projection, float aspect);
/// Width ÷ height of the camera's picture on a screen of `screenSize` pixels.
float ViewportAspect(const CameraProjection& projection, glm::vec2 screenSize);

/// A world point as seen on the screen: x and y in pixels from the bottom left of the screen
/// (not of the viewport), z the distance in world units in front of the camera (negative
/// behind it).
glm::vec3 WorldToScreen(const CameraPose& pose, const CameraProjection& projection,
                        glm::vec2 screenSize, const glm::vec3& worldPoint);

/// The ray from the camera through a screen point given in pixels from the bottom left of the
/// screen. It starts on the near plane and its direction is unit length.
Ray RayThroughScreenPoint(const CameraPose& pose, const CameraProjection& projection,
                          glm::vec2 screenSize, glm::vec2 screenPoint);

}  // namespace engine
