// The UI pass: one dynamic vertex buffer, one shader, one draw call per clipping batch.
#include "engine/render/gl_api.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/gl_program.h"
#include "engine/ui/ui_painter.h"

namespace engine {
namespace {

// Positions arrive in framebuffer pixels with the origin at the bottom left and are mapped to clip
// space: on a screen 800 wide, x = 600 gives 600 / 800 * 2 - 1 = 0.5. The attribute locations must
// match the numbers passed to FloatVertexAttribute in Create.
const char* const VERTEX_SHADER = R"(layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in float textured;
uniform vec2 screenSize;
out vec2 vUv;
out vec4 vColor;
out float vTextured;
void main() {
  vUv = uv;
  vColor = color;
  vTextured = textured;
  gl_Position = vec4(position / screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Images and text share this shader, so both can sit in one batch. Text takes its alpha from the
// atlas's red channel, while untextured vertices use full coverage.
const char* const FRAGMENT_SHADER = R"(in vec2 vUv;
in vec4 vColor;
in float vTextured;
uniform sampler2D atlas;
out vec4 fragColor;
void main() {
  float coverage = vTextured > 0.5 ? texture(atlas, vUv).r : 1.0;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

}  // namespace

struct UiRenderer::Impl {
  GLuint program = 0, vao = 0, vbo = 0, texture = 0;
  GLint screenSizeLocation = -1;
  std::uint64_t uploadedVersion = 0;
  int textureHeight = 0;
  // Needs the GL context current. Create drops an Impl with every name still 0 when linking fails,
  // and the checks then skip all GL calls.
  ~Impl() {
    if (texture) {
      glDeleteTextures(1, &texture);
    }
    if (vbo) {
      glDeleteBuffers(1, &vbo);
    }
    if (vao) {
      glDeleteVertexArrays(1, &vao);
    }
    if (program) {
      glDeleteProgram(program);
    }
  }
};

UiRenderer::UiRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header because unique_ptr needs the complete Impl to delete it.
UiRenderer::~UiRenderer() = default;

std::unique_ptr<UiRenderer> UiRenderer::Create(std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->program = LinkGlProgram("UI shader", VERTEX_SHADER, FRAGMENT_SHADER, error);
  if (!impl->program) {
    return nullptr;
  }
  impl->screenSizeLocation = glGetUniformLocation(impl->program, "screenSize");
  // The atlas is always on texture unit 0.
  glUseProgram(impl->program);
  // glUniform1i writes to the program in use, so this must stay between the two glUseProgram
  // calls.
  glUniform1i(glGetUniformLocation(impl->program, "atlas"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &impl->vao);
  glGenBuffers(1, &impl->vbo);
  glBindVertexArray(impl->vao);
  glBindBuffer(GL_ARRAY_BUFFER, impl->vbo);
  const std::size_t stride = sizeof(UiVertex);
  FloatVertexAttribute(0, 2, stride, offsetof(UiVertex, position));
  FloatVertexAttribute(1, 2, stride, offsetof(UiVertex, uv));
  FloatVertexAttribute(2, 4, stride, offsetof(UiVertex, color));
  FloatVertexAttribute(3, 1, stride, offsetof(UiVertex, textured));
  glBindVertexArray(0);
  glGenTextures(1, &impl->texture);
  glBindTexture(GL_TEXTURE_2D, impl->texture);
  // The default minifying filter expects mipmaps; without this the texture would be incomplete, as
  // only level 0 is ever uploaded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // One zero texel gives the texture valid storage before the first atlas upload; text drawn
  // against it has zero coverage and stays invisible.
  const unsigned char blank = 0;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
  return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(impl)));
}

void UiRenderer::Draw(const UiDrawList& list, const GlyphAtlas* atlas, glm::ivec2 size) {
  drawCalls_ = 0;
  if (list.vertices.empty() || size.x <= 0 || size.y <= 0) {
    return;
  }
  Impl& g = *impl_;
  // The cameras leave their own viewports and scissors behind; the UI spans the framebuffer.
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(g.program);
  glUniform2f(g.screenSizeLocation, static_cast<float>(size.x), static_cast<float>(size.y));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  if (atlas && atlas->Version() != g.uploadedVersion) {
    // Atlas rows are tightly packed bytes. With the default alignment of 4, a width of 5 would be
    // read as rows of 8 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->Width(), atlas->Height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas->Pixels().data());
    g.uploadedVersion = atlas->Version();
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that drawing over an opaque framebuffer keeps it opaque:
  // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const UiBatch& b : list.batches) {
    if (b.vertexCount == 0) {
      continue;
    }
    // Scissor state carries over between batches, so both branches set it. Sizes are clamped
    // because glScissor rejects negative ones.
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y),
                static_cast<GLsizei>(std::max(0.0f, b.clip.width)),
                static_cast<GLsizei>(std::max(0.0f, b.clip.height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex),
                 static_cast<GLsizei>(b.vertexCount));
    ++drawCalls_;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace engine
