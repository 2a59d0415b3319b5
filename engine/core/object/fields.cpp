/*
 * Builds the descriptors through which code can read and write component fields knowing only a
 * FieldType and an untyped pointer. FieldTypeOf picks one of these functions at compile time, and
 * FieldList::Field stores the descriptor's address beside the field's. Plain types differ only in
 * kind, name and the copy function made by MakePlain; entity references have their own getter and
 * setter. The last helpers serve the header's templates, which see Component only as a forward
 * declaration.
 */
#include "engine/core/object/fields.h"

#include "engine/core/object/component.h"
#include "engine/core/object/component_registry.h"
#include "engine/core/object/entity.h"

namespace engine {

// Linear search in declaration order: the first of two equal names wins. The pointer leads into
// the vector, so a later Field call may invalidate it.
const FieldInfo* FieldList::Find(std::string_view name) const {
  for (const FieldInfo& f : fields_) {
    if (f.name == name) {
      return &f;
    }
  }
  return nullptr;
}

namespace detail {

// Like those below, built on the first call and kept until exit. Callers hold its address:
// FieldInfo keeps a pointer to it, and a list type points to its element's descriptor.
const FieldType& IntType() {
  static const FieldType t = MakePlain<std::int32_t>(FieldKind::Int, "int");
  return t;
}
const FieldType& FloatType() {
  static const FieldType t = MakePlain<float>(FieldKind::Float, "float");
  return t;
}
const FieldType& BoolType() {
  static const FieldType t = MakePlain<bool>(FieldKind::Bool, "bool");
  return t;
}
const FieldType& TextType() {
  static const FieldType t = MakePlain<std::string>(FieldKind::Text, "text");
  return t;
}
const FieldType& Vec2Type() {
  static const FieldType t = MakePlain<glm::vec2>(FieldKind::Vec2, "vector2");
  return t;
}
const FieldType& Vec3Type() {
  static const FieldType t = MakePlain<glm::vec3>(FieldKind::Vec3, "vector3");
  return t;
}
const FieldType& Vec4Type() {
  static const FieldType t = MakePlain<glm::vec4>(FieldKind::Vec4, "vector4");
  return t;
}
const FieldType& QuatType() {
  static const FieldType t = MakePlain<glm::quat>(FieldKind::Quat, "rotation");
  return t;
}
const FieldType& ColorType() {
  static const FieldType t = MakePlain<Color>(FieldKind::Color, "colour");
  return t;
}
const FieldType& CurveType() {
  static const FieldType t = MakePlain<Curve>(FieldKind::Curve, "curve");
  return t;
}
const FieldType& TemplateRefType() {
  static const FieldType t = MakePlain<TemplateRef>(FieldKind::TemplateRef, "template");
  return t;
}
const FieldType& LayerSetType() {
  static const FieldType t = MakePlain<LayerSet>(FieldKind::LayerSet, "layer mask");
  return t;
}
const FieldType& EntityRefType() {
  // No copy function is set, so copy stays null for this kind; the target goes through getRef and
  // setRef. The untyped pointer must really point to a Ref<Entity>, as the casts do not check it.
  static const FieldType t = [] {
    FieldType type{FieldKind::EntityRef, "object"};
    type.getRef = [](const void* v) -> Object* {
      return static_cast<const Ref<Entity>*>(v)->Get();
    };
    type.setRef = [](void* v, Object* target) {
      if (!target) {
        static_cast<Ref<Entity>*>(v)->Reset();
        return true;
      }
      // The target may be any Object, so a component passed here fails the cast and the old
      // reference stays.
      auto* entity = dynamic_cast<Entity*>(target);
      if (!entity) {
        return false;
      }
      static_cast<Ref<Entity>*>(v)->Reset(entity);
      return true;
    };
    return type;
  }();
  return t;
}

Object* AsObject(Component* component) {
  return component;
}
// Gives null for null and for an object that is not a component, such as an entity.
Component* AsComponent(Object* object) {
  return dynamic_cast<Component*>(object);
}
std::string ComponentTypeName(const std::type_info& type) {
  return ComponentRegistry::NameOf(type);
}

}  // namespace detail
}  // namespace engine
