/*
 * Keeps the simulation in bodies_ in step with entities through one record per entity, sorted by
 * entity id. Refresh builds, updates or drops a record when components change; an entity whose
 * rigid body is a point mass is listed in points_ instead and has no body. Transforms log moved
 * entities in changed_: queries work that list off before they look, while a step compares every
 * record, advances the simulation and copies awake dynamic poses back. Contacts go out after the
 * step through handles, since hooks may alter the records. slots_ mirrors the records by body
 * index and must change with them.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <utility>

#include "engine/core/object/contact.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/core/scene/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

void DispatchTo(Entity& entity, const Contact& contact, std::vector<Ref<Component>>& receivers) {
  // Hooks may add components; walk a snapshot and skip what was destroyed meanwhile.
  receivers.clear();
  // The entity is read only here, before the first hook runs. A component that a hook adds is not
  // in the snapshot and does not get this contact.
  for (const auto& c : entity.Components()) {
    receivers.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.Get();
    if (c) {
      DispatchContactBegin(*c, contact);
    }
  }
}

// A rigid body moves only the colliders of its own entity; a collider further down stays
// static, which is almost never what a template's author meant.
void WarnIfUnderRigidBody(const Entity& entity) {
  // Starts at the parent, because a rigid body on the entity itself would carry the collider. The
  // nearest active body ends the walk, so one call warns at most once.
  for (const Entity* e = entity.GetTransform().Parent(); e; e = e->GetTransform().Parent()) {
    const RigidBody* body = e->GetComponent<RigidBody>();
    if (body && body->IsInSimulation()) {
      LogWarning("the collider of '" + entity.Name() + "' lies under the rigid body of '" +
                 e->Name() + "' and stays static: put colliders beside their rigid body");
      return;
    }
  }
}

BodyMotion MotionOf(const RigidBody* body) {
  if (!body) {
    return BodyMotion::Static;
  }
  return body->movedByCode ? BodyMotion::Kinematic : BodyMotion::Dynamic;
}

}  // namespace

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
  bodies_.SetLayerCollision(a, b, collide);
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
  return bodies_.LayersCollide(a, b);
}

void PhysicsSystem::SetGravity(const glm::vec3& gravity) {
  bodies_.SetGravity(gravity);
}

glm::vec3 PhysicsSystem::Gravity() const {
  return bodies_.Gravity();
}

// Returns the first record whose key is not below `key`, which may be end() or another entity's
// record, so callers compare the key before using it. The result is also the insertion point: with
// keys 3 and 7, a search for 5 gives the record of 7, and inserting there keeps the order.
std::vector<PhysicsSystem::Record>::iterator PhysicsSystem::FindRecord(std::uint64_t key) {
  return std::lower_bound(records_.begin(), records_.end(), key,
                          [](const Record& r, std::uint64_t k) { return r.key < k; });
}

const PhysicsSystem::Record* PhysicsSystem::FindRecord(std::uint64_t key) const {
  // The cast only picks the other overload, which changes nothing. Unlike that one, this gives
  // null unless the key matches exactly.
  auto it = const_cast<PhysicsSystem*>(this)->FindRecord(key);
  return (it != records_.end() && it->key == key) ? &*it : nullptr;
}

// Shape i comes from collider i; ApplySettings relies on this pairing when it compares the two
// lists.
void PhysicsSystem::ShapesOf(const Record& record, std::vector<ShapeDesc>& shapes) const {
  shapes.clear();
  for (const Collider* c : record.colliders) {
    shapes.push_back(c->Shape(record.scale));
  }
}

// Does nothing for an entity without a record, so callers need not check first. The erase at the
// end shifts later records, so pointers and iterators into records_ do not survive this call.
void PhysicsSystem::DropRecord(Entity& entity) {
  const std::uint64_t key = entity.ObjectId();
  auto it = FindRecord(key);
  if (it == records_.end() || it->key != key) {
    return;
  }
  // Stops the transform from logging into changed_. An id logged earlier may remain there;
  // SyncMoved passes over ids that have no record.
  entity.GetTransform().WatchChanges(nullptr);
  if (it->rigidBody) {
    it->rigidBody->body_ = BodyId{};
  }
  // Cleared while the record still holds the body's index, so that the slot no longer names an
  // entity whose body is gone.
  SetSlot(it->body, nullptr, nullptr);
  bodies_.DestroyBody(it->body);
  // Its lists go to the next record, so that bodies joining and leaving allocate nothing.
  it->colliders.clear();
  it->shapes.clear();
  spareLists_.push_back({std::move(it->colliders), std::move(it->shapes)});
  records_.erase(it);
}

// Decides which of the two ways an entity is moved. True means it is a point mass and Refresh has
// nothing more to do; false means it is not in points_ and goes on to the record path.
bool PhysicsSystem::RefreshPointMass(Entity& entity, RigidBody* rigidBody) {
  const std::uint64_t key = entity.ObjectId();
  const auto at = std::lower_bound(
      points_.begin(), points_.end(), key,
      [](const RigidBody* b, std::uint64_t k) { return b->GetEntity().ObjectId() < k; });
  const bool listed = at != points_.end() && (*at)->GetEntity().ObjectId() == key;
  if (!rigidBody || !rigidBody->pointMass) {
    if (listed) {
      points_.erase(at);
    }
    return false;
  }
  // Its foot: the lowest point of its colliders, which it keeps upright.
  float bottom = 0.0f;
  const glm::vec3 scale = entity.GetTransform().WorldScale();
  for (const auto& c : entity.Components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    if (!collider || !collider->IsInSimulation()) {
      continue;
    }
    const ShapeDesc s = collider->Shape(scale);
    const float half = s.kind == ShapeKind::Box       ? s.size.y * 0.5f
                       : s.kind == ShapeKind::Capsule ? s.height * 0.5f
                                                      : s.radius;
    // Distance from the entity's origin down to its lowest point. A box 2 high centred at y 0.5
    // gives 1 - 0.5 = 0.5. Starting from 0 keeps it from going negative: a sphere of radius 0.5
    // centred at y 1 gives -0.5 and leaves 0.
    bottom = std::max(bottom, half - s.center.y);
  }
  rigidBody->point_.bottom = bottom;
  // Ground state is reset only on joining the list; a refresh of a point mass already listed keeps
  // what it knows about its floor.
  if (!listed) {
    rigidBody->point_.floorKnown = false;
    rigidBody->point_.grounded = false;
    rigidBody->point_.seenVersion = 0;
    points_.insert(at, rigidBody);
  }
  // An entity that had an ordinary body until now must lose it, or it would be moved both by the
  // simulation and as a point mass.
  DropRecord(entity);
  return true;
}

// Kept whole: one pass over the changed bodies; splitting it costs a second walk per step.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void PhysicsSystem::Refresh(Entity& entity) {
  // Refresh is not re-entered (it runs no hooks), so one list serves every call.
  std::vector<Collider*>& colliders = refreshColliders_;
  colliders.clear();
  RigidBody* rigidBody = nullptr;
  for (const auto& c : entity.Components()) {
    if (auto* collider = dynamic_cast<Collider*>(c.get())) {
      if (collider->IsInSimulation()) {
        colliders.push_back(collider);
      }
    } else if (auto* body = dynamic_cast<RigidBody*>(c.get())) {
      // With several active rigid bodies on one entity, the first in component order is used.
      if (body->IsInSimulation() && !rigidBody) {
        rigidBody = body;
      }
    }
  }
  if (RefreshPointMass(entity, rigidBody)) {
    return;
  }

  const std::uint64_t key = entity.ObjectId();
  auto it = FindRecord(key);
  const bool found = it != records_.end() && it->key == key;
  if (colliders.empty() && !rigidBody) {
    DropRecord(entity);
    return;
  }

  const bool isNew = !found;
  // Only a new record warns, so later refreshes of the same static collider do not repeat the
  // message.
  if (isNew && !rigidBody) {
    WarnIfUnderRigidBody(entity);
  }
  if (isNew) {
    Record fresh;
    if (!spareLists_.empty()) {
      fresh.colliders = std::move(spareLists_.back().colliders);
      fresh.shapes = std::move(spareLists_.back().shapes);
      spareLists_.pop_back();
    }
    // `it` is the lower bound of the key, so inserting here keeps records_ sorted. The insert can
    // move every record, hence the iterator is taken anew.
    it = records_.insert(it, std::move(fresh));
    it->key = key;
    entity.GetTransform().WatchChanges(&changed_);
  }
  Record& r = *it;
  // Another rigid body has taken over, or none is left: the former one must not keep a handle to a
  // body it no longer moves.
  if (!isNew && r.rigidBody && r.rigidBody != rigidBody) {
    r.rigidBody->body_ = BodyId{};
  }
  r.entity = &entity;
  r.rigidBody = rigidBody;
  r.colliders.assign(colliders.begin(), colliders.end());
  const Transform& t = entity.GetTransform();
  r.scale = t.WorldScale();
  r.layer = entity.Layer();
  // Remembered so that SyncPose can tell that this pose has already been handed over.
  r.transformVersion = t.WorldVersion();

  if (isNew || !bodies_.IsValid(r.body)) {
    // One description serves every new body: its list of shapes keeps its room.
    BodyDesc& desc = descScratch_;
    // The list is moved out before the reset and back after it; assigning a fresh BodyDesc
    // directly would give up its allocated room.
    std::vector<ShapeDesc> shapes = std::move(desc.shapes);
    desc = BodyDesc{};
    desc.shapes = std::move(shapes);
    ShapesOf(r, desc.shapes);
    desc.position = t.Position();
    desc.rotation = t.Rotation();
    desc.layer = r.layer;
    desc.user = &entity;
    desc.key = key;
    r.body = bodies_.CreateBody(desc);
    // Storing the shapes the body was made with lets ApplySettings find them unchanged, so it does
    // not set them a second time.
    r.shapes = desc.shapes;
    // Forced, because the record starts with default values: a mass of 1 would look unchanged and
    // never reach the new body.
    ApplySettings(r, true);
  } else {
    // The body is kept and brought up to date. r.scale is already the new one, so ApplySettings
    // also notices shapes that differ only through scaling.
    bodies_.SetLayer(r.body, r.layer);
    bodies_.SetPose(r.body, t.Position(), t.Rotation());
    ApplySettings(r, true);
  }
  if (rigidBody) {
    // This test has to come before body_ is assigned below, since afterwards the two would be
    // equal. A body that was already attached keeps the velocity the simulation gave it.
    if (rigidBody->body_ != r.body && r.motion == BodyMotion::Dynamic) {
      // This body just joined: it starts with what was set while it had none.
      bodies_.SetLinearVelocity(r.body, rigidBody->velocity_);
      bodies_.SetAngularVelocity(r.body, rigidBody->angularVelocity_);
    }
    rigidBody->body_ = r.body;
  }
  SetSlot(r.body, &entity, rigidBody);
}

void PhysicsSystem::SetSlot(BodyId body, const Entity* entity, RigidBody* rigidBody) {
  // Grows to fit the index: three slots and index 5 make six, with the ones between left empty.
  if (slots_.size() <= body.index) {
    slots_.resize(body.index + 1);
  }
  slots_[body.index] = {entity, rigidBody};
}

// Hands over only what differs from the values in the record, or all motion and rigid body
// settings when `force` is set. Shapes are compared either way and set only on a difference.
void PhysicsSystem::ApplySettings(Record& r, bool force) {
  // Unequal counts settle the matter at once, which also keeps r.shapes[i] in range in the loop.
  bool shapesChanged = r.colliders.size() != r.shapes.size();
  for (std::size_t i = 0; i < r.colliders.size() && !shapesChanged; ++i) {
    const ShapeDesc now = r.colliders[i]->Shape(r.scale);
    const ShapeDesc& was = r.shapes[i];
    shapesChanged = now.kind != was.kind || now.center != was.center || now.size != was.size ||
                    now.radius != was.radius || now.height != was.height || now.user != was.user;
  }
  if (shapesChanged) {
    ShapesOf(r, r.shapes);
    bodies_.SetShapes(r.body, r.shapes);
  }
  const RigidBody* rb = r.rigidBody;
  const BodyMotion motion = MotionOf(rb);
  if (force || motion != r.motion) {
    r.motion = motion;
    bodies_.SetMotion(r.body, motion);
  }
  if (!rb) {
    return;
  }
  if (force || rb->mass != r.mass) {
    r.mass = rb->mass;
    bodies_.SetMass(r.body, rb->mass);
  }
  if (force || rb->hasGravity != r.hasGravity) {
    r.hasGravity = rb->hasGravity;
    bodies_.SetHasGravity(r.body, rb->hasGravity);
  }
  if (force || rb->freezeRotation != r.freezeRotation) {
    r.freezeRotation = rb->freezeRotation;
    bodies_.SetFreezeRotation(r.body, rb->freezeRotation);
  }
}

void PhysicsSystem::SyncPose(Record& r) {
  Transform& t = r.entity->GetTransform();
  t.ChangeSeen();
  // Checked before the version test, as a layer can change while the transform stays put.
  if (r.entity->Layer() != r.layer) {
    r.layer = r.entity->Layer();
    bodies_.SetLayer(r.body, r.layer);
  }
  // The pose was already passed on by Refresh or came from the simulation in WriteBack.
  if (t.WorldVersion() == r.transformVersion) {
    return;
  }
  r.transformVersion = t.WorldVersion();
  const glm::vec3 scale = t.WorldScale();
  // Shapes are built for a given scale, so a new scale means new shapes, while plain movement
  // needs only the pose.
  if (scale != r.scale) {
    r.scale = scale;
    ShapesOf(r, r.shapes);
    bodies_.SetShapes(r.body, r.shapes);
  }
  bodies_.SetPose(r.body, t.Position(), t.Rotation());
}

void PhysicsSystem::SyncMoved() {
  if (changed_.empty()) {
    return;
  }
  // In id order, as a walk over every record would change them.
  std::sort(changed_.begin(), changed_.end());
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  // Swapped, not moved, so that both lists keep their room.
  std::vector<std::uint64_t>& keys = changedScratch_;
  keys.swap(changed_);
  // After the swap this holds the ids of the previous call. It must be empty before new changes
  // are logged.
  changed_.clear();
  for (std::uint64_t key : keys) {
    auto it = FindRecord(key);
    // An id without a record left the simulation after its change.
    if (it != records_.end() && it->key == key) {
      SyncPose(*it);
    }
  }
}

void PhysicsSystem::SyncAll() {
  // Fields may be written directly, so every body's settings are compared once per step.
  for (Record& r : records_) {
    ApplySettings(r, false);
    if (r.entity->GetTransform().ChangeLogged()) {
      SyncPose(r);
    }
  }
  // Logged changes of every record were handled above, and ids without a record need nothing.
  changed_.clear();
}

void PhysicsSystem::WriteBack() {
  for (Record& r : records_) {
    glm::vec3 position;
    glm::quat rotation;
    // Static and code-driven bodies take their pose from the transform, so writing it back would
    // reverse that direction.
    if (!r.rigidBody || r.rigidBody->movedByCode ||
        !bodies_.AwakePose(r.body, position, rotation)) {
      continue;
    }
    Transform& t = r.entity->GetTransform();
    const bool logged = t.ChangeLogged();
    const std::size_t logSize = changed_.size();
    t.SetPose(position, rotation);
    // Without this the next SyncPose would see a new version and teleport the body to the pose it
    // just reported.
    r.transformVersion = t.WorldVersion();
    // The body is where its transform now says: no change to sync (entities under it, which
    // logged after it, still have theirs).
    if (!logged && t.ChangeLogged() && logSize < changed_.size() && changed_[logSize] == r.key) {
      t.ChangeSeen();
      changed_.erase(changed_.begin() + static_cast<std::ptrdiff_t>(logSize));
    }
  }
}

void PhysicsSystem::OnPhysicsStep(World&, float dt) {
  // Runs before the forces and the step, so both act on bodies that match the current fields and
  // transforms.
  SyncAll();
  for (Record& r : records_) {
    if (!r.rigidBody) {
      continue;
    }
    glm::vec3& force = r.rigidBody->pendingForce_;
    if (force != glm::vec3(0.0f)) {
      bodies_.AddForce(r.body, force);
    }
    // A pending force lasts for one step, and is dropped here even if the body did not respond to
    // it.
    force = glm::vec3(0.0f);
  }
  bodies_.Step(dt);
  WriteBack();
  StepPointMasses(dt);
}

PhysicsSystem::ContactSide PhysicsSystem::Resolve(std::uint64_t bodyKey,
                                                  std::uint64_t shapeKey) const {
  // The records hold only what is in the simulation, so a key resolves to a live object or
  // to nothing.
  const Record* r = FindRecord(bodyKey);
  if (!r) {
    return {};
  }
  for (Collider* c : r->colliders) {
    if (c->ObjectId() == shapeKey) {
      return {Ref<Entity>(r->entity), Ref<Component>(c)};
    }
  }
  // An empty side is not Live(), so the caller drops the event.
  return {};
}

void PhysicsSystem::OnAfterPhysicsStep(World&) {
  // Every event is resolved before any hook runs (a hook may query or change the simulation);
  // the handles then notice what a hook destroys.
  std::vector<Begin>& begins = begins_;
  begins.clear();
  for (const ContactEvent& e : bodies_.ContactBegins()) {
    Begin begin{Resolve(e.bodyA, e.shapeA), Resolve(e.bodyB, e.shapeB), e.point, e.normalOnA};
    if (begin.a.Live() && begin.b.Live()) {
      begins.push_back(std::move(begin));
    }
  }
  for (const Begin& c : begins) {
    if (c.a.Live() && c.b.Live()) {
      DispatchTo(
          *c.a.entity,
          Contact{c.b.entity.Get(), c.b.collider.Get(), c.a.collider.Get(), c.point, c.normalOnA},
          receivers_);
    }
    // Tested again because the hooks just run for side a may have destroyed either side. Each side
    // gets the other's entity and collider first, then its own collider, and b sees the normal
    // reversed: (0, 1, 0) on a is (0, -1, 0) here.
    if (c.a.Live() && c.b.Live()) {
      DispatchTo(
          *c.b.entity,
          Contact{c.a.entity.Get(), c.a.collider.Get(), c.b.collider.Get(), c.point, -c.normalOnA},
          receivers_);
    }
  }
  begins.clear();  // let go of the handles; the room stays
}

RayHit PhysicsSystem::ToHit(const QueryHit& hit) const {
  RayHit out;
  out.collider = static_cast<Collider*>(hit.shape);
  out.entity = static_cast<Entity*>(hit.body);
  // The slot counts only if it still names the entity that was hit; otherwise the record is
  // searched. A static collider yields a null rigid body either way.
  if (hit.slot < slots_.size() && slots_[hit.slot].entity == out.entity) {
    out.rigidBody = slots_[hit.slot].rigidBody;
  } else if (const Record* r = FindRecord(out.entity->ObjectId())) {
    out.rigidBody = r->rigidBody;
  }
  out.point = hit.point;
  out.normal = hit.normal;
  out.distance = hit.distance;
  return out;
}

std::vector<Collider*> PhysicsSystem::QuerySphere(const glm::vec3& center, float radius,
                                                  LayerSet mask) {
  std::vector<Collider*> out;
  QuerySphere(center, radius, mask, out);
  return out;
}

void PhysicsSystem::QuerySphere(const glm::vec3& center, float radius, LayerSet mask,
                                std::vector<Collider*>& out) {
  // Bodies moved by code since the last sync are teleported first, so the query sees them where
  // their transforms are now.
  SyncMoved();
  bodies_.QuerySphere(center, radius, mask, shapeScratch_);
  out.resize(shapeScratch_.size());
  std::transform(shapeScratch_.begin(), shapeScratch_.end(), out.begin(),
                 [](void* shape) { return static_cast<Collider*>(shape); });
}

bool PhysicsSystem::SphereMeets(const Entity& entity, const glm::vec3& center, float radius,
                                LayerSet mask) {
  SyncMoved();
  // as_const selects the exact lookup, which gives null for an entity without a record. Point
  // masses have none, so they never meet the sphere here.
  const Record* r = std::as_const(*this).FindRecord(entity.ObjectId());
  return r && bodies_.BodyOverlapsSphere(r->body, center, radius, mask);
}

std::optional<RayHit> PhysicsSystem::Raycast(const Ray& ray, float maxDistance, LayerSet mask) {
  SyncMoved();
  std::optional<QueryHit> hit = bodies_.Raycast(ray.origin, ray.direction, maxDistance, mask);
  if (!hit) {
    return std::nullopt;
  }
  return ToHit(*hit);
}

std::vector<RayHit> PhysicsSystem::HitsAlongRay(const Ray& ray, float maxDistance, LayerSet mask) {
  SyncMoved();
  bodies_.HitsAlongRay(ray.origin, ray.direction, maxDistance, mask, scratch_);
  std::vector<RayHit> out;
  out.reserve(scratch_.size());
  // The order of bodies_.HitsAlongRay is kept as it is.
  for (const QueryHit& h : scratch_) {
    out.push_back(ToHit(h));
  }
  return out;
}

}  // namespace engine
