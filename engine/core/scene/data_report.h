#pragma once

#include <string>
#include <vector>

namespace engine {

/// The outcome of reading data files: every problem found, each a line of the form
/// "<file>: <place inside it>: <what was expected>". Empty when everything was fine.
struct DataReport {
  std::vector<std::string> errors;

  bool Ok() const { return errors.empty(); }
  void Add(std::string line) { errors.push_back(std::move(line)); }
  void Append(const DataReport& other) {
    errors.insert(errors.end(), other.errors.begin(), other.errors.end());
  }
  /// Every problem, one per line.
  std::string Message() const {
    std::string out;
    for (const std::string& e : errors) {
      if (!out.empty()) {
        out += '\n';
      }
      out += e;
    }
    return out;
  }
};

}  // namespace engine
