/*
 * Times one frame of a running turret battle with Google Benchmark. The fixture's constructor
 * silences the log, builds physics, templates, turrets and enemies in code, starts the battle and
 * steps it into full fire. The benchmark function then times only further steps of the same world,
 * so each iteration carries on from the state the last one left.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/object/layer_set.h"
#include "engine/core/scene/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/log.h"
#include "engine/render/trail_renderer.h"
#include "engine/store/store.h"
#include "game/core/game_manager.h"
#include "game/enemy/enemy.h"
#include "game/turret/bullet.h"
#include "game/turret/bullet_effect.h"
#include "game/turret/turret.h"
#include "game/turret/turret_weapon.h"

namespace {

constexpr int ENEMY_LAYER = 10;
constexpr int TURRET_LAYER = 9;
constexpr int BULLET_LAYER = 11;
constexpr float FRAME = 1.0f / 60.0f;

// Turrets in a ring around the centre, each with two bullet weapons, shooting at enemies that
// stand inside every turret's range; the shots are well under way when measuring starts.
class TurretBattle {
 public:
  TurretBattle(int turrets, int enemies) {
    engine::Store::SetCurrent(store.get());
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    auto* physics = world.AddSystem<engine::PhysicsSystem>();
    physics->SetGravity(glm::vec3(0.0f));
    // Bullets ignore each other and the turrets, so a shot that starts beside its own turret's box
    // collider does not hit it.
    physics->SetLayerCollision(BULLET_LAYER, BULLET_LAYER, false);
    physics->SetLayerCollision(BULLET_LAYER, TURRET_LAYER, false);
    auto* manager = world.CreateEntity("GameManager")->AddComponent<game::GameManager>();
    manager->enemyLayer = engine::LayerBit(ENEMY_LAYER);
    manager->turretLayer = engine::LayerBit(TURRET_LAYER);
    engine::Entity* controller = world.CreateTemplate("Controller");
    manager->normalBattleManagerPrefab = {"Controller", controller};

    engine::Entity* bullet = world.CreateTemplate("Bullet");
    bullet->SetLayer(BULLET_LAYER);
    bullet->AddComponent<game::Bullet>()->liveTime = 1.0f;
    auto* body = bullet->AddComponent<engine::RigidBody>();
    body->hasGravity = false;
    bullet->AddComponent<engine::SphereCollider>()->radius = 0.1f;
    bullet->AddComponent<engine::TrailRenderer>();

    world.BeginDeferHooks();
    for (int i = 0; i < turrets; ++i) {
      // Spreads the turrets evenly by angle: ten of them stand 36 degrees apart, with the first at
      // (6, 0, 0).
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(turrets);
      engine::Entity* e = world.CreateEntity("Turret");
      e->SetTag("Player");
      e->SetLayer(TURRET_LAYER);
      e->GetTransform().SetPosition(glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 6.0f);
      auto* turret = e->AddComponent<game::Turret>();
      turret->rangeRadius = 8.0f;
      turret->rotateSpeed = 720.0f;
      e->AddComponent<engine::BoxCollider>();
      engine::Entity* head = world.CreateEntity("Head", e);
      turret->gunModel = head;
      for (int w = 0; w < 2; ++w) {
        engine::Entity* gun = world.CreateEntity("Gun", head);
        gun->GetTransform().SetLocalPosition(glm::vec3(w == 0 ? -0.2f : 0.2f, 0.5f, 0.0f));
        auto* weapon = gun->AddComponent<game::TurretWeapon>();
        weapon->attackFrequency = 0.25f;
        weapon->bulletSpeed = 25.0f;
        weapon->bulletPrefab = {"Bullet", bullet};
        weapon->shootPoint = gun;
        weapon->model = gun;
      }
    }
    for (int i = 0; i < enemies; ++i) {
      engine::Entity* e = world.CreateEntity("Enemy");
      e->SetTag("Enemy");
      e->SetLayer(ENEMY_LAYER);
      // Rows of four around the centre. Eight enemies cover x -1.5..1.5 and z -0.5..0.5, so the
      // farthest is about 7.6 from a turret on the ring of radius 6, inside its range of 8. More
      // enemies add rows towards +z and can leave that range.
      e->GetTransform().SetPosition(
          glm::vec3(static_cast<float>(i % 4) - 1.5f, 0.5f, static_cast<float>(i / 4) - 0.5f));
      auto* enemy = e->AddComponent<game::Enemy>();
      // Huge health and no movement keep the targets standing in range, so the load stays even
      // however many iterations run.
      enemy->health = 2000000000;
      enemy->moveSpeed = 0.0f;
      e->AddComponent<engine::CapsuleCollider>()->height = 1.0f;
      e->AddComponent<game::IceBulletEffect>()->SetEnabled(false);
      e->AddComponent<game::ElectricBulletEffect>()->SetEnabled(false);
    }
    world.EndDeferHooks();
    manager->StartNormalBattle();
    // Three times the bullets' liveTime of 1, so the first shots have run out and firing and
    // expiry overlap by the time measuring starts.
    for (int i = 0; i < 180; ++i) {
      world.Step(FRAME);  // three seconds of fire
    }
  }
  ~TurretBattle() { engine::SetLogSink({}); }

  // Declared before the world, so it is built first and destroyed last; the world is torn down
  // while its store still exists.
  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  engine::World world;
};

// One headless frame: targets, tracking, recoil, shots, bullet flight and hits.
void BM_TurretBattleFrame(benchmark::State& state) {
  TurretBattle battle(static_cast<int>(state.range(0)), 8);
  int bullets = 0;
  // Counted once, after the warm-up and before the timed loop: the counter describes the starting
  // state, not an average.
  for (game::Bullet* b : battle.world.FindComponents<game::Bullet>()) {
    bullets += b ? 1 : 0;
  }
  for (auto _ : state) {
    battle.world.Step(FRAME);
  }
  state.counters["bulletsInFlight"] = bullets;
}
BENCHMARK(BM_TurretBattleFrame)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
