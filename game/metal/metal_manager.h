#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"
#include "game/metal/amount_per_metal.h"
#include "game/turret/turret_mover.h"

namespace game {

class TurretMetalCreator;

/// Keeps the metal creators producing while the main screen is shown, from their saved
/// progress, and makes the creator objects when the metal screen loads. It sits on the
/// surviving game-manager object, so it lives for the whole run. Production happens only while
/// the game runs; time away is not caught up.
class MetalManager : public engine::Component {
  SCRAPLINE_COMPONENT(MetalManager)

 public:
  static inline engine::Ref<MetalManager> instance;
  static constexpr int32_t INIT_AMOUNT_PER_METAL = ::game::INIT_AMOUNT_PER_METAL;

  // Editor-set.
  engine::TemplateRef metalCreatorPrefab;
  std::string spawn;  ///< sound clip played when a creator is bought

  // Runtime state.
  /// Progress of creator i at position i while the main screen is shown.
  std::vector<int32_t> creatorAmounts;
  /// The placement component on the same object, taken at creation.
  engine::Ref<TurretMover> turretMover;
  /// Units per metal for main-screen production; at least 1 once computed.
  int32_t amountPerMetal = 0;

  void DeclareFields(engine::FieldList& f) override;

  /// Recomputes `amountPerMetal` from the VersatileKey relic, halved during a speed-up; logs
  /// "AMOUNT PER METAL: " with the new amount when it changes.
  void UpdateAmountPerMetal();
  /// Halves / doubles `amountPerMetal` (the metal speed-up).
  void SpeedUp();
  void SpeedDown();

  /// Main screen: recomputes the units per metal and reloads every creator's saved progress.
  void SetMetalCreators();
  /// Metal screen: makes every bought creator at its saved place.
  void SpawnMetalCreators();
  /// After each scene load: creators made on the metal screen, progress reloaded on the main.
  void SetUpMetalCreatorsOnLoad(const std::string& scene);
  /// Makes a new creator at a free place and counts it; false (nothing changed) when the
  /// ground has no free place or there is no creator template.
  bool CreateMetalCreator();
  /// A free place for a new creator, or none.
  std::optional<glm::vec3> FindCreatorPlace();

 protected:
  void OnCreate() override;
  void OnFirstRun() override;
  void OnFixedStep() override;
  void OnDestroy() override;

 private:
  // The mover on and the pointer off (creators drag), or the other way round.
  void SetDragging(bool creatorsDrag);
  TurretMetalCreator* MakeCreator(const glm::vec3& position, int32_t index);
  // One step of production on every creator.
  void ProduceStep();

  // Steps of production owed by the fixed steps run so far (a share below 1 under a
  // faster game clock).
  double steadyStepShare_ = 0.0;

  int loadListener_ = 0;
};

/// The stored progress of creator `index`; a negative value (a damaged save) is logged and
/// reads 0.
int32_t StoredCreatorAmount(int32_t index);
/// The number of creators bought; a negative stored count is logged and reads 0.
int32_t StoredCreatorCount();

}  // namespace game
