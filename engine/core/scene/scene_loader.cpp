/*
 * Turns the JSON text of scenes and templates into entities of a world, in two phases. Reading
 * fills a FileDefs with a tree of ObjectDefs, each holding real but unattached components, and
 * with lists of references still to be looked up; building then creates entities from those trees,
 * and runs only when the report has no error. References are resolved once the whole tree is read,
 * and template fields are linked after the entities exist. The CheckScene functions stop after
 * reading, while ExpandSceneText only replaces instances and gives JSON text back.
 */
#include "engine/core/scene/scene_loader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "engine/core/object/component_registry.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/rotation.h"
#include "engine/core/scene/made_count.h"
#include "engine/core/scene/project_config.h"
#include "engine/core/scene/scene_file_defs.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"

namespace engine {

using data::ComponentDef;
using data::Describe;
using data::FileDefs;
using data::Index;
using data::Join;
using data::Json;
using data::ObjectDef;
using data::PendingRef;
using data::Reader;

namespace {

// Deeper trees are refused rather than risking the stack on a damaged file.
constexpr int MAX_DEPTH = 64;

// Elements are written as they pass, so [1, 2, "x"] leaves 1 and 2 in `out` although the call
// fails. That does no harm to the world, since the reported error keeps the file from being built.
bool ReadVec3(Reader& reader, const Json& json, glm::vec3& out, const std::string& place,
              const char* what) {
  bool ok = json.is_array() && json.size() == 3;
  for (std::size_t i = 0; ok && i < 3; ++i) {
    // The test is made on the double, before the narrowing: 1e39 is finite as a double but lies
    // beyond FLT_MAX (about 3.4e38), so it has no finite float value.
    ok = json[i].is_number() && std::isfinite(json[i].get<double>()) &&
         std::fabs(json[i].get<double>()) <= FLT_MAX;
    if (ok) {
      out[static_cast<int>(i)] = json[i].get<float>();
    }
  }
  if (!ok) {
    reader.Error(place, std::string("expected ") + what + ", got " + Describe(json));
  }
  return ok;
}

// A key that is left out keeps the ObjectDef's default. Unknown keys are errors, so a misspelt
// "positon" is reported instead of being ignored.
void ReadTransform(Reader& reader, const Json& json, ObjectDef& def, const std::string& place) {
  if (!json.is_object()) {
    reader.Error(place,
                 "expected an object with position, rotation and scale, got " + Describe(json));
    return;
  }
  for (const auto& [key, value] : json.items()) {
    const std::string at = Join(place, key);
    if (key == "position") {
      ReadVec3(reader, value, def.position, at, "a position [x, y, z]");
    } else if (key == "rotation") {
      // Degrees are read into a local first, so that a bad value never reaches the stored
      // rotation, which is in the form EulerDegrees returns.
      glm::vec3 degrees{0.0f};
      if (ReadVec3(reader, value, degrees, at, "a rotation [x, y, z] in degrees")) {
        def.rotation = EulerDegrees(degrees);
      }
    } else if (key == "scale") {
      // One number scales all three axes: 2 becomes (2, 2, 2). A single number too large for a
      // float falls through to ReadVec3, which refuses it because it is no list.
      if (value.is_number() && std::isfinite(value.get<double>()) &&
          std::fabs(value.get<double>()) <= FLT_MAX) {
        def.scale = glm::vec3(value.get<float>());
      } else {
        ReadVec3(reader, value, def.scale, at, "a scale [x, y, z] or one number");
      }
    } else {
      reader.Error(at, "unknown key (expected position, rotation, scale)");
    }
  }
}

// Numbers as a designer wrote them (1000, 0.01, 1e+30): whole numbers in full, others in the
// shortest text that reads back as the same value (a float's own digits when it is one).
std::string DesignerNumber(double value) {
  // Below 1e15 a double holds whole numbers exactly, and sign, 15 digits and terminator fit easily
  // in the buffer.
  if (std::fabs(value) < 1e15 && value == std::floor(value)) {
    char text[24];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  // A 0.01 that was stored as a float is slightly off as a double; it survives the trip through
  // float unchanged, so it is printed with the float's short digits. A 0.01 parsed as a double
  // does not survive it and is printed as a double.
  const auto single = static_cast<float>(value);
  return static_cast<double>(single) == value ? NumberText(single) : NumberText(value);
}

// A number field (or list of numbers) with a declared range: each value inside it.
void CheckRange(Reader& reader, const Json& json, const FieldInfo& field,
                const std::string& place) {
  // Lists are checked element by element, so an error names the index of the bad number. Both
  // limits belong to the range: with 0 to 1, the values 0 and 1 pass.
  if (json.is_array()) {
    for (std::size_t i = 0; i < json.size(); ++i) {
      CheckRange(reader, json[i], field, Index(place, i));
    }
    return;
  }
  if (!json.is_number()) {
    return;
  }
  const double value = json.get<double>();
  if (value < field.min || value > field.max) {
    reader.Error(place, "expected a number from " + DesignerNumber(field.min) + " to " +
                            DesignerNumber(field.max) + ", got " + DesignerNumber(value));
  }
}

// Creates the component while reading and lets ReadField fill its declared fields, so field names
// and types come from the class itself. The component belongs to no entity yet; if the file is
// refused, it is destroyed together with the ObjectDef.
void ReadComponent(Reader& reader, const Json& json, ObjectDef& holder, const std::string& place) {
  if (!json.is_object()) {
    reader.Error(place, "expected a component {\"type\": ...}, got " + Describe(json));
    return;
  }
  const auto typeIt = json.find("type");
  if (typeIt == json.end()) {
    reader.Error(Join(place, "type"), "missing");
    return;
  }
  if (!typeIt->is_string()) {
    reader.Error(Join(place, "type"), "expected a component class name, got " + Describe(*typeIt));
    return;
  }
  const std::string& type = typeIt->get_ref<const std::string&>();
  std::unique_ptr<Component> component = ComponentRegistry::Create(type);
  if (!component) {
    reader.Error(Join(place, "type"), "unknown component '" + type + "'");
    return;
  }
  FieldList fields;
  component->DeclareFields(fields);
  for (const auto& [key, value] : json.items()) {
    const std::string at = reader.PlaceOf(value, Join(place, key));
    if (key == "type") {
      continue;
    }
    if (key == "enabled") {
      if (value.is_boolean()) {
        component->SetEnabled(value.get<bool>());
      } else {
        reader.Error(at, "expected a bool, got " + Describe(value));
      }
      continue;
    }
    const FieldInfo* field = fields.Find(key);
    if (!field) {
      reader.Error(at, type + " has no field '" + key + "'");
      continue;
    }
    // The range is looked at only after the value was accepted, so a value of the wrong type gives
    // one message and not two.
    if (data::ReadField(reader, value, *field->type, field->value, at, holder) &&
        field->HasRange()) {
      CheckRange(reader, value, *field, at);
    }
  }
  // Also reached when a field was wrong, so that references to this component still resolve and
  // cause no follow-up errors. Moving the unique_ptr leaves the component at its address, so
  // pointers to it or into it stay valid.
  holder.components.push_back({std::move(component), place});
}

// Kept whole: one case per key of a scene object, each with its error naming the place.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
std::unique_ptr<ObjectDef> ReadObject(Reader& reader, const Json& json, const std::string& place,
                                      ObjectDef* parent, int depth) {
  // A successful MakeInstance pushes the template's name on instancePath, and a failed one pushes
  // nothing, so the pop below belongs to the success case only. The name must stay on the path
  // while the made tree is read: that is how a template holding itself is found further down. The
  // depth is passed on unchanged because the made object takes the place of the instance. The tree
  // itself is owned by reader.made.
  if (data::IsInstance(json)) {
    const Json* made = data::MakeInstance(reader, json, place);
    if (!made) {
      return nullptr;
    }
    // What the template gives is named by the instance and the place inside the template.
    auto def =
        ReadObject(reader, *made, place + " (" + reader.instancePath.back() + ")", parent, depth);
    reader.instancePath.pop_back();
    return def;
  }
  if (!json.is_object()) {
    reader.Error(place, "expected an object {\"name\": ...}, got " + Describe(json));
    return nullptr;
  }
  auto def = std::make_unique<ObjectDef>();
  def->parent = parent;
  def->place = place;
  const auto nameIt = json.find("name");
  // A missing or bad name does not stop the reading, so one run reports the other problems of the
  // object too. The name then stays empty, which LoadTemplates tests for before comparing names.
  if (nameIt == json.end()) {
    reader.Error(Join(place, "name"), "missing");
  } else if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty()) {
    reader.Error(reader.PlaceOf(*nameIt, Join(place, "name")),
                 "expected a non-empty text, got " + Describe(*nameIt));
  } else {
    def->name = nameIt->get<std::string>();
  }
  for (const auto& [key, value] : json.items()) {
    // MakeInstance records places by the address of a value in the made tree. `value` must
    // therefore stay a reference into that tree; a copy would have another address and lose the
    // place where the instance wrote it.
    const std::string at = reader.PlaceOf(value, Join(place, key));
    if (key == "name") {
      continue;
    } else if (key == "tag") {
      if (!value.is_string()) {
        reader.Error(at, "expected a tag name, got " + Describe(value));
      } else if (!reader.project.HasTag(value.get_ref<const std::string&>())) {
        reader.Error(at, "unknown tag '" + value.get<std::string>() + "'");
      } else {
        def->tag = value.get<std::string>();
      }
    } else if (key == "layer") {
      // An empty optional can mean "not a text" or "no such layer", so the type is tested again
      // below to choose the right message.
      const std::optional<int> layer =
          value.is_string() ? reader.project.LayerByName(value.get_ref<const std::string&>())
                            : std::nullopt;
      if (!value.is_string()) {
        reader.Error(at, "expected a layer name, got " + Describe(value));
      } else if (!layer) {
        reader.Error(at, "unknown layer '" + value.get<std::string>() + "'");
      } else {
        def->layer = *layer;
      }
    } else if (key == "active") {
      if (value.is_boolean()) {
        def->active = value.get<bool>();
      } else {
        reader.Error(at, "expected a bool, got " + Describe(value));
      }
    } else if (key == "transform") {
      ReadTransform(reader, value, *def, at);
    } else if (key == "components") {
      if (!value.is_array()) {
        reader.Error(at, "expected a list of components, got " + Describe(value));
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        ReadComponent(reader, value[i], *def, reader.PlaceOf(value[i], Index(at, i)));
      }
    } else if (key == "children") {
      if (!value.is_array()) {
        reader.Error(at, "expected a list of objects, got " + Describe(value));
        continue;
      }
      // Top objects have depth 0. An object at depth 64 is still read, but a non-empty children
      // list on it would need depth 65 and is refused. This also bounds the recursion in PathOf
      // and BuildTree.
      if (depth + 1 > MAX_DEPTH && !value.empty()) {
        reader.Error(at,
                     "objects are nested more than " + std::to_string(MAX_DEPTH) + " levels deep");
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        // The child keeps a raw pointer to its parent. It stays valid when the parent's unique_ptr
        // is moved into a list, since the ObjectDef itself does not move.
        auto child = ReadObject(reader, value[i], reader.PlaceOf(value[i], Index(at, i)), def.get(),
                                depth + 1);
        if (child) {
          def->children.push_back(std::move(child));
        }
      }
    } else {
      reader.Error(at,
                   "unknown key (expected name, tag, layer, active, transform, "
                   "components, children)");
    }
  }
  return def;
}

// Walks up to the top object first, so a Child in Root gives "/Root/Child".
std::string PathOf(const ObjectDef& def) {
  return (def.parent ? PathOf(*def.parent) : std::string()) + "/" + def.name;
}

// Follows a path of object names: "/Root/Child" from the file's top objects, or "./Child",
// "../Sibling" from the object holding the field. A name matching two siblings is refused,
// since the designer could not tell which one is meant.
// Kept whole: one case per kind of reference, each with its error naming the place.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
const ObjectDef* Resolve(const FileDefs& defs, const ObjectDef& holder, const std::string& path,
                         std::string& why) {
  // The parts are views into `path`. "/Root/Child" becomes "Root", "Child" and "./Child" becomes
  // ".", "Child". A doubled or trailing slash gives an empty part, which the loop refuses; an
  // empty path gives one empty part and already fails the check for its start.
  std::vector<std::string_view> parts;
  std::string_view rest = path;
  const bool absolute = !rest.empty() && rest.front() == '/';
  if (absolute) {
    rest.remove_prefix(1);
  }
  while (true) {
    const auto cut = rest.find('/');
    parts.push_back(rest.substr(0, cut));
    if (cut == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(cut + 1);
  }
  if (!absolute && parts.front() != "." && parts.front() != "..") {
    why = "expected a path starting with '/', './' or '../', got '" + path + "'";
    return nullptr;
  }
  // Null stands for the top of the file, where the candidates are the roots and not some object's
  // children. From /A/B the path "../C" steps to A and then looks for C among A's children. A top
  // object has no parent, so it can reach its neighbours only by an absolute path. The path "."
  // alone yields the holder.
  const ObjectDef* at = absolute ? nullptr : &holder;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part.empty()) {
      why = "the path '" + path + "' has an empty name in it";
      return nullptr;
    }
    if (part == ".") {
      if (!at) {
        why = "the path '" + path + "' has '.' at the top";
        return nullptr;
      }
      continue;
    }
    if (part == "..") {
      if (!at || !at->parent) {
        why = "the path '" + path + "' goes above the top objects of the file";
        return nullptr;
      }
      at = at->parent;
      continue;
    }
    const ObjectDef* found = nullptr;
    int matches = 0;
    auto consider = [&](const std::unique_ptr<ObjectDef>& candidate) {
      if (candidate->name == part) {
        if (!found) {
          found = candidate.get();
        }
        ++matches;
      }
    };
    for (const auto& c : at ? at->children : defs.roots) {
      consider(c);
    }
    const std::string under = at ? "under '" + PathOf(*at) + "'" : "at the top of the file";
    if (!found) {
      why = "no object at '" + path + "' (nothing named '" + std::string(part) + "' " + under + ")";
      return nullptr;
    }
    if (matches > 1) {
      why = "the path '" + path + "' is ambiguous: " + std::to_string(matches) +
            " objects are named '" + std::string(part) + "' " + under;
      return nullptr;
    }
    at = found;
  }
  return at;
}

// Must run after the file's whole tree is read, since a reference may point at an object further
// down. Component references are set here; entity references only get their target, and Build sets
// them once the entities exist.
void ResolveRefs(Reader& reader) {
  for (PendingRef& ref : reader.defs.refs) {
    std::string why;
    ref.target = Resolve(reader.defs, *ref.holder, ref.path, why);
    if (!ref.target) {
      reader.Error(ref.place, why);
      continue;
    }
    if (ref.type->kind != FieldKind::ComponentRef) {
      continue;
    }
    // The components exist already (not yet attached), so the reference is set now.
    bool set = false;
    for (const ComponentDef& c : ref.target->components) {
      // setRef doubles as the type test: it returns whether it took the component. When several
      // components fit, the first in the list wins.
      if (ref.type->setRef(ref.value, c.component.get())) {
        set = true;
        break;
      }
    }
    if (!set) {
      reader.Error(ref.place, "'" + ref.path + "' has no " + ref.type->name + " component");
      ref.target = nullptr;
    }
  }
}

using TemplateExists = std::function<bool(const std::string&)>;

// Only checks that the names exist; LinkTemplates fills the fields later. The test is passed in
// because the known names come from the world, from the files being loaded or from a plain list.
void CheckTemplateRefs(Reader& reader, const TemplateExists& exists) {
  for (const data::PendingTemplate& t : reader.defs.templates) {
    if (!exists(t.name)) {
      reader.Error(t.place, "no template named '" + t.name + "'");
    }
  }
}

// Creates an entity before its children, as they need it as parent. Tag, layer, transform and
// active state are set before components are attached. The components are moved out, so a def can
// be built only once.
void BuildTree(World& world, ObjectDef& def, Entity* parent, bool asTemplate) {
  Entity* e =
      asTemplate ? world.CreateTemplate(def.name, parent) : world.CreateEntity(def.name, parent);
  def.built = e;
  e->SetTag(def.tag);
  e->SetLayer(def.layer);
  Transform& t = e->GetTransform();
  t.SetLocalPosition(def.position);
  t.SetLocalRotation(def.rotation);
  t.SetLocalScale(def.scale);
  if (!def.active) {
    e->SetActive(false);
  }
  for (ComponentDef& c : def.components) {
    e->AttachComponent(std::move(c.component));
  }
  for (auto& child : def.children) {
    BuildTree(world, *child, e, asTemplate);
  }
}

// Entity references wait until every root is built, because one may point into a later tree. Needs
// a report without errors: only then does each reference have a target.
void Build(World& world, FileDefs& defs, bool asTemplate) {
  for (auto& root : defs.roots) {
    BuildTree(world, *root, nullptr, asTemplate);
  }
  for (const PendingRef& ref : defs.refs) {
    if (ref.type->kind == FieldKind::EntityRef) {
      ref.type->setRef(ref.value, ref.target->built);
    }
  }
}

// Needs the named templates to exist in the world already, so it comes after Build.
void LinkTemplates(const World& world, const FileDefs& defs) {
  for (const data::PendingTemplate& t : defs.templates) {
    t.value->name = t.name;
    t.value->entity = world.FindTemplate(t.name);
  }
}

// "data/templates/Coin.json" gives "Coin". A file called just ".json" keeps its name, so the stem
// does not become empty.
std::string FileStem(const std::string& path) {
  const auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) {
    name.resize(name.size() - 5);
  }
  return name;
}

// Reads and checks a scene file; references within it are resolved, template names are
// checked against the world.
void ReadScene(const TemplateExists& templateExists, const World* world,
               const ProjectConfig& project, const DataFile& file, FileDefs& defs,
               DataReport& report) {
  defs.file = file.path;
  Reader reader{project, defs, report};
  const std::optional<Json> json = data::ParseJson(file.text, file.path, report);
  if (!json) {
    return;
  }
  if (!json->is_object()) {
    reader.Error("", "expected an object {\"objects\": [...]}, got " + Describe(*json));
    return;
  }
  // Holds pointers into `json`, so both must live until the last object is read. Templates are
  // collected in a pass of their own, which lets "objects" stand before "templates" in the file.
  data::SceneTemplates templates;
  for (const auto& [key, value] : json->items()) {
    if (key == "templates") {
      data::ReadSceneTemplates(reader, value, templates);
    } else if (key != "objects") {
      reader.Error(key, "unknown key (expected templates, objects)");
    }
  }
  reader.sceneTemplates = &templates;
  const auto objects = json->find("objects");
  if (objects == json->end()) {
    reader.Error("objects", "missing");
    return;
  }
  if (!objects->is_array()) {
    reader.Error("objects", "expected a list of objects, got " + Describe(*objects));
    return;
  }
  for (std::size_t i = 0; i < objects->size(); ++i) {
    auto root = ReadObject(reader, (*objects)[i], Index("objects", i), nullptr, 0);
    if (root) {
      defs.roots.push_back(std::move(root));
    }
  }
  // Both checks run even after read errors, to report as much as possible at once. The count
  // afterwards needs every reference resolved, so it waits for a report without errors.
  ResolveRefs(reader);
  CheckTemplateRefs(reader, templateExists);
  if (report.Ok()) {
    data::MadeCount(std::vector<FileDefs>(), world).CheckScene(defs, report);
  }
}

// A template that leads back to itself through its template fields (a coin whose pool holds
// coins, two templates naming each other) would make copies of itself without end as soon as
// one is made. Each such circle is reported once, at the field that closes it.
class TemplateCycles {
 public:
  // Keeps pointers to the elements of `all`, which must outlive this object and not be resized.
  // Files that could not be read have no root and are left out.
  TemplateCycles(const std::vector<FileDefs>& all, DataReport& report) : report_(report) {
    for (const FileDefs& defs : all) {
      if (!defs.roots.empty() && !defs.roots.front()->name.empty()) {
        byName_.emplace(defs.roots.front()->name, &defs);
      }
    }
  }

  void Check() {
    for (const auto& [name, defs] : byName_) {
      Visit(name);
    }
  }

 private:
  // Unseen comes first, so it is the value marks_[name] creates for a new name. OnPath means the
  // visit has begun but not ended; meeting such a name again closes a circle.
  enum class Mark { Unseen, OnPath, Done };

  // Depth-first walk along template fields. If A names B and B names A, Visit(A) calls Visit(B),
  // which finds A still on the path and reports B's field with "A -> B -> A". Done templates are
  // not walked again, so each is visited once.
  void Visit(const std::string& name) {
    Mark& mark = marks_[name];
    if (mark != Mark::Unseen) {
      return;
    }
    mark = Mark::OnPath;
    path_.push_back(name);
    const FileDefs& defs = *byName_.at(name);
    std::set<std::string> followed;
    for (const data::PendingTemplate& field : defs.templates) {
      // Names outside this batch have no definition here to follow. `followed` lets two fields
      // naming the same template count once, so they give one message.
      if (!byName_.count(field.name) || !followed.insert(field.name).second) {
        continue;
      }
      const Mark next = marks_[field.name];
      if (next == Mark::OnPath) {
        Report(defs, field);
      } else if (next == Mark::Unseen) {
        Visit(field.name);
      }
    }
    path_.pop_back();
    marks_[name] = Mark::Done;
  }

  // The name is on path_, as its mark is OnPath. With the path A, B, C and a field of C naming B,
  // the circle is "B -> C -> B"; A only leads to it and is left out. If the name is last on the
  // path, the template names itself.
  void Report(const FileDefs& defs, const data::PendingTemplate& field) {
    const auto start = std::find(path_.begin(), path_.end(), field.name);
    std::string circle;
    for (auto it = start; it != path_.end(); ++it) {
      circle += *it + " -> ";
    }
    circle += field.name;
    data::Report(
        report_, defs.file, field.place,
        (start + 1 == path_.end() ? "the template '" + field.name + "' makes copies of itself"
                                  : std::string("templates make copies of each other")) +
            " (" + circle +
            "); making one would never end: a template may not lead back to itself");
  }

  DataReport& report_;
  std::map<std::string, const FileDefs*> byName_;
  std::map<std::string, Mark> marks_;
  std::vector<std::string> path_;
};

// The returned function holds a reference to the world and must not outlive it.
TemplateExists InWorld(const World& world) {
  return [&world](const std::string& name) { return world.FindTemplate(name) != nullptr; };
}

// A copy of `object` with every instance in it replaced by what it makes.
std::optional<Json> Expanded(Reader& reader, const Json& object, const std::string& place) {
  // Keeps the same push and pop pairing as ReadObject. An empty result means that the problem is
  // already reported.
  if (data::IsInstance(object)) {
    const Json* made = data::MakeInstance(reader, object, place);
    if (!made) {
      return std::nullopt;
    }
    std::optional<Json> out =
        Expanded(reader, *made, place + " (" + reader.instancePath.back() + ")");
    reader.instancePath.pop_back();
    return out;
  }
  // Other values are copied as they are: this function checks only what expanding needs, not
  // whether the scene would load.
  if (!object.is_object()) {
    return object;
  }
  Json out = Json::object();
  for (const auto& [key, value] : object.items()) {
    if (key != "children" || !value.is_array()) {
      out[key] = value;
      continue;
    }
    Json& children = out[key] = Json::array();
    for (std::size_t i = 0; i < value.size(); ++i) {
      const std::string at =
          reader.PlaceOf(value[i], Index(reader.PlaceOf(value, Join(place, key)), i));
      if (std::optional<Json> child = Expanded(reader, value[i], at)) {
        children.push_back(std::move(*child));
      }
    }
  }
  return out;
}

}  // namespace

