#pragma once

// Private to the scene-data loader: what a data file says, read and checked, before any
// entity exists. Not for game code.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/data_json.h"
#include "engine/core/scene/project_config.h"

namespace engine {
class Entity;
}

namespace engine::data {

struct ObjectDef;

/// A component made by the registry, its plain fields already filled; it is attached to its
/// entity when the file is built.
struct ComponentDef {
  std::unique_ptr<Component> component;
  std::string place;
};

struct ObjectDef {
  std::string name;
  std::string tag = "NoTag";
  int layer = 0;
  bool active = true;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::vector<ComponentDef> components;
  std::vector<std::unique_ptr<ObjectDef>> children;
  ObjectDef* parent = nullptr;
  std::string place;
  Entity* built = nullptr;
};

/// A reference to an object or component, written as a path, waiting for the whole file.
struct PendingRef {
  const FieldType* type;
  void* value;
  std::string path;
  std::string place;
  const ObjectDef* holder;
  const ObjectDef* target = nullptr;  ///< set once resolved
};

struct PendingTemplate {
  TemplateRef* value;
  std::string name;
  std::string place;
};

/// Everything read from one file.
struct FileDefs {
  std::string file;
  std::vector<std::unique_ptr<ObjectDef>> roots;
  std::vector<PendingRef> refs;
  std::vector<PendingTemplate> templates;
};

/// The object trees a scene file gives its instances: "templates": {"Row": {...}}.
using SceneTemplates = std::map<std::string, const Json*, std::less<>>;

/// State while reading one file: where messages go and what names are known.
struct Reader {
  const ProjectConfig& project;
  FileDefs& defs;
  DataReport& report;

  /// The file's own templates; none in a template file, which cannot hold instances.
  const SceneTemplates* sceneTemplates = nullptr;
  /// The templates whose instances are being read, outermost first.
  std::vector<std::string> instancePath;
  /// What instances made, kept while the file is read (the places below point into them).
  std::vector<std::unique_ptr<Json>> made;
  /// Values an instance wrote into what it made, by the place they were written at.
  std::unordered_map<const Json*, std::string> places;
  /// Objects made by instances so far.
  std::size_t instanceObjects = 0;

  void Error(const std::string& place, const std::string& text) {
    Report(report, defs.file, place, text);
  }
  /// Where `value` was written: the instance's own place for what it wrote, else `fallback`.
  std::string PlaceOf(const Json& value, std::string fallback) const {
    if (places.empty()) {
      return fallback;
    }
    const auto it = places.find(&value);
    if (it == places.end()) {
      return fallback;
    }
    return it->second;
  }
};

/// Whether an object of a scene file is an instance: {"template": "Row", ...}.
bool IsInstance(const Json& object);
/// Reads the "templates" of a scene file into `out`; reports what is not an object tree.
void ReadSceneTemplates(Reader& reader, const Json& json, SceneTemplates& out);
/// The object tree an instance makes: a copy of its template with the instance's own keys
/// and overrides applied, kept on the reader. The template's name is pushed on
/// `reader.instancePath` (pop it once the tree is read). None, after reporting, when the
/// instance cannot be made.
const Json* MakeInstance(Reader& reader, const Json& instance, const std::string& place);

/// Reads one editor-set field value from JSON into `value` (of `type`). References and
/// template names are queued on the reader's file. Reports and returns false on a mismatch.
bool ReadField(Reader& reader, const Json& json, const FieldType& type, void* value,
               const std::string& place, const ObjectDef& holder);

/// "a float", "one of A, B", ... for messages.
std::string Expected(const FieldType& type);

}  // namespace engine::data
