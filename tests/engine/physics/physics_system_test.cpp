/*
 * Checks the physics system through entities and components: the tests place colliders and rigid
 * bodies, advance a world by fixed steps, then read back transforms, velocities, recorded contacts
 * or query results. A shared fixture supplies the world, the system and helpers for static boxes
 * and moving balls. Contacts arrive through a recorder component whose hook copies them, and one
 * test calls the two halves of a physics step by hand to act between them. Several queries follow
 * a change with no step in between, so they depend on the system seeing current state. The
 * determinism check uses separate worlds of its own.
 */
#include "engine/physics/physics_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/contact.h"
#include "engine/core/object/entity.h"
#include "engine/core/scene/world.h"
#include "engine/core/time/frame_clock.h"
#include "engine/math/camera_projection.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {

constexpr int TURRET_LAYER = 8;
constexpr int ENEMY_LAYER = 9;
constexpr int GROUND_LAYER = 10;
constexpr float STEP = FrameClock::FIXED_STEP;

/// Records every contact begin its entity receives.
class PhysicsContactRecorder : public Component {
  SCRAPLINE_COMPONENT(PhysicsContactRecorder)
 public:
  std::vector<Contact> contacts;

 protected:
  // Stores a copy, so a test can examine the contact after the step that reported it has ended.
  void OnContactBegin(const Contact& contact) override { contacts.push_back(contact); }
};

/// Pushes its body while it is being activated, before the body's own activation hook.
class PushOnActivate : public Component {
  SCRAPLINE_COMPONENT(PushOnActivate)
 public:
  glm::vec3 force{0.0f};

 protected:
  // The result of GetComponent is used unchecked, so the entity must already have its RigidBody
  // when this hook runs. A test has to add both components while the entity is inactive.
  void OnActivate() override { GetEntity().GetComponent<RigidBody>()->AddForce(force); }
};

class PhysicsSystemTest : public ::testing::Test {
 protected:
  // GoogleTest constructs a new fixture for each test, so bodies, layer settings and pending
  // contacts do not carry over. The system below is initialised from this member, which therefore
  // has to be declared first.
  World world;
  PhysicsSystem* physics = world.AddSystem<PhysicsSystem>();

  // Gives the entity a collider but no RigidBody, so gravity does not move it and ray hits on it
  // report a null body.
  Entity* StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size, int layer) {
    Entity* e = world.CreateEntity(name);
    e->SetLayer(layer);
    e->GetTransform().SetPosition(position);
    e->AddComponent<BoxCollider>()->SetSize(size);
    return e;
  }
  // A box one unit high centred at y = -0.5 has its top at y = 0, so a ball resting on it has its
  // centre at a height equal to its radius.
  Entity* Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40}, GROUND_LAYER); }
  Entity* Ball(const std::string& name, glm::vec3 position, float radius, int layer) {
    Entity* e = world.CreateEntity(name);
    e->SetLayer(layer);
    e->GetTransform().SetPosition(position);
    e->AddComponent<SphereCollider>()->SetRadius(radius);
    e->AddComponent<RigidBody>();
    return e;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      world.Step(STEP);
    }
  }
  static glm::vec3 PositionOf(Entity* e) { return e->GetTransform().Position(); }
};