std::string ExpandSceneText(const DataFile& file, DataReport& report) {
  // A default project is enough, because expanding never looks up tags or layers.
  const ProjectConfig project;
  FileDefs defs;
  defs.file = file.path;
  Reader reader{project, defs, report};
  // The caller's report may already hold problems, so success is judged by whether this call added
  // any.
  const std::size_t before = report.total;
  const std::optional<Json> json = data::ParseJson(file.text, file.path, report);
  if (!json || !json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array()) {
    if (report.total == before) {
      reader.Error("", "expected an object {\"objects\": [...]}");
    }
    return {};
  }
  data::SceneTemplates templates;
  if (const auto it = json->find("templates"); it != json->end()) {
    data::ReadSceneTemplates(reader, *it, templates);
  }
  reader.sceneTemplates = &templates;
  Json out = Json::object();
  Json& objects = out["objects"] = Json::array();
  for (std::size_t i = 0; i < (*json)["objects"].size(); ++i) {
    if (std::optional<Json> object = Expanded(reader, (*json)["objects"][i], Index("objects", i))) {
      objects.push_back(std::move(*object));
    }
  }
  // Every object is expanded before this decision, so one call can report several problems. The
  // text holds only "objects": the templates are no longer needed.
  return report.total == before ? out.dump(2) : std::string();
}

