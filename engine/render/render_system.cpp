/*
 * Collects the drawable components of a world into one draw list and has the renderer draw that
 * list once for each enabled camera. Overlays follow, and their draw calls are added to the
 * frame's statistics. The system owns neither the renderer nor the overlays, so SetRenderer and
 * RemoveOverlay must be called before those objects die.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/scene/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/trail_renderer.h"

namespace engine {

void RenderSystem::Gather(World& world, DrawList& list) {
  list.Clear();
  // One light is used: the first enabled one found replaces these defaults, and any further lights
  // are ignored.
  list.lighting = Lighting{};
  for (Light* light : world.FindComponents<Light>()) {
    if (light->IsEnabled()) {
      list.lighting = light->ToLighting();
      break;
    }
  }
  for (MeshRenderer* r : world.FindComponents<MeshRenderer>()) {
    if (!r->IsEnabled()) {
      continue;
    }
    list.meshes.push_back({r->Mesh(), r->Look(), r->GetTransform().LocalToWorld(),
                           1u << r->GetEntity().Layer(), r->castShadows});
  }
  for (LineRenderer* l : world.FindComponents<LineRenderer>()) {
    if (!l->IsEnabled()) {
      continue;
    }
    Ribbon ribbon = l->BuildRibbon();
    // A line or trail without points is left out, so the renderer gets no empty ribbon.
    if (!ribbon.points.empty()) {
      list.ribbons.push_back(std::move(ribbon));
    }
  }
  for (TrailRenderer* t : world.FindComponents<TrailRenderer>()) {
    if (!t->IsEnabled()) {
      continue;
    }
    Ribbon ribbon = t->BuildRibbon();
    if (!ribbon.points.empty()) {
      list.ribbons.push_back(std::move(ribbon));
    }
  }
  for (ParticleEffect* p : world.FindComponents<ParticleEffect>()) {
    if (p->IsEnabled()) {
      p->AppendBillboards(list.billboards);
    }
  }
}

std::vector<Camera*> RenderSystem::CamerasInDrawOrder(World& world) {
  std::vector<Camera*> cameras;
  for (Camera* c : world.FindComponents<Camera>()) {
    if (c->IsEnabled()) {
      cameras.push_back(c);
    }
  }
  // The sort must be stable, or cameras of equal depth could change places and paint over each
  // other differently.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

void RenderSystem::SetRenderer(GlRenderer* renderer) {
  // Setting the same renderer again must not make the overlays throw away GL objects that are
  // still good.
  if (renderer == renderer_) {
    return;
  }
  // Overlay GL objects belong to the old context; free them while it still exists.
  if (renderer_ != nullptr) {
    for (RenderOverlay* overlay : overlays_) {
      overlay->ReleaseGpu();
    }
  }
  renderer_ = renderer;
}

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
  if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) {
    overlays_.push_back(overlay);
  }
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void RenderSystem::OnDraw(World& world) {
  if (renderer_ == nullptr) {
    return;
  }
  // The list is a member that is refilled each frame and shared by all cameras, so the world is
  // searched once however many cameras there are.
  Gather(world, list_);
  renderer_->BeginFrame(framebufferSize_);
  for (Camera* camera : CamerasInDrawOrder(world)) {
    renderer_->DrawCamera(camera->View(), list_);
  }
  // The renderer's numbers are copied after the last camera, and the overlay counts are added to
  // the copy. Taking them later would overwrite those counts.
  stats_ = renderer_->Stats();
  for (RenderOverlay* overlay : overlays_) {
    overlay->DrawOverlay(world, framebufferSize_);
    stats_.overlayDrawCalls += overlay->LastDrawCalls();
  }
}

}  // namespace engine
