#pragma once

#include <string>

namespace engine {

/// Compiles a vertex and a fragment shader and links them into a program; needs a current
/// OpenGL context. Returns the program name (a GLuint), or 0 with `error` saying what failed,
/// led by `label` ("UI shader does not compile: ...").
unsigned int LinkGlProgram(const char* label, const char* vertexSource, const char* fragmentSource,
                           std::string& error);

}  // namespace engine
