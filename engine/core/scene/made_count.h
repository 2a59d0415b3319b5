#pragma once

// Private to the scene-data loader: how many objects a scene or a template will make,
// counted from what its files say before anything is made. Not for game code.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/scene/data_report.h"
#include "engine/core/scene/scene_file_defs.h"

namespace engine {
class Component;
class Entity;
class World;
}  // namespace engine

namespace engine::data {

/// No scene, and no one copy of a template, may make more objects than this (the objects
/// of its files, their children, and every copy their components make at creation, through
/// every level of templates). The game's own data makes about a tenth of it.
inline constexpr double MAX_MADE_OBJECTS = 200000;

/// Counts, for one batch of template files and the world's existing templates, what making
/// each would make. Counts saturate far above the budget, so no data overflows them; a
/// tree whose copies lead back into itself counts as endless.
class MadeCount {
 public:
  /// `templates`: the template files being loaded (they may name each other and the
  /// world's templates); `world` may be null when only names are known.
  MadeCount(const std::vector<FileDefs>& templates, const World* world);

  /// Reports each template of the batch that would make more than the budget. A template
  /// whose excess comes from another one over the budget is not reported again.
  void CheckTemplates(DataReport& report);
  /// Reports a scene that would make more than the budget.
  void CheckScene(const FileDefs& scene, DataReport& report);

 private:
  /// The field of a file that asks for the most copies: where a message points.
  struct Largest {
    std::string place;
    double objects = 0;
    int copies = 0;
    std::size_t names = 0;
    double each = 0;
  };
  struct Tally {
    double objects = 0;
    bool fromOverBudget = false;  ///< some copied template is itself over the budget
    bool endless = false;         ///< copies lead back into the tree that makes them
    Largest largest;
  };

  /// Everything one object of a file makes when it is made: itself, its children and the
  /// copies its components make at creation. Instances of a scene file's templates are read
  /// into objects like any other, so they are counted here too, pools and all. A new way for
  /// data to make objects adds its count here.
  double OfDef(const ObjectDef& def, const FileDefs& file, Tally& tally);
  double OfEntity(const Entity& entity);
  double OfTemplate(const std::string& name, bool& overBudget);
  /// The copies one component makes at creation; `place` names it for messages (empty for
  /// an entity already made). `sizeOf` counts one copy of a field's target.
  template <class SizeOf>
  double OfComponent(Component& component, const std::string& place, Tally* tally, SizeOf sizeOf);

  void Report(DataReport& report, const FileDefs& file, const Tally& tally, const char* what);

  std::map<std::string, const FileDefs*, std::less<>> batch_;
  std::map<std::string, Tally, std::less<>> tallies_;
  const World* world_;
  std::map<std::string, double, std::less<>> templateCounts_;
  std::map<std::string, bool, std::less<>> templateOver_;
  std::unordered_map<const void*, double> counted_;  ///< finished trees, by node
  std::unordered_map<const void*, bool> onPath_;     ///< trees being counted now
  std::unordered_map<const void*, const ObjectDef*> refTargets_;
};

}  // namespace engine::data
