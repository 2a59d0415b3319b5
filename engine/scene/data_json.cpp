/*
 * Parses JSON text and builds the wording used to report faulty data. A failed parse becomes a
 * message in the caller's report and an empty result. Join and Index grow the path of a value step
 * by step, for example "waves", then "waves[2]", then "waves[2].count", and Report puts that path
 * between the file name and the message.
 */
#include "engine/scene/data_json.h"

namespace engine::data {

std::optional<Json> ParseJson(std::string_view text, const std::string& file,
                              DataReport& report) {
  // The parser reports syntax errors by exception; it is caught here and turned into a
  // message, so no exception leaves the loader.
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] parse error at " prefix.
    const auto at = what.find("parse error at ");
    // 15 is the length of "parse error at ", so the message goes on from the position that follows
    // it.
    if (at != std::string::npos) what = what.substr(at + 15);
    Report(report, file, "", "not valid JSON: " + what);
  } catch (const Json::exception& e) {
    // parse_error derives from Json::exception, so this wider handler has to come second.
    Report(report, file, "", std::string("not valid JSON: ") + e.what());
  }
  return std::nullopt;
}

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed; both
    // read as an int to the user.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an int";
    case Json::value_t::number_float: return "a float";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

std::string Join(const std::string& base, std::string_view key) {
  if (base.empty()) return std::string(key);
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
