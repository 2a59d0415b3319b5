#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <span>
#include <tuple>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/body_grid.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/shape_queries.h"

namespace engine {

namespace {

btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

// Bullet refuses degenerate shapes; keep every extent at least this large.
constexpr float MIN_EXTENT = 1e-4f;
// A pair counts as touching once a contact point is this close; it stays in contact while
// Bullet keeps any point for it, so resting bodies do not begin again and again.
constexpr float TOUCH_DISTANCE = 1e-3f;

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

int GroupOf(int layer) {
  return static_cast<int>(LayerBit(layer));
}

std::unique_ptr<btConvexShape> MakeShape(const ShapeDesc& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      return std::make_unique<btBoxShape>(ToBt(glm::max(s.size * 0.5f, glm::vec3(MIN_EXTENT))));
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, MIN_EXTENT));
    case ShapeKind::Capsule: {
      const float r = std::max(s.radius, MIN_EXTENT);
      return std::make_unique<btCapsuleShape>(r, std::max(s.height - 2.0f * r, 0.0f));
    }
  }
  return nullptr;
}

// The radius of the largest sphere that fits the shape: used to judge when a body moves far
// enough in one step to need a swept test.
float InnerRadius(const ShapeDesc& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      return std::max(std::min({s.size.x, s.size.y, s.size.z}) * 0.5f, MIN_EXTENT);
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
      return std::max(s.radius, MIN_EXTENT);
  }
  return MIN_EXTENT;
}

// Pairs of layers that meet, and of which at least one body is moved by the simulation: two
// bodies that only code moves (static or kinematic) push nothing and report no contact, so
// they are never paired at all.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
      return false;
    }
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    return !objectA->isStaticOrKinematicObject() || !objectB->isStaticOrKinematicObject();
  }
};

}  // namespace

struct PhysicsWorld::Impl {
  struct Body {
    // Starts at 1 so that a default BodyId never names a live body.
    std::uint32_t generation = 1;
    bool alive = false;
    BodyDesc desc;
    // For a single shape the body's frame sits at the shape's centre (so the shape stays
    // convex and can be swept); `offset` is that centre in the entity's frame.
    glm::vec3 offset{0.0f};
    // The radius about the body's frame that holds every shape, and that of a ball about it
    // that the shape wholly fills (0 for several shapes).
    float bound = 0.0f;
    float inner = 0.0f;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::unique_ptr<btRigidBody> rigid;
    // The ranks of the shapes, in the order of desc.shapes.
    std::vector<std::uint32_t> ranks;
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter pairFilter;
  std::vector<Body> bodies;
  std::vector<std::uint32_t> freeSlots;
  std::size_t liveCount = 0;
  bool matrixDirty = false;
  // Sorted pairs of order keys in contact after the last step.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching;
  // Kept between calls so that steps and queries do not allocate.
  // A contact point of the last step, small so that sorting them moves little; its event is
  // made only when its pair begins to touch.
  struct PointState {
    std::uint64_t a, b;
    float depth;
    bool touching;
    bool swap;  // shape a is that of Bullet's body 1
    int manifold;
    int point;
  };
  std::vector<PointState> points;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> nowTouching;
  // Queries look for bodies here rather than in Bullet's bounds trees.
  BodyGrid grid;
  bool scanEveryBody = false;
  std::vector<std::uint32_t> found;
  // Every shape of every live body, by order key. A sphere query collects the ranks of what it
  // finds and reads them back in rank order, mostly by marking them in a bit set, instead of
  // sorting its hits.
  struct Ranked {
    std::uint64_t order;
    void* shape;
    void* body;
    std::uint32_t slot;
    std::uint32_t child;
  };
  std::vector<Ranked> ranked;
  // Per slot, the rank of a one-shape body's shape, kept apart from the bodies so that a query
  // that needs no exact test reads only this.
  std::vector<std::uint32_t> loneRank;
  std::vector<std::uint32_t> hitRanks;
  std::vector<std::uint64_t> marks;  // all clear between queries
  // What the reference path (every body tested) collects before sorting.
  struct Overlap {
    std::uint64_t order;
    void* shape;
    void* body;
    std::uint32_t slot;
  };
  std::vector<Overlap> overlaps;

  Impl() {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Only moved bodies need new bounds; teleports update their own.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  }

