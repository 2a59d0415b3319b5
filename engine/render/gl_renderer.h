#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/draw_list.h"

namespace engine {

/// Draws a DrawList with OpenGL 3.3 core. Needs the window's context to be current for its
/// whole life. Meshes are built on first use and kept; every mesh and look pair is one
/// instanced draw call, blob shadows one more, and lines, trails and particles one more.
class GlRenderer {
 public:
  /// Compiles the shaders; on failure returns nullptr and fills error.
  static std::unique_ptr<GlRenderer> Create(std::string& error);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Starts a frame on a framebuffer of `size` pixels, cleared to black.
  void BeginFrame(glm::ivec2 size);
  /// Draws what one camera sees into its viewport. Call in camera depth order.
  void DrawCamera(const CameraView& camera, const DrawList& list);
  /// What was drawn since BeginFrame.
  const DrawStats& Stats() const { return stats_; }

  /// Reads the current framebuffer as RGBA rows, bottom row first. Returns its size.
  glm::ivec2 ReadPixels(std::vector<std::uint8_t>& rgba) const;
  /// Writes the current framebuffer (before it is presented) to a PNG file.
  bool SaveScreenshot(const std::string& path, std::string& error) const;

 private:
  struct Impl;
  explicit GlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  DrawStats stats_;
};

}  // namespace engine
