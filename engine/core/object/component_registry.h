#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/object/component.h"

namespace engine {

/// Component classes by name, for scene data and messages. SCRAPLINE_COMPONENT fills it (see
/// RegisterComponentClass in component.h).
class ComponentRegistry {
 public:
  /// nullptr when no class of that name is registered.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  /// The registered name of a class, or its implementation name when not registered.
  static std::string NameOf(const std::type_info& type);
  static std::vector<std::string> Names();
};

}  // namespace engine