  ~Impl() {
    for (Body& b : bodies) {
      if (b.alive) {
        world.removeRigidBody(b.rigid.get());
      }
    }
  }

  Body* Find(BodyId id) {
    if (id.index >= bodies.size()) {
      return nullptr;
    }
    Body& b = bodies[id.index];
    return (b.alive && b.generation == id.generation) ? &b : nullptr;
  }
  const Body* Find(BodyId id) const { return const_cast<Impl*>(this)->Find(id); }

  // Velocities, forces and sleep only apply to dynamic bodies; null for any other.
  btRigidBody* FindDynamic(BodyId id) const {
    const Body* b = Find(id);
    return (b && b->desc.motion == BodyMotion::Dynamic) ? b->rigid.get() : nullptr;
  }

  btTransform EntityToBody(const Body& b, const glm::vec3& position,
                           const glm::quat& rotation) const {
    return btTransform(ToBt(rotation), ToBt(position + rotation * b.offset));
  }

  void BuildShape(Body& b) {
    b.children.clear();
    b.shape.reset();
    b.offset = glm::vec3(0.0f);
    b.bound = 0.0f;
    b.inner = 0.0f;
    const auto& shapes = b.desc.shapes;
    if (shapes.empty()) {
      // Kept so the body still moves under gravity; its filter lets it meet nothing.
      b.shape = std::make_unique<btSphereShape>(MIN_EXTENT);
    } else if (shapes.size() == 1) {
      b.offset = shapes[0].center;
      b.bound = BoundingRadius(shapes[0]);
      b.inner = InnerRadius(shapes[0]);
      b.shape = MakeShape(shapes[0]);
    } else {
      auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
      for (const ShapeDesc& s : shapes) {
        b.children.push_back(MakeShape(s));
        btTransform local = btTransform::getIdentity();
        local.setOrigin(ToBt(s.center));
        compound->addChildShape(local, b.children.back().get());
        b.bound = std::max(b.bound, glm::length(s.center) + BoundingRadius(s));
      }
      b.shape = std::move(compound);
    }
  }

  void Configure(Body& b) {
    btRigidBody& r = *b.rigid;
    r.setCollisionShape(b.shape.get());
    int flags = r.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    float mass = 0.0f;
    switch (b.desc.motion) {
      case BodyMotion::Static:
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        break;
      case BodyMotion::Kinematic:
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        break;
      case BodyMotion::Dynamic:
        mass = std::max(b.desc.mass, 1e-6f);
        b.shape->calculateLocalInertia(mass, inertia);
        break;
    }
    r.setCollisionFlags(flags);
    r.setMassProps(mass, inertia);
    r.updateInertiaTensor();
    if (b.desc.motion == BodyMotion::Kinematic) {
      r.forceActivationState(DISABLE_DEACTIVATION);
    } else if (r.getActivationState() == DISABLE_DEACTIVATION) {
      r.forceActivationState(ACTIVE_TAG);
    }
    r.setAngularFactor(b.desc.freezeRotation ? 0.0f : 1.0f);
    int rigidFlags = r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!b.desc.hasGravity) {
      rigidFlags |= BT_DISABLE_WORLD_GRAVITY;
    }
    r.setFlags(rigidFlags);
    r.setGravity(b.desc.hasGravity ? world.getGravity() : btVector3(0, 0, 0));
    // Small fast bodies are swept along their path so that they do not skip thin colliders.
    if (b.desc.motion == BodyMotion::Dynamic && b.desc.shapes.size() == 1) {
      const float inner = InnerRadius(b.desc.shapes[0]);
      r.setCcdMotionThreshold(inner);
      r.setCcdSweptSphereRadius(inner * 0.9f);
    } else {
      r.setCcdMotionThreshold(0.0f);
      r.setCcdSweptSphereRadius(0.0f);
    }
  }

  void Insert(Body& b) {
    const bool inert = b.desc.shapes.empty();
    const int group = inert ? 0 : GroupOf(b.desc.layer);
    const int mask = inert ? 0 : static_cast<int>(MatrixRow(b.desc.layer));
    world.addRigidBody(b.rigid.get(), group, mask);
    const std::uint32_t index = IndexOf(b);
    grid.Place(index, ToGlm(b.rigid->getWorldTransform().getOrigin()), b.bound, b.inner,
               inert ? 0 : LayerBit(b.desc.layer));
  }

