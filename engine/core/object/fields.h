#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object/color.h"
#include "engine/core/object/curve.h"
#include "engine/core/object/enum_names.h"
#include "engine/core/object/layer_set.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"

namespace engine {

class Entity;
class Component;

/// The kinds of value an editor-set field may hold.
enum class FieldKind {
  Int,
  Float,
  Bool,
  Text,
  Enum,
  Vec2,
  Vec3,
  Vec4,
  Quat,
  Color,
  Curve,
  EntityRef,
  ComponentRef,
  TemplateRef,
  LayerSet,
  List
};

/// Type-erased operations on one C++ field type. One static instance per type.
struct FieldType {
  FieldKind kind;
  std::string name;  ///< For messages: "int", "float", "Turret", "list of float", ...

  /// Plain values (everything but references and lists): copies the value.
  void (*copy)(const void* from, void* to) = nullptr;

  /// Enums: names indexed by value.
  std::span<const std::string_view> enumNames;
  int (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int) = nullptr;

  /// References (entity or component): read and write the target.
  Object* (*getRef)(const void*) = nullptr;
  /// Returns false when `target` is not of the field's type (the field is then unchanged).
  bool (*setRef)(void*, Object* target) = nullptr;
  /// Component references: the first component of the field's type on an entity.
  Component* (*findOn)(Entity&) = nullptr;

  /// Lists.
  const FieldType* element = nullptr;
  std::size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, std::size_t) = nullptr;
  void* (*at)(void*, std::size_t) = nullptr;
};

/// One declared field of a component instance.
struct FieldInfo {
  std::string_view name;
  const FieldType* type;
  void* value;
  /// The values scene data may give a number field (or each number of a list): counts,
  /// rates, times and sizes have one, so that no data can ask for endless work or memory.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();

  /// Declares the allowed values, both ends included: `f.Field("rate", rate).Range(0, 1000)`.
  FieldInfo& Range(double low, double high) {
    min = low;
    max = high;
    return *this;
  }
  /// Copies of what the field names (a template, or an object of the same tree; for a list,
  /// each of its entries) that the component makes when it is created: pools fill at
  /// creation. Counted before a scene or template is made, so data cannot ask for more
  /// objects than the game can hold: `f.Field("coin", coin).Copies(ITEM_POOL_SIZE)`.
  int copies = 0;

  FieldInfo& Copies(int count) {
    copies = count;
    return *this;
  }

  bool HasRange() const {
    return min > -std::numeric_limits<double>::infinity() ||
           max < std::numeric_limits<double>::infinity();
  }
};

template <class T>
const FieldType& FieldTypeOf();

/// What a component fills in its DeclareFields: its editor-set fields, once, by name.
class FieldList {
 public:
  /// The declared field, for a Range right after: the reference lasts until the next Field.
  template <class T>
  FieldInfo& Field(std::string_view name, T& value) {
    fields_.push_back({name, &FieldTypeOf<T>(), &value});
    return fields_.back();
  }
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  const FieldInfo* Find(std::string_view name) const;
  /// Forgets every field, keeping the room, so one list serves many declarations.
  void Clear() { fields_.clear(); }

 private:
  std::vector<FieldInfo> fields_;
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class>
inline constexpr bool ALWAYS_FALSE = false;

template <class T>
FieldType MakePlain(FieldKind kind, std::string name) {
  FieldType t{kind, std::move(name)};
  t.copy = [](const void* from, void* to) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
  return t;
}

const FieldType& IntType();
const FieldType& FloatType();
const FieldType& BoolType();
const FieldType& TextType();
const FieldType& Vec2Type();
const FieldType& Vec3Type();
const FieldType& Vec4Type();
const FieldType& QuatType();
const FieldType& ColorType();
const FieldType& CurveType();
const FieldType& TemplateRefType();
const FieldType& LayerSetType();
const FieldType& EntityRefType();
Object* AsObject(Component* component);
Component* AsComponent(Object* object);
/// Name of a component class for messages, from the registry (typeid name as fallback).
std::string ComponentTypeName(const std::type_info& type);
/// Visits every component of an entity; defined with Entity.
Component* FindComponentOn(Entity& entity, bool (*accepts)(Component*));

template <class E>
const FieldType& EnumType() {
  static const FieldType type = [] {
    FieldType t = MakePlain<E>(FieldKind::Enum, "enum");
    t.enumNames = EnumNames(E{});
    t.getEnum = [](const void* v) { return static_cast<int>(*static_cast<const E*>(v)); };
    t.setEnum = [](void* v, int i) { *static_cast<E*>(v) = static_cast<E>(i); };
    return t;
  }();
  return type;
}

template <class C>
const FieldType& ComponentRefType() {
  static const FieldType type = [] {
    FieldType t{FieldKind::ComponentRef, ComponentTypeName(typeid(C))};
    t.getRef = [](const void* v) -> Object* {
      C* target = static_cast<const Ref<C>*>(v)->Get();
      return target ? AsObject(target) : nullptr;
    };
    t.setRef = [](void* v, Object* target) {
      if (!target) {
        static_cast<Ref<C>*>(v)->Reset();
        return true;
      }
      C* typed = dynamic_cast<C*>(AsComponent(target));
      if (!typed) {
        return false;
      }
      static_cast<Ref<C>*>(v)->Reset(typed);
      return true;
    };
    t.findOn = [](Entity& e) -> Component* {
      return FindComponentOn(e, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; });
    };
    return t;
  }();
  return type;
}

template <class T>
const FieldType& ListType() {
  static const FieldType type = [] {
    const FieldType& element = FieldTypeOf<T>();
    FieldType t{FieldKind::List, "list of " + element.name};
    t.element = &element;
    t.size = [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); };
    t.resize = [](void* v, std::size_t n) { static_cast<std::vector<T>*>(v)->resize(n); };
    t.at = [](void* v, std::size_t i) -> void* { return &(*static_cast<std::vector<T>*>(v))[i]; };
    return t;
  }();
  return type;
}

}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    return detail::IntType();
  } else if constexpr (std::is_same_v<T, float>) {
    return detail::FloatType();
  } else if constexpr (std::is_same_v<T, bool>) {
    return detail::BoolType();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return detail::TextType();
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    return detail::Vec2Type();
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    return detail::Vec3Type();
  } else if constexpr (std::is_same_v<T, glm::vec4>) {
    return detail::Vec4Type();
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    return detail::QuatType();
  } else if constexpr (std::is_same_v<T, Color>) {
    return detail::ColorType();
  } else if constexpr (std::is_same_v<T, Curve>) {
    return detail::CurveType();
  } else if constexpr (std::is_same_v<T, TemplateRef>) {
    return detail::TemplateRefType();
  } else if constexpr (std::is_same_v<T, LayerSet>) {
    return detail::LayerSetType();
  } else if constexpr (std::is_same_v<T, Ref<Entity>>) {
    return detail::EntityRefType();
  } else if constexpr (std::is_enum_v<T>) {
    return detail::EnumType<T>();
  } else if constexpr (detail::IsRef<T>::value) {
    return detail::ComponentRefType<typename detail::IsRef<T>::Target>();
  } else if constexpr (detail::IsVector<T>::value) {
    static_assert(!std::is_same_v<typename detail::IsVector<T>::Element, bool>,
                  "use std::vector<std::int32_t> instead of std::vector<bool>");
    return detail::ListType<typename detail::IsVector<T>::Element>();
  } else {
    static_assert(detail::ALWAYS_FALSE<T>, "this type cannot be an editor-set field");
  }
}

}  // namespace engine
