#pragma once

#include <glm/vec2.hpp>

#include "engine/core/scene/system.h"
#include "engine/input/pointer.h"

namespace engine {

/// The primary pointer and the screen size, read at the start of every frame. The main loop
/// (or a test) queues pointer events into Events(); game code reads the state.
class InputSystem : public System {
 public:
  void OnInput(World&) override {
    pointer_.BeginFrame();
    backPressed_ = backPending_;
    backPending_ = false;
  }

  /// Where raw events go between frames.
  Pointer& Events() { return pointer_; }
  const Pointer& GetPointer() const { return pointer_; }
  bool PointerDown() const { return pointer_.IsDown(); }
  bool PointerHeld() const { return pointer_.IsHeld(); }
  bool PointerUp() const { return pointer_.IsUp(); }
  /// Pixels from the bottom left of the screen.
  glm::vec2 PointerPosition() const { return pointer_.Position(); }

  /// The back key (Escape, or a phone's back button) was pressed in this frame.
  bool BackPressed() const { return backPressed_; }
  /// Reports a press of the back key; it is seen in the coming frame.
  void QueueBack() { backPending_ = true; }

  /// Pixels. Headless runs keep the default portrait size.
  glm::ivec2 ScreenSize() const { return screenSize_; }
  int ScreenWidth() const { return screenSize_.x; }
  int ScreenHeight() const { return screenSize_.y; }
  void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }

  static constexpr glm::ivec2 DEFAULT_SCREEN_SIZE{540, 960};

 private:
  Pointer pointer_;
  bool backPending_ = false;
  bool backPressed_ = false;
  glm::ivec2 screenSize_ = DEFAULT_SCREEN_SIZE;
};

/// The world's input system, added on first use so headless worlds always have one.
InputSystem& GetInput(World& world);

}  // namespace engine
