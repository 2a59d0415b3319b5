#include "game/turret/turret_mover.h"

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/picture_bounds.h"
#include "game/metal/turret_metal_creator.h"
#include "game/turret/turret.h"
#include "game/turret/turret_keys.h"

namespace game {

namespace {

constexpr std::string_view TURRET_TAG = "Player";

// Without a game manager the mask is 0, which CastFromCamera answers with no hit, so nothing is
// picked.
engine::LayerSet TurretLayer() {
  const GameManager* manager = GameManager::instance.Get();
  return manager ? manager->turretLayer : 0;
}

engine::LayerSet GroundLayer() {
  const GameManager* manager = GameManager::instance.Get();
  return manager ? manager->groundLayer : 0;
}

// The first hit of a ray from the main camera through a screen point, on `mask`.
std::optional<engine::RayHit> CastFromCamera(engine::World& world, glm::vec2 screenPoint,
                                             engine::LayerSet mask) {
  engine::Camera* camera = engine::Camera::Primary(world);
  engine::PhysicsSystem* physics = world.GetSystem<engine::PhysicsSystem>();
  if (!camera || !physics || mask == 0) {
    return std::nullopt;
  }
  return physics->Raycast(camera->RayThroughScreenPoint(screenPoint), engine::INFINITE_DISTANCE,
                          mask);
}

void StorePlace(std::string_view xKey, std::string_view zKey, int32_t index, glm::vec3 pos) {
  engine::Store& store = engine::Store::Current();
  store.SetFloat(Constant::Indexed(xKey, index), pos.x);
  store.SetFloat(Constant::Indexed(zKey, index), pos.z);
}

}  // namespace

DragArea DragArea::Of(engine::World& world) {
  const engine::InputSystem& input = engine::GetInput(world);
  const float w = static_cast<float>(input.ScreenWidth());
  const float h = static_cast<float>(input.ScreenHeight());
  const float p = static_cast<float>(PillarWidth(world));
  const float l = static_cast<float>(LetterHeight(world));
  return {p - 0.038f * w, (w - p) + 0.038f * w, l + 0.037f * h, (h - l) - 0.25f * h};
}

bool StoreDroppedPlace(const engine::Entity& moved) {
  const glm::vec3 pos = moved.GetTransform().Position();
  if (const Turret* turret = moved.GetComponent<Turret>()) {
    const TurretKeys& keys = TurretKeys::Of(turret->isLegend);
    StorePlace(keys.posX, keys.posZ, turret->id, pos);
    return true;
  }
  // The metal screen's creators are dragged the same way and keep their place by index.
  if (const TurretMetalCreator* creator = moved.GetComponent<TurretMetalCreator>()) {
    StorePlace(Constant::MetalCreatorPosXData, Constant::MetalCreatorPosZData, creator->index, pos);
    return true;
  }
  return false;
}

void TurretMover::OnActivate() {
  for (engine::Entity* e : GetWorld().FindWithTag(TURRET_TAG)) {
    if (Turret* turret = e->GetComponent<Turret>()) {
      turret->ShowRange();
    }
  }
}

void TurretMover::OnDeactivate() {
  for (engine::Entity* e : GetWorld().FindWithTag(TURRET_TAG)) {
    if (Turret* turret = e->GetComponent<Turret>()) {
      turret->HideRange();
    }
  }
}

void TurretMover::OnFrame() {
  engine::World& world = GetWorld();
  const engine::InputSystem& input = engine::GetInput(world);
  const glm::vec2 pointer = input.PointerPosition();
  if (input.PointerDown()) {
    if (!movingTurret) {
      if (auto hit = CastFromCamera(world, pointer, TurretLayer()); hit && hit->entity) {
        SelectTurret(*hit->entity);
      }
    }
    // A press and its release within one frame (a quick tap on a long frame) is a tap: the
    // object is put down where it stood.
    if (!input.PointerUp()) {
      // The object stays put on the frame of the press; the drag offset is first applied on a
      // later frame.
      return;
    }
  } else if (input.PointerHeld() || input.PointerUp()) {
    // The release follows the finger too: on a long frame the last move and the lift arrive
    // together, and the object goes down where the finger left it.
    if (movingTurret && DragArea::Of(world).Contains(pointer)) {
      if (auto hit = CastFromCamera(world, pointer, GroundLayer())) {
        MoveTurret(hit->point + offset);
      }
    }
  }
  if (input.PointerUp()) {
    if (engine::Entity* moved = movingTurret.Get()) {
      DropTurret(*moved);
    }
  }
}

void TurretMover::DropTurret(engine::Entity& moved) {
  if (engine::PhysicsSystem* physics = GetWorld().GetSystem<engine::PhysicsSystem>()) {
    const glm::vec3 at = moved.GetTransform().Position();
    // The query is expected to find the moved object itself, so one result means a free place and
    // two mean a neighbour.
    if (physics->QuerySphere(at, CLEARANCE_RADIUS, TurretLayer()).size() >= 2) {
      moved.GetTransform().SetPosition(initPos);
    }
  }
  // Stored after the possible return to initPos, so the store matches where the object ends up.
  StoreDroppedPlace(moved);
  movingTurret.Reset();
}

void TurretMover::SelectTurret(engine::Entity& picked) {
  movingTurret = &picked;
  initPos = picked.GetTransform().Position();
}

void TurretMover::MoveTurret(const glm::vec3& position) {
  if (engine::Entity* moved = movingTurret.Get()) {
    moved->GetTransform().SetPosition(position);
  }
}

// The object stays where the drag left it: it neither returns to initPos nor reaches the store.
void TurretMover::DeselectTurret() {
  movingTurret.Reset();
}

std::optional<glm::vec3> TurretMover::GetRandomEmptyPos() {
  engine::World& world = GetWorld();
  engine::PhysicsSystem* physics = world.GetSystem<engine::PhysicsSystem>();
  if (!physics) {
    return std::nullopt;
  }
  const DragArea area = DragArea::Of(world);
  engine::Random& random = world.Random();
  for (int attempt = 0; attempt < MAX_PLACE_ATTEMPTS; ++attempt) {
    // One draw after the other: the order in which a call's arguments are worked out is the
    // compiler's choice, and every build must draw the same place from the same seed.
    const float y = random.Range(area.minY, area.maxY);
    const float x = random.Range(area.minX, area.maxX);
    const glm::vec2 point(x, y);
    const auto hit = CastFromCamera(world, point, GroundLayer());
    if (!hit) {
      continue;
    }
    const glm::vec3 place(hit->point.x, 0.0f, hit->point.z);
    if (physics->QuerySphere(place, CLEARANCE_RADIUS, TurretLayer()).empty()) {
      return place;
    }
  }
  return std::nullopt;
}

}  // namespace game
