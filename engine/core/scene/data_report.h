#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// The outcome of reading data files: every problem found, each a line of the form
/// "<file>: <place inside it>: <what was expected>". Empty when everything was fine.
/// Only the first MAX_LISTED lines are kept; the rest are counted, so that a file with a
/// problem in every one of its values costs neither memory nor a screen of output.
struct DataReport {
  static constexpr std::size_t MAX_LISTED = 100;

  std::vector<std::string> errors;  ///< the first MAX_LISTED problems
  std::size_t total = 0;            ///< every problem found, listed or not

  bool Ok() const { return total == 0; }
  void Add(std::string line) {
    if (errors.size() < MAX_LISTED) {
      errors.push_back(std::move(line));
    }
    ++total;
  }
  void Append(const DataReport& other) {
    for (const std::string& e : other.errors) {
      Add(e);
    }
    total += other.total - other.errors.size();
  }
  /// Problems found but not listed.
  std::size_t Unlisted() const { return total - errors.size(); }
  /// Every listed problem, one per line, and how many more there were.
  std::string Message() const {
    std::string out;
    for (const std::string& e : errors) {
      if (!out.empty()) {
        out += '\n';
      }
      out += e;
    }
    if (Unlisted() > 0) {
      out += "\n... and " + std::to_string(Unlisted()) + " more problems";
    }
    return out;
  }
};

}  // namespace engine
