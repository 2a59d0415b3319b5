#pragma once

#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"

namespace game {

/// The four main menus of the main screen (skills, attributes, relics, turrets), each holding
/// one vertically scrolling list. At most one is open: opening one closes the others, and a
/// closed menu's list is back at its top when it opens again.
class MainMenus {
 public:
  enum class Menu { Skill, Attribute, Relic, Turret };

  MainMenus(const engine::Ref<engine::Entity>& skill, const engine::Ref<engine::Entity>& attribute,
            const engine::Ref<engine::Entity>& relic, const engine::Ref<engine::Entity>& turret)
      : skill_(skill), attribute_(attribute), relic_(relic), turret_(turret) {}

  /// Closes `menu` when it is open; otherwise closes every menu and opens it.
  void Toggle(Menu menu);
  /// Scrolls the menu's list back to its top, then hides the menu.
  void Close(Menu menu);
  /// Closes skill, attribute, relic and turret menus, in that order.
  void CloseAll();
  bool IsOpen(Menu menu) const;

 private:
  const engine::Ref<engine::Entity>& Of(Menu menu) const;

  const engine::Ref<engine::Entity>& skill_;
  const engine::Ref<engine::Entity>& attribute_;
  const engine::Ref<engine::Entity>& relic_;
  const engine::Ref<engine::Entity>& turret_;
};

}  // namespace game
