/*
 * Turns one JSON value into the C++ field a FieldType describes, with ReadField choosing the form
 * by the field's kind. Single values are parsed into a local and copied into the field only once
 * they are valid, while lists recurse into ReadField per element. References and template names
 * cannot be resolved yet, so they are queued on the reader's file with pointers to their fields. A
 * helper that returns false may or may not have reported why, and ReadField adds the general
 * "expected ..., got ..." message only when it has not.
 */
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/object/rotation.h"
#include "engine/core/scene/scene_file_defs.h"
#include "engine/platform/log.h"

namespace engine::data {

namespace {

// A finite number that fits a float; integers are accepted as floats.
bool AsFloat(const Json& json, float& out) {
  if (!json.is_number()) {
    return false;
  }
  const double d = json.get<double>();
  // The range is tested as a double, before narrowing: 1e39 is a valid double but lies beyond
  // FLT_MAX, about 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// Needs exactly n numbers. Elements are written as they are read, so a failure can leave `out`
// half filled; callers pass a local and drop it.
bool FloatArray(const Json& json, std::size_t n, float* out) {
  if (!json.is_array() || json.size() != n) {
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!AsFloat(json[i], out[i])) {
      return false;
    }
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Returns false without a message; ReadField reports the mismatch. Alpha stays 1 when only three
// channels are given.
bool ReadColor(const Json& json, Color& out) {
  float c[4] = {1, 1, 1, 1};
  if (json.is_string()) {
    const std::string& s = json.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
      return false;
    }
    // The length is 7 or 9, so the digits after '#' come in whole pairs and s[i + 1] is in range.
    // In "#FF8000", i = 3 reads "80", which is 128, and stores 128 / 255 = 0.502 in c[1].
    for (std::size_t i = 1; i < s.size(); i += 2) {
      const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) {
        return false;
      }
      c[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
  } else if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
    if (!FloatArray(json, json.size(), c)) {
      return false;
    }
    // Only the list form needs this check, as two hex digits cannot leave 0..1.
    for (std::size_t i = 0; i < json.size(); ++i) {
      if (c[i] < 0.0f || c[i] > 1.0f) {
        return false;
      }
    }
  } else {
    return false;
  }
  out = Color{c[0], c[1], c[2], c[3]};
  return true;
}

// Keys [t, v] get tangents that make each segment a straight line; [t, v, in, out] keep
// theirs. Times must increase strictly so that no segment has zero length.
// Kept whole: the two forms of a curve (a list of keys or an object) with their errors.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool ReadCurve(Reader& reader, const Json& json, Curve& out, const std::string& place) {
  const Json* keys = &json;
  if (json.is_object()) {
    // A wrong outer shape returns false with no message, unlike a bad key below, which names its
    // own place. ReadField tells the two apart by the message count.
    if (json.size() != 1 || !json.contains("keys")) {
      return false;
    }
    keys = &json["keys"];
  }
  if (!keys->is_array()) {
    return false;
  }
  std::vector<Curve::Key> parsed;
  std::vector<bool> explicitTangents;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const Json& k = (*keys)[i];
    float f[4] = {0, 0, 0, 0};
    // The size is checked before FloatArray runs, because f has room for only four numbers.
    if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !FloatArray(k, k.size(), f)) {
      reader.Error(Index(place, i),
                   "expected a key [time, value] or [time, value, inTangent, "
                   "outTangent], got " +
                       Describe(k));
      return false;
    }
    // Times are compared after rounding to float, so two that differ in the file but round to the
    // same float are refused. The slopes below divide by this difference.
    if (!parsed.empty() && !(f[0] > parsed.back().time)) {
      reader.Error(Index(place, i), "key times must increase: " + NumberText(f[0]) + " follows " +
                                        NumberText(parsed.back().time));
      return false;
    }
    parsed.push_back({f[0], f[1], f[2], f[3]});
    explicitTangents.push_back(k.size() == 4);
  }
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    if (explicitTangents[i]) {
      continue;
    }
    auto slope = [&](std::size_t a, std::size_t b) {
      return (parsed[b].value - parsed[a].value) / (parsed[b].time - parsed[a].time);
    };
    // The incoming tangent is the slope of the segment before the key and the outgoing one that of
    // the segment after. The first key has nothing before it and borrows the next slope, the last
    // reuses its incoming slope, and a lone key gets 0. Keys [0, 0], [1, 2], [3, 2] have slopes 2
    // and 0, giving tangents 2/2, 2/0 and 0/0.
    const float in = i > 0 ? slope(i - 1, i) : (i + 1 < parsed.size() ? slope(i, i + 1) : 0.0f);
    const float outSlope = i + 1 < parsed.size() ? slope(i, i + 1) : in;
    // Finite keys can still overflow here, for example when the value falls from 3e38 to -3e38 or
    // two times are extremely close.
    if (!std::isfinite(in) || !std::isfinite(outSlope)) {
      reader.Error(Index(place, i), "the slope to the next key is too steep for a float");
      return false;
    }
    parsed[i].inTangent = in;
    parsed[i].outTangent = outSlope;
  }
  out.SetKeys(std::move(parsed));
  return true;
}