  void SetRank(std::uint32_t rank) {
    const Ranked& r = ranked[rank];
    Body& b = bodies[r.slot];
    b.ranks[r.child] = rank;
    if (b.ranks.size() == 1) {
      loneRank[r.slot] = rank;
    }
  }

  // Ranks the shapes of a body that has none ranked.
  void AddRanks(Body& b) {
    const std::uint32_t slot = IndexOf(b);
    if (loneRank.size() <= slot) {
      loneRank.resize(slot + 1);
    }
    b.ranks.assign(b.desc.shapes.size(), 0);
    for (std::uint32_t child = 0; child < b.ranks.size(); ++child) {
      const ShapeDesc& s = b.desc.shapes[child];
      // Shapes made last have the highest keys: most go at the end.
      auto at =
          std::upper_bound(ranked.begin(), ranked.end(), s.order,
                           [](std::uint64_t order, const Ranked& r) { return order < r.order; });
      const auto first = static_cast<std::uint32_t>(at - ranked.begin());
      ranked.insert(at, {s.order, s.user, b.desc.user, slot, child});
      for (auto rank = first; rank < ranked.size(); ++rank) {
        SetRank(rank);
      }
    }
    marks.resize((ranked.size() + 63) / 64);
  }

  void RemoveRanks(Body& b) {
    if (b.ranks.empty()) {
      return;
    }
    const std::uint32_t slot = IndexOf(b);
    const std::uint32_t first = *std::min_element(b.ranks.begin(), b.ranks.end());
    b.ranks.clear();
    std::uint32_t kept = first;
    for (auto rank = first; rank < ranked.size(); ++rank) {
      if (ranked[rank].slot != slot) {
        ranked[kept] = ranked[rank];
        SetRank(kept++);
      }
    }
    ranked.resize(kept);
  }

  static std::uint32_t IndexOf(const Body& b) {
    return static_cast<std::uint32_t>(b.rigid->getUserIndex());
  }

  // Removes, reconfigures and re-adds a body, keeping pose and velocity.
  void Rebuild(Body& b, bool rebuildShape) {
    world.removeRigidBody(b.rigid.get());
    const glm::vec3 position = EntityPosition(b);
    const glm::quat rotation = ToGlm(b.rigid->getWorldTransform().getRotation());
    if (rebuildShape) {
      BuildShape(b);
    }
    const btTransform t = EntityToBody(b, position, rotation);
    b.rigid->setWorldTransform(t);
    b.rigid->setInterpolationWorldTransform(t);
    Configure(b);
    Insert(b);
  }

  glm::vec3 EntityPosition(const Body& b) const {
    const btTransform& t = b.rigid->getWorldTransform();
    return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * b.offset;
  }

  // Set by the owner so Insert can read the matrix without a back pointer.
  const CollisionMatrix* matrix = nullptr;
  LayerSet MatrixRow(int layer) const { return matrix->Row(layer); }

