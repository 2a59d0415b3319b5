/*
 * Maps component names to factories and C++ types back to names. Registration runs during static
 * initialisation, in no fixed order between units, so the tables live in a function-local static
 * that the first caller builds.
 */
#include "engine/core/object/component_registry.h"

#include <map>
#include <typeindex>

namespace engine {

namespace {
struct Tables {
  // The transparent comparator allows lookup by string_view without making a string, and the map's
  // order makes Names() sorted.
  std::map<std::string, ComponentFactory, std::less<>> byName;
  std::map<std::type_index, std::string> byType;
};
Tables& GetTables() {
  static Tables tables;
  return tables;
}
}  // namespace

void RegisterComponentClass(std::string_view name, ComponentFactory factory,
                            const std::type_info& type) {
  Tables& t = GetTables();
  // Registering a name again replaces its factory, and the last registration wins.
  t.byName[std::string(name)] = factory;
  t.byType[std::type_index(type)] = std::string(name);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  Tables& t = GetTables();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) {
  return GetTables().byName.count(name) != 0;
}

std::string ComponentRegistry::NameOf(const std::type_info& type) {
  Tables& t = GetTables();
  auto it = t.byType.find(std::type_index(type));
  return it == t.byType.end() ? std::string(type.name()) : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : GetTables().byName) {
    names.push_back(name);
  }
  return names;
}

}  // namespace engine