TEST_F(PhysicsSystemTest, FallingBodyLandsOnGroundBoxAndRests) {
  Ground();
  Entity* ball = Ball("Ball", {0, 5, 0}, 0.5f, ENEMY_LAYER);
  Steps(25);
  EXPECT_LT(PositionOf(ball).y, 4.0f);  // falling under gravity
  Steps(125);
  // The ground's top is at 0 and the radius is 0.5, so the resting centre is at 0.5. The tolerance
  // allows for a small gap or overlap left by the solver.
  EXPECT_NEAR(PositionOf(ball).y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(ball->GetComponent<RigidBody>()->Velocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsSystemTest, ContinuousForceOverOneStepChangesVelocityByForceTimesStepOverMass) {
  struct Case {
    float mass;
    glm::vec3 force;
  };
  for (const Case& c :
       {Case{1.0f, {0, 250, 0}}, Case{2.5f, {-30, 280, 45}}, Case{0.2f, {5, 0, 0}}}) {
    Entity* e = Ball("Pickup", {0, 10, 0}, 0.2f, 0);
    RigidBody* body = e->GetComponent<RigidBody>();
    body->SetMass(c.mass);
    body->SetHasGravity(false);
    body->AddForce(c.force);
    Steps(1);
    // Gravity is off, so the force is the only cause of motion. With mass 2.5 and force (-30, 280,
    // 45) the velocity becomes (-12, 112, 18) times STEP.
    const glm::vec3 expected = c.force * STEP / c.mass;
    EXPECT_NEAR(body->Velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, expected.y, 1e-4f);
    EXPECT_NEAR(body->Velocity().z, expected.z, 1e-4f);
    Steps(1);  // the force acted through one step only
    EXPECT_NEAR(body->Velocity().y, expected.y, 1e-4f);

    // Clears what the first force left behind, so that the next check sees the impulse alone.
    body->SetVelocity({0, 0, 0});
    body->AddForce(c.force, ForceMode::Impulse);
    // Read without a step in between: an impulse changes the velocity at once and is not scaled by
    // STEP. For 280 on a mass of 2.5 that is 112.
    EXPECT_NEAR(body->Velocity().y, c.force.y / c.mass, 1e-4f);
    // The next case puts its ball in the same place, so this one has to be gone or the two would
    // collide.
    world.Destroy(e);
    Steps(1);
  }
}

TEST_F(PhysicsSystemTest, ForceAddedWhileTheEntityIsBeingActivatedCounts) {
  Entity* e = world.CreateEntity("Coin");
  // Inactive while it is assembled, so the hooks wait for SetActive(true), when the body that
  // PushOnActivate looks up exists.
  e->SetActive(false);
  e->AddComponent<PushOnActivate>()->force = {0, 300, 0};  // runs before the body's hook
  e->AddComponent<SphereCollider>();
  RigidBody* body = e->AddComponent<RigidBody>();
  body->hasGravity = false;
  e->SetActive(true);
  Steps(1);
  // There is no division by mass here, so the expected value relies on a new body having mass 1.
  EXPECT_NEAR(body->Velocity().y, 300.0f * STEP, 1e-4f);
}

TEST_F(PhysicsSystemTest, VelocitySetBeforeActivationIsKeptAndDeactivationRestsTheBody) {
  Entity* bullet = Ball("Bullet", {0, 1, 0}, 0.1f, 0);
  RigidBody* body = bullet->GetComponent<RigidBody>();
  body->hasGravity = false;
  bullet->SetActive(false);
  body->SetVelocity({0, 0, 10});
  bullet->SetActive(true);
  Steps(5);
  EXPECT_NEAR(PositionOf(bullet).z, 10.0f * 5 * STEP, 1e-4f);
  // Nothing sets a velocity between these two calls, unlike the round above, so the body must come
  // back at rest instead of resuming at 10 units per second.
  bullet->SetActive(false);
  bullet->SetActive(true);
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsSystemTest, ContactBeginFiresOncePerTouchOnEveryComponent) {
  Entity* ground = Ground();
  auto* groundRecorder = ground->AddComponent<PhysicsContactRecorder>();
  Entity* ball = Ball("Ball", {0, 2, 0}, 0.5f, ENEMY_LAYER);
  auto* ballRecorder = ball->AddComponent<PhysicsContactRecorder>();
  // A second recorder on the same entity shows that the contact goes to every component, not just
  // to the first of its type.
  auto* secondRecorder = ball->AddComponent<PhysicsContactRecorder>();

  Steps(150);  // lands, then rests in contact
  ASSERT_EQ(ballRecorder->contacts.size(), 1u);
  ASSERT_EQ(secondRecorder->contacts.size(), 1u);
  ASSERT_EQ(groundRecorder->contacts.size(), 1u);
  // Refers into the recorder's vector, so it may dangle once another contact is appended. The
  // checks after further steps read only the sizes.
  const Contact& seenByBall = ballRecorder->contacts[0];
  EXPECT_EQ(seenByBall.other, ground);
  EXPECT_EQ(seenByBall.otherCollider, ground->GetComponent<BoxCollider>());
  EXPECT_EQ(seenByBall.ownCollider, ball->GetComponent<SphereCollider>());
  EXPECT_GT(seenByBall.normal.y, 0.9f);  // from the ground toward the ball
  // The ground sees the same touch from its own side: the other entity is the ball and the normal
  // is reversed, pointing down.
  EXPECT_EQ(groundRecorder->contacts[0].other, ball);
  EXPECT_LT(groundRecorder->contacts[0].normal.y, -0.9f);

  // Lifted by code and dropped again: a new touch.
  ball->GetTransform().SetPosition({0, 3, 0});
  Steps(150);
  EXPECT_EQ(ballRecorder->contacts.size(), 2u);
  EXPECT_EQ(groundRecorder->contacts.size(), 2u);

  // A disabled collider takes part in nothing; enabled again while touching, it touches anew.
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  // One step with the collider off lets the old touch end; without it, enabling the collider again
  // might not count as a new one.
  Steps(1);
  // Height 0.5 and zero velocity put the ball right on the ground, so the third contact comes from
  // enabling the collider and not from another fall.
  ball->GetTransform().SetPosition({0, 0.5f, 0});
  ball->GetComponent<RigidBody>()->SetVelocity({0, 0, 0});
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  Steps(5);
  EXPECT_EQ(ballRecorder->contacts.size(), 3u);
}

TEST_F(PhysicsSystemTest, AContactWhoseSideIsGoneBeforeItsHooksRunIsDropped) {
  Entity* ground = Ground();
  auto* groundRecorder = ground->AddComponent<PhysicsContactRecorder>();
  // The ball's lowest point is at 0.52 - 0.5 = 0.02, just above the ground, so the touch is only a
  // few steps away but does not come in the first.
  Entity* ball = Ball("Ball", {0, 0.52f, 0}, 0.5f, ENEMY_LAYER);
  ball->AddComponent<PhysicsContactRecorder>();
  Steps(1);  // started; not yet touching
  ASSERT_TRUE(groundRecorder->contacts.empty());
  // The step that makes the touch, then the ball is freed before the contact hooks run.
  for (int i = 0; i < 50 && physics->Bodies().ContactBegins().empty(); ++i) {
    // Runs only the simulating half of the step. The new contact stays in the list because
    // OnAfterPhysicsStep, which calls the hooks, is held back until the ball is gone.
    physics->OnPhysicsStep(world, STEP);
  }
  ASSERT_EQ(physics->Bodies().ContactBegins().size(), 1u);
  world.Destroy(ball);
  world.FlushDestroyed();
  physics->OnAfterPhysicsStep(world);
  EXPECT_TRUE(groundRecorder->contacts.empty()) << "no contact with what is gone";
}

TEST_F(PhysicsSystemTest, SphereOverlapsRespectMasksDisabledCollidersAndInactiveEntities) {
  // Created before Near although it is farther away, which lets the first query tell creation
  // order from distance. Its closest edge to the raised sphere is at (2.5, 0.5), sqrt(2.5² + 0.7²)
  // or about 2.596 from (0, 1.2, 0). That is just beyond the radius of 2.55, so only Near is found
  // there.
  Entity* far = StaticBox("Far", {3, 0, 0}, {1, 1, 1}, ENEMY_LAYER);
  Entity* near = StaticBox("Near", {1, 0, 0}, {1, 1, 1}, ENEMY_LAYER);
  Entity* turret = StaticBox("Turret", {0, 0, 1}, {1, 1, 1}, TURRET_LAYER);
  Entity* outside = StaticBox("Outside", {10, 0, 0}, {1, 1, 1}, ENEMY_LAYER);
  auto colliderOf = [](Entity* e) -> Collider* { return e->GetComponent<BoxCollider>(); };

  // Creation order, not distance.
  EXPECT_EQ(physics->QuerySphere({0, 0, 0}, 3.0f, LayerBit(ENEMY_LAYER)),
            (std::vector<Collider*>{colliderOf(far), colliderOf(near)}));
  EXPECT_EQ(physics->QuerySphere({0, 0, 0}, 3.0f, ALL_LAYERS),
            (std::vector<Collider*>{colliderOf(far), colliderOf(near), colliderOf(turret)}));
  EXPECT_TRUE(physics->QuerySphere({0, 0, 0}, 3.0f, 0).empty());
  // The sphere must reach the box itself, not only its bounds: (2.5, 0.5) is a corner.
  EXPECT_TRUE(physics->QuerySphere({0, 1.2f, 0}, 2.55f, LayerBit(ENEMY_LAYER)).size() == 1);

  // Covers both ways of leaving the queries: one collider is switched off by itself, the other
  // goes with its whole entity.
  colliderOf(near)->SetEnabled(false);
  far->SetActive(false);
  EXPECT_TRUE(physics->QuerySphere({0, 0, 0}, 3.0f, LayerBit(ENEMY_LAYER)).empty());
  colliderOf(near)->SetEnabled(true);
  far->SetActive(true);
  EXPECT_EQ(physics->QuerySphere({0, 0, 0}, 3.0f, LayerBit(ENEMY_LAYER)).size(), 2u);

  // A collider moved by code this frame is found where it now is, before any step.
  outside->GetTransform().SetPosition({0, 0, -1});
  EXPECT_EQ(physics->QuerySphere({0, 0, -1}, 0.1f, LayerBit(ENEMY_LAYER)),
            (std::vector<Collider*>{colliderOf(outside)}));
}

TEST_F(PhysicsSystemTest, RaysRespectMasksLengthsAndDisabledColliders) {
  Entity* wall = StaticBox("Wall", {0, 0, 5}, {4, 4, 1}, TURRET_LAYER);
  Entity* first = StaticBox("First", {0, 0, 10}, {1, 1, 1}, ENEMY_LAYER);
  Entity* second = StaticBox("Second", {0, 0, 20}, {1, 1, 1}, ENEMY_LAYER);
  Entity* distant = StaticBox("Distant", {0, 0, 500}, {1, 1, 1}, ENEMY_LAYER);
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  const LayerSet enemies = LayerBit(ENEMY_LAYER);

  auto wallHit = physics->Raycast(ray);
  ASSERT_TRUE(wallHit);
  EXPECT_EQ(wallHit->entity, wall);
  // The wall is centred at 5 and is 1 thick, so its near face is at 4.5.
  EXPECT_NEAR(wallHit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(wallHit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(wallHit->normal.z, -1.0f, 1e-4f);

  auto enemyHit = physics->Raycast(ray, INFINITE_DISTANCE, enemies);
  ASSERT_TRUE(enemyHit);
  EXPECT_EQ(enemyHit->collider, first->GetComponent<BoxCollider>());
  // First's near face is at 9.5, so a ray of 9.4 falls short and one of 9.6 reaches it. The wall
  // in front is not in the mask and does not block the ray.
  EXPECT_FALSE(physics->Raycast(ray, 9.4f, enemies));
  EXPECT_TRUE(physics->Raycast(ray, 9.6f, enemies));

  // Hits come nearest first, at 9.5 and 19.5. Distant's face at 499.5 lies past the limit of 50.
  std::vector<RayHit> all = physics->HitsAlongRay(ray, 50.0f, enemies);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].entity, first);
  EXPECT_EQ(all[1].entity, second);
  EXPECT_EQ(physics->HitsAlongRay(ray, INFINITE_DISTANCE, enemies).size(), 3u);
  auto distantHit = physics->HitsAlongRay(ray, INFINITE_DISTANCE, enemies).back();
  EXPECT_EQ(distantHit.entity, distant);
  EXPECT_NEAR(distantHit.distance, 499.5f, 0.01f);

  first->GetComponent<BoxCollider>()->SetEnabled(false);
  second->SetActive(false);
  enemyHit = physics->Raycast(ray, INFINITE_DISTANCE, enemies);
  ASSERT_TRUE(enemyHit);
  EXPECT_EQ(enemyHit->entity, distant);
  EXPECT_EQ(physics->HitsAlongRay(ray, 50.0f, enemies).size(), 0u);
}

TEST_F(PhysicsSystemTest, RayHitsNameTheRigidBodyOfWhatTheyMeet) {
  Entity* ball = Ball("Ball", {0, 0, 10}, 0.5f, ENEMY_LAYER);
  Entity* box = StaticBox("Box", {0, 0, 20}, {1, 1, 1}, ENEMY_LAYER);
  auto* body = ball->GetComponent<RigidBody>();
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  auto rigidBodies = [&] {
    std::vector<RigidBody*> found;
    for (const RayHit& hit : physics->HitsAlongRay(ray)) {
      found.push_back(hit.rigidBody);
    }
    return found;
  };
  // The ball at 10 comes first with its body; the box at 20 has a collider only, so its entry is
  // null.
  EXPECT_EQ(rigidBodies(), (std::vector<RigidBody*>{body, nullptr}));
  EXPECT_EQ(physics->Raycast(ray)->rigidBody, body);

  // The ball keeps its collider without its rigid body, and gets it back.
  body->SetEnabled(false);
  EXPECT_EQ(rigidBodies(), (std::vector<RigidBody*>{nullptr, nullptr}));
  body->SetEnabled(true);
  EXPECT_EQ(rigidBodies(), (std::vector<RigidBody*>{body, nullptr}));

  // A body made where a gone one was is named as its own.
  ball->SetActive(false);
  Entity* other = Ball("Other", {0, 0, 15}, 0.5f, ENEMY_LAYER);
  // Being moved by code does not make it less of a rigid body: hits on the box must now name this
  // one instead of null.
  box->AddComponent<RigidBody>()->movedByCode = true;
  EXPECT_EQ(rigidBodies(), (std::vector<RigidBody*>{other->GetComponent<RigidBody>(),
                                                    box->GetComponent<RigidBody>()}));
}

TEST_F(PhysicsSystemTest, FastBulletHitsThinEnemy) {
  // At 150 units per second the bullet covers 150 * STEP in one step, while the target is only 0.1
  // thick. Testing positions at the ends of steps could miss it, so the path between them has to
  // count. The slowest bullet still needs its 30 steps to cover the 5.9 units to the target.
  for (float speed : {30.0f, 60.0f, 150.0f}) {
    Entity* enemy = world.CreateEntity("Enemy");
    enemy->SetLayer(ENEMY_LAYER);
    enemy->GetTransform().SetPosition({0, 1, 6});
    enemy->AddComponent<BoxCollider>()->SetSize({1, 2, 0.1f});
    enemy->AddComponent<RigidBody>()->hasGravity = false;
    auto* enemyRecorder = enemy->AddComponent<PhysicsContactRecorder>();

    Entity* bullet = Ball("Bullet", {0, 1, 0}, 0.05f, 0);
    bullet->GetComponent<RigidBody>()->hasGravity = false;
    bullet->GetComponent<RigidBody>()->SetVelocity({0, 0, speed});
    auto* bulletRecorder = bullet->AddComponent<PhysicsContactRecorder>();

    Steps(30);
    ASSERT_EQ(bulletRecorder->contacts.size(), 1u) << "at " << speed << " units per second";
    EXPECT_EQ(bulletRecorder->contacts[0].other, enemy);
    EXPECT_EQ(enemyRecorder->contacts.size(), 1u);
    world.Destroy(enemy);
    world.Destroy(bullet);
    Steps(1);
  }
}

TEST_F(PhysicsSystemTest, CameraRayThroughCentreOfPillarboxedViewportHitsWhereTheCameraLooks) {
  Ground();
  CameraPose camera;
  camera.position = {0, 12, -8};
  camera.rotation = glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0));
  CameraProjection projection;
  projection.viewport = {0.125f, 0.0f, 0.75f, 1.0f};
  const glm::vec2 screen(1536, 2048);

  // The picture begins at 0.125 * 1536 = 192 and is 1152 wide, so its middle is at 192 + 576 =
  // 768.
  const Ray ray = RayThroughScreenPoint(camera, projection, screen, {768, 1024});
  auto hit = physics->Raycast(ray, INFINITE_DISTANCE, LayerBit(GROUND_LAYER));
  ASSERT_TRUE(hit);
  const glm::vec3 forward = camera.rotation * glm::vec3(0, 0, 1);
  // Follows the forward axis down to the ground's top at y = 0. From height 12 at 55 degrees that
  // is about 14.65 units, which puts the hit near z = 0.40.
  const glm::vec3 expected = camera.position + forward * (camera.position.y / -forward.y);
  EXPECT_NEAR(hit->point.x, expected.x, 1e-3f);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit->point.z, expected.z, 1e-3f);
}

