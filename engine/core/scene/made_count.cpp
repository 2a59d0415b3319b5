/*
 * Works out how many objects making a template or a scene would create, copies included, and
 * reports those above MAX_MADE_OBJECTS. OfDef walks definitions read from files and OfEntity walks
 * live templates of the world; both pass component fields to OfComponent, which calls back for the
 * size of whatever a field refers to. Finished counts are remembered by address or name, and
 * onPath_ marks what is still being counted, so that cycles end. A Tally gathers what the message
 * needs. References must be in refTargets_ before a count starts, so the constructor and
 * CheckScene enter them first.
 */
#include "engine/core/scene/made_count.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"

namespace engine::data {

namespace {

// Counts stop growing here: far above any budget, far below a double's end, so products of
// deep chains of pools stay plain numbers.
constexpr double ENDLESS = 1e30;

// Adding to ENDLESS gives ENDLESS again, so a cycle found deep down still shows in the totals
// above it.
double Add(double a, double b) {
  return std::min(a + b, ENDLESS);
}

// Below 1e15 the number is written in full, such as 2500; from there on it is shortened, so
// ENDLESS reads 1e+30.
std::string CountText(double n) {
  char text[32];
  std::snprintf(text, sizeof text, n < 1e15 ? "%.0f" : "%.3g", n);
  return text;
}

// A list gives one visit per entry, with the entry's type, and an empty list gives none; any other
// field is visited once as itself.
template <class Visit>
void ForEachTarget(const FieldInfo& field, Visit visit) {
  if (field.type->kind == FieldKind::List) {
    const std::size_t n = field.type->size(field.value);
    for (std::size_t i = 0; i < n; ++i) {
      visit(*field.type->element, field.type->at(field.value, i));
    }
  } else {
    visit(*field.type, field.value);
  }
}

// A reference to a component stands for the entire entity that owns it, so the count covers that
// entity's whole tree.
const Entity* EntityOf(Object* target) {
  if (const auto* entity = dynamic_cast<const Entity*>(target)) {
    return entity;
  }
  const Component* component = detail::AsComponent(target);
  return component ? &component->GetEntity() : nullptr;
}

}  // namespace

// Definitions are kept by pointer and references by the address of their value, so `templates`
// must stay alive and in place while counts are taken. If two files name their first root alike,
// emplace keeps the earlier one.
MadeCount::MadeCount(const std::vector<FileDefs>& templates, const World* world) : world_(world) {
  for (const FileDefs& defs : templates) {
    if (!defs.roots.empty() && !defs.roots.front()->name.empty()) {
      batch_.emplace(defs.roots.front()->name, &defs);
    }
    for (const PendingRef& ref : defs.refs) {
      refTargets_[ref.value] = ref.target;
    }
  }
}

template <class SizeOf>
double MadeCount::OfComponent(Component& component, const std::string& place, Tally* tally,
                              SizeOf sizeOf) {
  FieldList fields;
  component.DeclareFields(fields);
  double made = 0;
  for (const FieldInfo& field : fields.Fields()) {
    // A field without a positive number of copies makes nothing, even when it refers to something.
    if (field.copies <= 0) {
      continue;
    }
    double each = 0;
    std::size_t names = 0;
    ForEachTarget(field, [&](const FieldType& type, void* value) {
      each = Add(each, sizeOf(type, value));
      ++names;
    });
    // A list naming templates of 3 and 5 objects with 10 copies has `each` 8 and makes 80 objects;
    // the tally notes 2 names at 4 objects on average.
    const double objects = std::min(each * field.copies, ENDLESS);
    made = Add(made, objects);
    // The strict comparison keeps the first of equal fields. OfEntity passes no tally, since a
    // live entity has no place in a file to name.
    if (tally && objects > tally->largest.objects) {
      tally->largest = {Join(place, field.name), objects, field.copies, names,
                        names > 0 ? each / static_cast<double>(names) : 0};
    }
  }
  return made;
}

// Counts the object itself, its children and the copies its components make. A definition met
// again returns its remembered count and adds nothing more to the tally.
double MadeCount::OfDef(const ObjectDef& def, const FileDefs& file, Tally& tally) {
  if (const auto it = counted_.find(&def); it != counted_.end()) {
    return it->second;
  }
  if (onPath_[&def]) {
    tally.endless = true;  // its copies lead back into the tree that makes them
    return ENDLESS;
  }
  onPath_[&def] = true;
  double made = 1;
  for (const auto& child : def.children) {
    made = Add(made, OfDef(*child, file, tally));
  }
  for (const ComponentDef& c : def.components) {
    made = Add(made, OfComponent(*c.component, c.place, &tally,
                                 [&](const FieldType& type, void* value) -> double {
                                   if (type.kind == FieldKind::TemplateRef) {
                                     const auto* ref = static_cast<const TemplateRef*>(value);
                                     bool over = false;
                                     const double n =
                                         ref->name.empty() ? 0 : OfTemplate(ref->name, over);
                                     // Once set, the flag stays set, and neither CheckTemplates
                                     // nor CheckScene reports a tally that carries it.
                                     tally.fromOverBudget = tally.fromOverBudget || over;
                                     return n;
                                   }
                                   // The lookup uses the address of the field's value, so plain
                                   // values and references without a target count as 0.
                                   const auto target = refTargets_.find(value);
                                   return target == refTargets_.end() || !target->second
                                              ? 0
                                              : OfDef(*target->second, file, tally);
                                 }));
  }
  // The mark covers the current path alone; left in place, it would outlive the walk it belongs
  // to.
  onPath_.erase(&def);
  counted_[&def] = made;
  return made;
}

// Follows the same steps as OfDef over live objects. A cycle shows just as a count of ENDLESS
// here, as there is no tally to mark.
double MadeCount::OfEntity(const Entity& entity) {
  if (const auto it = counted_.find(&entity); it != counted_.end()) {
    return it->second;
  }
  if (onPath_[&entity]) {
    return ENDLESS;
  }
  onPath_[&entity] = true;
  double made = 1;
  for (const Entity* child : entity.GetTransform().Children()) {
    made = Add(made, OfEntity(*child));
  }
  for (const auto& component : entity.Components()) {
    made =
        Add(made,
            OfComponent(*component, "", nullptr, [&](const FieldType& type, void* value) -> double {
              if (type.kind == FieldKind::TemplateRef) {
                const Entity* t = static_cast<const TemplateRef*>(value)->Get();
                return t ? OfEntity(*t) : 0;
              }
              // getRef is called for the two reference kinds alone; other fields stop here with 0.
              if (type.kind != FieldKind::EntityRef && type.kind != FieldKind::ComponentRef) {
                return 0;
              }
              const Entity* target = EntityOf(type.getRef(value));
              return target ? OfEntity(*target) : 0;
            }));
  }
  onPath_.erase(&entity);
  counted_[&entity] = made;
  return made;
}

// Templates from the files come before a world template of the same name, and the world may be
// null. The count and its verdict are stored together, so a later call returns both without a
// walk.
double MadeCount::OfTemplate(const std::string& name, bool& overBudget) {
  if (const auto it = templateCounts_.find(name); it != templateCounts_.end()) {
    overBudget = templateOver_[name];
    return it->second;
  }
  double made = 1;  // a name that leads nowhere is reported elsewhere
  if (const auto it = batch_.find(name); it != batch_.end()) {
    Tally& tally = tallies_[name];
    made = OfDef(*it->second->roots.front(), *it->second, tally);
    tally.objects = made;
  } else if (const Entity* t = world_ ? world_->FindTemplate(name) : nullptr) {
    made = OfEntity(*t);
  }
  templateCounts_[name] = made;
  // The comparison is strict: a count equal to MAX_MADE_OBJECTS is still allowed.
  overBudget = templateOver_[name] = made > MAX_MADE_OBJECTS;
  return made;
}

void MadeCount::Report(DataReport& report, const FileDefs& file, const Tally& tally,
                       const char* what) {
  const std::string limit = ", more than the " + CountText(MAX_MADE_OBJECTS) + " allowed";
  // Comes first because the total of a cycle is the ENDLESS cap, not a number worth showing.
  if (tally.endless) {
    // The qualified name is needed, as this class's own Report hides the free function.
    data::Report(report, file.file, tally.largest.place,
                 "the copies made here lead back into the objects that make them; making " +
                     std::string(what) + " would never end");
    return;
  }
  const std::string all = "making " + std::string(what) + " would make " +
                          CountText(tally.objects) + " objects" + limit;
  // No field makes copies, so the plain objects alone exceed the limit and there is no single
  // place to name.
  if (tally.largest.objects <= 0) {
    data::Report(report, file.file, "", all);
    return;
  }
  // With 50 copies, 2 names and an average of 4, the text reads "50 copies of each of 2 entries (4
  // objects each on average) make 400 objects".
  const Largest& l = tally.largest;
  const std::string copies =
      l.names == 1 ? std::to_string(l.copies) + " copies of " + CountText(l.each) + " objects"
                   : std::to_string(l.copies) + " copies of each of " + std::to_string(l.names) +
                         " entries (" + CountText(l.each) + " objects each on average)";
  data::Report(report, file.file, l.place,
               copies + " make " + CountText(l.objects) + " objects; " + all);
}

void MadeCount::CheckTemplates(DataReport& report) {
  for (const auto& [name, file] : batch_) {
    bool over = false;
    // Called for the tally it fills as well as for `over`; a template already counted through
    // another one keeps the tally from that time.
    OfTemplate(name, over);
    const Tally& tally = tallies_[name];
    if (over && !tally.fromOverBudget) {
      Report(report, *file, tally, "one copy of this template");
    }
  }
}

void MadeCount::CheckScene(const FileDefs& scene, DataReport& report) {
  // Entered before the roots are counted, since OfDef takes a reference it cannot find here as 0.
  for (const PendingRef& ref : scene.refs) {
    refTargets_[ref.value] = ref.target;
  }
  Tally tally;
  // The roots share one tally, so the limit applies to the scene as a whole: roots of 10 and 20
  // objects count as 30.
  for (const auto& root : scene.roots) {
    tally.objects = Add(tally.objects, OfDef(*root, scene, tally));
  }
  if (tally.objects > MAX_MADE_OBJECTS && !tally.fromOverBudget) {
    Report(report, scene, tally, "this scene");
  }
}

}  // namespace engine::data