// Loads all the files or none: the world is first changed after the names, references, circles and
// counts of the whole batch have passed.
DataReport LoadTemplates(World& world, const ProjectConfig& project,
                         const std::vector<DataFile>& files) {
  DataReport report;
  // Sized once, so the references and pointers taken to its elements stay valid.
  std::vector<FileDefs> all(files.size());
  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < files.size(); ++i) {
    FileDefs& defs = all[i];
    defs.file = files[i].path;
    Reader reader{project, defs, report};
    const std::optional<Json> json = data::ParseJson(files[i].text, files[i].path, report);
    if (!json) {
      continue;
    }
    auto root = ReadObject(reader, *json, "", nullptr, 0);
    if (!root) {
      continue;
    }
    const std::string stem = FileStem(files[i].path);
    // An empty name was reported by ReadObject and is passed over. The insert in the last test
    // also registers the name, so only a template that matches its file name and is new to the
    // world counts as known for the check below.
    if (!root->name.empty() && root->name != stem) {
      reader.Error("name", "the template is named '" + root->name + "' but its file is named '" +
                               stem + "'; they must match");
    } else if (!root->name.empty() && world.FindTemplate(root->name)) {
      reader.Error("name", "a template named '" + root->name + "' already exists");
    } else if (!root->name.empty() && !names.insert(root->name).second) {
      reader.Error("name", "a template named '" + root->name + "' is in another file too");
    }
    // Kept even after a name error, so its references are still checked. It has to be in the roots
    // before ResolveRefs, which starts absolute paths there.
    defs.roots.push_back(std::move(root));
    ResolveRefs(reader);
  }
  // A second pass, since a template may name one from a later file.
  for (FileDefs& defs : all) {
    Reader reader{project, defs, report};
    CheckTemplateRefs(reader, [&](const std::string& name) {
      return names.count(name) != 0 || world.FindTemplate(name) != nullptr;
    });
  }
  if (!report.Ok()) {
    return report;
  }
  // Circles are ruled out before the counting, so the count never gets a batch whose templates
  // lead back to themselves.
  TemplateCycles(all, report).Check();
  if (!report.Ok()) {
    return report;
  }
  data::MadeCount(all, &world).CheckTemplates(report);
  if (!report.Ok()) {
    return report;
  }
  for (FileDefs& defs : all) {
    Build(world, defs, true);
  }
  // Every template exists now, so references between them (in any order) can be linked.
  for (const FileDefs& defs : all) {
    LinkTemplates(world, defs);
  }
  return report;
}

