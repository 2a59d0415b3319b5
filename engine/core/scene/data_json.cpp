#include "engine/core/scene/data_json.h"

#include <algorithm>
#include <set>
#include <vector>

namespace engine::data {

namespace {

// Reads the parser's events once before the text is parsed into values: keys written twice
// in one object (which the parser would settle silently by keeping the last value) and
// objects with more keys than any data file needs. It keeps one frame per open level, so
// it costs the same for each value however many siblings it has. Errors of syntax come with
// their place in the text, numbers too large for a double among them.
class CheckEvents : public nlohmann::json_sax<Json> {
 public:
  CheckEvents(std::string_view text, const std::string& file, DataReport& report)
      : text_(text), file_(file), report_(report) {}

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }

  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    Frame& f = frames_.back();
    f.key = key;
    if (!f.keys.insert(key).second) {
      Report(report_, file_, Join(f.place, f.key), "written twice; give each key once");
    } else if (f.keys.size() == MAX_JSON_KEYS + 1) {
      Report(report_, file_, f.place,
             "an object has more than " + std::to_string(MAX_JSON_KEYS) + " keys");
    }
    return true;
  }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    std::string what = error.what();
    if (const auto at = what.find("parse error at "); at != std::string::npos) {
      // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
      what = what.substr(at + 15);
    } else {
      // "[json.exception.out_of_range.406] number overflow parsing '1e400'": no place in it.
      if (const auto close = what.find("] "); close != std::string::npos) {
        what = what.substr(close + 2);
      }
      what = LineAndColumn(position) + ": " + what;
    }
    Report(report_, file_, "", "not valid JSON: " + what);
    return false;
  }

 private:
  struct Frame {
    bool object;
    std::string place;
    std::string key;
    std::set<std::string, std::less<>> keys;
    std::size_t next = 0;
  };

  bool Value() {
    if (!frames_.empty() && !frames_.back().object) {
      ++frames_.back().next;
    }
    return true;
  }
  bool Open(bool object) {
    std::string place = ChildPlace();
    frames_.push_back({object, std::move(place), {}, {}, 0});
    return true;
  }
  bool Close() {
    if (!frames_.empty()) {
      frames_.pop_back();
    }
    return true;
  }
  // The place of the list or object that opens now.
  std::string ChildPlace() {
    if (frames_.empty()) {
      return "";
    }
    Frame& f = frames_.back();
    if (f.object) {
      return Join(f.place, f.key);
    }
    return Index(f.place, f.next++);
  }
  std::string LineAndColumn(std::size_t position) const {
    const std::size_t end = std::min(position, text_.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart);
  }

  std::string_view text_;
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
  DataReport found;
  CheckEvents check(text, file, found);
  // False only after a syntax error, which the handler has already reported.
  const bool wellFormed = Json::sax_parse(text.begin(), text.end(), &check);
  if (!found.Ok() || !wellFormed) {
    report.Append(found);
    return std::nullopt;
  }
  // The text passed the same parser above, so this parse does not fail; should it, its
  // exception is turned into a message here, so no exception leaves the loader.
  try {
    return Json::parse(text.begin(), text.end());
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