TEST_F(PhysicsSystemTest, CodeMovesTeleportBodiesAndGravityKeepsActing) {
  Entity* ball = Ball("Walker", {0, 20, 0}, 0.5f, 0);
  Steps(10);
  for (int i = 0; i < 10; ++i) {
    // Translate starts from the height the last step wrote back, so moving sideways must neither
    // undo the fall nor reset its speed.
    ball->GetTransform().Translate({0.5f, 0, 0});  // walking by moving the transform
    Steps(1);
  }
  EXPECT_NEAR(PositionOf(ball).x, 5.0f, 1e-4f);
  // Twenty steps of free fall: gravity acted throughout.
  EXPECT_NEAR(ball->GetComponent<RigidBody>()->Velocity().y, -9.81f * 20 * STEP, 1e-3f);

  // A static collider follows its parent.
  Entity* holder = world.CreateEntity("Holder");
  Entity* part = StaticBox("Part", {0, 0, 0}, {1, 1, 1}, TURRET_LAYER);
  part->GetTransform().SetParent(holder);
  holder->GetTransform().SetPosition({0, 0, 30});
  auto hit = physics->Raycast({{0, 0, 0}, {0, 0, 1}}, INFINITE_DISTANCE, LayerBit(TURRET_LAYER));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->entity, part);
  // The part sits at the origin when it is parented, then moves with the holder to z = 30, so its
  // near face is at 29.5. No step runs before the ray.
  EXPECT_NEAR(hit->distance, 29.5f, 1e-3f);
}

