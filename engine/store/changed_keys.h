#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The keys changed since the last clear, each once, in the order they first changed. A
/// cleared list keeps its strings' room, so a steady frame that changes the same few keys
/// allocates nothing.
class ChangedKeys {
 public:
  void Add(std::string_view key) {
    for (std::size_t i = 0; i < count_; ++i) {
      if (keys_[i] == key) {
        return;
      }
    }
    if (count_ < keys_.size()) {
      keys_[count_].assign(key);
    } else {
      keys_.emplace_back(key);
    }
    ++count_;
  }

  bool Contains(std::string_view key) const {
    for (std::size_t i = 0; i < count_; ++i) {
      if (keys_[i] == key) {
        return true;
      }
    }
    return false;
  }

  std::span<const std::string> Keys() const { return {keys_.data(), count_}; }
  bool Empty() const { return count_ == 0; }
  void Clear() { count_ = 0; }
  void Swap(ChangedKeys& other) noexcept {
    keys_.swap(other.keys_);
    std::swap(count_, other.count_);
  }

 private:
  std::vector<std::string> keys_;
  std::size_t count_ = 0;
};

}  // namespace engine
