#pragma once

#include <string>
#include <vector>

#include "engine/core/object/ref.h"
#include "engine/core/scene/system.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Canvas;
enum class CanvasMode;
struct CanvasScale;
class Visual;
class Pointer;
class ScrollView;
class Control;
class Entity;

/// One frame's view of the primary pointer, in screen pixels with the origin bottom left.
struct PointerSample {
  glm::vec2 position{0.0f};
  bool down = false;  ///< pressed in this frame
  bool held = false;  ///< still pressed at the end of this frame
  bool up = false;    ///< released in this frame
};

/// A drawn UI element of a canvas, in drawing order.
struct UiElement {
  Visual* visual;
  Rect screenRect;
  /// Clipping by scroll views above it (screen pixels); `clipped` false means none.
  Rect clip;
  bool clipped = false;
  /// Pixels per canvas unit (text is rasterised at its font size times this).
  float scale = 1.0f;
};

/// Appends the drawn elements of `canvas`'s tree (active entities, enabled graphics with a
/// UiRect) in drawing order, mapped to pixels by `scale`.
void CollectCanvasElements(Canvas& canvas, const CanvasScale& scale, std::vector<UiElement>& out);

/// An enabled canvas of `mode` that is not inside another canvas (an inner canvas belongs to
/// the outer one's tree and is drawn with it).
bool IsRootCanvas(const Canvas& canvas, CanvasMode mode);

/// The UI event system and screen mapping. It knows the screen and the game area (the
/// camera's picture), routes the primary pointer to the topmost UI element that takes it,
/// sends pointer-down events, presses, drags and clicks (press and release on the same
/// control), and drags scroll views.
class UiSystem : public System {
 public:
  /// Pixels a press may move before a scroll view under it takes the drag over.
  static constexpr float DRAG_THRESHOLD = 12.0f;

  /// `pointer` (may be null) is read in OnInput each frame; it must outlive the system.
  explicit UiSystem(const Pointer* pointer = nullptr);

  /// Fixes the screen in pixels and the game area inside it that screen canvases cover, and
  /// stops following the world's screen (tests; FollowScreen turns following back on).
  void SetScreen(glm::vec2 screenSize, const Rect& gameArea);
  /// As above, with the game area fitted to the reference aspect (bars where needed).
  void SetScreen(glm::vec2 screenSize);
  glm::vec2 ScreenSize() const { return screenSize_; }
  const Rect& GameArea() const { return gameArea_; }

  /// Follow the world's screen (the default): before routing input each frame, the screen
  /// is the input system's screen size and the game area the main camera's viewport in
  /// pixels (the letterboxed or pillarboxed picture); with no camera, the screen fitted to
  /// the reference aspect. So a resized window or a changed viewport is followed at once.
  void FollowScreen() { followsScreen_ = true; }
  bool FollowsScreen() const { return followsScreen_; }
  /// Reads the world's screen now when following it (see FollowScreen); else does nothing.
  void RefreshScreen(World& world);

  void OnInput(World& world) override;
  /// Routes one frame of pointer input (OnInput calls it with the real pointer).
  void ProcessPointer(World& world, const PointerSample& pointer);

  /// Every element of active screen canvases in drawing order (lowest sorting order first,
  /// then depth first through each canvas: later siblings draw over earlier ones).
  std::vector<UiElement> CollectElements(World& world) const;
  /// The same into `out` (cleared first), so a caller drawing every frame can keep its buffer.
  void CollectElements(World& world, std::vector<UiElement>& out) const;
  /// The graphics under a screen point that take rays, topmost first.
  std::vector<Visual*> VisualsAt(World& world, glm::vec2 screenPoint) const;
  /// Whether any UI element lies under the pointer's last position.
  bool IsPointerOverUI(World& world) const;
  bool IsPointOverUI(World& world, glm::vec2 screenPoint) const {
    return !VisualsAt(world, screenPoint).empty();
  }

  /// Whether the pointer can be aimed at `entity`: it is shown (active, on an enabled screen
  /// canvas), has a rectangle whose centre is on the screen, and is not a control (or
  /// inside one) that is not interactable. Fills `centre` (screen pixels) on success, else
  /// `error` ("is hidden", "is not interactable", ...). Covering elements are not looked at.
  bool AimAt(Entity& entity, glm::vec2& centre, std::string& error) const;
  /// The element the pointer would reach at a screen point: the topmost raycast target's
  /// entity, or nullptr.
  Entity* TopmostAt(World& world, glm::vec2 screenPoint) const;

  /// Presses and releases at the centre of `entity`'s rectangle through the normal routing,
  /// at once. Fails (false, with `error`) when AimAt fails or another element covers its
  /// centre; then nothing is clicked.
  bool ClickAtCentre(World& world, Entity& entity, std::string& error);

  /// The control the pointer currently holds, or nullptr.
  Control* PressedControl() const { return pressed_.Get(); }

  /// Raised when a button is clicked or a toggle switched, before the control's own
  /// listeners run, so that one listener gives every control of the game its feedback.
  UiEvent<const Control&> controlUsed;

 private:
  const Pointer* pointer_;
  bool followsScreen_ = true;
  glm::vec2 screenSize_{1080.0f, 1920.0f};
  Rect gameArea_{0.0f, 0.0f, 1080.0f, 1920.0f};
  glm::vec2 lastPosition_{-1e9f, -1e9f};
  Ref<Control> pressed_;
  Ref<ScrollView> scrolling_;
  glm::vec2 pressStart_{0.0f};
  glm::vec2 previousPosition_{0.0f};
  bool dragging_ = false;
};

}  // namespace engine
