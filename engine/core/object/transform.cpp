/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them through the parent chain. A change of local values or of parent runs MarkWorldDirty, which
 * marks the whole subtree stale, gives it new versions and logs it for a watcher. The matrices are
 * rebuilt only when next read, while world rotation and scale are multiplied up the chain on each
 * call. World setters convert to local values and then use the local setters. Parent and child
 * links are changed together, so each side always matches the other.
 */
#include "engine/core/object/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object/entity.h"

namespace engine {

namespace {
// Shared by all transforms, so no two changes get the same version. Starts at 2 because a new
// transform already holds 1.
std::uint64_t nextWorldVersion = 2;
}

void Transform::LogChange() {
  // One entry per watch cycle: three moves between two ChangeSeen calls append the id once.
  if (changeLog_ && !changeLogged_) {
    changeLogged_ = true;
    changeLog_->push_back(owner_.ObjectId());
  }
}

void Transform::MarkWorldDirty() {
  worldDirty_ = true;
  inverseDirty_ = true;
  worldVersion_ = nextWorldVersion++;
  LogChange();
  // Descends even into children already dirty, since their versions must change and they may have
  // a watcher of their own.
  for (Entity* child : children_) {
    child->GetTransform().MarkWorldDirty();
  }
}

// Setting what a transform already holds changes nothing: no new version, nothing for the
// children or the physics to catch up on.
void Transform::SetLocalPosition(const glm::vec3& p) {
  if (p == localPosition_) {
    return;
  }
  localPosition_ = p;
  MarkWorldDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
  // Normalizing a unit quaternion may move its last bits: the one held counts as unchanged.
  if (r == localRotation_) {
    return;
  }
  const glm::quat normalized = glm::normalize(r);
  // Catches input that differs only in length, such as the held rotation scaled by two.
  if (normalized == localRotation_) {
    return;
  }
  localRotation_ = normalized;
  MarkWorldDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  if (s == localScale_) {
    return;
  }
  localScale_ = s;
  MarkWorldDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
  if (worldDirty_) {
    // Applied right to left: scale, then rotation, then translation. Reading the parent's matrix
    // first refreshes any stale ancestors.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    localToWorld_ = parent_ ? parent_->GetTransform().LocalToWorld() * local : local;
    worldDirty_ = false;
  }
  return localToWorld_;
}

// The inverse has its own flag because LocalToWorld clears worldDirty_ when read alone, which
// would otherwise leave an old inverse looking current.
const glm::mat4& Transform::WorldToLocal() const {
  // Parents that stay put (pool holders) have their children placed every frame.
  if (inverseDirty_ || worldDirty_) {
    worldToLocal_ = glm::inverse(LocalToWorld());
    inverseDirty_ = false;
  }
  return worldToLocal_;
}

glm::vec3 Transform::Position() const {
  return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const {
  return parent_ ? parent_->GetTransform().Rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::WorldScale() const {
  return parent_ ? parent_->GetTransform().WorldScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
  if (parent_) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(parent_->GetTransform().InverseTransformPoint(p));
  } else {
    SetLocalPosition(p);
  }
}

void Transform::SetRotation(const glm::quat& r) {
  if (parent_) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(glm::inverse(parent_->GetTransform().Rotation()) * r);
  } else {
    SetLocalRotation(r);
  }
}

void Transform::SetPose(const glm::vec3& p, const glm::quat& r) {
  SetPosition(p);
  SetRotation(r);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

Entity* Transform::Root() const {
  Entity* e = &owner_;
  while (e->GetTransform().parent_) {
    e = e->GetTransform().parent_;
  }
  return e;
}

bool Transform::IsChildOf(const Entity& ancestor) const {
  for (Entity* p = parent_; p; p = p->GetTransform().parent_) {
    if (p == &ancestor) {
      return true;
    }
  }
  return false;
}

bool Transform::SetParent(Entity* parent, bool worldPositionStays) {
  if (parent == parent_) {
    return true;
  }
  // IsChildOf looks at every ancestor, so a deeper descendant is refused as well; a loop would
  // make the walks up and down the tree endless.
  if (parent == &owner_ || (parent && parent->GetTransform().IsChildOf(owner_))) {
    return false;
  }
  // Read before the links change, as all three depend on the old parent.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = WorldScale();
  if (parent_) {
    auto& siblings = parent_->GetTransform().children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->GetTransform().children_.push_back(&owner_);
  }
  if (worldPositionStays) {
    const glm::vec3 parentScale = parent_ ? parent_->GetTransform().WorldScale() : glm::vec3(1.0f);
    // World scale 6 under a parent of scale 2 gives local 3; a zero parent axis gives 0 instead of
    // a division by zero.
    localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                            parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    // Needed even though the setters below mark too: they return early when the local value
    // happens to stay the same.
    MarkWorldDirty();
    SetPosition(worldPos);
    SetRotation(worldRot);
  } else {
    MarkWorldDirty();
  }
  // The entity's active state depends on its parents, so it is refreshed once the new links are in
  // place.
  owner_.OnParentChanged();
  return true;
}

int Transform::SiblingIndex() const {
  if (!parent_) {
    return 0;
  }
  const auto& siblings = parent_->GetTransform().children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), &owner_) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    return;
  }
  auto& siblings = parent_->GetTransform().children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
  // The place counts the siblings without this entity: moving A to 2 in A, B, C, D gives B, C, A,
  // D, and any index above 3 puts it last.
  const auto place =
      static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(place), &owner_);
}

}  // namespace engine
