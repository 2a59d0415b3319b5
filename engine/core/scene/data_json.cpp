#include "engine/core/scene/data_json.h"

#include <set>
#include <vector>

namespace engine::data {

namespace {

// Follows the parser's events to find keys written twice in one object, which the parser
// would otherwise settle silently by keeping the last value.
class DuplicateKeys {
 public:
  DuplicateKeys(const std::string& file, DataReport& report) : file_(file), report_(report) {}

  bool operator()(int, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        frames_.push_back({event == E::object_start, ChildPlace(), {}, {}, 0});
        break;
      case E::object_end:
      case E::array_end:
        if (!frames_.empty()) {
          frames_.pop_back();
        }
        break;
      case E::key:
        if (!frames_.empty() && parsed.is_string()) {
          Frame& f = frames_.back();
          f.key = parsed.get<std::string>();
          if (!f.keys.insert(f.key).second) {
            Report(report_, file_, Join(f.place, f.key), "written twice; give each key once");
          }
        }
        break;
      case E::value:
        if (!frames_.empty() && !frames_.back().object) {
          ++frames_.back().next;
        }
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool object;
    std::string place;
    std::string key;
    std::set<std::string> keys;
    std::size_t next;
  };
  std::string ChildPlace() {
    if (frames_.empty()) {
      return "";
    }
    Frame& f = frames_.back();
    return f.object ? Join(f.place, f.key) : Index(f.place, f.next++);
  }

  const std::string& file_;
  DataReport& report_;
  std::vector<Frame> frames_;
};

// The line of the first bracket that opens a level deeper than MAX_JSON_DEPTH, or 0. Runs
// before the parser so that a deeply nested file costs neither stack nor memory.
std::size_t TooDeepAt(std::string_view text) {
  std::size_t depth = 0;
  std::size_t line = 1;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    }
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > MAX_JSON_DEPTH) {
        return line;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return 0;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, const std::string& file, DataReport& report) {
  if (const std::size_t line = TooDeepAt(text)) {
    Report(report, file, "",
           "line " + std::to_string(line) + ": lists and objects are nested more than " +
               std::to_string(MAX_JSON_DEPTH) + " levels deep");
    return std::nullopt;
  }
  // The parser reports syntax errors by exception; it is caught here and turned into a
  // message, so no exception leaves the loader.
  try {
    DataReport duplicates;
    Json json = Json::parse(text.begin(), text.end(), DuplicateKeys(file, duplicates));
    if (!duplicates.Ok()) {
      report.Append(duplicates);
      return std::nullopt;
    }
    return json;
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] parse error at " prefix.
    const auto at = what.find("parse error at ");
    if (at != std::string::npos) {
      what = what.substr(at + 15);
    }
    Report(report, file, "", "not valid JSON: " + what);
  } catch (const Json::exception& e) {
    Report(report, file, "", std::string("not valid JSON: ") + e.what());
  }
  return std::nullopt;
}

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an int";
    case Json::value_t::number_float:
      return "a float";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unknown value";
  }
}

std::string Join(const std::string& base, std::string_view key) {
  if (base.empty()) {
    return std::string(key);
  }
  std::string out = base;
  out += '.';
  out += key;
  return out;
}

std::string Index(const std::string& base, std::size_t index) {
  return base + "[" + std::to_string(index) + "]";
}

void Report(DataReport& report, const std::string& file, const std::string& place,
            const std::string& text) {
  report.Add(place.empty() ? file + ": " + text : file + ": " + place + ": " + text);
}

}  // namespace engine::data
