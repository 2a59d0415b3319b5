// Copies of entities and templates: the tree is cloned, then every field is copied, with
// references into the copied tree pointed at the copies.
#include "engine/core/scene/world.h"

#include <cassert>
#include <string>

#include "engine/core/object/fields.h"
#include "engine/platform/log.h"

namespace engine {

Entity* World::CloneTree(const Entity& src, Entity* parent,
                         std::vector<std::pair<const Object*, Object*>>& map,
                         std::vector<std::pair<const Component*, Component*>>& pairs) {
  Entity* e = NewEntity(src.Name(), parent, false);
  e->tag_ = src.tag_;
  e->layer_ = src.layer_;
  e->switchedOn_ = src.switchedOn_;
  Transform& t = e->GetTransform();
  const Transform& st = src.GetTransform();
  t.localPosition_ = st.LocalPosition();
  t.localRotation_ = st.LocalRotation();
  t.localScale_ = st.LocalScale();
  t.MarkWorldDirty();
  RefreshHierarchy(*e);
  tags_.Sync(*e);
  map.emplace_back(&src, e);
  for (const auto& c : src.Components()) {
    if (c->IsDestroyed()) {
      continue;
    }
    std::unique_ptr<Component> copy = c->CreateSameType();
    copy->enabled_ = c->enabled_;
    Component* raw = e->AttachComponent(std::move(copy));
    map.emplace_back(c.get(), raw);
    pairs.emplace_back(c.get(), raw);
  }
  for (Entity* child : src.GetTransform().Children()) {
    if (!child->IsDestroyed()) {
      CloneTree(*child, e, map, pairs);
    }
  }
  return e;
}

namespace {

Object* Remap(Object* target, const std::vector<std::pair<const Object*, Object*>>& map) {
  if (!target) {
    return nullptr;
  }
  for (const auto& [from, to] : map) {
    if (from == target) {
      return to;
    }
  }
  return target;
}

void CopyField(const FieldType& type, const void* from, void* to,
               const std::vector<std::pair<const Object*, Object*>>& map) {
  switch (type.kind) {
    case FieldKind::EntityRef:
    case FieldKind::ComponentRef:
      type.setRef(to, Remap(type.getRef(from), map));
      break;
    case FieldKind::List: {
      const std::size_t n = type.size(from);
      type.resize(to, n);
      for (std::size_t i = 0; i < n; ++i) {
        CopyField(*type.element, type.at(const_cast<void*>(from), i), type.at(to, i), map);
      }
      break;
    }
    default:
      type.copy(from, to);
      break;
  }
}

void CopyFields(const std::vector<std::pair<const Component*, Component*>>& pairs,
                const std::vector<std::pair<const Object*, Object*>>& map) {
  // Copying runs no hooks, so one pair of lists serves every copy.
  static FieldList src, dst;
  for (const auto& [from, to] : pairs) {
    src.Clear();
    dst.Clear();
    // Declaring only takes the fields' addresses; the original is read, never written.
    const_cast<Component*>(from)->DeclareFields(src);
    to->DeclareFields(dst);
    assert(src.Fields().size() == dst.Fields().size());
    for (std::size_t i = 0; i < src.Fields().size() && i < dst.Fields().size(); ++i) {
      CopyField(*src.Fields()[i].type, src.Fields()[i].value, dst.Fields()[i].value, map);
    }
  }
}

}  // namespace

Entity* World::Instantiate(const Entity& original, Entity* parent) {
  // Copies that make copies in their creation hooks nest; past this depth they would never
  // end (a template that leads back to itself), so the copy is refused.
  if (instantiateDepth_ >= MAX_NESTED_INSTANTIATIONS) {
    if (!nestingReported_) {
      nestingReported_ = true;
      LogError("copies of '" + original.Name() + "' are made by copies more than " +
               std::to_string(MAX_NESTED_INSTANTIATIONS) +
               " levels deep; a template leads back to itself, so no further copy is made");
    }
    return nullptr;
  }
  // Each nesting level keeps its own lists for the next copy made at that level.
  const auto level = static_cast<std::size_t>(instantiateDepth_);
  if (cloneScratch_.size() <= level) {
    cloneScratch_.push_back(std::make_unique<CloneScratch>());
  }
  ++instantiateDepth_;
  auto& map = cloneScratch_[level]->map;
  auto& pairs = cloneScratch_[level]->pairs;
  map.clear();
  pairs.clear();
  BeginDeferHooks();
  // A clone placed inside its own original would be walked while it grows: build it apart.
  const bool intoOriginal =
      parent && (parent == &original || parent->GetTransform().IsChildOf(original));
  Entity* root = CloneTree(original, intoOriginal ? nullptr : parent, map, pairs);
  if (intoOriginal) {
    root->GetTransform().SetParent(parent, false);
  }
  CopyFields(pairs, map);
  EndDeferHooks();
  --instantiateDepth_;
  return root;
}

Entity* World::Instantiate(const Entity& original, const glm::vec3& position,
                           const glm::quat& rotation) {
  // The outer deferral keeps the clone's hooks waiting until it stands at its place.
  BeginDeferHooks();
  Entity* root = Instantiate(original, nullptr);
  if (root) {
    root->GetTransform().SetPose(position, rotation);
  }
  EndDeferHooks();
  return root;
}

}  // namespace engine
