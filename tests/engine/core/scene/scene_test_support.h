/*
 * Gives the scene tests their shared material: two components to fill from data, a temporary
 * folder and a small project description. Gun declares its members by name in DeclareFields, and
 * those names are the keys the JSON texts use. Its creation hook records whether muzzle was
 * already set, which lets tests check that references come before hooks. TestProject parses
 * PROJECT_JSON, so the layer numbers and tags that tests expect depend on that text.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object/color.h"
#include "engine/core/object/component.h"
#include "engine/core/object/curve.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/enum_names.h"
#include "engine/core/object/fields.h"
#include "engine/core/object/layer_set.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"
#include "engine/core/scene/project_config.h"

namespace scene_test {

enum class Mode { Walk, Run, Fly };
// One name per enumerator, in declaration order: "Fly" in the data becomes Mode::Fly.
SCRAPLINE_ENUM(Mode, "Walk", "Run", "Fly")

/// Holds one field of every kind the scene data knows.
class Gun : public engine::Component {
  SCRAPLINE_COMPONENT(Gun)
 public:
  std::int32_t count = 1;
  float attackFrequency = 0.5f;
  bool armed = false;
  std::string label;
  Mode mode = Mode::Walk;
  glm::vec2 size{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 weights{0.0f};
  // glm's constructor takes w first, so this is the identity: no rotation.
  glm::quat aim{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Color tint;
  engine::Curve falloff;
  engine::TemplateRef bullet;
  engine::Ref<engine::Entity> muzzle;
  engine::Ref<Gun> partner;
  engine::LayerSet targets = 0;
  std::vector<float> steps;
  std::vector<engine::Ref<engine::Entity>> points;
  std::vector<engine::TemplateRef> spares;
  std::int32_t rounds = 0;    ///< a count with a range
  std::vector<float> delays;  ///< times with a range

  /// What the creation hook saw: references must be set before any hook runs.
  bool sawMuzzleAtCreate = false;

  void DeclareFields(engine::FieldList& f) override {
    f.Field("count", count);
    f.Field("rounds", rounds).Range(0, 100);
    f.Field("delays", delays).Range(0.01, 60);
    f.Field("attackFrequency", attackFrequency);
    f.Field("armed", armed);
    f.Field("label", label);
    f.Field("mode", mode);
    f.Field("size", size);
    f.Field("offset", offset);
    f.Field("weights", weights);
    f.Field("aim", aim);
    f.Field("tint", tint);
    f.Field("falloff", falloff);
    f.Field("bullet", bullet);
    f.Field("muzzle", muzzle);
    f.Field("partner", partner);
    f.Field("targets", targets);
    f.Field("steps", steps);
    f.Field("points", points);
    f.Field("spares", spares);
  }

 protected:
  void OnCreate() override { sawMuzzleAtCreate = static_cast<bool>(muzzle); }
};

class Health : public engine::Component {
  SCRAPLINE_COMPONENT(Health)
 public:
  std::int32_t hp = 10;
  void DeclareFields(engine::FieldList& f) override { f.Field("hp", hp); }
};

/// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scenedata-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real name afterwards. On failure
    // it returns null and the path stays empty.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor;
    // an empty path means there is no folder to remove.
    std::error_code ec;
    if (!path_.empty()) {
      std::filesystem::remove_all(path_, ec);
    }
  }
  // Not copyable: two objects with one path would both remove the folder.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  /// Writes `text` to Path()/relative, making folders as needed; returns the full path.
  std::string Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path full = std::filesystem::path(path_) / relative;
    // The stream below creates the file but no folders, so these come first.
    std::filesystem::create_directories(full.parent_path());
    // Binary mode keeps the line ends as given. The unnamed stream closes at the end of this
    // statement, so the text is written out before the path is returned.
    std::ofstream(full, std::ios::binary) << text;
    return full.string();
  }

 private:
  std::string path_;
};

inline const char* PROJECT_JSON = R"({
  "layers": {"Default": 0, "UI": 5, "Ground": 8, "Turret": 9, "Enemy": 10, "Bullet": 11},
  "tags": ["NoTag", "Player", "Enemy", "Respawn"],
  "collisions": {"Bullet": ["Enemy", "Ground"], "Enemy": ["Enemy", "Turret"]}
})";

inline engine::ProjectConfig TestProject() {
  engine::ProjectConfig project;
  project.LoadText(PROJECT_JSON, "project.json");
  return project;
}

}  // namespace scene_test
