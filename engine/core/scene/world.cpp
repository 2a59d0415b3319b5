/*
 * Owns the entities and templates and decides when component hooks run. Switching or parenting an
 * entity leads to RefreshHierarchy, which settles the active flags of a whole tree before it runs
 * deactivation and then activation hooks. Destruction has two stages: Destroy flags and queues,
 * and RunDestructions later runs the hooks and frees the objects. The type, tag and hook lists
 * hold bare pointers into the owned objects, so they are pruned before those objects are freed.
 * Calls that free objects are refused or put off while the world is locked.
 */
#include "engine/core/scene/world.h"

#include <algorithm>
#include <cassert>

#include "engine/platform/log.h"

namespace engine {

World::World() = default;

World::~World() {
  // Destroy everything with hooks so components can unregister from systems, then drop
  // systems last.
  tearingDown_ = true;
  for (auto& e : entities_) {
    // Roots are enough, as Destroy walks down from each; it only flags and queues, so the list
    // being looped over does not change.
    if (!e->GetTransform().Parent()) {
      Destroy(e.get());
    }
  }
  FlushDestroyed();
  typeLists_.clear();
  frameList_.clear();
  fixedList_.clear();
  tags_.Clear();
  entities_.clear();
  components_.clear();
  templates_.clear();
  systems_.clear();
}

Entity* World::NewEntity(std::string name, Entity* parent, bool isTemplate) {
  auto owned = std::unique_ptr<Entity>(new Entity(*this, std::move(name), isTemplate));
  Entity* e = owned.get();
  (isTemplate ? templates_ : entities_).push_back(std::move(owned));
  // Made under an entity on its way out: it goes with it, like its components will.
  if (parent && parent->IsDestroyed()) {
    // Flagged but not queued: DestroyEntityHooks reaches it through its parent, or
    // CollectStrayDestroyed queues it if that walk is already over.
    e->MarkDestroyRequested();
  }
  if (!isTemplate && deferDepth_ > 0) {
    e->hooksDeferred_ = true;
    deferred_.push_back(e);
  }
  if (parent) {
    // RefreshHierarchy asks only the root whether a tree is a template, so one tree must not mix
    // both kinds.
    assert(parent->IsTemplate() == isTemplate);
    // Parenting refreshes the hierarchy flags; no hooks run yet, as it has no components.
    e->GetTransform().SetParent(parent, false);
  }
  return e;
}

Entity* World::CreateEntity(std::string name, Entity* parent) {
  return NewEntity(std::move(name), parent, false);
}

Entity* World::CreateTemplate(std::string name, Entity* parent) {
  return NewEntity(std::move(name), parent, true);
}

const Entity* World::FindTemplate(std::string_view name) const {
  for (const auto& t : templates_) {
    // Only roots count, so a child inside a template is not found by its name; among roots of the
    // same name the first made wins.
    if (!t->GetTransform().Parent() && t->Name() == name) {
      return t.get();
    }
  }
  return nullptr;
}

// The first request for a type scans all registered components; after that RegisterComponent
// appends to the list and RunDestructions prunes it. The reference is to the live list, which can
// grow while a caller loops over it and holds destroyed components until they are freed.
const std::vector<Component*>& World::ComponentsOfType(std::type_index type,
                                                       bool (*matches)(const Component*)) const {
  auto [it, isNew] = typeLists_.try_emplace(type);
  if (isNew) {
    it->second.matches = matches;
    for (Component* c : components_) {
      if (matches(c)) {
        it->second.members.push_back(c);
      }
    }
  }
  return it->second.members;
}

std::vector<std::string> World::TemplateNames() const {
  std::vector<std::string> names;
  for (const auto& t : templates_) {
    if (!t->GetTransform().Parent()) {
      names.push_back(t->Name());
    }
  }
  return names;
}

// Enters the component in the lists, then runs its creation hook at once if its entity is active
// and not deferred. Otherwise RunActivationHooks does that later.
void World::RegisterComponent(Component& c) {
  c.order_ = nextOrder_++;
  c.hooks_ = c.DeclaredHooks();
  components_.push_back(&c);
  for (auto& [type, list] : typeLists_) {
    if (list.matches(&c)) {
      list.members.push_back(&c);
    }
  }
  Entity& e = c.GetEntity();
  if (e.hooksDeferred_ || !e.IsActive() || c.IsDestroyed()) {
    return;
  }
  c.created_ = true;
  c.OnCreate();
  // OnCreate may have disabled or destroyed the component or switched its entity off, so the state
  // is read again.
  if (c.enabled_ && e.IsActive() && !c.IsDestroyed()) {
    ActivateComponent(c);
  }
}

void World::ActivateComponent(Component& c) {
  if (c.activeHooked_) {
    return;
  }
  // Set before the hook runs, so that a nested refresh does not activate the component twice; it
  // also records that an OnDeactivate is owed.
  c.activeHooked_ = true;
  if (!c.started_) {
    EnqueueFirstRun(c);
  } else {
    ListForHooks(c);
  }
  c.OnActivate();
}

void World::EnqueueFirstRun(Component& c) {
  // A component switched off and on again before its first run is still in the queue and must not
  // enter it twice.
  if (c.inStartQueue_) {
    return;
  }
  c.inStartQueue_ = true;
  firstRunQueue_.push_back(&c);
}

void World::RefreshHierarchy(Entity& root) {
  // Hooks run below may refresh other trees: each nesting level walks with lists of its own,
  // kept for the next refresh at that level so that a steady frame allocates nothing.
  if (hierarchyScratch_.size() <= static_cast<std::size_t>(hierarchyDepth_)) {
    hierarchyScratch_.push_back(std::make_unique<HierarchyScratch>());
  }
  // Refers to the heap object, not the slot, so a nested refresh that adds a level leaves it
  // valid. The index is read before Nesting raises the depth.
  HierarchyScratch& scratch = *hierarchyScratch_[static_cast<std::size_t>(hierarchyDepth_)];
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(++d) {}
    // Lowers the depth on either way out, so the next refresh at this level gets the same lists.
    ~Nesting() { --depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
  } nesting(hierarchyDepth_);
  std::vector<Entity*>& stack = scratch.stack;
  stack.assign(1, &root);
  if (root.IsTemplate()) {
    // Templates keep their flags for cloning but never run hooks.
    while (!stack.empty()) {
      Entity* e = stack.back();
      stack.pop_back();
      Entity* p = e->GetTransform().Parent();
      e->active_ = e->switchedOn_ && (!p || p->active_);
      for (Entity* child : e->GetTransform().Children()) {
        stack.push_back(child);
      }
    }
    return;
  }
  std::vector<Entity*>& activated = scratch.activated;
  std::vector<Entity*>& deactivated = scratch.deactivated;
  activated.clear();
  deactivated.clear();
  // Pre-order walk so parents change (and hook) before their children.
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    Entity* p = e->GetTransform().Parent();
    // Relies on the parent having been settled first. With the root on, a child off and a
    // grandchild on, the child becomes inactive and so does the grandchild, though its own switch
    // is on.
    const bool now = e->switchedOn_ && (!p || p->active_);
    if (now != e->active_) {
      e->active_ = now;
      // Must follow the write to the flag, which Sync reads. Hooks wait until the walk is over, so
      // a search by tag inside one sees the whole tree's new state.
      tags_.Sync(*e);
      (now ? activated : deactivated).push_back(e);
    }
    const auto& children = e->GetTransform().Children();
    // Pushed last to first so that the first child is popped first: for children A, B the stack
    // gets B, A, and A's subtree is done before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.push_back(*it);
    }
  }
  RunDeactivationHooks(deactivated);
  RunActivationHooks(activated);
}

