#pragma once

// The GL functions the renderer uses: OpenGL 3.3 core through libepoxy on the desktop, OpenGL
// ES 3.0 (WebGL 2) in a browser. The renderer keeps to what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

/// The lines every shader starts with; the shaders' own text is the same for both.
#ifdef __EMSCRIPTEN__
inline constexpr const char* SHADER_PREAMBLE = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* SHADER_PREAMBLE = "#version 330 core\n";
#endif

/// Clears depth to the far plane: ES has only the float form, desktop 3.3 core the double one.
inline void SetClearDepthFar() {
#ifdef __EMSCRIPTEN__
  glClearDepthf(1.0f);
#else
  glClearDepth(1.0);
#endif
}

}  // namespace engine
