// One fixed physics step of a battle-sized scene: 200 moving bodies on a ground box, with the
// queries turrets and lasers make each step, beside raw Bullet stepping the same bodies, alone
// and with the same queries made through its own query calls.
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

// LabelOf spells out the body and query counts as text, so its labels must change along with these
// numbers.
constexpr int BODIES = 200;
constexpr int OVERLAPS = 60;
constexpr int RAYS = 60;
constexpr float STEP = engine::PHYSICS_STEP;
constexpr int ENEMY_LAYER = 9;
constexpr float BODY_RADIUS = 0.45f;
constexpr float QUERY_RADIUS = 5.0f;
constexpr float RAY_ALL_LENGTH = 50.0f;

// Which queries a step makes (a bit set).
enum Queries : int { NO_QUERIES = 0, SPHERES = 1, RAYS_ONLY = 2, ALL_QUERIES = 3 };

// RAYS_ONLY is also the ray bit of the set: ALL_QUERIES is 1 | 2 = 3 and so passes both mask tests
// in the benchmark loops.
const char* LabelOf(int queries) {
  switch (queries) {
    case SPHERES:
      return "200 bodies + 60 sphere queries";
    case RAYS_ONLY:
      return "200 bodies + 60 rays";
    case ALL_QUERIES:
      return "200 bodies + 60 sphere queries + 60 rays";
    default:
      return "200 bodies, no queries";
  }
}

// Bodies circle the field's centre on rings, so they keep moving and now and then meet.
glm::vec3 StartOf(int i) {
  const float angle = 0.7f * static_cast<float>(i);
  // Twelve rings from 3.0 to 12.9, well inside the ground's half width of 30. At height 0.5 a body
  // of radius 0.45 starts 0.05 above the ground.
  const float ring = 3.0f + 0.9f * static_cast<float>(i % 12);
  return {ring * std::cos(angle), 0.5f, ring * std::sin(angle)};
}

// A speed of 3 at right angles to the line from the centre: at (3, 0.5, 0) it points along +z. The
// vertical speed is passed through, so gravity and contacts keep their effect. The tiny offset
// keeps normalize from dividing by zero for a body at the centre.
glm::vec3 OrbitVelocity(const glm::vec3& p, float verticalSpeed) {
  const glm::vec3 tangent = glm::normalize(glm::vec3(-p.z, 0.0f, p.x) + glm::vec3(1e-6f, 0, 0));
  return tangent * 3.0f + glm::vec3(0, verticalSpeed, 0);
}

// The same queries on both sides: turrets on a ring looking for enemies in range, and rays from
// the centre outwards (every other one wants every hit).
glm::vec3 SphereCenter(int q) {
  // Steps of 0.1 radians take 60 queries from 0 to 5.9, almost a full turn.
  const float a = 0.1f * static_cast<float>(q);
  return {8 * std::cos(a), 0, 8 * std::sin(a)};
}
// The direction has length 1, so the raw Bullet side can multiply it by the ray's length to find
// the end point.
glm::vec3 RayDirection(int q) {
  const float a = 0.1f * static_cast<float>(q);
  return {std::cos(a), 0, std::sin(a)};
}
// The height at which the bodies start, so level rays pass through their middles and not just over
// or under them.
const glm::vec3 RAY_ORIGIN{0, 0.5f, 0};

// Calls the physics system's step hooks directly instead of stepping the world, so the rest of a
// frame is not timed. Velocities, queries and the step are all inside the timed loop, in the same
// order as in the raw Bullet benchmark.
void BM_PhysicsSystemStepWithQueries(benchmark::State& state) {
  const int queries = static_cast<int>(state.range(0));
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
    e->AddComponent<engine::SphereCollider>()->SetRadius(BODY_RADIUS);
    auto* body = e->AddComponent<engine::RigidBody>();
    // Matches the zero angular factor of the raw Bullet bodies.
    body->SetFreezeRotation(true);
    bodies.push_back(body);
  }
  const engine::LayerSet enemies = engine::LayerBit(ENEMY_LAYER);
  std::size_t found = 0;
  for (auto _ : state) {
    for (engine::RigidBody* body : bodies) {
      // Set again before each step, since the direction has to follow the body round its circle
      // and contacts may have pushed it off course.
      body->SetVelocity(OrbitVelocity(body->GetTransform().Position(), body->Velocity().y));
    }
    if (queries & SPHERES) {
      for (int q = 0; q < OVERLAPS; ++q) {
        found += physics->QuerySphere(SphereCenter(q), QUERY_RADIUS, enemies).size();
      }
    }
    if (queries & RAYS_ONLY) {
      for (int q = 0; q < RAYS; ++q) {
        const engine::Ray ray{RAY_ORIGIN, RayDirection(q)};
        // Even rays ask for the nearest hit and add 0 or 1; odd rays add every hit within 50
        // units. That makes 30 rays of each kind per step.
        if (q % 2 == 0) {
          found += physics->Raycast(ray, engine::INFINITE_DISTANCE, enemies).has_value();
        } else {
          found += physics->HitsAlongRay(ray, RAY_ALL_LENGTH, enemies).size();
        }
      }
    }
    physics->OnPhysicsStep(world, STEP);
    physics->OnAfterPhysicsStep(world);
  }
  benchmark::DoNotOptimize(found);
  // Hits per step, reported by both benchmarks, so a reader can check that the two sides find a
  // similar amount before comparing their times.
  state.counters["hits"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.SetLabel(LabelOf(queries));
}
BENCHMARK(BM_PhysicsSystemStepWithQueries)
    ->Arg(ALL_QUERIES)
    ->Arg(NO_QUERIES)
    ->Arg(SPHERES)
    ->Arg(RAYS_ONLY)
    ->Unit(benchmark::kMicrosecond);

btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}

// Gathers the bodies a sphere touches, once each.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  std::vector<const btCollisionObject*> hits;
  // Bullet calls this for each contact point, with the query sphere on either side of the pair.
  // Comparing with the last hit alone is enough to drop repeats because contactTest handles one
  // object at a time, so a body's points arrive in a row.
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    const btCollisionObject* other =
        a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    if (hits.empty() || hits.back() != other) {
      hits.push_back(other);
    }
    return 0;
  }
  // Must be set before contactTest, or the callback cannot tell the query sphere from the body it
  // touches.
  const btCollisionObject* self = nullptr;
};

// Raw Bullet with the bodies made as the physics layer makes them (friction, sleep thresholds,
// swept tests for small fast bodies, layers as collision groups).
void BM_BulletStepSimulation(benchmark::State& state) {
  const int queries = static_cast<int>(state.range(0));
  // The world keeps pointers to these four parts, so they are declared before it and destroyed
  // after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  const int groundGroup = 1;
  // Layer 9 becomes the group bit 1 << 9 = 512, which the query masks below use to leave the
  // ground out.
  const int enemyGroup = 1 << ENEMY_LAYER;

  // btBoxShape takes half extents, so this is a 60 by 1 by 60 box. With its centre at y = -0.5 the
  // top face lies at y = 0.
  btBoxShape groundShape(btVector3(30, 0.5f, 30));
  // A mass of 0 makes the body static. There is no motion state, so its transform is set by hand
  // below.
  btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &groundShape);
  groundInfo.m_friction = 0.6f;
  groundInfo.m_restitution = 0.0f;
  btRigidBody ground(groundInfo);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&ground, groundGroup, -1);

  btSphereShape sphere(BODY_RADIUS);
  btVector3 inertia;
  sphere.calculateLocalInertia(1.0f, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < BODIES; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphere, inertia);
    info.m_startWorldTransform.setOrigin(ToBt(StartOf(i)));
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& body = *bodies.back();
    body.setAngularFactor(0.0f);
    body.setSleepingThresholds(0.05f, 0.05f);
    // The swept test applies only when a body moves further than its radius in one step. It uses a
    // sphere of 0.405, slightly smaller than the body.
    body.setCcdMotionThreshold(BODY_RADIUS);
    body.setCcdSweptSphereRadius(BODY_RADIUS * 0.9f);
    world.addRigidBody(&body, enemyGroup, -1);
  }

  btSphereShape queryShape(QUERY_RADIUS);
  // This object is never added to the world: contactTest checks it against the world's objects,
  // and the simulation does not see it.
  btCollisionObject querySphere;
  querySphere.setCollisionShape(&queryShape);
  OverlapCollector overlaps;
  overlaps.self = &querySphere;
  // A group of -1 has every bit set, so the bodies' own masks accept the query; the mask then
  // limits the hits to enemies. The ray callbacks below are set up the same way.
  overlaps.m_collisionFilterGroup = -1;
  overlaps.m_collisionFilterMask = enemyGroup;
  std::size_t found = 0;
  for (auto _ : state) {
    for (auto& body : bodies) {
      const btVector3& o = body->getWorldTransform().getOrigin();
      const glm::vec3 v = OrbitVelocity({o.x(), o.y(), o.z()}, body->getLinearVelocity().y());
      body->setLinearVelocity(btVector3(v.x, v.y, v.z));
      // Setting a velocity does not wake a sleeping body, so each one is activated by force to
      // keep all 200 in the simulation.
      body->activate(true);
    }
    if (queries & SPHERES) {
      for (int q = 0; q < OVERLAPS; ++q) {
        querySphere.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), ToBt(SphereCenter(q))));
        // The collector is reused between queries, so hits of the previous sphere must go first or
        // they would be counted again.
        overlaps.hits.clear();
        world.contactTest(&querySphere, overlaps);
        found += overlaps.hits.size();
      }
    }
    if (queries & RAYS_ONLY) {
      const btVector3 from = ToBt(RAY_ORIGIN);
      for (int q = 0; q < RAYS; ++q) {
        if (q % 2 == 0) {
          // Far past the ground's edge: as good as unlimited here.
          const btVector3 to = from + ToBt(RayDirection(q)) * 1000.0f;
          btCollisionWorld::ClosestRayResultCallback closest(from, to);
          closest.m_collisionFilterGroup = -1;
          closest.m_collisionFilterMask = enemyGroup;
          world.rayTest(from, to, closest);
          found += closest.hasHit();
        } else {
          const btVector3 to = from + ToBt(RayDirection(q)) * RAY_ALL_LENGTH;
          btCollisionWorld::AllHitsRayResultCallback all(from, to);
          all.m_collisionFilterGroup = -1;
          all.m_collisionFilterMask = enemyGroup;
          world.rayTest(from, to, all);
          found += static_cast<std::size_t>(all.m_collisionObjects.size());
        }
      }
    }
    // With 0 substeps Bullet advances once by exactly STEP, instead of collecting time and
    // dividing it into fixed steps of its own.
    world.stepSimulation(STEP, 0);
  }
  benchmark::DoNotOptimize(found);
  state.counters["hits"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  // The bodies and shapes are declared after the world and so are destroyed before it. Taking them
  // out first keeps the world's destructor from touching bodies that no longer exist.
  for (auto& body : bodies) {
    world.removeRigidBody(body.get());
  }
  world.removeRigidBody(&ground);
  state.SetLabel(std::string(LabelOf(queries)) + ", raw Bullet");
}
BENCHMARK(BM_BulletStepSimulation)
    ->Arg(NO_QUERIES)
    ->Arg(ALL_QUERIES)
    ->Arg(SPHERES)
    ->Arg(RAYS_ONLY)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