  Body* FromObject(const btCollisionObject* o) {
    const int index = o->getUserIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= bodies.size()) {
      return nullptr;
    }
    Body& b = bodies[index];
    return b.alive ? &b : nullptr;
  }

  const ShapeDesc* ShapeOf(const Body& b, int child) const {
    if (b.desc.shapes.empty()) {
      return nullptr;
    }
    if (b.desc.shapes.size() == 1) {
      return &b.desc.shapes[0];
    }
    if (child < 0 || static_cast<std::size_t>(child) >= b.desc.shapes.size()) {
      return nullptr;
    }
    return &b.desc.shapes[child];
  }

  float RayLength(const glm::vec3& origin, float maxDistance) const {
    // Nothing lies beyond the bounds of every body, so a long or unlimited ray is cut there.
    btVector3 lo, hi;
    const_cast<btDbvtBroadphase&>(broadphase).getBroadphaseAabb(lo, hi);
    const glm::vec3 far = glm::max(glm::abs(ToGlm(lo) - origin), glm::abs(ToGlm(hi) - origin));
    return std::min(maxDistance, glm::length(far) + 1.0f);
  }

  // Bounds were last computed before the bodies moved (around where they were and where they
  // were heading); queries need bounds that hold them where they are now. Most still do.
  void BoundMovedBodies() {
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                           gContactBreakingThreshold);
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* o = objects[i];
      if (!o->isStaticOrKinematicObject()) {
        grid.Move(static_cast<std::uint32_t>(o->getUserIndex()),
                  ToGlm(o->getWorldTransform().getOrigin()));
      }
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      if (!o->isActive() || !proxy) {
        continue;
      }
      btVector3 lo, hi;
      o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
      lo -= margin;
      hi += margin;
      const btVector3& boundLo = proxy->m_aabbMin;
      const btVector3& boundHi = proxy->m_aabbMax;
      if (lo.x() < boundLo.x() || lo.y() < boundLo.y() || lo.z() < boundLo.z() ||
          hi.x() > boundHi.x() || hi.y() > boundHi.y() || hi.z() > boundHi.z()) {
        world.updateSingleAabb(o);
      }
    }
  }

  ContactEvent EventOf(const PointState& state) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(state.manifold);
    const btManifoldPoint& pt = manifold->getContactPoint(state.point);
    const std::uint64_t key0 = FromObject(manifold->getBody0())->desc.key;
    const std::uint64_t key1 = FromObject(manifold->getBody1())->desc.key;
    ContactEvent e;
    e.shapeA = state.a;
    e.bodyA = state.swap ? key1 : key0;
    e.shapeB = state.b;
    e.bodyB = state.swap ? key0 : key1;
    e.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
    // Bullet's normal points from body 1 toward body 0.
    const glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
    e.normalOnA = state.swap ? -n : n;
    return e;
  }

  // Every live body with shapes on a layer of the mask, in slot order. A body whose pose is
  // not finite is found by no query.
  void EveryBody(LayerSet mask, std::vector<std::uint32_t>& out) const {
    for (std::uint32_t i = 0; i < bodies.size(); ++i) {
      const Body& b = bodies[i];
      if (b.alive && !b.desc.shapes.empty() && (LayerBit(b.desc.layer) & mask) != 0 &&
          Finite(ToGlm(b.rigid->getWorldTransform().getOrigin()))) {
        out.push_back(i);
      }
    }
  }

  // Hands `emit(order, shape, body, slot)` every shape on the mask's layers that overlaps the
  // sphere, by order key.
  template <class Emit>
  void SphereHits(const glm::vec3& center, float radius, LayerSet mask, Emit emit);

  // Hands every shape on the mask's layers that the ray enters to `visit`, in no set order;
  // `visit` returns the distance beyond which no more hits are wanted.
  template <class Visit>
  void RayHits(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               LayerSet mask, Visit visit);
};

template <class Visit>
void PhysicsWorld::Impl::RayHits(const glm::vec3& origin, const glm::vec3& direction,
                                 float maxDistance, LayerSet mask, Visit visit) {
  const float dirLength = glm::length(direction);
  if (!(dirLength > 0.0f) || !std::isfinite(dirLength) || !Finite(origin) ||
      !(maxDistance > 0.0f) || liveCount == 0) {
    return;
  }
  const glm::vec3 dir = direction / dirLength;
  const float length = RayLength(origin, maxDistance);
  const btVector3 from = ToBt(origin);
  // Exact tests per shape rather than Bullet's general convex casts: cheaper, and the
  // distances are exact.
  auto test = [&](std::uint32_t index) {
    const Body* b = &bodies[index];
    float wanted = INFINITE_DISTANCE;
    const btTransform& t = b->rigid->getWorldTransform();
    const glm::vec3 localOrigin = ToGlm(t.invXform(from));
    const glm::vec3 localDir = ToGlm(t.getBasis().transpose() * ToBt(dir));
    const bool single = b->desc.shapes.size() == 1;
    for (const ShapeDesc& s : b->desc.shapes) {
      const auto h = RayHitsShape(s, single ? localOrigin : localOrigin - s.center, localDir);
      if (!h || h->distance > length) {
        continue;
      }
      QueryHit hit{s.user, b->desc.user, s.order, index};
      hit.distance = h->distance;
      hit.point = origin + dir * h->distance;
      hit.normal = ToGlm(t.getBasis() * ToBt(h->normal));
      wanted = std::min(wanted, visit(hit));
    }
    return wanted;
  };
  if (scanEveryBody) {
    found.clear();
    EveryBody(mask, found);
    for (std::uint32_t index : found) {
      test(index);
    }
  } else {
    grid.WalkRay(origin, dir, length, mask, test);
  }
}