void World::RunDeactivationHooks(const std::vector<Entity*>& entities) {
  for (Entity* e : entities) {
    if (e->hooksDeferred_) {
      continue;
    }
    // Indexed, with the size read each time, because a hook may add a component and so move the
    // array.
    for (std::size_t i = 0; i < e->components_.size(); ++i) {
      Component* c = e->components_[i].get();
      ++c->sequenceEpoch_;
      // An earlier hook may have switched the entity on again; its components then stay activated.
      if (c->activeHooked_ && !e->IsActive()) {
        c->activeHooked_ = false;
        c->OnDeactivate();
      }
    }
  }
}

void World::RunActivationHooks(const std::vector<Entity*>& entities) {
  // Every creation hook of the tree first, then the activation hooks, so that a component's
  // activation may rely on its neighbours having been created.
  for (Entity* e : entities) {
    if (e->hooksDeferred_) {
      continue;
    }
    for (std::size_t i = 0; i < e->components_.size(); ++i) {
      Component* c = e->components_[i].get();
      // A component added by a hook was already handled by RegisterComponent; this flag, and the
      // one in ActivateComponent, keep its hooks from running a second time.
      if (!c->created_ && e->IsActive() && !c->IsDestroyed()) {
        c->created_ = true;
        c->OnCreate();
      }
    }
  }
  for (Entity* e : entities) {
    if (e->hooksDeferred_) {
      continue;
    }
    for (std::size_t i = 0; i < e->components_.size(); ++i) {
      Component* c = e->components_[i].get();
      if (c->created_ && c->enabled_ && e->IsActive() && !c->IsDestroyed()) {
        ActivateComponent(*c);
      }
    }
  }
}

void World::EndDeferHooks() {
  assert(deferDepth_ > 0);
  // Deferrals nest: going from depth 2 to 1 runs nothing, and only the outermost end releases the
  // hooks.
  if (--deferDepth_ > 0) {
    return;
  }
  std::vector<Entity*> entities;
  entities.swap(deferred_);
  // Every flag is cleared before any hook runs, since a hook may refresh another entity of the
  // batch, which would be skipped while still marked as deferred.
  for (Entity* e : entities) {
    e->hooksDeferred_ = false;
  }
  std::vector<Entity*> active;
  for (Entity* e : entities) {
    if (e->IsActive() && !e->IsDestroyed()) {
      active.push_back(e);
    }
  }
  RunActivationHooks(active);
}

// Flags the whole tree at once, so searches skip it from now on, but queues only its top. Hooks
// and freeing wait for RunDestructions; null or an already flagged entity is ignored.
void World::Destroy(Entity* entity) {
  if (!entity || entity->IsDestroyed()) {
    return;
  }
  if (entity->IsTemplate()) {
    LogWarning("a template cannot be destroyed: " + entity->Name());
    return;
  }
  std::vector<Entity*> stack{entity};
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    e->MarkDestroyRequested();
    for (auto& c : e->components_) {
      c->MarkDestroyRequested();
    }
    for (Entity* child : e->GetTransform().Children()) {
      stack.push_back(child);
    }
  }
  destroyEntities_.push_back(entity);
}

void World::Destroy(Component* component) {
  if (!component || component->IsDestroyed() || component->GetEntity().IsTemplate()) {
    return;
  }
  component->MarkDestroyRequested();
  destroyComponents_.push_back(component);
}

void World::KeepAcrossSceneLoads(Entity* entity) {
  if (!entity) {
    return;
  }
  // ClearScene tests only roots, so the mark goes there, and keeping one child keeps its whole
  // tree.
  entity->GetTransform().Root()->survivesLoads_ = true;
}

void World::DestroyComponentHooks(Component& c) {
  if (c.activeHooked_) {
    c.activeHooked_ = false;
    c.OnDeactivate();
  }
  ++c.sequenceEpoch_;
  if (c.created_) {
    c.OnDestroy();
  }
  // Cancelled after the hooks, so that calls they set up go too.
  timers_.CancelAll(c);
  steadyTimers_.CancelAll(c);
  // A component destroyed by itself and then reached through its entity comes here twice; clearing
  // this keeps OnDestroy to one run.
  c.created_ = false;
}

void World::DestroyEntityHooks(Entity& root) {
  // The tree as it stands now: what was made or moved under it since Destroy goes too.
  std::vector<Entity*> order;
  std::vector<Entity*> stack{&root};
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    e->MarkDestroyRequested();
    for (auto& c : e->components_) {
      c->MarkDestroyRequested();
    }
    // The order is complete before the first hook, so hooks that change the tree do not disturb
    // the walk. Parents come before children and later siblings before earlier ones: R with
    // children A, B gives R, B, A.
    order.push_back(e);
    for (Entity* child : e->GetTransform().Children()) {
      stack.push_back(child);
    }
  }
  for (Entity* e : order) {
    // A child destroyed on its own and then along with its parent is reached from both queue
    // entries.
    if (e->destroyHooked_) {
      continue;
    }
    e->destroyHooked_ = true;
    for (std::size_t i = 0; i < e->components_.size(); ++i) {
      DestroyComponentHooks(*e->components_[i]);
    }
  }
}