// Goes on after a bad name so that each one is reported, and writes `out` only when all were
// known. An empty list is valid and gives an empty set.
bool ReadLayerSet(Reader& reader, const Json& json, LayerSet& out, const std::string& place) {
  if (!json.is_array()) {
    return false;
  }
  LayerSet mask = 0;
  bool ok = true;
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (!json[i].is_string()) {
      reader.Error(Index(place, i), "expected a layer name, got " + Describe(json[i]));
      ok = false;
      continue;
    }
    const std::string& name = json[i].get_ref<const std::string&>();
    const std::optional<int> layer = reader.project.LayerByName(name);
    if (!layer) {
      reader.Error(Index(place, i), "unknown layer '" + name + "'");
      ok = false;
      continue;
    }
    mask |= LayerBit(*layer);
  }
  if (ok) {
    out = mask;
  }
  return ok;
}

}  // namespace

std::string Expected(const FieldType& type) {
  switch (type.kind) {
    case FieldKind::Int:
      return "an int";
    case FieldKind::Float:
      return "a float";
    case FieldKind::Bool:
      return "a bool";
    case FieldKind::Text:
      return "a text";
    case FieldKind::Enum:
      return "one of " + NameList(type.enumNames);
    case FieldKind::Vec2:
      return "a vector2 [x, y]";
    case FieldKind::Vec3:
      return "a vector3 [x, y, z]";
    case FieldKind::Vec4:
      return "a vector4 [x, y, z, w]";
    case FieldKind::Quat:
      return "a rotation [x, y, z] in degrees";
    case FieldKind::Color:
      return "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with channels 0..1";
    case FieldKind::Curve:
      return "a curve {\"keys\": [[time, value], ...]}";
    case FieldKind::EntityRef:
      return "a path to an object such as \"/Root/Child\" or \"./Child\"";
    case FieldKind::ComponentRef:
      return "a path to an object with a " + type.name + " such as \"/Root/Child\" or \"./Child\"";
    case FieldKind::TemplateRef:
      return "a template name";
    case FieldKind::LayerSet:
      return "a list of layer names";
    case FieldKind::List:
      // Uses the element type's name and does not recurse, so a list of enums does not spell out
      // its choices here.
      return "a list of " + type.element->name;
  }
  return "a value";
}

