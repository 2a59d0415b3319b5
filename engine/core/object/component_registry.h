#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

/// Component classes by name, for scene data and messages. Filled by SCRAPLINE_COMPONENT.
class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  static void Register(std::string_view name, Factory factory, const std::type_info& type);
  /// nullptr when no class of that name is registered.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  /// The registered name of a class, or its implementation name when not registered.
  static std::string NameOf(const std::type_info& type);
  static std::vector<std::string> Names();
};

template <class C>
struct ComponentRegistration {
  explicit ComponentRegistration(std::string_view name) {
    ComponentRegistry::Register(
        name, []() -> std::unique_ptr<Component> { return std::make_unique<C>(); }, typeid(C));
  }
};

}  // namespace engine

/// Put inside the class body of every component class (it leaves the access public).
/// Gives the class its type name, a factory for cloning and a registry entry.
#define SCRAPLINE_COMPONENT(Class)                                                            \
 public:                                                                                      \
  std::string_view TypeName() const override {                                                \
    return #Class;                                                                            \
  }                                                                                           \
  std::unique_ptr<::engine::Component> CreateSameType() const override {                      \
    return std::make_unique<Class>();                                                         \
  }                                                                                           \
  ::engine::HookSet DeclaredHooks() const override {                                          \
    /* A hook no class up to Component overrides is still Component's own. */                 \
    return {!std::is_same_v<decltype(&Class::OnFrame), void (::engine::Component::*)()>,      \
            !std::is_same_v<decltype(&Class::OnFixedStep), void (::engine::Component::*)()>}; \
  }                                                                                           \
                                                                                              \
 private:                                                                                     \
  static inline const ::engine::ComponentRegistration<Class> componentRegistration_{#Class};  \
                                                                                              \
 public:
