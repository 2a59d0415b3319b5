/*
 * Draws a frame's cameras with OpenGL: instanced meshes first, then blob shadows, then effect
 * triangles. Create links the three programs and sets up the shared buffers; after that each frame
 * needs BeginFrame before its DrawCamera calls, since it sets the size that viewports and
 * screenshots are measured by. Meshes are uploaded on first use and kept until the renderer dies,
 * while instance, shadow and effect data are uploaded anew for each camera. All of it needs the
 * OpenGL context to be current, the destructor included.
 */
#include "engine/render/gl_renderer.h"

#include "engine/render/gl_api.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/log.h"
#include "engine/render/gl_program.h"
#include "engine/render/png_writer.h"

namespace engine {
namespace {

// aModel fills locations 2 to 5, one per column. Normals use the inverse transpose so that uneven
// scaling keeps them square to the surface: stretching x by 2 turns the normal (1,1,0) into
// (0.5,1,0), still perpendicular to the stretched edge (2,-1,0).
const char* const MESH_VS = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  gl_Position = uViewProj * world;
}
)";

const char* const MESH_FS = R"(in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform int uFlat;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (uFlat != 0) n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  vec3 toEye = normalize(uEye - vWorld);
  if (dot(n, toEye) < 0.0 && uFlat != 0) n = -n;
  float diffuse = max(dot(n, -uLightDir), 0.0);
  // Sky above, warm bounce from the ground below: keeps the shaded sides of toys readable.
  vec3 ambient = uAmbient * mix(0.75, 1.1, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.15;
  vec3 color = uBaseColor.rgb * (ambient + uLightColor * diffuse) + uEmission + rim;
  fragColor = vec4(color, uBaseColor.a);
}
)";

