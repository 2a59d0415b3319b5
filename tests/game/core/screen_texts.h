/*
 * Supplies the Korean display texts that tests put on screens, popups and buttons they build by
 * hand. Each UseGameTexts overload takes one kind of component and fills its text fields, so a
 * test makes the same call whatever it builds. The lists are function-local statics returned by
 * reference, created on first use and shared from then on.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/object/fields.h"

#include "game/metal/metal_create_ui_manager.h"
#include "game/progression/relic_level_handler.h"
#include "game/turret/move_turret_button_handler.h"
#include "game/ui/main_ui_manager.h"
#include "game/ui/relic_get_popup_handler.h"
#include "game/ui/time_result_popup_handler.h"

namespace game {

// The texts the game's scene data gives the two screens (a data test holds the scenes to
// them), for the screens the tests build by hand.

inline const std::vector<std::string>& GameWarningTexts() {
  // The order is part of the contract: the metal screen takes the first four entries, so a new
  // text must not be put among them.
  static const std::vector<std::string> texts{"골드가 부족합니다", "보석이 부족합니다",
                                              "고철이 부족합니다", "최대 레벨입니다",
                                              "최대 개수입니다",   "승급 레벨이 너무 낮습니다"};
  return texts;
}

/// The main screen's texts by field name (the warnings aside).
inline const std::vector<std::pair<std::string, std::string>>& GameMainScreenTexts() {
  static const std::vector<std::pair<std::string, std::string>> texts{
      {"normalStageFormat", "STAGE {0}-{1}"},
      {"bossStageText", "BOSS"},
      {"timeStageText", "TIME"},
      {"bossSucceedText", "보스 사냥에 성공하셨습니다!"},
      {"bossFailText", "보스 사냥에 실패하셨습니다"}};
  return texts;
}

// Units in rising order, each ten thousand times the one before: 만 is 10^4, 억 10^8, 조 10^12 and 경
// 10^16.
inline const std::vector<std::string>& GameAmountUnits() {
  static const std::vector<std::string> units{"", "만", "억", "조", "경"};
  return units;
}

// The main screen's texts are set through its declared fields. Every name in GameMainScreenTexts
// must be that of a declared std::string field, because the value found is cast to that type and
// written through.
inline void UseGameTexts(MainUIManager& screen) {
  engine::FieldList fields;
  screen.DeclareFields(fields);
  for (const auto& [name, text] : GameMainScreenTexts()) {
    *static_cast<std::string*>(fields.Find(name)->value) = text;
  }
  screen.warningTexts = GameWarningTexts();
  screen.amountUnits = GameAmountUnits();
}

/// The metal screen knows the first four: what its purchases can be refused for.
inline std::vector<std::string> GameMetalWarningTexts() {
  // Both iterators must come from the same vector, which holds because GameWarningTexts returns a
  // reference to one static list. The copy covers too little gold, gems or scrap and the level
  // limit.
  return {GameWarningTexts().begin(), GameWarningTexts().begin() + 4};
}

inline void UseGameTexts(MetalCreateUIManager& screen) {
  screen.warningTexts = GameMetalWarningTexts();
  screen.amountUnits = GameAmountUnits();
}

inline constexpr const char* GAME_RECORD_FORMAT = "대미지: {0}";
inline constexpr const char* GAME_PREV_RECORD_FORMAT = "이전기록: {0}";
// The colour tag encloses the placeholder, so only the inserted relic name is coloured and the
// rest of the sentence is not.
inline constexpr const char* GAME_RELIC_GOT_FORMAT = "<color=#42FF48>{0}</color>를 획득하였습니다!";

inline void UseGameTexts(TimeResultPopupHandler& popup) {
  popup.recordFormat = GAME_RECORD_FORMAT;
  popup.prevRecordFormat = GAME_PREV_RECORD_FORMAT;
}

// Ten names whose position identifies the relic, so reordering them would give relics other names.
inline const std::vector<std::string>& GameRelicNames() {
  static const std::vector<std::string> names{
      "자이언트 해머", "수리검",    "백룡의 눈", "전설의 물약", "신비로운 사과",
      "고대 동전",     "보물 상자", "빛의 성수", "만능 열쇠",   "행운의 클로버"};
  return names;
}

inline void UseGameTexts(RelicGetPopupHandler& popup) {
  popup.gotFormat = GAME_RELIC_GOT_FORMAT;
  popup.relicNames = GameRelicNames();
}

inline constexpr const char* GAME_NOT_OWNED_TEXT = "미보유";

inline void UseGameTexts(RelicLevelHandler& row) {
  row.notOwnedText = GAME_NOT_OWNED_TEXT;
}

inline constexpr const char* GAME_MOVE_LABEL = "포탑 이동";
inline constexpr const char* GAME_PIN_LABEL = "이동 확정";

inline void UseGameTexts(MoveTurretButtonHandler& toggle) {
  toggle.moveLabel = GAME_MOVE_LABEL;
  toggle.pinLabel = GAME_PIN_LABEL;
}

}  // namespace game
