#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class PointerEventKind { Down, Move, Up, Cancel };

/// Where pointer events come from: the mouse's first button, or one finger of a touch screen.
constexpr std::int64_t POINTER_SOURCE_MOUSE = -1;

/// One raw pointer event, already in pixels with the origin at the bottom left of the window.
struct PointerEvent {
  PointerEventKind kind = PointerEventKind::Move;
  glm::vec2 position{0.0f};
  /// POINTER_SOURCE_MOUSE, or the finger id of a touch.
  std::int64_t source = POINTER_SOURCE_MOUSE;
};

/// The primary pointer: the first mouse button or the first finger that touches. Events are
/// queued as they arrive and applied at the start of the next frame, so that "down" and "up"
/// are true for exactly the frame in which they happened, even when both happen in one frame.
/// A press that comes after a release within one frame is kept for the next frame, and so is
/// a move that comes after a press or a release: a frame sees them where they happened.
class Pointer {
 public:
  void Queue(const PointerEvent& event) { pending_.push_back(event); }

  /// Applies the queued events; call once at the start of every frame.
  void BeginFrame();

  /// Pressed during this frame.
  bool IsDown() const { return down_; }
  /// Still pressed at the end of this frame's events.
  bool IsHeld() const { return held_; }
  /// Released (or cancelled) during this frame.
  bool IsUp() const { return up_; }
  /// Last known position in pixels, origin bottom left. Outside the window while dragging out.
  glm::vec2 Position() const { return position_; }

  /// Ends a press that can no longer finish normally (focus lost, device gone) with an up at
  /// the last position, applied at the next frame. Does nothing when nothing is held by then.
  void CancelHeld() { Queue({PointerEventKind::Cancel}); }

 private:
  std::vector<PointerEvent> pending_;
  bool down_ = false;
  bool held_ = false;
  bool up_ = false;
  glm::vec2 position_{0.0f};
  std::int64_t owner_ = POINTER_SOURCE_MOUSE;
};

}  // namespace engine
