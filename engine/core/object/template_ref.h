#pragma once

#include <string>

namespace engine {

class Entity;

/// A reference to a template (an object tree kept outside every scene) by name.
/// Templates live as long as the world, so the pointer stays valid.
struct TemplateRef {
  std::string name;
  const Entity* entity = nullptr;

  const Entity* Get() const { return entity; }
  explicit operator bool() const { return entity != nullptr; }
};

}  // namespace engine
