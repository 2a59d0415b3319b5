// Prints every object of the given scenes as the loader builds them, before any hook runs:
// path, tag, layer, switch, transform and every component with all its declared fields.
// Compare the dumps of a scene before and after rewriting its data (rows written out or made
// from templates, say): the same text means the same scene.
// usage: scene_tree_dump DATA_DIR SCENE...
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <typeinfo>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object/color.h"
#include "engine/core/object/component.h"
#include "engine/core/object/component_registry.h"
#include "engine/core/object/curve.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"

namespace {

// Nine significant digits are enough to tell any two different floats apart, so equal text means
// equal values: 0.1f prints as 0.100000001. Fewer digits could hide a small change between two
// dumps. The longest result, such as -1.17549435e-38, fits the buffer easily.
std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

// Climbs from the object to its root, putting each name in front of what is already there, so a
// Button under Menu under UICanvas gives "/UICanvas/Menu/Button". Null gives an empty string.
// Siblings that share a name also share a path.
std::string PathOf(const engine::Entity* e) {
  std::string path;
  for (; e; e = e->GetTransform().Parent()) {
    path = "/" + e->Name() + path;
  }
  return path;
}

// The kind alone decides how the untyped pointer is cast, so `value` must point at storage of
// exactly the type that `type` describes. Lists call this again for each element, so nested lists
// print as nested brackets.
std::string Value(const engine::FieldType& type, const void* value) {
  using K = engine::FieldKind;
  switch (type.kind) {
    case K::Int:
      return std::to_string(*static_cast<const int32_t*>(value));
    case K::Float:
      return Num(*static_cast<const float*>(value));
    case K::Bool:
      return *static_cast<const bool*>(value) ? "true" : "false";
    case K::Text:
      return "\"" + *static_cast<const std::string*>(value) + "\"";
    case K::Enum:
      // The stored value serves directly as an index into enumNames, so it has to lie within that
      // table.
      return std::string(type.enumNames[static_cast<size_t>(type.getEnum(value))]);
    case K::Vec2: {
      const auto& v = *static_cast<const glm::vec2*>(value);
      return "[" + Num(v.x) + "," + Num(v.y) + "]";
    }
    case K::Vec3: {
      const auto& v = *static_cast<const glm::vec3*>(value);
      return "[" + Num(v.x) + "," + Num(v.y) + "," + Num(v.z) + "]";
    }
    case K::Vec4: {
      const auto& v = *static_cast<const glm::vec4*>(value);
      return "[" + Num(v.x) + "," + Num(v.y) + "," + Num(v.z) + "," + Num(v.w) + "]";
    }
    case K::Quat: {
      const auto& q = *static_cast<const glm::quat*>(value);
      return "q[" + Num(q.x) + "," + Num(q.y) + "," + Num(q.z) + "," + Num(q.w) + "]";
    }
    case K::Color: {
      const auto& c = *static_cast<const engine::Color*>(value);
      return "rgba[" + Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a) + "]";
    }
    case K::Curve: {
      std::string out = "curve[";
      for (const auto& k : static_cast<const engine::Curve*>(value)->Keys()) {
        out += "(" + Num(k.time) + "," + Num(k.value) + "," + Num(k.inTangent) + "," +
               Num(k.outTangent) + ")";
      }
      return out + "]";
    }
    case K::EntityRef:
    case K::ComponentRef: {
      // An object prints as its bare path, while a component adds "#" and its registered name, as
      // in "/UICanvas/Label#Text". That keeps a reference to an object distinct from one to a
      // component on it.
      const engine::Object* target = type.getRef(value);
      if (!target) {
        return "none";
      }
      if (const auto* e = dynamic_cast<const engine::Entity*>(target)) {
        return PathOf(e);
      }
      const auto* c = dynamic_cast<const engine::Component*>(target);
      return c ? PathOf(&c->GetEntity()) + "#" + engine::ComponentRegistry::NameOf(typeid(*c))
               : "?";
    }
    case K::TemplateRef: {
      const auto& t = *static_cast<const engine::TemplateRef*>(value);
      return "template " + t.name + (t.entity ? "" : " (unlinked)");
    }
    case K::LayerSet:
      return "layers " + std::to_string(*static_cast<const engine::LayerSet*>(value));
    case K::List: {
      std::string out = "[";
      // The cast is there only because at() is handed a mutable pointer; the elements are just
      // read.
      void* list = const_cast<void*>(value);
      for (size_t i = 0; i < type.size(value); ++i) {
        out += (i ? ", " : "") + Value(*type.element, type.at(list, i));
      }
      return out + "]";
    }
  }
  return "?";
}

// Prints the object first, then its children in index order, so reordering siblings changes the
// dump. The transform is the local one: moving a parent changes the parent's line and leaves its
// children's lines alone.
void Dump(const engine::Entity& e, std::ostream& out) {
  const engine::Transform& t = e.GetTransform();
  const glm::vec3 p = t.LocalPosition();
  const glm::quat r = t.LocalRotation();
  const glm::vec3 s = t.LocalScale();
  out << PathOf(&e) << " tag=" << e.Tag() << " layer=" << e.Layer() << " on=" << e.IsSwitchedOn()
      << " pos=" << Num(p.x) << "," << Num(p.y) << "," << Num(p.z) << " rot=" << Num(r.x) << ","
      << Num(r.y) << "," << Num(r.z) << "," << Num(r.w) << " scale=" << Num(s.x) << "," << Num(s.y)
      << "," << Num(s.z) << "\n";
  for (const auto& c : e.Components()) {
    out << "  " << engine::ComponentRegistry::NameOf(typeid(*c)) << " enabled=" << c->IsEnabled()
        << "\n";
    engine::FieldList fields;
    // The component fills the list with names, types and pointers to its values, which are read
    // while it is still alive. Lines follow the order of that list.
    c->DeclareFields(fields);
    for (const engine::FieldInfo& f : fields.Fields()) {
      out << "    " << f.name << " = " << Value(*f.type, f.value) << "\n";
    }
  }
  for (int i = 0; i < t.ChildCount(); ++i) {
    Dump(*t.Child(i), out);
  }
}

}  // namespace

// Returns 2 for missing arguments and 1 at the first scene that fails, leaving later scenes
// undumped. Scenes before it have already been printed.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: scene_tree_dump DATA_DIR SCENE...\n";
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    // A world of its own for each scene, left to the end of the process: its hooks never run.
    auto* world = new engine::World;
    auto* files = new engine::SceneFiles;
    const engine::DataReport opened = files->Open(*world, argv[1]);
    if (!opened.Ok()) {
      std::cerr << opened.Message() << "\n";
      return 1;
    }
    engine::DataFile file;
    engine::DataReport report;
    if (!engine::ReadDataFile(files->ScenePath(argv[i]), file, report)) {
      std::cerr << report.Message() << "\n";
      return 1;
    }
    world->BeginDeferHooks();  // never ended: the objects stay as the data made them
    report = engine::BuildScene(*world, files->Project(), file);
    if (!report.Ok()) {
      std::cerr << report.Message() << "\n";
      return 1;
    }
    std::cout << "scene " << argv[i] << "\n";
    for (engine::Entity* e : world->Entities()) {
      // Start from the roots only, since Dump reaches the children itself and they would otherwise
      // print again. Root templates are skipped.
      if (!e->GetTransform().Parent() && !e->IsTemplate()) {
        Dump(*e, std::cout);
      }
    }
    // _Exit does not flush streams, so without this the tail of the output could be lost.
    std::cout.flush();
  }
  // Ends the process without running static destructors.
  std::_Exit(0);
}
