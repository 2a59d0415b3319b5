// Scene objects made from a scene file's own templates: {"template": "Row", "overrides":
// {...}}. An instance is expanded into a plain object tree before it is read, so what it makes
// is read, checked and built exactly as if it had been written out in full.

#include <algorithm>
#include <optional>

#include "engine/core/object/component_registry.h"
#include "engine/core/scene/scene_file_defs.h"

namespace engine::data {

namespace {

// Instances inside templates inside instances: a deeper chain is a mistake, not a design.
constexpr std::size_t MAX_INSTANCE_DEPTH = 16;
// What all instances of one file may make together, so that templates holding many instances
// of templates holding many instances cannot ask for endless work.
constexpr std::size_t MAX_INSTANCE_OBJECTS = 100000;

constexpr const char* INSTANCE_KEYS =
    "template, name, tag, layer, active, transform, components, children, overrides";

using Pointer = Json::json_pointer;

// A value the instance wrote and where, found again once the made tree stops changing.
struct Written {
  Pointer at;
  std::string place;
};

std::size_t CountObjects(const Json& object) {
  std::size_t count = 1;
  if (const auto children = object.find("children");
      children != object.end() && children->is_array() && !IsInstance(object)) {
    for (const Json& child : *children) {
      count += CountObjects(child);
    }
  }
  return count;
}

// The name an object of a template will have: its own, or for an instance without one its
// template's.
std::string NameOf(const Reader& reader, const Json& object) {
  if (const auto name = object.find("name"); name != object.end() && name->is_string()) {
    return name->get<std::string>();
  }
  if (IsInstance(object) && object["template"].is_string() && reader.sceneTemplates) {
    const std::string& kind = object["template"].get_ref<const std::string&>();
    if (const auto it = reader.sceneTemplates->find(kind); it != reader.sceneTemplates->end()) {
      return NameOf(reader, *it->second);
    }
    return kind;
  }
  return {};
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t cut = path.find('/', start);
    parts.push_back(path.substr(start, cut - start));
    if (cut == std::string::npos) {
      return parts;
    }
    start = cut + 1;
  }
}

std::string JoinPath(const std::vector<std::string>& parts, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < parts.size(); ++i) {
    out += (i > from ? "/" : "") + parts[i];
  }
  return out;
}

// "Text" or "Text[1]": the component's class and which of that class on the object.
bool ParseComponent(const std::string& text, std::string& type, std::optional<std::size_t>& nth) {
  const auto open = text.find('[');
  if (open == std::string::npos) {
    type = text;
    return !type.empty();
  }
  if (text.back() != ']' || open == 0 || open + 2 >= text.size()) {
    return false;
  }
  std::size_t n = 0;
  for (std::size_t i = open + 1; i + 1 < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9' || n > 1000000) {
      return false;
    }
    n = n * 10 + static_cast<std::size_t>(text[i] - '0');
  }
  type = text.substr(0, open);
  nth = n;
  return true;
}

class InstanceMaker {
 public:
  InstanceMaker(Reader& reader, const std::string& kind) : reader_(reader), kind_(kind) {}

