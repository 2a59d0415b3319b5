#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Pointer;

/// `Back`: Escape, or a phone's back button (which SDL reports as a key). `KeyDown`: any other
/// key.
enum class WindowEventKind {
  Quit,
  Resized,
  Minimised,
  Restored,
  FocusLost,
  FocusGained,
  Back,
  KeyDown
};

struct WindowEvent {
  WindowEventKind kind;
  glm::ivec2 size{0};  ///< New size in pixels (Resized).
  std::string key;     ///< The key's name, such as "F3" (KeyDown; repeats are not reported).
};

struct WindowOptions {
  std::string title;
  glm::ivec2 size{540, 960};
  bool resizable = true;
  bool vsync = true;
};

/// The program's one window with its OpenGL 3.3 core context, made current on creation.
class Window {
 public:
  /// Opens the window; on failure returns nullptr and fills error.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Reads every waiting event: window events are appended to `out`, pointer events go to
  /// `pointer` in pixels with the origin at the bottom left.
  void PumpEvents(std::vector<WindowEvent>& out, Pointer& pointer);
  /// Drawable size in pixels.
  glm::ivec2 Size() const;
  bool IsMinimised() const;
  /// Shows the drawn frame.
  void Present();

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