// Bullet's memory is pooled before the first of its objects (those of Impl) is made.
PhysicsWorld::PhysicsWorld() : impl_((PoolBulletMemory(), std::make_unique<Impl>())) {
  impl_->matrix = &matrix_;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetScanEveryBody(bool scan) {
  impl_->scanEveryBody = scan;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->world.setGravity(ToBt(gravity));
  for (auto& b : impl_->bodies) {
    if (b.alive && b.desc.hasGravity) {
      b.rigid->setGravity(ToBt(gravity));
    }
  }
}

glm::vec3 PhysicsWorld::Gravity() const {
  return ToGlm(impl_->world.getGravity());
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (matrix_.Collide(a, b) == collide) {
    return;
  }
  matrix_.Set(a, b, collide);
  impl_->matrixDirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return matrix_.Collide(a, b);
}

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
  Impl& m = *impl_;
  std::uint32_t index;
  if (!m.freeSlots.empty()) {
    index = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m.bodies.size());
    m.bodies.emplace_back();
  }
  Impl::Body& b = m.bodies[index];
  b.alive = true;
  b.desc = desc;
  m.BuildShape(b);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.shape.get());
  info.m_startWorldTransform = m.EntityToBody(b, desc.position, desc.rotation);
  // Game objects slide and bounce little, like most engines' defaults.
  info.m_friction = 0.6f;
  info.m_restitution = 0.0f;
  b.rigid = std::make_unique<btRigidBody>(info);
  b.rigid->setUserIndex(static_cast<int>(index));
  b.rigid->setSleepingThresholds(0.05f, 0.05f);
  m.Configure(b);
  if (desc.motion == BodyMotion::Dynamic) {
    b.rigid->setLinearVelocity(ToBt(desc.linearVelocity));
  }
  m.Insert(b);
  m.AddRanks(b);
  ++m.liveCount;
  return {index, b.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl::Body* b = impl_->Find(id);
  if (!b) {
    return;
  }
  impl_->world.removeRigidBody(b->rigid.get());
  impl_->grid.Remove(id.index);
  impl_->RemoveRanks(*b);
  b->rigid.reset();
  b->shape.reset();
  b->children.clear();
  // Keeps the room of its list of shapes for the next body of this slot.
  std::vector<ShapeDesc> shapes = std::move(b->desc.shapes);
  shapes.clear();
  b->desc = BodyDesc{};
  b->desc.shapes = std::move(shapes);
  b->alive = false;
  ++b->generation;
  impl_->freeSlots.push_back(id.index);
  --impl_->liveCount;
}

bool PhysicsWorld::IsValid(BodyId id) const {
  return impl_->Find(id) != nullptr;
}

std::size_t PhysicsWorld::BodyCount() const {
  return impl_->liveCount;
}

void PhysicsWorld::SetShapes(BodyId id, const std::vector<ShapeDesc>& shapes) {
  if (Impl::Body* b = impl_->Find(id)) {
    impl_->RemoveRanks(*b);
    b->desc.shapes = shapes;
    impl_->Rebuild(*b, true);
    impl_->AddRanks(*b);
  }
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
  Impl::Body* b = impl_->Find(id);
  if (!b || b->desc.layer == layer) {
    return;
  }
  b->desc.layer = layer;
  impl_->Rebuild(*b, false);
}

void PhysicsWorld::SetMotion(BodyId id, BodyMotion motion) {
  Impl::Body* b = impl_->Find(id);
  if (!b || b->desc.motion == motion) {
    return;
  }
  b->desc.motion = motion;
  if (motion != BodyMotion::Dynamic) {
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  }
  impl_->Rebuild(*b, false);
  b->rigid->activate(true);
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  Impl::Body* b = impl_->Find(id);
  if (!b) {
    return;
  }
  b->desc.mass = mass;
  if (b->desc.motion == BodyMotion::Dynamic) {
    impl_->Configure(*b);
  }
}