  // Writes one override "Child/Grandchild/Component.field" (or a key of the object such as
  // "active" or "transform.position") into `made`.
  // Kept whole: one case per kind of overridden value, each naming the place on error.
  // NOLINTNEXTLINE(readability-function-cognitive-complexity)
  void Override(Json& made, const std::string& path, const Json& value, const std::string& at) {
    if (IsInstance(made)) {
      // A template that is itself an instance of another: the inner one takes them all.
      return PassOn(made, Pointer(), path, value, at);
    }
    const std::vector<std::string> parts = SplitPath(path);
    Json* object = &made;
    Pointer pointer;
    std::string walked;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      if (IsInstance(*object)) {
        return PassOn(*object, pointer, JoinPath(parts, i), value, at);
      }
      const std::string& name = parts[i];
      std::optional<std::size_t> found;
      int matches = 0;
      if (const auto children = object->find("children");
          children != object->end() && children->is_array()) {
        for (std::size_t c = 0; c < children->size(); ++c) {
          if ((*children)[c].is_object() && NameOf(reader_, (*children)[c]) == name) {
            found = found ? found : c;
            ++matches;
          }
        }
      }
      const std::string under = walked.empty() ? "at its top" : "under '" + walked + "'";
      if (!found) {
        return Fail(at, "no object named '" + name + "' " + under);
      }
      if (matches > 1) {
        return Fail(at, "the path is ambiguous: " + std::to_string(matches) +
                            " objects are named '" + name + "' " + under);
      }
      walked += (walked.empty() ? "" : "/") + name;
      object = &(*object)["children"][*found];
      pointer = pointer / "children" / *found;
    }
    if (IsInstance(*object)) {
      return PassOn(*object, pointer, parts.back(), value, at);
    }
    SetOnObject(*object, pointer, walked, parts.back(), value, at);
  }

  // Records a value the instance wrote at `pointer` of the made tree.
  void Wrote(Pointer pointer, const std::string& place) {
    written_.push_back({std::move(pointer), place});
  }

  const std::vector<Written>& Writes() const { return written_; }

 private:
  void Fail(const std::string& at, const std::string& why) {
    reader_.Error(at, why + " in the template '" + kind_ + "'");
  }

  // An override reaching into an instance inside the template becomes that instance's own
  // override, checked when it is made; it wins over one the template gave it.
  void PassOn(Json& inner, const Pointer& pointer, const std::string& rest, const Json& value,
              const std::string& at) {
    Json& overrides = inner["overrides"];
    if (overrides.is_null()) {
      overrides = Json::object();
    }
    if (!overrides.is_object()) {
      return Fail(at,
                  "the instance '" + NameOf(reader_, inner) + "' has overrides that are no object");
    }
    overrides[rest] = value;
    Wrote(pointer / "overrides" / rest, at);
  }

  // Kept whole: one case per part of an object an override reaches.
  // NOLINTNEXTLINE(readability-function-cognitive-complexity)
  void SetOnObject(Json& object, const Pointer& pointer, const std::string& walked,
                   const std::string& last, const Json& value, const std::string& at) {
    const std::string where = walked.empty() ? "the template's top object" : "'" + walked + "'";
    if (last == "name" || last == "tag" || last == "layer" || last == "active") {
      object[last] = value;
      return Wrote(pointer / last, at);
    }
    const auto dot = last.find('.');
    if (dot == std::string::npos) {
      return Fail(at,
                  "expected a path ending in Component.field, transform.position, "
                  "transform.rotation, transform.scale, name, tag, layer or active, got '" +
                      last + "'");
    }
    const std::string head = last.substr(0, dot);
    const std::string field = last.substr(dot + 1);
    if (head == "transform") {
      if (field != "position" && field != "rotation" && field != "scale") {
        return Fail(at, "a transform has position, rotation and scale, not '" + field + "'");
      }
      Json& transform = object["transform"];
      if (!transform.is_object()) {
        transform = Json::object();
      }
      transform[field] = value;
      return Wrote(pointer / "transform" / field, at);
    }
    std::string type;
    std::optional<std::size_t> nth;
    if (!ParseComponent(head, type, nth) || field.empty()) {
      return Fail(at, "expected Component.field or Component[n].field, got '" + last + "'");
    }
    std::vector<std::size_t> ofType;
    if (const auto components = object.find("components");
        components != object.end() && components->is_array()) {
      for (std::size_t c = 0; c < components->size(); ++c) {
        const Json& component = (*components)[c];
        if (component.is_object() && component.value("type", "") == type) {
          ofType.push_back(c);
        }
      }
    }
    if (ofType.empty() || (nth && *nth >= ofType.size())) {
      return Fail(at, where + " has no " + type + " component" +
                          (nth ? " [" + std::to_string(*nth) + "]" : std::string()));
    }
    if (!nth && ofType.size() > 1) {
      return Fail(at, where + " has " + std::to_string(ofType.size()) + " " + type +
                          " components: name one as " + type + "[0] to " + type + "[" +
                          std::to_string(ofType.size() - 1) + "]");
    }
    if (field == "type") {
      return Fail(at, "an override cannot change what class a component is");
    }
    if (field != "enabled") {
      // An unknown class is reported where the template names it.
      if (const std::unique_ptr<Component> probe = ComponentRegistry::Create(type)) {
        FieldList fields;
        probe->DeclareFields(fields);
        if (!fields.Find(field)) {
          return Fail(at, type + " has no field '" + field + "'");
        }
      }
    }
    const std::size_t index = ofType[nth.value_or(0)];
    object["components"][index][field] = value;
    Wrote(pointer / "components" / index / field, at);
  }

  Reader& reader_;
  const std::string& kind_;
  std::vector<Written> written_;
};

}  // namespace

bool IsInstance(const Json& object) {
  return object.is_object() && object.contains("template");
}

void ReadSceneTemplates(Reader& reader, const Json& json, SceneTemplates& out) {
  if (!json.is_object()) {
    reader.Error("templates",
                 "expected an object of templates {\"Name\": {object}}, got " + Describe(json));
    return;
  }
  for (const auto& [name, tree] : json.items()) {
    const std::string at = Join("templates", name);
    if (name.empty()) {
      reader.Error(at, "a template needs a name");
    } else if (!tree.is_object()) {
      reader.Error(at, "expected an object {\"name\": ...}, got " + Describe(tree));
    } else {
      out.emplace(name, &tree);
    }
  }
}

