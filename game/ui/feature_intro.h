#pragma once

#include <string>

#include "engine/core/object/component.h"

namespace game {

/// The first time its object is shown (a menu opened, a battle begun), the main screen's hint
/// line says in one line what the feature is for; the store remembers under `seenKey` that it
/// was said, so it is said once.
class FeatureIntro : public engine::Component {
  SCRAPLINE_COMPONENT(FeatureIntro)

 public:
  // Editor-set.
  std::string seenKey;  ///< store key, 1 once the line was shown
  std::string text;

  void DeclareFields(engine::FieldList& f) override;

 protected:
  void OnActivate() override;
};

}  // namespace game
