#pragma once

#include <vector>

#include "engine/core/object/ref.h"
#include "engine/ui/control.h"
#include "engine/ui/toggle.h"

namespace game {

/// What the main screen shows in and out of battles: the main buttons, shop, settings and
/// start buttons and the turret move switch outside them; the skill buttons (usable once
/// bought), the quit button and the skip offer in them; the turret removal only outside.
class BattleLayout {
 public:
  /// The controls it switches, all set in the scene (any may be left unset).
  struct Controls {
    const std::vector<engine::Ref<engine::Button>>& mainButtons;
    /// In skill order: bomb, heal, pull, power-up.
    const std::vector<engine::Ref<engine::Button>>& skillButtons;
    const engine::Ref<engine::Button>& createMetalButton;
    const engine::Ref<engine::Toggle>& moveTurretToggle;
    const engine::Ref<engine::Button>& startBattleButton;
    const engine::Ref<engine::Button>& quitBattleButton;
    const engine::Ref<engine::Button>& shopButton;
    const engine::Ref<engine::Button>& settingsButton;
    const engine::Ref<engine::Button>& skipButton;
    const engine::Ref<engine::Button>& removeTurretButton;
  };

  explicit BattleLayout(const Controls& controls) : c_(controls) {}

  /// The battle layout; the metal screen is out of reach, the turrets are pinned (switching
  /// the move switch off runs its own handler) and the quit button ends the running battle.
  void ToBattle();
  /// The layout outside battles; the quit button loses what code bound to it.
  void ToMain();

  /// Offers the skip from player level 2 on while the stored stage is below 446; otherwise
  /// leaves the skip button as it is.
  void OfferSkip();
  void HideSkip();
  /// The turret removal is offered only while no battle runs.
  void OfferTurretRemoval();
  void HideTurretRemoval();

 private:
  Controls c_;
};

}  // namespace game
