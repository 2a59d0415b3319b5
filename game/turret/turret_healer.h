#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/ui_actions.h"

namespace game {

class Turret;

/// A tap target that heals a list of turrets: every frame, in or out of a battle, and once
/// more on each press on it. The list is empty until `UpdateTurrets()` (wired by scene data to
/// a control, action "UpdateTurrets") first finds turrets; it is not kept up to date on its
/// own. While it has a list it raises every listed turret to its maximum within a few frames,
/// so a scene that places one makes those turrets unbreakable.
class TurretHealer : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(TurretHealer)

 public:
  // Editor-set.
  int32_t healAmount = 1;  ///< health per listed turret per heal

  // Runtime state: none until the first UpdateTurrets() that finds turrets.
  std::optional<std::vector<engine::Ref<Turret>>> turrets;

  void DeclareFields(engine::FieldList& f) override;

  /// Lists every object tagged "Player" with a turret; finding none keeps the old list.
  void UpdateTurrets();
  /// Raises every listed turret by `amount`, up to its maximum.
  void HealTurrets(int32_t amount);

  void OnPointerDown(const engine::PointerEventData& event) override;
  SCRAPLINE_UI_ACTIONS(TurretHealer, UpdateTurrets)

 protected:
  void OnFrame() override;

 private:
  bool HasTurrets() const { return turrets && !turrets->empty(); }
};

}  // namespace game