// Kept whole: made in steps (template, budget, overrides, placing) that name their place.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
const Json* MakeInstance(Reader& reader, const Json& instance, const std::string& place) {
  const Json& kindJson = instance["template"];
  const std::string kindPlace = reader.PlaceOf(kindJson, Join(place, "template"));
  if (!reader.sceneTemplates) {
    reader.Error(kindPlace,
                 "only a scene file's objects can be instances of its templates; write the "
                 "object out here");
    return nullptr;
  }
  if (!kindJson.is_string()) {
    reader.Error(kindPlace, "expected the name of a template, got " + Describe(kindJson));
    return nullptr;
  }
  const std::string& kind = kindJson.get_ref<const std::string&>();
  const auto source = reader.sceneTemplates->find(kind);
  if (source == reader.sceneTemplates->end()) {
    std::vector<std::string> known;
    for (const auto& [name, tree] : *reader.sceneTemplates) {
      known.push_back(name);
    }
    reader.Error(kindPlace, "no template named '" + kind + "' in this file's templates" +
                                (known.empty() ? " (it has none)" : " (" + NameList(known) + ")"));
    return nullptr;
  }
  auto& path = reader.instancePath;
  if (std::find(path.begin(), path.end(), kind) != path.end()) {
    std::string circle;
    for (auto it = std::find(path.begin(), path.end(), kind); it != path.end(); ++it) {
      circle += *it + " -> ";
    }
    reader.Error(kindPlace, "the template '" + kind + "' holds an instance of itself (" + circle +
                                kind + "); making it would never end");
    return nullptr;
  }
  if (path.size() >= MAX_INSTANCE_DEPTH) {
    reader.Error(kindPlace, "instances are nested more than " + std::to_string(MAX_INSTANCE_DEPTH) +
                                " levels deep");
    return nullptr;
  }
  const std::size_t objects = CountObjects(*source->second);
  if (reader.instanceObjects > MAX_INSTANCE_OBJECTS) {
    return nullptr;  // already reported
  }
  if (reader.instanceObjects + objects > MAX_INSTANCE_OBJECTS) {
    reader.Error(kindPlace, "the instances of this file would make more than " +
                                std::to_string(MAX_INSTANCE_OBJECTS) + " objects");
    reader.instanceObjects = MAX_INSTANCE_OBJECTS + 1;  // one message is enough
    return nullptr;
  }
  reader.instanceObjects += objects;

  auto made = std::make_unique<Json>(*source->second);
  if (!made->contains("name") && !IsInstance(*made)) {
    (*made)["name"] = kind;
  }
  InstanceMaker maker(reader, kind);
  const Json* overrides = nullptr;
  std::string overridesPlace;
  for (const auto& [key, value] : instance.items()) {
    const std::string at = reader.PlaceOf(value, Join(place, key));
    if (key == "template") {
      continue;
    }
    if (key == "name" || key == "tag" || key == "layer" || key == "active") {
      (*made)[key] = value;
      maker.Wrote(Pointer() / key, at);
    } else if (key == "transform") {
      if (!value.is_object()) {
        reader.Error(
            at, "expected an object with position, rotation and scale, got " + Describe(value));
        continue;
      }
      Json& transform = (*made)["transform"];
      if (!transform.is_object()) {
        transform = Json::object();
      }
      for (const auto& [part, v] : value.items()) {
        transform[part] = v;
        maker.Wrote(Pointer() / "transform" / part, reader.PlaceOf(v, Join(at, part)));
      }
    } else if (key == "components" || key == "children") {
      // The instance's own components and children come after the template's.
      if (!value.is_array()) {
        reader.Error(at, std::string("expected a list of ") +
                             (key == "components" ? "components" : "objects") + ", got " +
                             Describe(value));
        continue;
      }
      Json& list = (*made)[key];
      if (!list.is_array()) {
        list = Json::array();
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        maker.Wrote(Pointer() / key / list.size(), reader.PlaceOf(value[i], Index(at, i)));
        list.push_back(value[i]);
      }
    } else if (key == "overrides") {
      if (!value.is_object()) {
        reader.Error(at,
                     "expected an object of overrides {\"Child/Component.field\": value}, got " +
                         Describe(value));
        continue;
      }
      overrides = &value;
      overridesPlace = at;
    } else {
      reader.Error(at, std::string("unknown key (expected ") + INSTANCE_KEYS + ")");
    }
  }
  // Overrides last, so that they reach children the instance added too.
  if (overrides) {
    for (const auto& [target, value] : overrides->items()) {
      maker.Override(*made, target, value, reader.PlaceOf(value, Join(overridesPlace, target)));
    }
  }
  for (const Written& w : maker.Writes()) {
    if (made->contains(w.at)) {
      reader.places[&(*made)[w.at]] = w.place;
    }
  }
  path.push_back(kind);
  reader.made.push_back(std::move(made));
  return reader.made.back().get();
}

}  // namespace engine::data