TEST_F(PhysicsSystemTest, SleepingBodyStaysUntilWoken) {
  Entity* ball = Ball("Sleeper", {0, 5, 0}, 0.5f, 0);
  RigidBody* body = ball->GetComponent<RigidBody>();
  Steps(1);
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  const float y = PositionOf(ball).y;
  Steps(20);
  // Compared exactly: a sleeping body must not drift at all, although it was already falling when
  // put to sleep.
  EXPECT_EQ(PositionOf(ball).y, y);
  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());
  Steps(20);
  EXPECT_LT(PositionOf(ball).y, y - 0.5f);
}

TEST_F(PhysicsSystemTest, CollisionMatrixLetsLayersPassThrough) {
  physics->SetLayerCollision(ENEMY_LAYER, ENEMY_LAYER, false);
  Ground();
  Entity* lower = Ball("Lower", {0, 0.5f, 0}, 0.5f, ENEMY_LAYER);
  Entity* upper = Ball("Upper", {0, 3, 0}, 0.5f, ENEMY_LAYER);
  Steps(100);
  EXPECT_NEAR(PositionOf(lower).y, 0.5f, 0.02f);
  EXPECT_NEAR(PositionOf(upper).y, 0.5f, 0.02f);  // fell through the other enemy
  // The matrix is for the simulation only: queries go by their own mask.
  EXPECT_EQ(physics->QuerySphere({0, 0.5f, 0}, 0.1f, LayerBit(ENEMY_LAYER)).size(), 2u);

  // Only the enemy-enemy pair was switched off, so a new layer on one ball makes the pair collide.
  // Two radii of 0.5 touch at distance 1, and 0.95 leaves room for slight overlap.
  upper->SetLayer(TURRET_LAYER);  // now they meet and push apart
  Steps(100);
  EXPECT_GT(glm::distance(PositionOf(lower), PositionOf(upper)), 0.95f);
}

// Runs the same scene twice: positions must agree to the bit.
std::vector<glm::vec3> RunScene() {
  World world;
  world.AddSystem<PhysicsSystem>();
  Entity* ground = world.CreateEntity("Ground");
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  std::vector<Entity*> balls;
  for (int i = 0; i < 12; ++i) {
    Entity* e = world.CreateEntity("Ball");
    // Offsets repeat every three balls in x and every two in z, while each ball starts 1.1 higher.
    // Ball 7, for example, starts at (0.3, 8.7, 0.2).
    e->GetTransform().SetPosition(
        {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
    e->AddComponent<SphereCollider>();
    e->AddComponent<RigidBody>()->AddForce({static_cast<float>(i), 0, 0});
    balls.push_back(e);
  }
  for (int i = 0; i < 200; ++i) {
    world.Step(STEP);
  }
  std::vector<glm::vec3> positions;
  for (Entity* e : balls) {
    positions.push_back(e->GetTransform().Position());
  }
  return positions;
}

TEST(PhysicsDeterminism, SameInputsGiveSamePositions) {
  // Vectors compare element by element without tolerance, and both list the balls in creation
  // order, so a difference in a single coordinate fails the test.
  EXPECT_EQ(RunScene(), RunScene());
}

}  // namespace
}  // namespace engine
