#pragma once
// The texts of the screens the tests build by hand. They come from the game's scene data, as
// the real screens' do, so that a text is written once; the texts the game's rules quote are
// kept here once more, and a data test holds the scenes to them.

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object/component_registry.h"
#include "engine/core/object/fields.h"
#include "game/metal/metal_create_ui_manager.h"
#include "game/ui/scene_json.h"

namespace game {

/// The refusals of purchases, in `Warning` order, as the rules quote them.
inline const std::vector<std::string>& QuotedWarningTexts() {
  static const std::vector<std::string> texts{"골드가 부족합니다", "보석이 부족합니다",
                                              "고철이 부족합니다", "최대 레벨입니다",
                                              "최대 개수입니다",   "승급 레벨이 너무 낮습니다"};
  return texts;
}

/// The relics' shown names, in `Relic` order.
inline const std::vector<std::string>& QuotedRelicNames() {
  static const std::vector<std::string> names{
      "자이언트 해머", "수리검",    "백룡의 눈", "전설의 물약", "신비로운 사과",
      "고대 동전",     "보물 상자", "빛의 성수", "만능 열쇠",   "행운의 클로버"};
  return names;
}

/// One text field of the first component of a class in a scene, as the rules quote it.
struct QuotedText {
  const char* scene;
  const char* component;
  const char* field;
  const char* text;
};

inline const std::vector<QuotedText>& QuotedTexts() {
  static const std::vector<QuotedText> texts{
      {"MainScene", "MainUIManager", "normalStageFormat", "STAGE {0}-{1}"},
      {"MainScene", "MainUIManager", "bossStageText", "BOSS"},
      {"MainScene", "MainUIManager", "timeStageText", "TIME"},
      {"MainScene", "MainUIManager", "bossSucceedText", "보스 사냥에 성공하셨습니다!"},
      {"MainScene", "MainUIManager", "bossFailText", "보스 사냥에 실패하셨습니다"},
      {"MainScene", "TimeResultPopupHandler", "recordFormat", "대미지: {0}"},
      {"MainScene", "TimeResultPopupHandler", "prevRecordFormat", "이전기록: {0}"},
      {"MainScene", "RelicGetPopupHandler", "gotFormat",
       "<color=#42FF48>{0}</color>를 획득하였습니다!"},
      {"MainScene", "RelicLevelHandler", "notOwnedText", "미보유"},
      {"MainScene", "MoveTurretButtonHandler", "moveLabel", "포탑 이동"},
      {"MainScene", "MoveTurretButtonHandler", "pinLabel", "이동 확정"},
  };
  return texts;
}

/// A scene of the game's data as it is built, read once.
inline const nlohmann::json& GameScene(const std::string& name) {
  static std::map<std::string, nlohmann::json> scenes;
  auto it = scenes.find(name);
  if (it == scenes.end()) {
    it = scenes.emplace(name, scene_json::ReadScene(name)).first;
  }
  return it->second;
}

/// The first component of class `type` in a list of objects and their children, or none.
inline const nlohmann::json* FindSceneComponent(const nlohmann::json& objects,
                                                const std::string& type) {
  for (const nlohmann::json& object : objects) {
    if (const auto components = object.find("components"); components != object.end()) {
      for (const nlohmann::json& c : *components) {
        if (c.value("type", "") == type) {
          return &c;
        }
      }
    }
    if (const auto children = object.find("children"); children != object.end()) {
      if (const nlohmann::json* inside = FindSceneComponent(*children, type)) {
        return inside;
      }
    }
  }
  return nullptr;
}

/// Gives `component` every text (and list of texts) that the first component of its class in
/// `scene` has.
template <class C>
void UseSceneTexts(C& component, const std::string& scene) {
  const nlohmann::json* data =
      FindSceneComponent(GameScene(scene)["objects"], engine::ComponentRegistry::NameOf(typeid(C)));
  if (!data) {
    return;
  }
  engine::FieldList fields;
  component.DeclareFields(fields);
  for (const engine::FieldInfo& field : fields.Fields()) {
    const auto value = data->find(std::string(field.name));
    if (value == data->end()) {
      continue;
    }
    if (field.type->kind == engine::FieldKind::Text && value->is_string()) {
      *static_cast<std::string*>(field.value) = value->template get<std::string>();
    } else if (field.type->kind == engine::FieldKind::List &&
               field.type->element->kind == engine::FieldKind::Text && value->is_array()) {
      *static_cast<std::vector<std::string>*>(field.value) =
          value->template get<std::vector<std::string>>();
    }
  }
}

/// The texts of the main screen's components.
template <class C>
void UseGameTexts(C& component) {
  UseSceneTexts(component, "MainScene");
}

inline void UseGameTexts(MetalCreateUIManager& screen) {
  UseSceneTexts(screen, "MetalCreateScene");
}

}  // namespace game