// Kept whole: one case per field kind; each reads its JSON form and names the place on error.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool ReadField(Reader& reader, const Json& json, const FieldType& type, void* value,
               const std::string& place, const ObjectDef& holder) {
  // Returns false so that a case can report and leave in one statement.
  auto mismatch = [&] {
    reader.Error(place, "expected " + Expected(type) + ", got " + Describe(json));
    return false;
  };
  switch (type.kind) {
    case FieldKind::Int: {
      // A number written with a fraction, even 3.0, is not an integer to the JSON library and is
      // refused.
      if (!json.is_number_integer()) {
        return mismatch();
      }
      // Unsigned values are compared as unsigned: read as int64, 18446744073709551615 would become
      // -1 and pass.
      const bool fits = json.is_number_unsigned() ? json.get<std::uint64_t>() <= INT32_MAX
                                                  : json.get<std::int64_t>() >= INT32_MIN &&
                                                        json.get<std::int64_t>() <= INT32_MAX;
      if (!fits) {
        reader.Error(place, "expected an int, got a number outside -2147483648..2147483647");
        return false;
      }
      const std::int32_t v = static_cast<std::int32_t>(json.get<std::int64_t>());
      // The copy function takes untyped pointers, so the local must have exactly the type of the
      // field. This holds for the other cases too.
      type.copy(&v, value);
      return true;
    }
    case FieldKind::Float: {
      float v = 0;
      if (!json.is_number()) {
        return mismatch();
      }
      // The type was checked above, so a failure here can only mean the size, which deserves its
      // own message.
      if (!AsFloat(json, v)) {
        reader.Error(place, "expected a float, got a number too large for a float");
        return false;
      }
      type.copy(&v, value);
      return true;
    }
    case FieldKind::Bool: {
      if (!json.is_boolean()) {
        return mismatch();
      }
      const bool v = json.get<bool>();
      type.copy(&v, value);
      return true;
    }
    case FieldKind::Text: {
      if (!json.is_string()) {
        return mismatch();
      }
      type.copy(&json.get_ref<const std::string&>(), value);
      return true;
    }
    case FieldKind::Enum: {
      if (!json.is_string()) {
        return mismatch();
      }
      const std::string& name = json.get_ref<const std::string&>();
      for (std::size_t i = 0; i < type.enumNames.size(); ++i) {
        if (type.enumNames[i] == name) {
          // What is passed on is the position in enumNames, so that list's order matters to
          // setEnum.
          type.setEnum(value, static_cast<int>(i));
          return true;
        }
      }
      reader.Error(place, "expected " + Expected(type) + ", got '" + name + "'");
      return false;
    }
    case FieldKind::Vec2: {
      glm::vec2 v;
      if (!FloatArray(json, 2, &v.x)) {
        return mismatch();
      }
      type.copy(&v, value);
      return true;
    }
    case FieldKind::Vec3: {
      glm::vec3 v;
      if (!FloatArray(json, 3, &v.x)) {
        return mismatch();
      }
      type.copy(&v, value);
      return true;
    }
    case FieldKind::Vec4: {
      glm::vec4 v;
      if (!FloatArray(json, 4, &v.x)) {
        return mismatch();
      }
      type.copy(&v, value);
      return true;
    }
    case FieldKind::Quat: {
      // Rotations are written as three angles in degrees, so a list of four quaternion numbers is
      // a mismatch.
      glm::vec3 degrees;
      if (!FloatArray(json, 3, &degrees.x)) {
        return mismatch();
      }
      const glm::quat q = EulerDegrees(degrees);
      type.copy(&q, value);
      return true;
    }
    case FieldKind::Color: {
      Color c;
      if (!ReadColor(json, c)) {
        return mismatch();
      }
      type.copy(&c, value);
      return true;
    }
    case FieldKind::Curve: {
      Curve c;
      // If the total has not moved after a failure, ReadCurve said nothing and the general message
      // is needed; otherwise a second message would only repeat the fault. The LayerSet case does
      // the same.
      const std::size_t before = reader.report.total;
      if (!ReadCurve(reader, json, c, place)) {
        return reader.report.total == before ? mismatch() : false;
      }
      type.copy(&c, value);
      return true;
    }
    case FieldKind::LayerSet: {
      LayerSet m = 0;
      const std::size_t before = reader.report.total;
      if (!ReadLayerSet(reader, json, m, place)) {
        return reader.report.total == before ? mismatch() : false;
      }
      type.copy(&m, value);
      return true;
    }
    case FieldKind::TemplateRef: {
      auto* ref = static_cast<TemplateRef*>(value);
      if (json.is_null()) {
        *ref = TemplateRef{};
        return true;
      }
      if (!json.is_string()) {
        return mismatch();
      }
      // The name is known now, so what the field would make can be counted before linking.
      ref->name = json.get<std::string>();
      // The queue keeps a pointer to the field itself, so the field must stay at this address
      // until the name is linked.
      reader.defs.templates.push_back({ref, ref->name, place});
      return true;
    }
    case FieldKind::EntityRef:
    case FieldKind::ComponentRef: {
      if (json.is_null()) {
        type.setRef(value, nullptr);
        return true;
      }
      if (!json.is_string()) {
        return mismatch();
      }
      // Only the path is copied. The type, the field and the holder are kept by address and must
      // outlive the queue entry.
      reader.defs.refs.push_back({&type, value, json.get<std::string>(), place, &holder});
      return true;
    }
    case FieldKind::List: {
      if (!json.is_array()) {
        return mismatch();
      }
      // The list gets its full size before any element is read, because elements may queue
      // pointers to themselves and a later resize could move them. A refused list is therefore
      // left resized and partly filled.
      type.resize(value, json.size());
      bool ok = true;
      for (std::size_t i = 0; i < json.size(); ++i) {
        // ReadField stands left of && so that it runs even after an earlier element failed, and
        // each bad element is reported.
        ok =
            ReadField(reader, json[i], *type.element, type.at(value, i), Index(place, i), holder) &&
            ok;
      }
      return ok;
    }
  }
  return mismatch();
}

}  // namespace engine::data