void World::CollectStrayDestroyed() {
  // Moved out of a destroyed tree after Destroy, or made under one by a destruction hook:
  // each still has to run its hooks and leave its (possibly surviving) parent.
  for (const auto& owned : entities_) {
    Entity* e = owned.get();
    if (e->destroyHooked_) {
      continue;
    }
    Entity* parent = e->GetTransform().Parent();
    if (e->IsDestroyed() || (parent && parent->IsDestroyed())) {
      // Refills the queue that RunDestructions is draining, so its loop goes round again. This
      // ends because each entity handled gets destroyHooked_ and is passed over next time.
      destroyEntities_.push_back(e);
    }
  }
}

void World::FlushDestroyed() {
  if (IsLocked()) {
    LogWarning(
        "FlushDestroyed refused while the world is locked (inside a frame or a destruction); "
        "destructions run at the end of the frame");
    return;
  }
  // Held while hooks run, so a hook that asks for another flush or clear is refused or deferred
  // instead of freeing objects in use here.
  LockScope lock(*this);
  RunDestructions();
}

// Runs all hooks first and frees nothing until both queues are empty, so a hook can still reach
// other objects that go in the same batch.
void World::RunDestructions() {
  std::vector<Entity*> entityRoots;
  std::vector<Component*> components;
  // Hooks may destroy more; run until nothing is left.
  while (!destroyEntities_.empty() || !destroyComponents_.empty()) {
    std::vector<Entity*> entities;
    entities.swap(destroyEntities_);
    std::vector<Component*> comps;
    comps.swap(destroyComponents_);
    for (Component* c : comps) {
      DestroyComponentHooks(*c);
      components.push_back(c);
    }
    for (Entity* e : entities) {
      DestroyEntityHooks(*e);
      entityRoots.push_back(e);
    }
    if (destroyEntities_.empty() && destroyComponents_.empty() && !entityRoots.empty()) {
      CollectStrayDestroyed();
    }
  }
  if (entityRoots.empty() && components.empty()) {
    return;
  }

  // Detach destroyed roots from surviving parents, then drop everything flagged.
  for (Entity* e : entityRoots) {
    Entity* parent = e->GetTransform().Parent();
    if (parent && !parent->IsDestroyed()) {
      // Unlinked by hand, as SetParent would refresh the hierarchy in the middle of the clean-up.
      // A root whose parent also goes keeps its link, since both are freed below.
      auto& siblings = parent->GetTransform().children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), e), siblings.end());
      e->GetTransform().parent_ = nullptr;
    }
  }
  // These lists must be pruned while the components still exist, because the test reads each
  // component's flag.
  std::erase_if(components_, [](Component* c) { return c->IsDestroyed(); });
  std::erase_if(firstRunQueue_, [](Component* c) { return c->IsDestroyed(); });
  for (auto& [type, list] : typeLists_) {
    std::erase_if(list.members, [](Component* c) { return c->IsDestroyed(); });
  }
  std::erase_if(frameList_, [](Component* c) { return c->IsDestroyed(); });
  std::erase_if(fixedList_, [](Component* c) { return c->IsDestroyed(); });
  for (Component* c : components) {
    Entity& owner = c->GetEntity();
    // Freed together with its entity below; only components of surviving entities are erased one
    // by one.
    if (owner.IsDestroyed()) {
      continue;
    }
    std::erase_if(owner.components_,
                  [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  std::erase_if(entities_, [this](const std::unique_ptr<Entity>& e) {
    if (!e->IsDestroyed()) {
      return false;
    }
    // Taken off its tag list before it is freed, because the search there reads the ids of the
    // entities still listed.
    tags_.Remove(*e);
    return true;
  });
}

void World::ClearScene() {
  if (IsLocked()) {
    LogWarning("ClearScene asked for while the world is locked; deferred to the end of the frame");
    clearRequested_ = true;
    return;
  }
  // A clear done now also settles one put off earlier.
  clearRequested_ = false;
  for (auto& e : entities_) {
    if (!e->GetTransform().Parent() && !e->survivesLoads_) {
      Destroy(e.get());
    }
  }
  FlushDestroyed();
}

// Unlike ClearScene, takes entities marked to survive loads too, and when locked it refuses
// instead of deferring, so the result matters to the caller. Templates stay.
bool World::ClearAll() {
  if (IsLocked()) {
    LogWarning("ClearAll asked for while the world is locked; refused");
    return false;
  }
  for (auto& e : entities_) {
    if (!e->GetTransform().Parent()) {
      Destroy(e.get());
    }
  }
  FlushDestroyed();
  return true;
}

bool World::ClearTemplates() {
  if (IsLocked()) {
    LogWarning("ClearTemplates asked for while the world is locked; refused");
    return false;
  }
  templates_.clear();
  return true;
}

std::vector<Entity*> World::FindWithTag(std::string_view tag) const {
  std::vector<Entity*> out;
  FindWithTag(tag, out);
  return out;
}

void World::FindWithTag(std::string_view tag, std::vector<Entity*>& out) const {
  // Results replace what the caller's vector held, so one vector can be reused between searches.
  out.clear();
  // Entities with the default tag are not in the index, so they need a scan of all entities.
  if (tag == TagIndex::UNTAGGED) {
    for (const auto& e : entities_) {
      if (e->IsActive() && !e->IsDestroyed() && e->Tag() == tag) {
        out.push_back(e.get());
      }
    }
    return;
  }
  if (const std::vector<Entity*>* members = tags_.Members(tag)) {
    for (Entity* e : *members) {
      // Destroyed entities stay listed until they are freed.
      if (!e->IsDestroyed()) {
        out.push_back(e);
      }
    }
  }
}

Entity* World::FindFirstWithTag(std::string_view tag) const {
  if (tag == TagIndex::UNTAGGED) {
    for (const auto& e : entities_) {
      if (e->IsActive() && !e->IsDestroyed() && e->Tag() == tag) {
        return e.get();
      }
    }
    return nullptr;
  }
  if (const std::vector<Entity*>* members = tags_.Members(tag)) {
    for (Entity* e : *members) {
      if (!e->IsDestroyed()) {
        return e;
      }
    }
  }
  return nullptr;
}

Entity* World::FindByName(std::string_view name) const {
  const auto slash = name.rfind('/');
  const std::string_view leaf = slash == std::string_view::npos ? name : name.substr(slash + 1);
  for (const auto& e : entities_) {
    if (!e->IsActive() || e->IsDestroyed() || e->Name() != leaf) {
      continue;
    }
    if (slash == std::string_view::npos) {
      return e.get();
    }
    // Match the path upward: "A/B/C" needs parents named B then A.
    std::string_view rest = name.substr(0, slash);
    const Entity* p = e->GetTransform().Parent();
    bool matches = true;
    while (!rest.empty()) {
      const auto cut = rest.rfind('/');
      const std::string_view part = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
      if (!p || p->Name() != part) {
        matches = false;
        break;
      }
      p = p->GetTransform().Parent();
      // For "A/B/C" the rest starts as "A/B": B is checked against the parent, then A against the
      // grandparent, and the empty rest ends the loop. The path need not begin at a root, so "B/C"
      // finds the same entity.
      rest = cut == std::string_view::npos ? std::string_view() : rest.substr(0, cut);
    }
    if (matches) {
      return e.get();
    }
  }
  return nullptr;
}

std::vector<Entity*> World::FindAllByName(std::string_view name) const {
  std::vector<Entity*> out;
  for (const auto& e : entities_) {
    // Inactive entities count here, unlike in FindByName, and a slash in the name is not read as a
    // path.
    if (!e->IsDestroyed() && e->Name() == name) {
      out.push_back(e.get());
    }
  }
  return out;
}

// A copy, so the caller may create entities while looping over it; inactive entities and destroyed
// ones not yet freed are included.
std::vector<Entity*> World::Entities() const {
  std::vector<Entity*> out;
  out.reserve(entities_.size());
  for (const auto& e : entities_) {
    out.push_back(e.get());
  }
  return out;
}

}  // namespace engine
