/*
 * Builds OpenGL programs from shader source and describes float vertex attributes. LinkGlProgram
 * compiles both stages through Compile, which reports failure as 0 plus a message, and on each
 * failing path it deletes what it had created, so the caller has nothing to release.
 */
#include "engine/render/gl_program.h"

#include "engine/render/gl_api.h"

namespace engine {
namespace {

GLuint Compile(const char* label, GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  // The preamble goes first because GLSL accepts nothing but blanks and comments before #version.
  const char* parts[] = {SHADER_PREAMBLE, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Longer logs are cut to 1023 characters and a terminator.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(label) + " does not compile: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

unsigned int LinkGlProgram(const char* label, const char* vertexSource, const char* fragmentSource,
                           std::string& error) {
  GLuint v = Compile(label, GL_VERTEX_SHADER, vertexSource, error);
  if (v == 0) {
    return 0;
  }
  GLuint f = Compile(label, GL_FRAGMENT_SHADER, fragmentSource, error);
  if (f == 0) {
    glDeleteShader(v);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion; OpenGL frees them together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string(label) + " program does not link: " + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

void FloatVertexAttribute(unsigned int index, int components, std::size_t stride,
                          std::size_t offset, unsigned int divisor) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        // OpenGL takes the offset into the bound buffer as a pointer.
                        reinterpret_cast<void*>(offset));  // NOLINT(performance-no-int-to-ptr)
  // Zero leaves the divisor as it is, which is per vertex on a fresh vertex array but would not
  // reset an attribute already made per instance.
  if (divisor != 0) {
    glVertexAttribDivisor(index, divisor);
  }
}

}  // namespace engine
