#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Entity;

/// The active entities of each tag, in creation order, so that a search by tag visits only
/// the entities that carry the tag and are active. The world keeps it up to date: it adds an
/// entity when it becomes active or gets a tag and removes it when it stops being so or goes.
/// Entities with the default tag are not listed (nothing searches for them, and there are
/// many).
class TagIndex {
 public:
  /// The tag an entity has until one is given.
  static constexpr std::string_view UNTAGGED = "NoTag";

  /// Lists or unlists `e` as its active flag, tag and template state now say.
  void Sync(Entity& e);
  /// Unlists `e` (before it is freed, or before its tag changes).
  void Remove(Entity& e);
  void Clear() { lists_.clear(); }

  /// The active entities tagged `tag` in creation order (destroyed ones included until they
  /// go); null when none were ever listed.
  const std::vector<Entity*>* Members(std::string_view tag) const;

 private:
  // A handful of tags: a sorted map, searched by view without making a string.
  std::map<std::string, std::vector<Entity*>, std::less<>> lists_;
};

}  // namespace engine
