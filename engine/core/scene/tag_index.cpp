/*
 * Keeps, for each tag, the active entities that carry it, sorted by object id. Sync compares what
 * an entity's state asks for with its own listed flag, so a repeated call changes nothing. Remove
 * finds the list through the entity's current tag, so it has to run before that tag changes.
 */
#include "engine/core/scene/tag_index.h"

#include <algorithm>

#include "engine/core/object/entity.h"

namespace engine {

namespace {

bool Earlier(const Entity* a, const Entity* b) {
  return a->ObjectId() < b->ObjectId();
}

}  // namespace

void TagIndex::Sync(Entity& e) {
  const bool wanted = e.IsActive() && !e.IsTemplate() && e.Tag() != UNTAGGED;
  if (wanted == e.tagListed_) {
    return;
  }
  if (!wanted) {
    Remove(e);
    return;
  }
  auto it = lists_.find(std::string_view(e.Tag()));
  if (it == lists_.end()) {
    it = lists_.emplace(e.Tag(), std::vector<Entity*>()).first;
  }
  std::vector<Entity*>& list = it->second;
  // Mostly the newest entity: then it goes at the end without a search.
  if (list.empty() || Earlier(list.back(), &e)) {
    list.push_back(&e);
  } else {
    // An older entity that becomes active again goes back between its neighbours: id 5 into 3, 8
    // gives 3, 5, 8.
    list.insert(std::lower_bound(list.begin(), list.end(), &e, Earlier), &e);
  }
  e.tagListed_ = true;
}

void TagIndex::Remove(Entity& e) {
  if (!e.tagListed_) {
    return;
  }
  e.tagListed_ = false;
  const auto it = lists_.find(std::string_view(e.Tag()));
  if (it == lists_.end()) {
    return;
  }
  std::vector<Entity*>& list = it->second;
  const auto at = std::lower_bound(list.begin(), list.end(), &e, Earlier);
  if (at != list.end() && *at == &e) {
    list.erase(at);
  }
}

const std::vector<Entity*>* TagIndex::Members(std::string_view tag) const {
  const auto it = lists_.find(tag);
  return it == lists_.end() ? nullptr : &it->second;
}

}  // namespace engine