void PhysicsWorld::SetHasGravity(BodyId id, bool hasGravity) {
  Impl::Body* b = impl_->Find(id);
  if (!b || b->desc.hasGravity == hasGravity) {
    return;
  }
  b->desc.hasGravity = hasGravity;
  impl_->Configure(*b);
  if (hasGravity) {
    b->rigid->activate(true);
  }
}

void PhysicsWorld::SetFreezeRotation(BodyId id, bool freeze) {
  Impl::Body* b = impl_->Find(id);
  if (!b) {
    return;
  }
  b->desc.freezeRotation = freeze;
  b->rigid->setAngularFactor(freeze ? 0.0f : 1.0f);
  if (freeze) {
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
  Impl::Body* b = impl_->Find(id);
  if (!b) {
    return;
  }
  btRigidBody& r = *b->rigid;
  const btTransform t = impl_->EntityToBody(*b, position, rotation);
  r.setWorldTransform(t);
  // A kinematic body keeps its previous pose as the start of its motion, so that Bullet can
  // work out the velocity with which it pushes; the others jump.
  if (b->desc.motion != BodyMotion::Kinematic) {
    r.setInterpolationWorldTransform(t);
  }
  if (b->desc.motion == BodyMotion::Dynamic) {
    r.activate(true);
  }
  impl_->world.updateSingleAabb(&r);
  impl_->grid.Move(id.index, ToGlm(t.getOrigin()));
}

glm::vec3 PhysicsWorld::Position(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b ? impl_->EntityPosition(*b) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::Rotation(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b ? ToGlm(b->rigid->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

bool PhysicsWorld::AwakePose(BodyId id, glm::vec3& position, glm::quat& rotation) const {
  const Impl::Body* b = impl_->Find(id);
  if (!b) {
    position = glm::vec3(0.0f);
    rotation = glm::quat(1, 0, 0, 0);
    return true;
  }
  const btRigidBody& r = *b->rigid;
  if (b->desc.motion == BodyMotion::Dynamic && r.getActivationState() == ISLAND_SLEEPING) {
    return false;
  }
  const btTransform& t = r.getWorldTransform();
  rotation = ToGlm(t.getRotation());
  position = ToGlm(t.getOrigin()) - rotation * b->offset;
  return true;
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b ? ToGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

namespace {

// Setting a velocity only wakes a body when it would move.
void WakeIfMoving(btRigidBody& r, const glm::vec3& velocity) {
  if (glm::dot(velocity, velocity) > 0.0f) {
    r.activate(true);
  }
}

}  // namespace

void PhysicsWorld::SetLinearVelocity(BodyId id, const glm::vec3& velocity) {
  if (btRigidBody* r = impl_->FindDynamic(id)) {
    r->setLinearVelocity(ToBt(velocity));
    WakeIfMoving(*r, velocity);
  }
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b ? ToGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& velocity) {
  if (btRigidBody* r = impl_->FindDynamic(id)) {
    r->setAngularVelocity(ToBt(velocity));
    WakeIfMoving(*r, velocity);
  }
}

void PhysicsWorld::AddForce(BodyId id, const glm::vec3& force) {
  if (btRigidBody* r = impl_->FindDynamic(id)) {
    r->activate(true);
    r->applyCentralForce(ToBt(force));
  }
}

void PhysicsWorld::AddImpulse(BodyId id, const glm::vec3& impulse) {
  if (btRigidBody* r = impl_->FindDynamic(id)) {
    r->activate(true);
    r->applyCentralImpulse(ToBt(impulse));
  }
}

void PhysicsWorld::Sleep(BodyId id) {
  btRigidBody* r = impl_->FindDynamic(id);
  if (!r) {
    return;
  }
  r->setLinearVelocity(btVector3(0, 0, 0));
  r->setAngularVelocity(btVector3(0, 0, 0));
  r->clearForces();
  r->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
  if (btRigidBody* r = impl_->FindDynamic(id)) {
    r->activate(true);
  }
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
  const btRigidBody* r = impl_->FindDynamic(id);
  return r && r->getActivationState() == ISLAND_SLEEPING;
}

// Kept whole: the fixed step in its order: point masses, Bullet, poses, contacts.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void PhysicsWorld::Step(float dt) {
  Impl& m = *impl_;
  if (m.matrixDirty) {
    m.matrixDirty = false;
    for (auto& b : m.bodies) {
      if (b.alive) {
        m.Rebuild(b, false);
      }
    }
  }
  // No sub-steps: one call is one step of exactly dt.
  m.world.stepSimulation(dt, 0);
  m.BoundMovedBodies();

  std::vector<Impl::PointState>& pairs = m.points;
  pairs.clear();
  const int manifolds = m.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    if (points == 0) {
      continue;
    }
    Impl::Body* body0 = m.FromObject(manifold->getBody0());
    Impl::Body* body1 = m.FromObject(manifold->getBody1());
    if (!body0 || !body1) {
      continue;
    }
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      const ShapeDesc* s0 = m.ShapeOf(*body0, pt.m_index0);
      const ShapeDesc* s1 = m.ShapeOf(*body1, pt.m_index1);
      if (!s0 || !s1) {
        continue;
      }
      const bool swap = s1->order < s0->order;
      const float depth = pt.getDistance();
      pairs.push_back({swap ? s1->order : s0->order, swap ? s0->order : s1->order, depth,
                       depth <= TOUCH_DISTANCE, swap, i, p});
    }
  }
  // Per pair keep the deepest point, and whether any point touches.
  std::sort(pairs.begin(), pairs.end(), [](const Impl::PointState& x, const Impl::PointState& y) {
    if (x.a != y.a) {
      return x.a < y.a;
    }
    if (x.b != y.b) {
      return x.b < y.b;
    }
    return x.depth < y.depth;
  });
  std::vector<std::pair<std::uint64_t, std::uint64_t>>& nowTouching = m.nowTouching;
  nowTouching.clear();
  contactBegins_.clear();
  // Both the pairs and those that touched before run in key order: walk them side by side.
  auto before = m.touching.begin();
  for (std::size_t i = 0; i < pairs.size();) {
    std::size_t j = i;
    bool touching = false;
    while (j < pairs.size() && pairs[j].a == pairs[i].a && pairs[j].b == pairs[i].b) {
      touching = touching || pairs[j].touching;
      ++j;
    }
    const std::pair key(pairs[i].a, pairs[i].b);
    while (before != m.touching.end() &&
           (before->first < key.first ||
            (before->first == key.first && before->second < key.second))) {
      ++before;
    }
    const bool wasTouching = before != m.touching.end() && *before == key;
    if (touching || wasTouching) {
      nowTouching.push_back(key);
    }
    if (touching && !wasTouching) {
      contactBegins_.push_back(m.EventOf(pairs[i]));
    }
    i = j;
  }
  std::swap(m.touching, nowTouching);
}

template <class Emit>
// Kept whole: the query's fast paths side by side, kept in one loop on purpose.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void PhysicsWorld::Impl::SphereHits(const glm::vec3& center, float radius, LayerSet mask,
                                    Emit emit) {
  if (!(radius >= 0.0f) || !Finite(center)) {
    return;
  }
  // The exact tests of a body's shapes; `add(body, child)` for each that the sphere meets.
  auto test = [&](std::uint32_t index, auto add) {
    const Body& b = bodies[index];
    const btTransform& t = b.rigid->getWorldTransform();
    const glm::vec3 inBody = ToGlm(t.invXform(ToBt(center)));
    const bool single = b.desc.shapes.size() == 1;
    for (std::size_t child = 0; child < b.desc.shapes.size(); ++child) {
      const ShapeDesc& s = b.desc.shapes[child];
      if (SphereOverlapsShape(s, single ? inBody : inBody - s.center, radius)) {
        add(b, child);
      }
    }
  };
  if (scanEveryBody) {
    // Plainly: every body tested, the hits sorted.
    found.clear();
    EveryBody(mask, found);
    overlaps.clear();
    for (std::uint32_t index : found) {
      test(index, [&](const Body& b, std::size_t child) {
        const ShapeDesc& s = b.desc.shapes[child];
        overlaps.push_back({s.order, s.user, b.desc.user, index});
      });
    }
    std::sort(overlaps.begin(), overlaps.end(),
              [](const Overlap& x, const Overlap& y) { return x.order < y.order; });
    for (const Overlap& o : overlaps) {
      emit(o.order, o.shape, o.body, o.slot);
    }
    return;
  }
  const std::size_t count = grid.QuerySphere(center, radius, mask, found);
  if (count == 0) {
    return;
  }
  // Mostly one rank per body found: a body found holds at least one shape.
  if (hitRanks.size() < count) {
    hitRanks.resize(count);
  }
  std::size_t hits = 0;
  auto put = [&](std::uint32_t rank) {
    if (hits == hitRanks.size()) {
      hitRanks.resize(hits * 2);
    }
    hitRanks[hits++] = rank;
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = found[i] / 2;
    if (found[i] % 2 != 0) {
      put(loneRank[index]);
    } else {
      test(index, [&](const Body& b, std::size_t child) { put(b.ranks[child]); });
    }
  }
  const auto ranks = std::span(hitRanks).first(hits);
  if (ranks.empty()) {
    return;
  }
  const auto [low, high] = std::minmax_element(ranks.begin(), ranks.end());
  const std::uint32_t firstWord = *low / 64;
  const std::uint32_t lastWord = *high / 64;
  auto emitRank = [&](std::uint32_t rank) {
    const Ranked& r = ranked[rank];
    emit(r.order, r.shape, r.body, r.slot);
  };
  if (lastWord - firstWord > 4 * ranks.size() + 16) {
    // Hits spread thinly over many shapes: sorting them is cheaper than walking the words.
    std::sort(ranks.begin(), ranks.end());
    for (std::uint32_t rank : ranks) {
      emitRank(rank);
    }
    return;
  }
  for (std::uint32_t rank : ranks) {
    marks[rank / 64] |= std::uint64_t{1} << (rank % 64);
  }
  for (std::uint32_t word = firstWord; word <= lastWord; ++word) {
    for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
      emitRank(word * 64 + static_cast<std::uint32_t>(std::countr_zero(bits)));
    }
    marks[word] = 0;
  }
}

