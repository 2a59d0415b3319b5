#pragma once

// Private to the scene-data loader: what a data file says, read and checked, before any
// entity exists. Not for game code.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

/// State while reading one file: where messages go and what names are known.
struct Reader {
  const ProjectConfig& project;
  FileDefs& defs;
  DataReport& report;

  void Error(const std::string& place, const std::string& text) {
    Report(report, defs.file, place, text);
  }
};

/// Reads one editor-set field value from JSON into `value` (of `type`). References and
/// template names are queued on the reader's file. Reports and returns false on a mismatch.
bool ReadField(Reader& reader, const Json& json, const FieldType& type, void* value,
               const std::string& place, const ObjectDef& holder);

/// "a float", "one of A, B", ... for messages.
std::string Expected(const FieldType& type);

}  // namespace engine::data
