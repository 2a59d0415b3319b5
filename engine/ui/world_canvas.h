#pragma once

#include <glm/glm.hpp>

#include "engine/math/camera_projection.h"

namespace engine {

class Canvas;
class UiPainter;
class World;
struct UiDrawList;

/// Where a world-space canvas lies in the scene this frame: the canvas point (u, v), in
/// canvas units from the lower left corner of its rectangle, is at origin + u·axisX + v·axisY.
struct WorldCanvasPlacement {
  glm::vec3 origin{0.0f};
  glm::vec3 axisX{1.0f, 0.0f, 0.0f};  ///< world offset of one canvas unit to the right
  glm::vec3 axisY{0.0f, 1.0f, 0.0f};  ///< world offset of one canvas unit up
  glm::vec2 size{0.0f};               ///< the canvas rectangle, canvas units

  glm::vec3 WorldPoint(glm::vec2 canvasPoint) const {
    return origin + axisX * canvasPoint.x + axisY * canvasPoint.y;
  }
};

/// Places a world-space canvas: its pivot at its entity's position, `worldUnitsPerUnit`
/// times the entity's scale per canvas unit, turned like the camera (`faceCamera`) or like
/// its entity.
WorldCanvasPlacement PlaceWorldCanvas(const Canvas& canvas, const CameraPose& camera);

/// Appends every active world-space canvas the camera sees to `out`, projected to screen
/// pixels, farthest first so that nearer labels cover farther ones. They are drawn over the
/// 3D picture without a depth test. A canvas reaching behind the camera's near plane, or
/// wholly off the screen, is left out.
void AddWorldCanvases(World& world, UiPainter& painter, const CameraPose& pose,
                      const CameraProjection& projection, glm::vec2 screenSize, UiDrawList& out);

}  // namespace engine