// aBlob holds the centre in xyz and the radius in w. The quad lies flat in the xz plane, lifted by
// 0.01 so that it does not flicker against a surface at the blob's own height.
const char* const SHADOW_VS = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aBlob;
layout(location = 2) in float aAlpha;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vAlpha;
void main() {
  vCorner = aCorner;
  vAlpha = aAlpha;
  vec3 p = vec3(aBlob.x + aCorner.x * aBlob.w, aBlob.y + 0.01, aBlob.z + aCorner.y * aBlob.w);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Full strength out to 0.35 of the radius, half at 0.675 and gone at 1. The quad's corners lie
// about 1.41 from the centre, so they are discarded and the shadow comes out round.
const char* const SHADOW_FS = R"(in vec2 vCorner;
in float vAlpha;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vAlpha * (1.0 - smoothstep(0.35, 1.0, d));
  if (a <= 0.0) discard;
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Positions arrive already in world space, so there is no model matrix.
const char* const EFFECT_VS = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vCorner;
void main() {
  vColor = aColor;
  vCorner = aCorner;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Fades by the distance of vCorner from zero, starting at 0.55. Triangles whose vertices all have
// a zero corner keep their full alpha throughout.
const char* const EFFECT_FS = R"(in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vCorner)));
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Plain names without a destructor, so copies are harmless; Impl deletes the objects.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

// Uniform locations, looked up once when the programs are linked.
struct MeshUniforms {
  // OpenGL ignores writes to location -1, so a uniform the shader compiler dropped needs no
  // special case.
  GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, eye = -1;
  GLint baseColor = -1, emission = -1, flat = -1;
};

}  // namespace

struct GlRenderer::Impl {
  GLuint meshProgram = 0, shadowProgram = 0, effectProgram = 0;
  MeshUniforms mesh;
  GLint shadowViewProj = -1, effectViewProj = -1;
  GLuint instanceVbo = 0;
  GLuint shadowVao = 0, shadowQuadVbo = 0, shadowInstanceVbo = 0;
  GLuint effectVao = 0, effectVbo = 0;
  std::unordered_map<MeshDesc, GpuMesh, MeshDescHash> meshes;
  glm::ivec2 size{1, 1};
  // Kept between cameras and frames to reuse their memory.
  std::vector<EffectVertex> effectScratch;
  std::vector<BlobShadow> shadowScratch;

  // Also cleans up when Create gives up halfway: names not yet generated are still 0, which the
  // glDelete calls ignore. The counts 4 and 2 must follow the arrays they go with.
  ~Impl() {
    for (auto& [desc, m] : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    GLuint buffers[] = {instanceVbo, shadowQuadVbo, shadowInstanceVbo, effectVbo};
    glDeleteBuffers(4, buffers);
    GLuint arrays[] = {shadowVao, effectVao};
    glDeleteVertexArrays(2, arrays);
    glDeleteProgram(meshProgram);
    glDeleteProgram(shadowProgram);
    glDeleteProgram(effectProgram);
  }

  // Returns the cached mesh, building and uploading it the first time a description is seen.
  // instanceVbo must exist by then, because the vertex array records it as the source of the model
  // matrix. The reference stays valid when later meshes are added, as an unordered_map does not
  // move its elements.
  GpuMesh& MeshFor(const MeshDesc& desc) {
    auto it = meshes.find(desc);
    if (it != meshes.end()) {
      return it->second;
    }
    MeshData data = BuildMesh(desc);
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    FloatVertexAttribute(0, 3, sizeof(MeshVertex), 0);
    FloatVertexAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    glGenBuffers(1, &m.ibo);
    // The vertex array remembers this binding, so it must be made while m.vao is bound, and the
    // array is unbound below before other code can change it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // The per-instance model matrix: four vec4 columns from the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Locations 2 to 5 read at byte offsets 0, 16, 32 and 48 of each 64-byte matrix, moving on
    // once per instance.
    for (GLuint col = 0; col < 4; ++col) {
      FloatVertexAttribute(2 + col, 4, sizeof(glm::mat4), sizeof(glm::vec4) * col, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    return meshes.emplace(desc, m).first->second;
  }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs in order to delete it.
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
#ifndef __EMSCRIPTEN__
  // The version comes as ten times the major number plus the minor, so 3.3 is 33.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version());
    return nullptr;
  }
#endif
  auto impl = std::make_unique<Impl>();
  impl->meshProgram = LinkGlProgram("shader", MESH_VS, MESH_FS, error);
  if (impl->meshProgram == 0) {
    return nullptr;
  }
  impl->shadowProgram = LinkGlProgram("shader", SHADOW_VS, SHADOW_FS, error);
  if (impl->shadowProgram == 0) {
    return nullptr;
  }
  impl->effectProgram = LinkGlProgram("shader", EFFECT_VS, EFFECT_FS, error);
  if (impl->effectProgram == 0) {
    return nullptr;
  }
  MeshUniforms& u = impl->mesh;
  const GLuint mesh = impl->meshProgram;
  u.viewProj = glGetUniformLocation(mesh, "uViewProj");
  u.lightDir = glGetUniformLocation(mesh, "uLightDir");
  u.lightColor = glGetUniformLocation(mesh, "uLightColor");
  u.ambient = glGetUniformLocation(mesh, "uAmbient");
  u.eye = glGetUniformLocation(mesh, "uEye");
  u.baseColor = glGetUniformLocation(mesh, "uBaseColor");
  u.emission = glGetUniformLocation(mesh, "uEmission");
  u.flat = glGetUniformLocation(mesh, "uFlat");
  impl->shadowViewProj = glGetUniformLocation(impl->shadowProgram, "uViewProj");
  impl->effectViewProj = glGetUniformLocation(impl->effectProgram, "uViewProj");
  glGenBuffers(1, &impl->instanceVbo);

  glGenVertexArrays(1, &impl->shadowVao);
  glBindVertexArray(impl->shadowVao);
  // Two triangles covering -1 to 1 on both axes; the six corners match the vertex count in
  // DrawCamera's shadow draw.
  const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenBuffers(1, &impl->shadowQuadVbo);
  glBindBuffer(GL_ARRAY_BUFFER, impl->shadowQuadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  FloatVertexAttribute(0, 2, 2 * sizeof(float), 0);
  glGenBuffers(1, &impl->shadowInstanceVbo);
  glBindBuffer(GL_ARRAY_BUFFER, impl->shadowInstanceVbo);
  // Reads the first four floats of BlobShadow as centre and radius, so the order of its fields is
  // part of the shader's input.
  FloatVertexAttribute(1, 4, sizeof(BlobShadow), 0, 1);
  FloatVertexAttribute(2, 1, sizeof(BlobShadow), offsetof(BlobShadow, alpha), 1);

  glGenVertexArrays(1, &impl->effectVao);
  glBindVertexArray(impl->effectVao);
  glGenBuffers(1, &impl->effectVbo);
  glBindBuffer(GL_ARRAY_BUFFER, impl->effectVbo);
  FloatVertexAttribute(0, 3, sizeof(EffectVertex), 0);
  FloatVertexAttribute(1, 4, sizeof(EffectVertex), offsetof(EffectVertex, color));
  FloatVertexAttribute(2, 2, sizeof(EffectVertex), offsetof(EffectVertex, corner));
  glBindVertexArray(0);
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

void GlRenderer::BeginFrame(glm::ivec2 size) {
  // At least one pixel each way, so a window of size zero gives no empty viewport or division by
  // zero.
  impl_->size = glm::max(size, glm::ivec2(1));
  stats_ = {};
  // DrawCamera leaves the scissor test on, and glClear obeys it: without this only the last
  // camera's rectangle would be cleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, impl_->size.x, impl_->size.y);
  glClearColor(0, 0, 0, 1);
  SetClearDepthFar();
  // Clearing depth has no effect while depth writes are masked off.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawCamera(const CameraView& camera, const DrawList& list) {
  Impl& g = *impl_;
  glm::vec2 screen(g.size);
  glm::vec4 rect = camera.projection.viewport.PixelRect(screen);
  GLint x = static_cast<GLint>(rect.x), y = static_cast<GLint>(rect.y);
  GLsizei w = static_cast<GLsizei>(rect.z), h = static_cast<GLsizei>(rect.w);
  if (w <= 0 || h <= 0) {
    return;
  }
  ++stats_.cameras;
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  // glClear ignores the viewport, so the scissor is what keeps this camera's clear inside its own
  // rectangle.
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  // Depth is cleared for each camera, so a later one draws over earlier ones; without clearSolid
  // their colours stay visible behind it.
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  if (camera.clearSolid) {
    glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b,
                 camera.clearColor.a);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  glClear(clear);
  // A camera that shows no layers still clears its rectangle.
  if (camera.cullingMask == 0) {
    return;
  }

  glm::mat4 viewProj =
      ProjectionMatrix(camera.projection, ViewportAspect(camera.projection, screen)) *
      ViewMatrix(camera.pose);
  const Lighting& light = list.lighting;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Meshes are wound counter-clockwise seen from outside in a right-handed sense; the
  // left-handed projection mirrors that, so front faces show clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glUseProgram(g.meshProgram);
  const MeshUniforms& u = g.mesh;
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  // Normalising a zero vector would give NaN and spoil the whole picture, so a light without a
  // direction shines straight down.
  glm::vec3 dir =
      glm::length(light.direction) > 0 ? glm::normalize(light.direction) : glm::vec3(0, -1, 0);
  glUniform3fv(u.lightDir, 1, glm::value_ptr(dir));
  glUniform3f(u.lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
              light.color.b * light.intensity);
  glUniform3f(u.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
  glUniform3fv(u.eye, 1, glm::value_ptr(camera.pose.position));

  for (const DrawBatch& batch : BuildBatches(list.meshes, camera.cullingMask)) {
    GpuMesh& mesh = g.MeshFor(batch.mesh);
    // Needed even right after MeshFor, which leaves the buffer binding alone when the mesh is
    // cached. Giving the same buffer new storage keeps the vertex arrays valid and spares the
    // driver from waiting for earlier draws that still read the old data.
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.models.size() * sizeof(glm::mat4)),
                 batch.models.data(), GL_STREAM_DRAW);
    const MaterialLook& look = batch.look;
    glUniform4f(u.baseColor, look.baseColor.r, look.baseColor.g, look.baseColor.b,
                look.baseColor.a);
    glUniform3f(u.emission, look.emission.r, look.emission.g, look.emission.b);
    glUniform1i(u.flat, look.flatShading ? 1 : 0);
    // See-through meshes (drawn last) blend without writing depth, so overlapping ones at
    // the same height (range rings) neither hide each other nor fight in stripes.
    bool transparent = look.IsTransparent();
    if (transparent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.models.size()));
    if (transparent) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(batch.models.size());
    // A mesh of 36 indices drawn 10 times counts 12 * 10 = 120 triangles.
    stats_.triangles += mesh.indexCount / 3 * static_cast<int>(batch.models.size());
  }

  // Shadows and effects blend over the finished meshes. The depth test stays on, so meshes in
  // front still hide them, but they write no depth and so do not cut into each other; culling is
  // off so that either side of a triangle shows.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  std::vector<BlobShadow>& shadows = g.shadowScratch;
  BuildBlobShadows(list.meshes, camera.cullingMask, light, shadows);
  if (!shadows.empty()) {
    glUseProgram(g.shadowProgram);
    glUniformMatrix4fv(g.shadowViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(g.shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.shadowInstanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(BlobShadow)),
                 shadows.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows.size()));
    ++stats_.drawCalls;
  }

  // Emptied first so that one camera's triangles are not drawn again for the next; clear keeps the
  // capacity.
  g.effectScratch.clear();
  BuildEffectTriangles(list, camera, g.effectScratch);
  if (!g.effectScratch.empty()) {
    glUseProgram(g.effectProgram);
    glUniformMatrix4fv(g.effectViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(g.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.effectVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(g.effectScratch.size() * sizeof(EffectVertex)),
                 g.effectScratch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.effectScratch.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(g.effectScratch.size() / 3);
  }
  // Puts back the state the next camera's opaque meshes rely on. The scissor test is left on.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Reads the area of the last BeginFrame from the back buffer, so it must run before the buffers
// are swapped. Rows come bottom first, four bytes to a pixel: 540 by 960 gives 2,073,600 bytes.
glm::ivec2 GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba) const {
  glm::ivec2 size = impl_->size;
  // Widened before multiplying, so that large sizes do not overflow int.
  rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  glDisable(GL_SCISSOR_TEST);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return size;
}

bool GlRenderer::SaveScreenshot(const std::string& path, std::string& error) const {
  std::vector<std::uint8_t> pixels;
  glm::ivec2 size = ReadPixels(pixels);
  return WritePng(path, size.x, size.y, pixels, true, error);
}

}  // namespace engine
