// One fixed physics step of a battle-sized scene: 200 moving bodies on a ground box, with the
// queries turrets and lasers make each step, beside Bullet stepping the same bodies alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/object/entity.h"
#include "engine/core/scene/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"

namespace {

constexpr int BODIES = 200;
constexpr int OVERLAPS = 60;
constexpr int RAYS = 60;
constexpr float STEP = engine::PHYSICS_STEP;
constexpr int ENEMY_LAYER = 9;

// Bodies circle the field's centre on rings, so they keep moving and now and then meet.
glm::vec3 StartOf(int i) {
  const float angle = 0.7f * static_cast<float>(i);
  const float ring = 3.0f + 0.9f * static_cast<float>(i % 12);
  return {ring * std::cos(angle), 0.5f, ring * std::sin(angle)};
}

glm::vec3 OrbitVelocity(const glm::vec3& p, float verticalSpeed) {
  const glm::vec3 tangent = glm::normalize(glm::vec3(-p.z, 0.0f, p.x) + glm::vec3(1e-6f, 0, 0));
  return tangent * 3.0f + glm::vec3(0, verticalSpeed, 0);
}

void BM_PhysicsSystemStepWithQueries(benchmark::State& state) {
  const bool queries = state.range(0) != 0;
  engine::World world;
  auto* physics = world.AddSystem<engine::PhysicsSystem>();
  engine::Entity* ground = world.CreateEntity("Ground");
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
  std::vector<engine::RigidBody*> bodies;
  for (int i = 0; i < BODIES; ++i) {
    engine::Entity* e = world.CreateEntity("Enemy");
    e->SetLayer(ENEMY_LAYER);
    e->GetTransform().SetPosition(StartOf(i));
    e->AddComponent<engine::SphereCollider>()->SetRadius(0.45f);
    auto* body = e->AddComponent<engine::RigidBody>();
    body->SetFreezeRotation(true);
    bodies.push_back(body);
  }
  const engine::LayerSet enemies = engine::LayerBit(ENEMY_LAYER);
  std::size_t found = 0;
  for (auto _ : state) {
    for (engine::RigidBody* body : bodies) {
      body->SetVelocity(OrbitVelocity(body->GetTransform().Position(), body->Velocity().y));
    }
    if (queries) {
      for (int q = 0; q < OVERLAPS; ++q) {
        const float a = 0.1f * static_cast<float>(q);
        found += physics->QuerySphere({8 * std::cos(a), 0, 8 * std::sin(a)}, 5.0f, enemies).size();
      }
      for (int q = 0; q < RAYS; ++q) {
        const float a = 0.1f * static_cast<float>(q);
        const engine::Ray ray{{0, 0.5f, 0}, {std::cos(a), 0, std::sin(a)}};
        if (q % 2 == 0) {
          found += physics->Raycast(ray, engine::INFINITE_DISTANCE, enemies).has_value();
        } else {
          found += physics->HitsAlongRay(ray, 50.0f, enemies).size();
        }
      }
    }
    physics->OnPhysicsStep(world, STEP);
    physics->OnAfterPhysicsStep(world);
  }
  benchmark::DoNotOptimize(found);
  state.SetLabel(queries ? "200 bodies + 60 overlaps + 60 rays" : "200 bodies, no queries");
}
BENCHMARK(BM_PhysicsSystemStepWithQueries)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_BulletStepSimulationOnly(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  btBoxShape groundShape(btVector3(30, 0.5f, 30));
  btRigidBody ground(
      btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape, btVector3(0, 0, 0)));
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&ground);

  btSphereShape sphere(0.45f);
  btVector3 inertia;
  sphere.calculateLocalInertia(1.0f, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < BODIES; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphere, inertia);
    const glm::vec3 p = StartOf(i);
    info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->setAngularFactor(0.0f);
    world.addRigidBody(bodies.back().get());
  }
  for (auto _ : state) {
    for (auto& body : bodies) {
      const btVector3& o = body->getWorldTransform().getOrigin();
      const glm::vec3 v = OrbitVelocity({o.x(), o.y(), o.z()}, body->getLinearVelocity().y());
      body->setLinearVelocity(btVector3(v.x, v.y, v.z));
      body->activate(true);
    }
    world.stepSimulation(STEP, 0);
  }
  for (auto& body : bodies) world.removeRigidBody(body.get());
  world.removeRigidBody(&ground);
  state.SetLabel("200 bodies, Bullet alone");
}
BENCHMARK(BM_BulletStepSimulationOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
