#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Compiles a vertex and a fragment shader and links them into a program; needs a current
/// OpenGL context. Returns the program name (a GLuint), or 0 with `error` saying what failed,
/// led by `label` ("UI shader does not compile: ...").
unsigned int LinkGlProgram(const char* label, const char* vertexSource, const char* fragmentSource,
                           std::string& error);

/// Feeds vertex attribute `index` of the bound vertex array with `components` floats read
/// `offset` bytes into each `stride`-byte element of the bound array buffer, and enables it.
/// `divisor` 1 advances it once per instance instead of once per vertex.
void FloatVertexAttribute(unsigned int index, int components, std::size_t stride,
                          std::size_t offset, unsigned int divisor = 0);

}  // namespace engine