// On any error it returns before the world is touched. The templates must already be loaded, as
// the names in the scene are looked up in the world.
DataReport BuildScene(World& world, const ProjectConfig& project, const DataFile& file) {
  DataReport report;
  FileDefs defs;
  ReadScene(InWorld(world), &world, project, file, defs, report);
  if (!report.Ok()) {
    return report;
  }
  // Building and linking both sit between this pair, so hooks held back until the end meet whole
  // trees with their references and templates set. There is no return in between that would leave
  // the deferral open.
  world.BeginDeferHooks();
  Build(world, defs, false);
  LinkTemplates(world, defs);
  world.EndDeferHooks();
  return report;
}

// Shares ReadScene with BuildScene and so finds the same problems. The components made while
// reading are destroyed with `defs`.
DataReport CheckScene(const World& world, const ProjectConfig& project, const DataFile& file) {
  DataReport report;
  FileDefs defs;
  ReadScene(InWorld(world), &world, project, file, defs, report);
  return report;
}

// Works without a world: template names are looked up in the given list, and the null world is
// handed on to the object count.
DataReport CheckScene(const std::vector<std::string>& templateNames, const ProjectConfig& project,
                      const DataFile& file) {
  DataReport report;
  FileDefs defs;
  ReadScene(
      [&](const std::string& name) {
        return std::find(templateNames.begin(), templateNames.end(), name) != templateNames.end();
      },
      nullptr, project, file, defs, report);
  return report;
}

}  // namespace engine
