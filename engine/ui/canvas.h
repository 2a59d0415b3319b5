#pragma once

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/enum_names.h"
#include "engine/ui/canvas_scaler.h"

namespace engine {

enum class CanvasMode { ScreenSpace, WorldSpace };
SCRAPLINE_ENUM(CanvasMode, "ScreenSpace", "WorldSpace")

/// The root of a UI tree. A screen-space canvas covers the game area (the camera's
/// picture), scaled from `referenceResolution`. A world-space canvas is a rectangle in the
/// 3D scene at its entity's position, `worldUnitsPerUnit` world units per canvas unit times
/// the entity's scale (health bars, damage numbers, labels): with `faceCamera` it lies in
/// the main camera's picture plane (x right, y up on screen), otherwise in its entity's
/// x/y plane. World-space canvases draw under the screen ones and take no pointer.
class Canvas : public Component {
  SCRAPLINE_COMPONENT(Canvas)

 public:
  CanvasMode mode = CanvasMode::ScreenSpace;
  glm::vec2 referenceResolution = UI_REFERENCE_RESOLUTION;
  /// Canvases with a higher order draw on top and take the pointer first.
  std::int32_t sortingOrder = 0;
  float worldUnitsPerUnit = 0.01f;
  bool faceCamera = true;

  void DeclareFields(FieldList& f) override;

  /// Screen-space mapping onto the UI system's game area (the full reference size when
  /// there is no UI system).
  CanvasScale Scale() const;
  /// The canvas rectangle in its own units: (0, 0, width, height). A world-space canvas
  /// takes its size from its UiRect's sizeDelta; its pivot sits at the entity's
  /// position in the scene.
  Rect CanvasRect() const;
};

}  // namespace engine