bool PhysicsWorld::BodyOverlapsSphere(BodyId id, const glm::vec3& center, float radius,
                                      LayerSet mask) const {
  const Impl::Body* b = impl_->Find(id);
  if (!b || b->desc.shapes.empty() || (LayerBit(b->desc.layer) & mask) == 0 || !(radius >= 0.0f) ||
      !Finite(center)) {
    return false;
  }
  const btTransform& t = b->rigid->getWorldTransform();
  if (!Finite(ToGlm(t.getOrigin()))) {
    return false;
  }
  const glm::vec3 inBody = ToGlm(t.invXform(ToBt(center)));
  const bool single = b->desc.shapes.size() == 1;
  return std::any_of(b->desc.shapes.begin(), b->desc.shapes.end(), [&](const ShapeDesc& s) {
    return SphereOverlapsShape(s, single ? inBody : inBody - s.center, radius);
  });
}

void PhysicsWorld::QuerySphere(const glm::vec3& center, float radius, LayerSet mask,
                               std::vector<QueryHit>& out) const {
  out.clear();
  impl_->SphereHits(center, radius, mask,
                    [&](std::uint64_t order, void* shape, void* body, std::uint32_t slot) {
                      out.push_back({shape, body, order, slot});
                    });
}

void PhysicsWorld::QuerySphere(const glm::vec3& center, float radius, LayerSet mask,
                               std::vector<void*>& shapes) const {
  shapes.clear();
  impl_->SphereHits(center, radius, mask, [&](std::uint64_t, void* shape, void*, std::uint32_t) {
    shapes.push_back(shape);
  });
}

std::optional<QueryHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, LayerSet mask) const {
  std::optional<QueryHit> closest;
  impl_->RayHits(origin, direction, maxDistance, mask, [&](const QueryHit& hit) {
    if (!closest ||
        std::tie(hit.distance, hit.order) < std::tie(closest->distance, closest->order)) {
      closest = hit;
    }
    return closest->distance;
  });
  return closest;
}

void PhysicsWorld::HitsAlongRay(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance, LayerSet mask,
                                std::vector<QueryHit>& out) const {
  out.clear();
  impl_->RayHits(origin, direction, maxDistance, mask, [&](const QueryHit& hit) {
    out.push_back(hit);
    return INFINITE_DISTANCE;
  });
  std::sort(out.begin(), out.end(), [](const QueryHit& x, const QueryHit& y) {
    return std::tie(x.distance, x.order) < std::tie(y.distance, y.order);
  });
}

}  // namespace engine
