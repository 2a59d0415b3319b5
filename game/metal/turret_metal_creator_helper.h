#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/ui_event.h"

namespace game {

class TurretMetalCreator;

/// The tap target over the metal screen's field: every press adds `helpAmount` units to
/// every creator.
class TurretMetalCreatorHelper : public engine::Component, public engine::PointerDownHandler {
  SCRAPLINE_COMPONENT(TurretMetalCreatorHelper)

 public:
  static inline engine::Ref<TurretMetalCreatorHelper> instance;

  int32_t helpAmount = 1;  ///< editor-set
  /// The creators of the screen, filled by UpdateCreators.
  std::vector<engine::Ref<TurretMetalCreator>> creators;

  void DeclareFields(engine::FieldList& f) override;

  /// Collects the creator of every active object tagged "Creator", in creation order.
  void UpdateCreators();
  /// Adds `amount` units to every creator.
  void CreateMetals(int32_t amount);
  void OnPointerDown(const engine::PointerEventData& event) override;

 protected:
  void OnCreate() override { instance = this; }
  void OnFirstRun() override { UpdateCreators(); }
  void OnDestroy() override;
};

}  // namespace game
